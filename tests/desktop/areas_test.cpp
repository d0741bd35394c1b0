// The two display areas as widgets: what a repaint by the window shows, what the display
// operations add on top until then, and that ShownView and ShownTrace say what is on the screen.
#include "areas_fixture.h"

namespace velantor::test {
namespace {

constexpr QRgb kYellow = qRgb(255, 255, 0);

// Columns 0 to width - 1: Left(image, 500) keeps columns 0 to 499.
QImage Left(const QImage& image, int width) {
    return image.copy(0, 0, width, image.height());
}
// Columns from `from` to the right edge: on the 1000-wide view, Right(image, 500) is columns 500
// to 999, the part a repaint of the left 500 columns leaves alone.
QImage Right(const QImage& image, int from) {
    return image.copy(from, 0, image.width() - from, image.height());
}

TEST_F(TAreasTest, ViewShowsTheSchematicUntilTheFirstBlit) {
    // The fixture's first repaint shows the schematic, and drawing into the buffer alone does not
    // change the screen.
    EXPECT_EQ(OnScreen(Areas->View), AcceleratorPicture());
    ShowPolarity(-1);
    DrawParticleMarker(500, 66, 3);
    EXPECT_EQ(OnScreen(Areas->View), AcceleratorPicture());
    BlitView();
    EXPECT_EQ(OnScreen(Areas->View), ToImage(ViewBuffer));
    EXPECT_EQ(ToImage(ShownView()), ToImage(ViewBuffer));
}

TEST_F(TAreasTest, RefreshViewShowsTheSchematicAndTheNextBlitTheBufferAgain) {
    ShowPolarity(1);
    BlitView();
    const QImage labelled = ToImage(ViewBuffer);
    RefreshView();
    EXPECT_EQ(OnScreen(Areas->View), AcceleratorPicture());
    EXPECT_EQ(ToImage(ShownView()), AcceleratorPicture());
    // RefreshView changes only what the screen shows: the labelled buffer stays intact, so the
    // next blit brings it back.
    EXPECT_EQ(ToImage(ViewBuffer), labelled);
    BlitView();
    EXPECT_EQ(OnScreen(Areas->View), labelled);
}

TEST_F(TAreasTest, ARepaintByTheWindowShowsTheSchematicWhereItRepaints) {
    ShowPolarity(1);
    DrawParticleMarker(700, 66, 3);
    BlitView();
    // Covers columns 0 to 499 only; the marker at x 700 lies outside it and must still show from
    // the buffer.
    Areas->View->update(0, 0, 500, 280);
    DeliverRepaints();
    const QImage screen = OnScreen(Areas->View);
    EXPECT_EQ(Left(screen, 500), Left(AcceleratorPicture(), 500));
    EXPECT_EQ(Right(screen, 500), Right(ToImage(ViewBuffer), 500));
    EXPECT_EQ(ToImage(ShownView()), screen);
}

TEST_F(TAreasTest, TracePointsShowUntilTheWindowRepaintsThem) {
    // The look of the trace area after the fixture's repaint, the state any repainted column
    // returns to.
    const QImage repainted = OnScreen(Areas->Trace);
    PlotTracePoint(100, 1000);
    PlotTracePoint(600, -1000);
    DrawGapMarker(700);
    EXPECT_EQ(OnScreen(Areas->Trace), ToImage(ShownTrace()));
    // A value of 1000 lands at row 15, as -1000 lands at row 95 and 0 at row 55 further down.
    EXPECT_EQ(OnScreen(Areas->Trace).pixel(100, 15), kYellow);

    // Wipes the point at column 100 but not the point at 600 or the gap marker at 700.
    Areas->Trace->update(0, 0, 300, 110);
    DeliverRepaints();
    const QImage screen = OnScreen(Areas->Trace);
    EXPECT_EQ(Left(screen, 300), Left(repainted, 300));
    EXPECT_EQ(screen.pixel(600, 95), kYellow);
    // The gap marker at column 700 shows white at row 50.
    EXPECT_EQ(screen.pixel(700, 50), qRgb(255, 255, 255));
    EXPECT_EQ(ToImage(ShownTrace()), screen);

    // Points drawn after the repaint show at their own columns: the sweep goes on.
    PlotTracePoint(200, 0);
    EXPECT_EQ(OnScreen(Areas->Trace).pixel(200, 55), kYellow);
    EXPECT_EQ(ToImage(ShownTrace()), OnScreen(Areas->Trace));
}

TEST_F(TAreasTest, APendingRepaintWipesBeforeTheNextPointShows) {
    PlotTracePoint(100, 1000);
    // The repaint is pending when the next point is plotted, yet it wipes column 100 first, so the
    // screen never shows a point a repaint has already claimed.
    Areas->Trace->update(0, 0, 300, 110); // not delivered yet
    PlotTracePoint(101, 1000);
    const QImage screen = OnScreen(Areas->Trace);
    EXPECT_NE(screen.pixel(100, 15), kYellow);
    EXPECT_EQ(screen.pixel(101, 15), kYellow);
    EXPECT_EQ(ToImage(ShownTrace()), screen);
}

TEST_F(TAreasTest, RestartSweepWipesTheScreenAtOnce) {
    const QImage repainted = OnScreen(Areas->Trace);
    PlotTracePoint(100, 1000);
    DrawGapMarker(200);
    // RestartSweep needs no DeliverRepaints: the point and the gap marker are gone at once.
    RestartSweep();
    EXPECT_EQ(OnScreen(Areas->Trace), repainted);
    EXPECT_EQ(ToImage(ShownTrace()), repainted);
}

} // namespace
} // namespace velantor::test
