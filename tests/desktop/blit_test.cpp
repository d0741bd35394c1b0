// The partial blit and the skipped trace repaints: what each repaint covers, and recorded runs
// whose every blit leaves the view area showing all of ViewBuffer, as a full copy would, while the
// window repaints the areas in between in the ways it can.
#include "areas_fixture.h"

#include "model/bunch_run.h"
#include "model/line.h"
#include "model/particles.h"
#include "model/single_run.h"
#include "model/species.h"
#include "model/start_up.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <functional>
#include <map>

namespace velantor::test {
namespace {

constexpr QRgb kYellow = qRgb(255, 255, 0);

// Records the region of every paint event an area receives.
class TPaintLog : public QObject {
public:
    explicit TPaintLog(QWidget* area) { area->installEventFilter(this); }
    std::vector<QRegion> Regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            Regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

using TPartialBlitTest = TAreasTest;

TEST_F(TPartialBlitTest, BlitRepaintsWhatChangedSinceTheLastOne) {
    BlitView();
    TPaintLog log(Areas->View);
    DrawParticleMarker(500, 66, 3);
    DrawParticleMarker(-1, -1, 1); // a fresh particle's erase: pixel (0, 0) only
    BlitView();
    ASSERT_EQ(log.Regions.size(), 1u);
    EXPECT_EQ(log.Regions[0], QRegion(0, 0, 503, 69));
    EXPECT_EQ(OnScreen(Areas->View), ToImage(ViewBuffer));

    BlitView(); // nothing drawn: nothing to copy
    DrawParticleMarker(1200, 66, 3);
    BlitView(); // wholly outside the view
    EXPECT_EQ(log.Regions.size(), 1u);

    ShowPolarity(+1);
    BlitView();
    ASSERT_EQ(log.Regions.size(), 2u);
    const QRect labels = log.Regions[1].boundingRect();
    EXPECT_LE(labels.left(), 90);
    EXPECT_GE(labels.top(), 0);
    EXPECT_LT(labels.bottom(), 39);
    EXPECT_EQ(OnScreen(Areas->View), ToImage(ViewBuffer));
}

TEST_F(TPartialBlitTest, AfterAnyOtherRepaintTheNextBlitCopiesAll) {
    const std::vector<std::pair<const char*, std::function<void()>>> repaints = {
        {"window repaint of a part",
         [&] {
             Areas->View->update(600, 100, 50, 50);
             DeliverRepaints();
         }},
        {"RefreshView", [] { RefreshView(); }},
        {"ResetViewBuffer", [] { ResetViewBuffer(); }},
        {"another area attached", [&] { AttachDisplay(Areas->View, Areas->Trace); }},
    };
    for (const auto& [name, repaint] : repaints) {
        SCOPED_TRACE(name);
        BlitView();
        repaint();
        TPaintLog log(Areas->View);
        DrawParticleMarker(500, 66, 3);
        BlitView();
        ASSERT_EQ(log.Regions.size(), 1u);
        EXPECT_EQ(log.Regions[0], QRegion(0, 0, 1000, 280));
        EXPECT_EQ(OnScreen(Areas->View), ToImage(ViewBuffer));
    }
}

TEST_F(TPartialBlitTest, TraceRepaintsOnlyPixelsItChanges) {
    TPaintLog log(Areas->Trace);
    PlotTracePoint(100, 1000);
    PlotTracePoint(100, 1000);
    DrawGapMarker(200);
    DrawGapMarker(200);
    EXPECT_EQ(log.Regions, (std::vector<QRegion>{QRect(100, 15, 1, 1), QRect(200, 4, 1, 102)}));

    // A point wiped by a repaint is drawn again.
    Areas->Trace->update();
    DeliverRepaints();
    EXPECT_NE(OnScreen(Areas->Trace).pixel(100, 15), kYellow);
    PlotTracePoint(100, 1000);
    EXPECT_EQ(OnScreen(Areas->Trace).pixel(100, 15), kYellow);
    EXPECT_EQ(ToImage(ShownTrace()), OnScreen(Areas->Trace));
}

// A run recorded frame by frame: after every blit the screen holds all of ViewBuffer, and at
// every pump both areas show what ShownView and ShownTrace say, through the repaints below.
// ExpectSchematicShowsSomewhere proves that the repaints happen.
class TRecordedRunTest : public TAreasTest {
protected:
    void SetUp() override {
        TAreasTest::SetUp();
        Recorded = this;
        StartUpModel(2000);
        SeedRandom(7);
        RunHooks = TRunHooks{};
        InstallDisplayHooks(RunHooks);
        RunHooks.BlitView = [] { Recorded->CheckedBlit(); };
        RunHooks.ProcessEvents = [] { Recorded->CheckedPump(); };
    }
    void TearDown() override {
        RunHooks = TRunHooks{};
        Cover.reset();
        TAreasTest::TearDown();
    }

