// A fresh main window per test, and an event pump that lets a test act at a chosen pump call of
// a run, the way a user's input arrives inside the run's event pump.
#pragma once

#include <QImage>
#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "desktop/form1.h"

namespace velantor::test {

/// Pump calls begun so far in this test.
extern int PumpCount;

/// A text a run wrote into a result field, with the pump calls begun before it.
struct TFieldWrite {
    int Pump;
    std::string Text;
};
extern std::vector<TFieldWrite> FinalSpeedWrites; ///< into Edit1
extern std::vector<TFieldWrite> FlightTimeWrites; ///< into Edit4
/// ViewBuffer when the acceleration time was last written.
extern QImage FrameAtLastFlightTime;

/// The acceleration time text of a run that completed n steps of the current TimeStep.
std::string FlightTimeOfSteps(int n);

/// Runs the action at the end of pump call k (1-based), after the pending input was handled.
void AtPump(int k, std::function<void()> action);

/// Posts a left click to the centre of the widget; it arrives at the next event pump call.
void PostClick(QWidget* widget);
/// Posts a key press and release to the widget.
void PostKey(QWidget* widget, int key);

/// Posts a left click as the window system delivers it: to the native window, which finds the
/// control under the pointer and gives it the keyboard focus.
void PostWindowClick(QWidget* control);
/// Posts a key press and release to the native window, which hands them to the focus.
void PostWindowKey(QWidget* window, int key);

/// A real click now, through QTest.
void Click(QWidget* widget);

/// The text of an edit field as UTF-8.
std::string Text(const QLineEdit* edit);

/// The system's decimal separator, as the window uses it.
std::string Separator();

class FormTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Hides the info panel with "Simulation", as a user does before a run.
    void EnterSimulation();
    /// Moves the speed scroll bar to its end (400) so that runs take few steps.
    void Fastest();

    std::unique_ptr<TForm1> form;
};

} // namespace velantor::test
