// The run buttons, idle and during runs: pause and resume, stop with and without reset, starts
// nested inside a run, and the close of the window during a paused run.
#include "form_fixture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "view_qt/images.h"
#include "view_qt/pictures.h"
#include "model/run_state.h"
#include "view/accelerator_view.h"
#include "view/voltage_trace.h"

namespace velantor::test {
namespace {

const std::string kBlank = "      ";

QImage EmptyView() {
    return AcceleratorPicture().convertToFormat(QImage::Format_RGB32);
}

bool HasDigits(const std::string& text) {
    return text.find_first_of("0123456789") != std::string::npos;
}

TEST_F(FormTest, PauseWhileIdleShowsWeiterAndTheNextStartClearsIt) {
    EnterSimulation();
    Fastest();
    Click(form->Button6);
    EXPECT_TRUE(Paused);
    EXPECT_FALSE(form->Button6->isVisible());
    EXPECT_TRUE(form->Button7->isVisible());

    bool pausedInRun = true;
    bool pauseShownInRun = false;
    AtPump(1, [&] {
        pausedInRun = Paused;
        pauseShownInRun = form->Button6->isVisible() && !form->Button7->isVisible();
    });
    Click(form->Button5);
    EXPECT_FALSE(pausedInRun);
    EXPECT_TRUE(pauseShownInRun);
    EXPECT_TRUE(HasDigits(Text(form->Edit1))) << "the run went to the end of the line";
}

TEST_F(FormTest, NeuWhileIdleResetsTheDisplayAndKeepsTheResults) {
    EnterSimulation();
    Fastest();
    const QImage emptyTrace = ToImage(ShownTrace());
    Click(form->Button5);
    const std::string speed = Text(form->Edit1);
    const std::string time = Text(form->Edit4);
    ASSERT_NE(ToImage(ViewBuffer), EmptyView());
    ASSERT_NE(ToImage(ShownTrace()), emptyTrace);

    Click(form->Button10);
    EXPECT_EQ(ToImage(ViewBuffer), EmptyView());
    EXPECT_EQ(ToImage(ShownView()), EmptyView());
    EXPECT_EQ(ToImage(ShownTrace()), emptyTrace);
    EXPECT_TRUE(StopRequested);
    EXPECT_TRUE(ResetRequested);
    EXPECT_TRUE(form->Button6->isVisible());
    EXPECT_EQ(Text(form->Edit1), speed);
    EXPECT_EQ(Text(form->Edit4), time);

    // The flags stay set until the next start clears them.
    bool flagsInRun = true;
    AtPump(PumpCount + 1, [&] { flagsInRun = StopRequested || ResetRequested; });
    Click(form->Button5);
    EXPECT_FALSE(flagsInRun);
}

struct TStopCase {
    const char* Name;
    bool Bunch;
    bool Neu; ///< "Neu", else "INFO"
};

class StopDuringRun : public FormTest, public ::testing::WithParamInterface<TStopCase> {};

TEST_P(StopDuringRun, EndsAfterThePumpOrTheCurrentStep) {
    const TStopCase& c = GetParam();
    EnterSimulation();
    Fastest();
    const QImage emptyTrace = ToImage(ShownTrace());
    AtPump(9, [&] { PostClick(c.Neu ? form->Button10 : form->Button3); });
    Click(c.Bunch ? form->Button4 : form->Button5);

    // Handled in pump call 10; no step of the run calls the pump again.
    EXPECT_EQ(PumpCount, 10);
    EXPECT_TRUE(StopRequested);
    if (c.Bunch) {
        EXPECT_EQ(Text(form->Edit1), kBlank);
        EXPECT_EQ(Text(form->Edit4), kBlank);
    } else {
        // The single run completes the step it was in and shows its time, but no final speed.
        EXPECT_EQ(Text(form->Edit1), kBlank);
        EXPECT_EQ(Text(form->Edit4), FlightTimeOfSteps(10));
    }
    if (c.Neu) {
        EXPECT_EQ(ToImage(ViewBuffer), EmptyView());
        EXPECT_EQ(ToImage(ShownView()), EmptyView());
        EXPECT_EQ(ToImage(ShownTrace()), emptyTrace);
        EXPECT_FALSE(form->Panel5->isVisible());
    } else {
        // The last frame stays in the buffer; what the info panel uncovers is repainted empty.
        EXPECT_NE(ToImage(ViewBuffer), EmptyView());
        EXPECT_TRUE(form->Panel5->isVisible());
        const QImage lastFrame = ToImage(ViewBuffer);
        EnterSimulation();
        EXPECT_EQ(ToImage(ShownView()), EmptyView());
        EXPECT_EQ(ToImage(ShownTrace()), emptyTrace);
        EXPECT_EQ(ToImage(ViewBuffer), lastFrame);
    }
}

INSTANTIATE_TEST_SUITE_P(, StopDuringRun,
                         ::testing::Values(TStopCase{"NeuSingle", false, true},
                                           TStopCase{"NeuBunch", true, true},
                                           TStopCase{"InfoSingle", false, false},
                                           TStopCase{"InfoBunch", true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

class InfoWhilePaused : public FormTest, public ::testing::WithParamInterface<bool> {};

TEST_P(InfoWhilePaused, SimulationReturnsToThePausedRunAndWeiterResumesIt) {
    const bool bunch = GetParam();
    EnterSimulation();
    Fastest();
    AtPump(4, [&] { PostClick(form->Button6); });  // pause, handled in call 5
    AtPump(9, [&] { PostClick(form->Button3); });  // "INFO"
    AtPump(14, [&] { PostClick(form->Button1); }); // "Simulation"
    bool paused = false, stop = true, weiterShown = false, infoShown = true;
    AtPump(19, [&] {
        paused = Paused;
        stop = StopRequested;
        weiterShown = form->Button7->isVisible() && !form->Button6->isVisible();
        infoShown = form->Panel5->isVisible();
    });
    AtPump(24, [&] { PostClick(form->Button7); }); // "Weiter", handled in call 25
    if (bunch)
        AtPump(199, [&] { PostClick(form->Button10); });
    Click(bunch ? form->Button4 : form->Button5);

    EXPECT_TRUE(paused);
    EXPECT_FALSE(stop);
    EXPECT_TRUE(weiterShown);
    EXPECT_FALSE(infoShown);
    if (bunch) {
        EXPECT_EQ(PumpCount, 200) << "the run stepped on after Weiter until Neu";
    } else {
        // Pump calls 6 to 25 spun in the pause without advancing the run.
        EXPECT_TRUE(HasDigits(Text(form->Edit1)));
        EXPECT_EQ(Text(form->Edit4), FlightTimeOfSteps(PumpCount - 20));
    }
}

INSTANTIATE_TEST_SUITE_P(, InfoWhilePaused, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Bunch" : "Single"; });

struct TNestCase {
    const char* Name;
    bool OuterBunch;
    bool InnerBunch;
    bool OuterPaused; ///< the older run is paused when the start is pressed
};

class NestedStart : public FormTest, public ::testing::WithParamInterface<TNestCase> {};

TEST_P(NestedStart, TheOlderRunEndsWithoutAnotherStepWhenTheNewOneHasEnded) {
    const TNestCase& c = GetParam();
    EnterSimulation();
    Fastest();
    if (c.OuterPaused)
        AtPump(2, [&] { PostClick(form->Button6); });
    // The start arrives in pump call 5 of the older run.
    AtPump(4, [&] { PostClick(c.InnerBunch ? form->Button4 : form->Button5); });
    if (c.InnerBunch)
        AtPump(30, [&] { PostClick(form->Button3); }); // a bunch run ends only on a stop
    Click(c.OuterBunch ? form->Button4 : form->Button5);

    EXPECT_FALSE(Paused);
    const std::string outerTime = FlightTimeOfSteps(c.OuterPaused ? 3 : 5);
    std::vector<std::string> times;
    for (const TFieldWrite& w : FlightTimeWrites)
        times.push_back(w.Text);
    ASSERT_GE(times.size(), 2u);
    EXPECT_EQ(times[0], kBlank);
    EXPECT_EQ(times[1], kBlank);
    if (c.InnerBunch) {
        // Stopped in pump call 31 of the inner run; the older one makes no further pump call.
        EXPECT_EQ(PumpCount, 31);
        EXPECT_TRUE(StopRequested);
        if (c.OuterBunch)
            EXPECT_EQ(times.size(), 2u);
        else
            EXPECT_EQ(times, (std::vector<std::string>{kBlank, kBlank, outerTime}));
    } else {
        // The inner single run went to the end of the line and wrote its results.
        const TFieldWrite inner = FlightTimeWrites[2];
        EXPECT_EQ(PumpCount, inner.Pump) << "no pump call after the inner run";
        ASSERT_GE(FinalSpeedWrites.size(), 3u);
        const std::string speed = FinalSpeedWrites[2].Text;
        EXPECT_TRUE(HasDigits(speed));
        EXPECT_EQ(Text(form->Edit1), speed);
        if (c.OuterBunch) {
            EXPECT_EQ(times.size(), 3u);
            EXPECT_TRUE(StopRequested) << "set by the bunch run on finding SingleMode";
            EXPECT_EQ(ToImage(ViewBuffer), FrameAtLastFlightTime) << "the single run's last frame";
        } else {
            // The older single run completes its step with entry 0 beyond the end and writes
            // its own time over the inner one.
            EXPECT_EQ(times, (std::vector<std::string>{kBlank, kBlank, inner.Text, outerTime}));
            EXPECT_EQ(FinalSpeedWrites.back().Text, speed);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, NestedStart,
                         ::testing::Values(TNestCase{"BunchThenSingle", true, false, false},
                                           TNestCase{"BunchThenBunch", true, true, false},
                                           TNestCase{"SingleThenBunch", false, true, false},
                                           TNestCase{"SingleThenSingle", false, false, false},
                                           TNestCase{"PausedBunchThenSingle", true, false, true},
                                           TNestCase{"PausedSingleThenSingle", false, false, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The window's close box: the close request reaches the native window, as from the window system.
void PostCloseBox(QWidget* window) {
    QCoreApplication::postEvent(window->windowHandle(), new QCloseEvent);
}

struct TCloseCase {
    const char* Name;
    bool Bunch;
    bool Ende; ///< "Ende", else the close box
};

class CloseWhilePaused : public FormTest, public ::testing::WithParamInterface<TCloseCase> {};

TEST_P(CloseWhilePaused, EndsTheRun) {
    const TCloseCase& c = GetParam();
    EnterSimulation();
    Fastest();
    AtPump(4, [&] { PostClick(form->Button6); });
    AtPump(9, [&] {
        if (c.Ende)
            PostClick(form->Button2);
        else
            PostCloseBox(form.get());
    });
    Click(c.Bunch ? form->Button4 : form->Button5);

    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(StopRequested);
    EXPECT_FALSE(Paused);
    EXPECT_EQ(PumpCount, 10);
    // The single run completes the step it was paused in.
    EXPECT_EQ(Text(form->Edit4), c.Bunch ? kBlank : FlightTimeOfSteps(5));
}

INSTANTIATE_TEST_SUITE_P(, CloseWhilePaused,
                         ::testing::Values(TCloseCase{"EndeSingle", false, true},
                                           TCloseCase{"EndeBunch", true, true},
                                           TCloseCase{"CloseBoxSingle", false, false},
                                           TCloseCase{"CloseBoxBunch", true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FormTest, TheEventLoopEndsOnlyAfterTheRunInTheClosedWindowHasReturned) {
    EnterSimulation();
    Fastest();
    AtPump(4, [&] { PostClick(form->Button6); });
    AtPump(9, [&] { PostCloseBox(form.get()); });
    bool handlerReturned = false;
    QTimer::singleShot(0, form.get(), [&] {
        Click(form->Button5);
        handlerReturned = true;
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(30000);

    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(handlerReturned);
    EXPECT_EQ(PumpCount, 10);
    EXPECT_EQ(Text(form->Edit4), FlightTimeOfSteps(5));
}

} // namespace
} // namespace velantor::test
