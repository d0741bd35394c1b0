// Both runs with the real display hooks on the offscreen areas: what a user sees in the view and
// on the trace as the particles go.
#include "areas_fixture.h"

#include "model/bunch_run.h"
#include "model/line.h"
#include "model/particles.h"
#include "model/single_run.h"
#include "model/species.h"
#include "model/start_up.h"

#include <QCoreApplication>
#include <algorithm>
#include <functional>

namespace velantor::test {
namespace {

constexpr QRgb kYellow = qRgb(255, 255, 0);

std::function<void(int)> OnPump;
int PumpCalls = 0;

void ObservedPump() {
    ++PumpCalls;
    QCoreApplication::processEvents();
    OnPump(PumpCalls);
}

class TRunsTest : public TAreasTest {
protected:
    void SetUp() override {
        TAreasTest::SetUp();
        StartUpModel(2000);
        SeedRandom(1);
        RunHooks = TRunHooks{};
        InstallDisplayHooks(RunHooks);
        RunHooks.ProcessEvents = ObservedPump;
        PumpCalls = 0;
    }
    void TearDown() override {
        RunHooks = TRunHooks{};
        OnPump = nullptr;
        TAreasTest::TearDown();
    }
    QImage ViewScreen() const { return OnScreen(Areas->View); }
    QImage TraceScreen() const { return OnScreen(Areas->Trace); }
};

std::vector<QPoint> YellowPoints(const QImage& trace) {
    std::vector<QPoint> points;
    for (int y = 0; y < trace.height(); ++y)
        for (int x = 0; x < trace.width(); ++x)
            if (trace.pixel(x, y) == kYellow)
                points.emplace_back(x, y);
    return points;
}

// Changes of the view against the schematic outside the band of the polarity labels.
std::vector<QPoint> MarkerPixels(const QImage& view) {
    std::vector<QPoint> points = Differences(AcceleratorPicture(), view);
    std::erase_if(points, [](const QPoint& p) { return p.y() >= 13 && p.y() < 39; });
    return points;
}

// The 4 x 4 marker of the single particle, clipped at the left edge, and pixel (0, 0) from the
// erase at its start value (-2, -2).
std::vector<QPoint> SingleMarker(int px, int py) {
    std::vector<QPoint> points{QPoint(0, 0)};
    for (int y = py - 1; y <= py + 2; ++y)
        for (int x = std::max(px - 1, 0); x <= px + 2; ++x)
            points.emplace_back(x, y);
    return points;
}

int FullWhiteColumns(const QImage& trace) {
    int columns = 0;
    for (int x = 1; x < 999; ++x) {
        bool white = true;
        for (int y = 4; y <= 105; ++y)
            white = white && trace.pixel(x, y) == qRgb(255, 255, 255);
        columns += white;
    }
    return columns;
}

TEST_F(TRunsTest, SingleParticleAsTheUserSeesIt) {
    const long double entrance = 2.0L * TubeLength[1];
    const TParticle& p = Particles[0];
    const QImage clean = ToImage(ShownTrace());
    int labelsDrawnAt = 0;
    int repaintedAt = 0;
    int repaintColumn = 0;
    bool sawMarkerPastTube1 = false;
    bool sawGapMarker = false;
    bool sawSweepGoOn = false;
    OnPump = [&](int call) {
        if (call == 1) {
            EXPECT_EQ(ViewScreen(), AcceleratorPicture());
        } else if (call == 2) {
            // Step 1 moved the particle from (-2, -2) to column 0, row 66.
            EXPECT_EQ(p.PixelX, 0);
            EXPECT_EQ(p.PixelY, 66);
            const QImage view = ViewScreen();
            EXPECT_EQ(MarkerPixels(view), SingleMarker(0, 66));
            EXPECT_EQ(view.pixel(0, 0), Inverted(AcceleratorPicture().pixel(0, 0)));
            EXPECT_EQ(YellowPoints(TraceScreen()), std::vector<QPoint>{QPoint(8, 15)});
        }
        if (labelsDrawnAt == 0 && p.X > entrance) {
            // The first flip wrote the labels before this pump; they show with the next blit.
            labelsDrawnAt = call;
            EXPECT_FALSE(AnyLabelShown(ViewScreen()));
            EXPECT_EQ(YellowPoints(TraceScreen()), std::vector<QPoint>{QPoint(8, 15)});
        } else if (labelsDrawnAt != 0 && call == labelsDrawnAt + 1) {
            ExpectLabels(ViewScreen(), -1);
        }
        if (!sawMarkerPastTube1 && p.PixelX >= 130) {
            sawMarkerPastTube1 = true;
            EXPECT_EQ(p.PixelY, 66);
            EXPECT_EQ(MarkerPixels(ViewScreen()), SingleMarker(p.PixelX, 66));
        }
        if (!sawGapMarker && p.X > GapPosition(1) + 0.01) {
            sawGapMarker = true;
            EXPECT_GT(FullWhiteColumns(TraceScreen()), 0);
        }
        if (repaintedAt == 0 && p.X > 1.0L) {
            const std::vector<QPoint> points = YellowPoints(ToImage(ShownTrace()));
            ASSERT_FALSE(points.empty());
            repaintColumn = std::max_element(points.begin(), points.end(), [](QPoint a, QPoint b) {
                                return a.x() < b.x();
                            })->x();
            EXPECT_GT(repaintColumn, 100);
            repaintedAt = call;
            Areas->Trace->update(); // as when a window in front goes away
        } else if (repaintedAt != 0 && call == repaintedAt + 1000) {
            // Only what was drawn after the repaint shows, at the sweep's own columns.
            const QImage trace = TraceScreen();
            EXPECT_EQ(ToImage(ShownTrace()), trace);
            const std::vector<QPoint> changed = Differences(clean, trace);
            EXPECT_FALSE(changed.empty());
            for (const QPoint& point : changed)
                ASSERT_GE(point.x(), repaintColumn);
            sawSweepGoOn = true;
        }
    };
    StartSingleParticleRun();
    EXPECT_GT(p.X, 2.79L);
    EXPECT_GT(labelsDrawnAt, 1);
    EXPECT_TRUE(sawMarkerPastTube1);
    EXPECT_TRUE(sawGapMarker);
    EXPECT_TRUE(sawSweepGoOn);
    // The last frame stays on the screen after the run.
    EXPECT_EQ(ViewScreen(), ToImage(ViewBuffer));
    EXPECT_EQ(ToImage(ShownView()), ToImage(ViewBuffer));
}

TEST_F(TRunsTest, BunchStreamAsTheUserSeesIt) {
    constexpr int kSteps = 3000;
    OnPump = [&](int call) {
        if (call == 1) {
            // The labels come at once; 97 fresh particles each inverted pixel (0, 0) once.
            const QImage view = ViewScreen();
            ExpectLabels(view, -1);
            EXPECT_EQ(view.pixel(0, 0), Inverted(AcceleratorPicture().pixel(0, 0)));
            EXPECT_EQ(YellowPoints(TraceScreen()), std::vector<QPoint>{QPoint(8, 15)});
        }
        if (call % 500 == 0) {
            const QImage view = ViewScreen();
            EXPECT_EQ(ToImage(ShownView()), view);
            const std::vector<QPoint> markers = MarkerPixels(view);
            EXPECT_FALSE(markers.empty());
            for (const QPoint& m : markers)
                ASSERT_TRUE(m == QPoint(0, 0) || (m.y() >= 47 && m.y() <= 86))
                    << m.x() << "," << m.y();
            EXPECT_EQ(ToImage(ShownTrace()), TraceScreen());
        }
        if (call == kSteps)
            StopRequested = true;
    };
    StartBunchRun();
    EXPECT_EQ(PumpCalls, kSteps);
    // The display clock runs once the oldest particle is inside the line: the trace has left
    // column 8.
    const std::vector<QPoint> points = YellowPoints(TraceScreen());
    EXPECT_GT(std::max_element(points.begin(), points.end(),
                               [](QPoint a, QPoint b) { return a.x() < b.x(); })
                  ->x(),
              8);
}

} // namespace
} // namespace velantor::test
