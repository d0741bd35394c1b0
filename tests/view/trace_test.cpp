// The voltage trace: point rows and clipping, gap markers, and the frame and background that every
// repaint of the trace area shows.
#include "display_test_support.h"

#include <cmath>
#include <optional>

namespace velantor::test {
namespace {

using TTraceTest = TDisplayTest;

// Plotted points are yellow; gap markers and the frame are white.
constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);

// One PlotTracePoint call and the single pixel of the shown trace it must change, or none.
struct TPointCase {
    const char* Name;
    int32_t Tx;
    double Value;
    std::optional<QPoint> Drawn;
};

// The expected rows agree with row 55 minus value / 25: 1000 gives 15, 700 gives 27, 1375 gives 0
// and -1350 gives 109, while 1400 and -1375 would give rows -1 and 110 and draw nothing. Columns 0
// to 999 take points; column 1000 is the frame.
const TPointCase kPointCases[] = {
    {"konstant crest", 8, 1000, QPoint(8, 15)},
    {"konstant trough", 8, -1000, QPoint(8, 95)},
    {"variabel crest at 100 kV", 500, 700, QPoint(500, 27)},
    {"variabel trough at 100 kV", 500, -700, QPoint(500, 83)},
    {"top row", 20, 1375, QPoint(20, 0)},
    {"bottom row", 20, -1350, QPoint(20, 109)},
    {"row -1", 20, 1400, std::nullopt},
    {"row 110", 20, -1375, std::nullopt},
    {"left column", 0, 0, QPoint(0, 55)},
    {"column -1", -1, 0, std::nullopt},
    {"far left", -5000, 0, std::nullopt},
    {"right column", 999, 0, QPoint(999, 55)},
    {"frame column", 1000, 0, std::nullopt},
};

// RestartSweep before each case clears the previous case's point, so every case is compared with
// the trace as first repainted.
TEST_F(TTraceTest, PointsLandOnTheirRowOrNowhere) {
    const QImage repainted = ToImage(ShownTrace());
    for (const TPointCase& c : kPointCases) {
        SCOPED_TRACE(c.Name);
        RestartSweep();
        PlotTracePoint(c.Tx, c.Value);
        const QImage shown = ToImage(ShownTrace());
        const std::vector<QPoint> changed = Differences(repainted, shown);
        if (c.Drawn) {
            EXPECT_EQ(changed, std::vector<QPoint>{*c.Drawn});
            EXPECT_EQ(shown.pixel(*c.Drawn), kYellow);
        } else {
            EXPECT_TRUE(changed.empty());
        }
    }
}

// One sweep of a 125-column period, the value computed as the runs do.
std::pair<int, int> SweepRows(long double amplitude) {
    // Plots columns 8 to 999, one cosine period every 125 columns with the crest at column 8, then
    // returns the topmost and bottommost yellow rows; (110, -1) means nothing was drawn.
    RestartSweep();
    for (int tx = 8; tx <= 999; ++tx)
        PlotTracePoint(
            tx, static_cast<double>(std::cos(6.283185307179586476925286766559L * (tx - 8) / 125) *
                                    amplitude));
    const QImage shown = ToImage(ShownTrace());
    int top = 110;
    int bottom = -1;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < 1000; ++x)
            if (shown.pixel(x, y) == kYellow) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return {top, bottom};
}

TEST_F(TTraceTest, SweepRowsOfBothAmplitudeChoices) {
    EXPECT_EQ(SweepRows(1000.0L), std::make_pair(15, 95));
    // Amplitudes 700 and 70 reach the same rows as single points at 700 and -700, and 3 rows
    // either side of 55, the nearest whole row to 70 / 25 = 2.8.
    EXPECT_EQ(SweepRows((100 * 0.7L) * 10.0L), std::make_pair(27, 83));
    EXPECT_EQ(SweepRows((10 * 0.7L) * 10.0L), std::make_pair(52, 58));
}

// The point at 1000 lands on row 15, inside the marker's rows, so the only differences are the 102
// white pixels from row 4 to 105.
TEST_F(TTraceTest, GapMarkerReplacesRowsFourToHundredFive) {
    const QImage repainted = ToImage(ShownTrace());
    PlotTracePoint(300, 1000);
    DrawGapMarker(300);
    const QImage shown = ToImage(ShownTrace());
    std::vector<QPoint> expected;
    for (int y = 4; y <= 105; ++y)
        expected.emplace_back(300, y);
    EXPECT_EQ(Differences(repainted, shown), expected);
    for (const QPoint& p : expected)
        EXPECT_EQ(shown.pixel(p), kWhite);
}

TEST_F(TTraceTest, GapMarkersOutsideTheAreaDrawNothing) {
    const QImage repainted = ToImage(ShownTrace());
    // Columns -1 and 1000 lie outside columns 0 to 999, where points can be drawn.
    DrawGapMarker(-1);
    DrawGapMarker(1000);
    EXPECT_EQ(ToImage(ShownTrace()), repainted);
}

// After RestartSweep the trace is 1001 by 110: a white one-pixel frame, column 999 in 64 grey, and
// every other pixel equal to the background picture, the point plotted at column 500 gone.
TEST_F(TTraceTest, RepaintShowsBackgroundWindowColourAndFrame) {
    PlotTracePoint(500, 0);
    RestartSweep();
    const QImage shown = ToImage(ShownTrace());
    const QImage background = TraceBackgroundPicture();
    ASSERT_EQ(shown.size(), QSize(1001, 110));
    for (int y = 0; y < 110; ++y)
        for (int x = 0; x <= 1000; ++x) {
            const bool frame = x == 0 || x == 1000 || y == 0 || y == 109;
            const QRgb expected = frame      ? kWhite
                                  : x == 999 ? qRgb(64, 64, 64)
                                             : background.pixel(x, y);
            ASSERT_EQ(shown.pixel(x, y), expected) << x << ", " << y;
        }
}

// Points on rows 0 and 109 overwrite the frame, and only RestartSweep's repaint brings the white
// back.
TEST_F(TTraceTest, PointsCoverTheFrameUntilTheNextRepaint) {
    PlotTracePoint(500, 1375);
    PlotTracePoint(501, -1350);
    EXPECT_EQ(ToImage(ShownTrace()).pixel(500, 0), kYellow);
    EXPECT_EQ(ToImage(ShownTrace()).pixel(501, 109), kYellow);
    RestartSweep();
    EXPECT_EQ(ToImage(ShownTrace()).pixel(500, 0), kWhite);
    EXPECT_EQ(ToImage(ShownTrace()).pixel(501, 109), kWhite);
}

// ResetView must clear the labels and marker from ViewBuffer and from the view shown after
// BlitView, and the plotted point from the trace.
TEST_F(TTraceTest, ResetViewCleansBothAreas) {
    const QImage cleanTrace = ToImage(ShownTrace());
    ShowPolarity(1);
    DrawParticleMarker(500, 66, 3);
    BlitView();
    PlotTracePoint(500, 0);
    ResetView();
    EXPECT_EQ(ToImage(ViewBuffer), AcceleratorPicture());
    EXPECT_EQ(ToImage(ShownView()), AcceleratorPicture());
    EXPECT_EQ(ToImage(ShownTrace()), cleanTrace);
}

} // namespace
} // namespace velantor::test