    void CheckedBlit() {
        BlitView();
        ++Blits;
        LastBlit = ToImage(ViewBuffer);
        if (OnScreen(Areas->View) != ToImage(ViewBuffer))
            ADD_FAILURE() << "blit " << Blits << " left the view unlike ToImage(ViewBuffer)";
    }

    void CheckedPump() {
        ++Pumps;
        DeliverRepaints();
        const auto repaint = Repaints.find(Pumps);
        if (repaint != Repaints.end()) {
            repaint->second();
            ++RepaintsDone;
        }
        // ShownView takes ViewBuffer for the last blit: in the single run the polarity labels
        // are drawn before the pump and show only with the next blit.
        if (ToImage(ViewBuffer) == LastBlit && OnScreen(Areas->View) != ToImage(ShownView()))
            ADD_FAILURE() << "pump " << Pumps << ": the view is not what ShownView says";
        if (OnScreen(Areas->Trace) != ToImage(ShownTrace()))
            ADD_FAILURE() << "pump " << Pumps << ": the trace is not what ShownTrace says";
        if (Pumps == StopAt)
            StopRequested = true;
    }

    // The repaints a window can bring: a panel over the view closed, parts repainted now or left
    // pending until the next blit, the whole view refreshed, and the trace area repainted.
    void ScheduleRepaints(int from, int every) {
        const std::vector<std::function<void()>> kinds = {
            [this] {
                Cover = std::make_unique<QWidget>(Areas->Window.get());
                Cover->setGeometry(0, 0, 400, 120);
                Cover->setAutoFillBackground(true);
                Cover->show();
                DeliverRepaints();
                Cover->hide();
                DeliverRepaints();
                ExpectSchematicShowsSomewhere();
            },
            [this] {
                Areas->View->update(0, 0, 500, 280);
                DeliverRepaints();
                ExpectSchematicShowsSomewhere();
            },
            [this] { Areas->View->update(); },
            [this] {
                Areas->View->repaint(0, 0, 1000, 40);
                ExpectSchematicShowsSomewhere();
            },
            [] { RefreshView(); },
            [this] { Areas->Trace->update(300, 0, 500, 110); },
        };
        for (size_t k = 0; k < 3 * kinds.size(); ++k)
            Repaints[from + every * static_cast<int>(k)] = kinds[k % kinds.size()];
    }

    // A repaint of the area shows the schematic where it covers a marker or label; the first
    // marker has inverted pixel (0, 0) for good.
    void ExpectSchematicShowsSomewhere() {
        EXPECT_NE(OnScreen(Areas->View), ToImage(ViewBuffer)) << "pump " << Pumps;
    }

    static inline TRecordedRunTest* Recorded = nullptr;
    std::map<int, std::function<void()>> Repaints;
    std::unique_ptr<QWidget> Cover;
    QImage LastBlit;
    int Blits = 0;
    int Pumps = 0;
    int RepaintsDone = 0;
    int StopAt = 0;
};

TEST_F(TRecordedRunTest, SingleRunShowsWhatFullCopiesWould) {
    StopAt = 4000; // past the entrance, tube 1 and the first polarity flips
    ScheduleRepaints(101, 211);
    StartSingleParticleRun();
    EXPECT_EQ(Pumps, StopAt);
    EXPECT_EQ(Blits, StopAt);
    EXPECT_EQ(RepaintsDone, 18);
    EXPECT_TRUE(AnyLabelShown(ToImage(ShownView())));
}

TEST_F(TRecordedRunTest, BunchRunShowsWhatFullCopiesWould) {
    StopAt = 1500;
    ScheduleRepaints(50, 79);
    StartBunchRun();
    EXPECT_EQ(Pumps, StopAt);
    EXPECT_EQ(Blits, StopAt);
    EXPECT_EQ(RepaintsDone, 18);
}

} // namespace
} // namespace velantor::test
