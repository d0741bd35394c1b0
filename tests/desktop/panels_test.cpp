// The info panel with its scrolling page, and the constants panel.
#include "form_fixture.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "model/run_state.h"

namespace velantor::test {
namespace {

// The page is 850 pixels tall and 589 rows show inside the border, so the bar runs from 0 to 261,
// a page step is 589 * 9 / 10 = 530 and a single step is 53.
TEST_F(FormTest, InfoPageScrollsVerticallyByTenthsOfItsVisibleHeight) {
    QScrollBar* bar = form->ScrollBox1->verticalScrollBar();
    const QWidget* viewport = form->ScrollBox1->viewport();
    EXPECT_GE(viewport->width(), 837) << "the page fits beside the vertical bar";
    EXPECT_FALSE(form->ScrollBox1->horizontalScrollBar()->isVisible());
    EXPECT_EQ(viewport->height(), 593 - 4); // inside the sunken border
    EXPECT_EQ(bar->maximum(), 850 - viewport->height());
    EXPECT_EQ(bar->pageStep(), viewport->height() * 9 / 10);
    EXPECT_EQ(bar->singleStep(), bar->pageStep() / 10);
    EXPECT_TRUE(bar->hasTracking());

    // One arrow key press moves the bar by the single step, and the picture sits at the negative
    // bar value, so 53 down puts Image1 at y = -53.
    QTest::keyClick(bar, Qt::Key_Down);
    EXPECT_EQ(bar->value(), bar->singleStep());
    EXPECT_EQ(form->Image1->y(), -bar->value()) << "the page follows the bar";
}

TEST_F(FormTest, InfoAlwaysOpensThePageAtItsTop) {
    QScrollBar* bar = form->ScrollBox1->verticalScrollBar();
    EXPECT_EQ(bar->value(), 0);
    QTest::keyClick(bar, Qt::Key_PageDown);
    ASSERT_GT(bar->value(), 0);
    const int scrolled = bar->value();

    EnterSimulation();
    EXPECT_FALSE(form->Panel5->isVisible());
    EXPECT_TRUE(form->Button5->hasFocus());
    // Entering the simulation leaves the scroll position alone; only the info button brings it
    // back to 0.
    EXPECT_EQ(bar->value(), scrolled) << "the page stays where the user left it";
    Click(form->Button3);
    EXPECT_TRUE(form->Panel5->isVisible());
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->pageStep(), form->ScrollBox1->viewport()->height() * 9 / 10);
    // The info button also sets StopRequested, and the simulation button clears it again.
    EXPECT_TRUE(StopRequested);
    Click(form->Button1);
    EXPECT_FALSE(StopRequested);
}

TEST_F(FormTest, ConstantsPanelStaysOpenAcrossInfoAndSimulation) {
    EnterSimulation();
    // The centre of the voltage field in form coordinates; childAt at this point shows which panel
    // lies on top.
    const QPoint voltageField = form->Edit2->mapTo(form.get(), form->Edit2->rect().center());
    Click(form->Button11);
    EXPECT_TRUE(form->Panel6->isVisible());
    EXPECT_TRUE(form->Panel6->isAncestorOf(form->childAt(voltageField))) << "covers the settings";
    // A second click on the same button keeps the panel open instead of closing it.
    Click(form->Button11);
    EXPECT_TRUE(form->Panel6->isVisible());

    Click(form->Button3);
    EXPECT_TRUE(form->Panel5->isAncestorOf(form->childAt(voltageField))) << "info on top";
    Click(form->Button1);
    EXPECT_TRUE(form->Panel6->isVisible());
    EXPECT_TRUE(form->Panel6->isAncestorOf(form->childAt(voltageField)));

    // Only Button9 closes the panel and uncovers the field.
    Click(form->Button9);
    EXPECT_FALSE(form->Panel6->isVisible());
    EXPECT_EQ(form->childAt(voltageField), form->Edit2);
}

TEST_F(FormTest, RunGoesOnUnchangedWhileTheConstantsPanelOpensAndCloses) {
    EnterSimulation();
    Fastest();
    Click(form->Button5);
    const std::string speed = Text(form->Edit1);
    const std::string time = Text(form->Edit4);
    // The first run sets the step count and results that a run without panel activity reaches.
    const int steps = PumpCount;

    // With the counter reset, the second run opens the panel at pump call 10, checks it at 20 and
    // closes it at 30, and it must still end after the same number of calls with the same texts.
    PumpCount = 0;
    bool openDuringRun = false;
    AtPump(10, [&] { PostClick(form->Button11); });
    AtPump(20, [&] { openDuringRun = form->Panel6->isVisible(); });
    AtPump(30, [&] { PostClick(form->Button9); });
    Click(form->Button5);
    EXPECT_TRUE(openDuringRun);
    EXPECT_FALSE(form->Panel6->isVisible());
    EXPECT_EQ(PumpCount, steps);
    EXPECT_EQ(Text(form->Edit1), speed);
    EXPECT_EQ(Text(form->Edit4), time);
}

} // namespace
} // namespace velantor::test
