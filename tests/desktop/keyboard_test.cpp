// The window from the keyboard alone: where the focus is after each panel and handler, which
// controls Tab reaches then (never one that a panel covers), Enter and Space on the focus, no
// stop of the focus on a third control when a handler hides the focused one, and Home and End
// on the info page.
#include "form_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "model/run_state.h"

namespace velantor::test {
namespace {

using TControl = QWidget* (*)(TForm1&);
#define CONTROL(name) [](TForm1& f) -> QWidget* { return f.name; }

const TControl Simulation = CONTROL(Button1), Page = CONTROL(ScrollBox1);
const TControl Info = CONTROL(Button3), Ende = CONTROL(Button2), Speed = CONTROL(ScrollBar2);
const TControl Pause = CONTROL(Button6), Weiter = CONTROL(Button7), Bunches = CONTROL(Button4);
const TControl Single = CONTROL(Button5), Neu = CONTROL(Button10), Konstant = CONTROL(RadioButton1);
const TControl VoltageField = CONTROL(Edit2), FrequencyField = CONTROL(Edit3);
const TControl Voltage = CONTROL(ScrollBar1), Frequency = CONTROL(ScrollBar3);
const TControl Protonen = CONTROL(RadioButton3), Preset = CONTROL(Button8);
const TControl FinalSpeed = CONTROL(Edit1), FlightTime = CONTROL(Edit4);
const TControl Konstanten = CONTROL(Button11), Schliessen = CONTROL(Button9);
const TControl Table = CONTROL(Image2);

struct TKeyboardCase {
    const char* Name;
    std::vector<TControl> Clicks; ///< pressed with the mouse, in this order
    TControl Focus;               ///< afterwards
    std::vector<TControl> Ring;   ///< what Tab reaches from there, round to the focus again
};

void PrintTo(const TKeyboardCase& c, std::ostream* os) {
    *os << c.Name;
}

// Of a radio group Tab reaches the checked button; hidden and covered controls are skipped.
const TKeyboardCase kKeyboardCases[] = {
    {"StartUp", {}, Simulation, {Simulation, Page}},
    {"Simulation",
     {Simulation},
     Single,
     {Single, Pause, Bunches, Neu, Speed, Info, Konstant, Ende, Voltage, VoltageField, Frequency,
      FrequencyField, Protonen, Preset, FinalSpeed, FlightTime, Konstanten}},
    {"Info", {Simulation, Info}, Simulation, {Simulation, Page}},
    {"Konstanten",
     {Simulation, Konstanten},
     Konstanten,
     {Konstanten, Single, Pause, Bunches, Neu, Speed, Info, Konstant, Ende, Table, Schliessen,
      FinalSpeed, FlightTime}},
    {"Schliessen",
     {Simulation, Konstanten, Schliessen},
     Konstanten,
     {Konstanten, Single, Pause, Bunches, Neu, Speed, Info, Konstant, Ende, Voltage, VoltageField,
      Frequency, FrequencyField, Protonen, Preset, FinalSpeed, FlightTime}},
    {"InfoOverConstants", {Simulation, Konstanten, Info}, Simulation, {Simulation, Page}},
    {"Pause",
     {Simulation, Pause},
     Weiter,
     {Weiter, Bunches, Neu, Speed, Info, Konstant, Ende, Voltage, VoltageField, Frequency,
      FrequencyField, Protonen, Preset, FinalSpeed, FlightTime, Konstanten, Single}},
    {"Weiter",
     {Simulation, Pause, Weiter},
     Pause,
     {Pause, Bunches, Neu, Speed, Info, Konstant, Ende, Voltage, VoltageField, Frequency,
      FrequencyField, Protonen, Preset, FinalSpeed, FlightTime, Konstanten, Single}},
};

class ActiveFormTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
};

class KeyboardOrder : public ActiveFormTest, public ::testing::WithParamInterface<TKeyboardCase> {};

TEST_P(KeyboardOrder, TabGoesRoundWhatThePanelsLeaveUncovered) {
    const TKeyboardCase& c = GetParam();
    for (TControl click : c.Clicks)
        Click(click(*form));
    ASSERT_EQ(QApplication::focusWidget(), c.Focus(*form));

    std::vector<QWidget*> expected, reached;
    for (TControl control : c.Ring)
        expected.push_back(control(*form));
    for (size_t i = 0; i < c.Ring.size(); ++i) {
        reached.push_back(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(reached, expected);
    EXPECT_EQ(QApplication::focusWidget(), expected.front()) << "Tab comes round";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), expected.back()) << "Backtab goes the other way";
}

INSTANTIATE_TEST_SUITE_P(, KeyboardOrder, ::testing::ValuesIn(kKeyboardCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The End key on a covered voltage bar would set 200 kV with nothing visible.
TEST_F(ActiveFormTest, KeysNeverReachTheSettingsUnderTheConstantsPanel) {
    EnterSimulation();
    form->ScrollBar1->setFocus();
    Click(form->Button11);
    for (int i = 0; i < 30; ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_FALSE(form->Panel2->isAncestorOf(focus)) << "Tab " << i;
        QTest::keyClick(focus, Qt::Key_End);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(form->ScrollBar1->value(), 100);
    EXPECT_EQ(form->ScrollBar3->value(), 2000);
}

// A reader's action pressed "Konstanten" while a setting had the focus: it does not stay there.
TEST_F(ActiveFormTest, ConstantsTakeTheFocusOffACoveredSetting) {
    EnterSimulation();
    form->ScrollBar3->setFocus();
    form->Button11->click();
    EXPECT_EQ(QApplication::focusWidget(), form->Button9);
}

class EnterOrSpace : public ActiveFormTest, public ::testing::WithParamInterface<int> {};

TEST_P(EnterOrSpace, PressesSimulationAtStartUp) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(GetParam()));
    EXPECT_FALSE(form->Panel5->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form->Button5);
}

INSTANTIATE_TEST_SUITE_P(, EnterOrSpace,
                         ::testing::Values(Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space),
                         [](const auto& info) {
                             return info.param == Qt::Key_Space   ? std::string("Space")
                                    : info.param == Qt::Key_Enter ? std::string("Enter")
                                                                  : std::string("Return");
                         });

TEST_F(ActiveFormTest, EnterPressesTheFocusedButton) {
    EnterSimulation();
    form->Button11->setFocus();
    QTest::keyClick(form->Button11, Qt::Key_Return);
    EXPECT_TRUE(form->Panel6->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), form->Button9);
    QTest::keyClick(form->Button9, Qt::Key_Enter);
    EXPECT_FALSE(form->Panel6->isVisible());
}

struct THandOverCase {
    const char* Name;
    std::vector<TControl> Clicks; ///< before, with the mouse
    TControl Pressed;             ///< given the focus, then Space
    TControl Heir;                ///< the one control that gets the focus
};

void PrintTo(const THandOverCase& c, std::ostream* os) {
    *os << c.Name;
}

const THandOverCase kHandOverCases[] = {
    {"Pause", {Simulation}, Pause, Weiter},
    {"Weiter", {Simulation, Pause}, Weiter, Pause},
    {"Simulation", {}, Simulation, Single},
    {"Info", {Simulation}, Info, Simulation},
    {"Schliessen", {Simulation, Konstanten}, Schliessen, Konstanten},
};

class FocusHandOver : public ActiveFormTest,
                      public ::testing::WithParamInterface<std::tuple<THandOverCase, bool>> {};

// A reader announces every control that gets the focus; Qt's own move off a hidden control
// would stop on the next one in the Tab order ("Start: Teilchenpakete" after "Pause").
TEST_P(FocusHandOver, GoesStraightToTheSuccessor) {
    const auto& [c, duringRun] = GetParam();
    std::vector<QWidget*> focused;
    bool recording = false;
    // The form outlives the body (the fixture destroys it), so the connection must not.
    const QMetaObject::Connection recorder = QObject::connect(
        qApp, &QApplication::focusChanged, form.get(), [&](QWidget*, QWidget* now) {
            if (recording && now)
                focused.push_back(now);
        });
    const auto disconnect = qScopeGuard([&recorder] { QObject::disconnect(recorder); });
    const auto prepare = [&] {
        for (TControl click : c.Clicks)
            Click(click(*form));
        c.Pressed(*form)->setFocus();
        recording = true;
    };
    if (!duringRun) {
        prepare();
        QTest::keyClick(c.Pressed(*form), Qt::Key_Space);
    } else {
        // Inside a bunch run that a reader's action started, which leaves the focus alone.
        AtPump(1, prepare);
        AtPump(2, [this] { PostWindowKey(form.get(), Qt::Key_Space); });
        AtPump(8, [] {
            Paused = false;
            StopRequested = true;
        });
        Fastest();
        form->Button4->click();
    }
    EXPECT_EQ(focused, std::vector<QWidget*>{c.Heir(*form)});
    EXPECT_EQ(QApplication::focusWidget(), c.Heir(*form));
}

INSTANTIATE_TEST_SUITE_P(, FocusHandOver,
                         ::testing::Combine(::testing::ValuesIn(kHandOverCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).Name) +
                                    (std::get<1>(info.param) ? "DuringRun" : "Idle");
                         });

TEST_F(ActiveFormTest, HomeAndEndScrollTheInfoPageToItsTopAndBottom) {
    QScrollBar* bar = form->ScrollBox1->verticalScrollBar();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->ScrollBox1);
    QTest::keyClick(form->ScrollBox1, Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_GT(bar->maximum(), 0);
    QTest::keyClick(form->ScrollBox1, Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
}

} // namespace
} // namespace velantor::test
