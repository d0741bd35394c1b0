// The settings: scroll bars, species, the optimal-frequency preset, and settings changed while a
// run is in progress.
#include "form_fixture.h"

#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "model/particles.h"
#include "model/run_state.h"
#include "model/species.h"

namespace velantor::test {
namespace {

// One species' preset case. Species is a pointer to a member of TForm1, so the table can be built
// before any form exists and is resolved against the fixture's form with ->*. FrequencyPosition
// and Frequency go together as position × 1000, for example 1415 and 1415000. The edit shows the
// position with two decimals, here "14", the separator and "15".
struct TPresetCase {
    const char* Name;
    QRadioButton* TForm1::*Species;
    int FrequencyPosition;
    double Frequency;
    const char* Whole; ///< MHz shown, before the separator
    const char* Decimals;
    long double Mass;
};

class Preset : public FormTest, public ::testing::WithParamInterface<TPresetCase> {};

// The voltage bar is moved away to 200 first, so the preset has to move it back to 100. The
// caption is expected to stay the proton one whichever species button was clicked.
TEST_P(Preset, SetsVoltageAndFrequencyThroughTheScrollBars) {
    const TPresetCase& c = GetParam();
    EnterSimulation();
    QTest::keyClick(form->ScrollBar1, Qt::Key_End);
    QTest::keyClick(form->ScrollBar3, Qt::Key_Home);
    // This proves the End key's change handler had already run before the species click and the
    // preset.
    ASSERT_EQ(Text(form->Edit2), "200");
    Click(form.get()->*c.Species);
    EXPECT_EQ(Mass, c.Mass);

    Click(form->Button8);
    EXPECT_EQ(form->ScrollBar1->value(), 100);
    EXPECT_EQ(Text(form->Edit2), "100");
    EXPECT_EQ(form->ScrollBar3->value(), c.FrequencyPosition);
    EXPECT_EQ(Frequency, c.Frequency);
    EXPECT_EQ(Text(form->Edit3), c.Whole + Separator() + c.Decimals);
    EXPECT_EQ(form->windowTitle().toStdString(), "Velantor für Protonen");
}

INSTANTIATE_TEST_SUITE_P(, Preset,
                         ::testing::Values(TPresetCase{"Proton", &TForm1::RadioButton3, 2000,
                                                       2000000, "20", "00", 1.67262158e-27L},
                                           TPresetCase{"Deuteron", &TForm1::RadioButton4, 1415,
                                                       1415000, "14", "15", 3.34358348e-27L},
                                           TPresetCase{"Triton", &TForm1::RadioButton5, 1156,
                                                       1156000, "11", "56", 5.0073563e-27L}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Button8 has to leave a bar alone when it already stands at the preset's position: no
// valueChanged signal, and no handler rewrites the edits.
TEST_F(FormTest, PresetRaisesAChangeOnlyWhereAPositionReallyChanges) {
    EnterSimulation();
    // Typed text shows whether a change handler wrote the field since.
    QTest::keyClicks(form->Edit2, "x");
    // The letters typed after the handlers' text act as markers. While a field still ends in "x"
    // or "y", no handler has written it since.
    QTest::keyClicks(form->Edit3, "y");
    QSignalSpy voltageChanges(form->ScrollBar1, &QScrollBar::valueChanged);
    QSignalSpy frequencyChanges(form->ScrollBar3, &QScrollBar::valueChanged);

    // At start-up the bars stand at 100 and 2000, which are exactly the proton preset's positions.
    Click(form->Button8); // both already at the proton preset
    EXPECT_EQ(voltageChanges.count(), 0);
    EXPECT_EQ(frequencyChanges.count(), 0);
    EXPECT_EQ(Text(form->Edit2), "100x");
    EXPECT_EQ(Text(form->Edit3), "20" + Separator() + "00y");

    QTest::keyClick(form->ScrollBar3, Qt::Key_Home);
    // This drops the signal raised by the Home key, so the count that follows holds only what the
    // preset raised.
    frequencyChanges.clear();
    Click(form->Button8);
    EXPECT_EQ(voltageChanges.count(), 0);
    EXPECT_EQ(Text(form->Edit2), "100x");
    EXPECT_EQ(frequencyChanges.count(), 1);
    // Only the frequency field loses its marker. The voltage field keeps "100x" because its bar
    // never moved.
    EXPECT_EQ(Text(form->Edit3), "20" + Separator() + "00");
}

// One scroll bar case: Bar is resolved against the form like TPresetCase::Species, Act drives the
// bar, and Position is the value expected afterwards.
struct TScrollCase {
    const char* Name;
    QScrollBar* TForm1::*Bar;
    std::function<void(QScrollBar*)> Act;
    int Position;
};

void Key(QScrollBar* bar, Qt::Key key) {
    QTest::keyClick(bar, key);
}
// A click on the track right of the thumb, and on the right arrow.
void TrackClick(QScrollBar* bar) {
    // Thirty pixels in from the right edge lands on the track beyond the thumb, so the bar moves
    // by its page step. The cases expect 100 to 110 on the voltage bar, 2000 to 2010 on the
    // frequency bar and 120 to 121 on the speed bar.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 30, bar->height() / 2));
}
void ArrowClick(QScrollBar* bar) {
    // Three pixels in from the right edge hits the right arrow, which moves the bar by one single
    // step, for example 100 to 101 on the voltage bar.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, bar->height() / 2));
}

class ScrollBar : public FormTest, public ::testing::WithParamInterface<TScrollCase> {};

TEST_P(ScrollBar, MovesByItsStepsWithinItsRange) {
    const TScrollCase& c = GetParam();
    EnterSimulation();
    QScrollBar* bar = form.get()->*c.Bar;
    c.Act(bar);
    EXPECT_EQ(bar->value(), c.Position);
}

INSTANTIATE_TEST_SUITE_P(
    , ScrollBar,
    ::testing::Values(TScrollCase{"VoltageHome", &TForm1::ScrollBar1,
                                  [](QScrollBar* b) { Key(b, Qt::Key_Home); }, 10},
                      TScrollCase{"VoltageEnd", &TForm1::ScrollBar1,
                                  [](QScrollBar* b) { Key(b, Qt::Key_End); }, 200},
                      TScrollCase{"VoltageTrack", &TForm1::ScrollBar1, TrackClick, 110},
                      TScrollCase{"VoltageArrow", &TForm1::ScrollBar1, ArrowClick, 101},
                      TScrollCase{"FrequencyTrack", &TForm1::ScrollBar3, TrackClick, 2010},
                      TScrollCase{"FrequencyPastTheEnd", &TForm1::ScrollBar3,
                                  [](QScrollBar* b) {
                                      // End followed by the arrow tests the clamp: the value stays
                                      // at the maximum of 4000 instead of going past it.
                                      Key(b, Qt::Key_End);
                                      ArrowClick(b);
                                  },
                                  4000},
                      TScrollCase{"SpeedTrack", &TForm1::ScrollBar2, TrackClick, 121},
                      TScrollCase{"SpeedBelowTheStart", &TForm1::ScrollBar2,
                                  [](QScrollBar* b) {
                                      // Home followed by Left tests the other end of the speed
                                      // bar: it stays at its minimum of 1.
                                      Key(b, Qt::Key_Home);
                                      Key(b, Qt::Key_Left);
                                  },
                                  1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FormTest, ScrollBarChangesReachTheModelAndTheFields) {
    EnterSimulation();
    QTest::keyClicks(form->Edit2, "typed");
    Key(form->ScrollBar1, Qt::Key_Right);
    // Whatever the user typed into the field is overwritten by the next value the scroll bar
    // writes.
    EXPECT_EQ(Text(form->Edit2), "101") << "the next write replaces typed text";

    Key(form->ScrollBar3, Qt::Key_Home);
    // At the frequency bar's ends the position times 1000 gives 500000 and 4000000. The edit shows
    // the position with two decimals, "5,00" and "40,00".
    EXPECT_EQ(Frequency, 500000.0);
    EXPECT_EQ(Text(form->Edit3), "5" + Separator() + "00");
    Key(form->ScrollBar3, Qt::Key_End);
    EXPECT_EQ(Frequency, 4000000.0);
    EXPECT_EQ(Text(form->Edit3), "40" + Separator() + "00");

    // Also a position set by the program raises the change.
    form->ScrollBar2->setValue(64);
    // The time step is the speed position times 2.5e-12. At position 64 that gives
    // StepsPerInjection 2, and at the bar's end it gives 0.
    EXPECT_EQ(TimeStep, 64 * 2.5e-12L);
    EXPECT_EQ(StepsPerInjection, 2);
    Key(form->ScrollBar2, Qt::Key_End);
    EXPECT_EQ(StepsPerInjection, 0);
}

// The charge, frequency and injection speed are recorded first, so the checks below can show that
// switching species leaves them unchanged.
TEST_F(FormTest, SpeciesButtonsChangeOnlyMassAndCharge) {
    EnterSimulation();
    const double frequency = Frequency;
    const double injection = InjectionSpeed;
    const long double charge = Charge;
    Click(form->RadioButton5);
    EXPECT_EQ(Mass, 5.0073563e-27L);
    EXPECT_FALSE(form->RadioButton3->isChecked());
    // The keyboard checks the neighbour in the group.
    form->RadioButton5->setFocus();
    // Up on the focused triton button moves the check to RadioButton4 in the same group, and that
    // raises the deuteron's mass just as a click would.
    QTest::keyClick(form->RadioButton5, Qt::Key_Up);
    EXPECT_TRUE(form->RadioButton4->isChecked());
    EXPECT_EQ(Mass, 3.34358348e-27L);
    EXPECT_EQ(Charge, charge);
    EXPECT_EQ(Frequency, frequency);
    EXPECT_EQ(InjectionSpeed, injection);
    // The frequency field still shows the proton preset, because a species change does not apply
    // the preset.
    EXPECT_EQ(Text(form->Edit3), "20" + Separator() + "00");
}

// What each trace point of a run was drawn with.
struct TPlot {
    // The number of pump calls begun when the point was drawn; the expected values are chosen by
    // this count.
    int Pump; ///< pump calls begun before the point was drawn
    double Value;
    long double StepTime;
};
// Plots is kept at file scope because the run hook is a plain function pointer, and RecordPlot
// cannot capture state. SetUp clears it before every case.
std::vector<TPlot> Plots;
// Holds the hook that was installed before RecordPlot, so that recording still lets the window
// draw each point.
void (*WindowPlotTracePoint)(int32_t, double);

void RecordPlot(int32_t tx, double value) {
    WindowPlotTracePoint(tx, value);
    Plots.push_back({PumpCount, value, StepTime});
}

// The parameter selects the run. true clicks Button4 (the bunch run) and false clicks Button5 (the
// single run).
class SettingDuringRun : public FormTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        FormTest::SetUp();
        Plots.clear();
        // The window's hook has to be saved after FormTest::SetUp has installed it and before
        // RecordPlot replaces it.
        WindowPlotTracePoint = RunHooks.PlotTracePoint;
        RunHooks.PlotTracePoint = RecordPlot;
        EnterSimulation();
        Fastest();
    }
    void Run() {
        // The Button3 click is registered before Run clicks its start button, because all the
        // AtPump actions take effect during that Click.
        AtPump(40, [&] { PostClick(form->Button3); });
        Click(GetParam() ? form->Button4 : form->Button5);
    }
};

TEST_P(SettingDuringRun, VoltageAndTraceOptionApplyAtTheNextTracePoint) {
    // While the display clock is held at 0 the trace shows the amplitude itself.
    Click(form->RadioButton2);
    // A posted key is handled in the next pump call, so points drawn with a Pump count of 5 or
    // less still show the old voltage.
    AtPump(5, [&] { PostKey(form->ScrollBar1, Qt::Key_End); }); // handled in call 6
    AtPump(15, [&] { PostClick(form->RadioButton1); });         // handled in call 16
    Run();
    ASSERT_GT(Plots.size(), 30u);
    for (const TPlot& p : Plots) {
        // With RadioButton2 the value is 7 times the voltage position: 100 gives 700 and, after
        // End, 200 gives 1400. After RadioButton1 is clicked the value is 1000.
        const double expected = p.Pump < 6 ? 700 : p.Pump < 16 ? 1400 : 1000;
        EXPECT_DOUBLE_EQ(p.Value, expected) << "point drawn after pump call " << p.Pump;
    }
}

TEST_P(SettingDuringRun, SpeedReachesTheIntegrationAfterTheCurrentStep) {
    const bool bunch = GetParam();
    // -1 shows that the AtPump(6) reader never ran; otherwise it would be mistaken for a real
    // value.
    int stepsPerInjection = -1;
    AtPump(5, [&] { PostKey(form->ScrollBar2, Qt::Key_Home); }); // 400 to 1, handled in call 6
    // This reads the value in the same pump call that handled the key. StepsPerInjection already
    // holds 160 there, while the time step changes only later.
    AtPump(6, [&] { stepsPerInjection = StepsPerInjection; });
    Run();
    EXPECT_EQ(stepsPerInjection, 160) << "at once";
    // The single run pumps at the start of its step, so step 7 integrates with the new time
    // step; the bunch run pumps at the end of step 6 and takes the new one over in step 7.
    const size_t firstNew = bunch ? 8 : 7;
    ASSERT_GT(Plots.size(), firstNew);
    // For the single run, Plots[5] still carries the old step of 400 × 2.5e-12 and Plots[6] the
    // new step of 1 × 2.5e-12. The bunch run's checks are one entry later.
    EXPECT_EQ(Plots[firstNew - 2].StepTime, 400 * 2.5e-12L);
    EXPECT_EQ(Plots[firstNew - 1].StepTime, 1 * 2.5e-12L);
}

INSTANTIATE_TEST_SUITE_P(, SettingDuringRun, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Bunch" : "Single"; });

TEST_F(FormTest, BunchParticlesInjectedAfterASpeciesChangeEnterWithItsSpeed) {
    EnterSimulation();
    Fastest();
    // Deuteron is clicked at pump call 3. Bunch particles injected before that click keep the
    // proton's speed, and those injected after it take the deuteron's speed.
    AtPump(3, [&] { PostClick(form->RadioButton4); });
    AtPump(30, [&] { PostClick(form->Button3); });
    Click(form->Button4);
    // The first bunch is still before the first gap; the newest entry came after the change.
    EXPECT_EQ(Particles[1].VX, static_cast<long double>(437694.72752591426));
    // Particles is read from 1 to ParticleCount. The speeds relate as about 1.41386, which is the
    // square root of the mass ratio 3.34358348/1.67262158 ≈ 1.99901.
    EXPECT_EQ(Particles[ParticleCount].VX, static_cast<long double>(309573.71406269696));
}

} // namespace
} // namespace velantor::test
