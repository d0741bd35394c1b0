// The keyboard focus after a handler hides the control that has it: a following Space must act
// on the control that took its place, never start a run or open the info page.
#include "form_fixture.h"

#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QTest>

#include "model/run_state.h"

namespace velantor::test {
namespace {

struct TFocusCase {
    const char* Name;
    std::vector<QPushButton * TForm1::*> Clicks; ///< in this order, then Space on the focus
    bool Paused;                                 ///< after Space
    bool ConstantsOpen;                          ///< after Space
};

void PrintTo(const TFocusCase& c, std::ostream* os) {
    *os << c.Name;
}

// Space toggles the pair back: "Pause" -> "Weiter" -> Space is "Weiter", and so on.
const TFocusCase kFocusCases[] = {
    {"Pause", {&TForm1::Button6}, false, false},
    {"Weiter", {&TForm1::Button6, &TForm1::Button7}, true, false},
    {"Schliessen", {&TForm1::Button11, &TForm1::Button9}, false, true},
};

// What the window shows after Space.
struct TAfterSpace {
    bool Paused = false;
    bool PauseShown = false;
    bool WeiterShown = false;
    bool ConstantsOpen = false;
    bool InfoOpen = false;
    int Starts = 0; ///< runs started so far, the one the test started included
};

int Starts = 0;
void (*WindowResetViewBuffer)();

// Both start handlers fill a fresh view buffer before their run.
void CountStart() {
    ++Starts;
    WindowResetViewBuffer();
}

class FocusAfterHiding : public FormTest,
                         public ::testing::WithParamInterface<std::tuple<TFocusCase, bool>> {
protected:
    void SetUp() override {
        FormTest::SetUp();
        Starts = 0;
        WindowResetViewBuffer = RunHooks.ResetViewBuffer;
        RunHooks.ResetViewBuffer = CountStart;
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        EnterSimulation();
        Fastest();
    }

    TAfterSpace Seen() const {
        return {Paused,
                form->Button6->isVisible(),
                form->Button7->isVisible(),
                form->Panel6->isVisible(),
                form->Panel5->isVisible(),
                Starts};
    }
};

TEST_P(FocusAfterHiding, SpaceActsOnTheControlThatTookItsPlace) {
    const auto& [c, duringRun] = GetParam();
    TAfterSpace seen;
    if (!duringRun) {
        AtPump(1, [] { StopRequested = true; }); // ends a run that Space wrongly started
        for (QPushButton* TForm1::*button : c.Clicks)
            Click(form.get()->*button);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        seen = Seen();
        EXPECT_EQ(PumpCount, 0) << "a run started";
    } else {
        // Each click and the Space are handled in the pump call after the one that posts them,
        // inside a single-particle run; a start would nest its run in that call, whose first
        // pump call is the next. "Neu" then ends the run and any run wrongly started in it.
        int pump = 3;
        for (QPushButton* TForm1::*button : c.Clicks) {
            AtPump(pump, [this, button] { PostWindowClick(form.get()->*button); });
            pump += 3;
        }
        AtPump(pump, [this] { PostWindowKey(form.get(), Qt::Key_Space); });
        AtPump(pump + 2, [&] {
            seen = Seen();
            PostClick(form->Button10);
        });
        Click(form->Button5);
    }
    EXPECT_EQ(seen.Starts, duringRun ? 1 : 0) << "Space started a run";
    EXPECT_FALSE(seen.InfoOpen) << "Space pressed \"INFO\"";
    EXPECT_EQ(seen.Paused, c.Paused);
    EXPECT_EQ(seen.PauseShown, !c.Paused);
    EXPECT_EQ(seen.WeiterShown, c.Paused);
    EXPECT_EQ(seen.ConstantsOpen, c.ConstantsOpen);
}

INSTANTIATE_TEST_SUITE_P(, FocusAfterHiding,
                         ::testing::Combine(::testing::ValuesIn(kFocusCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).Name) +
                                    (std::get<1>(info.param) ? "DuringRun" : "Idle");
                         });

} // namespace
} // namespace velantor::test
