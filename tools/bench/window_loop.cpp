// The window loop benchmark: the two display areas in a window like the main one, the runs with
// the real display hooks and an event pump that counts the steps, and a bare loop on a widget that
// does nothing but show a full picture per repaint.
#include "window_loop.h"

#include "desktop/display_areas.h"
#include "view_qt/display_pictures.h"
#include "view_qt/pictures.h"
#include "model/bunch_run.h"
#include "model/line.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "model/single_run.h"
#include "model/species.h"
#include "model/start_up.h"
#include "stream_at_cap.h"
#include "view/accelerator_view.h"
#include "view/display.h"
#include "view/voltage_trace.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

namespace velantor::bench {
namespace {

using TClock = std::chrono::steady_clock;

constexpr double kMinimumSeconds = 1.0; // each measurement runs at least this long
constexpr int kRounds = 3;
constexpr int64_t kBunchWarmUpSteps = 1000; // the stream settles and its markers are drawn

// Shows its picture in full on every repaint: the least a step can do to show a frame.
class TBareView : public QWidget {
public:
    explicit TBareView(QWidget* parent) : QWidget(parent) {
        setFixedSize(1000, 280);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    QImage Picture;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        for (const QRect& rect : event->region())
            painter.drawImage(rect.topLeft(), Picture, rect);
    }
};

// The view and trace areas at their places in the main window, and the bare view over the view.
struct TBenchWindow {
    QWidget Window;
    TViewArea* View = new TViewArea(&Window);
    TTraceArea* Trace = new TTraceArea(&Window);
    TBareView* Bare = new TBareView(&Window);

    TBenchWindow() {
        Window.setFixedSize(1017, 415);
        QPalette palette = Window.palette();
        palette.setColor(QPalette::Window, QColor(64, 64, 64));
        Window.setPalette(palette);
        Window.setAutoFillBackground(true);
        View->move(8, 8);
        Bare->move(8, 8);
        Trace->move(8, 297);
        Bare->Picture = AcceleratorPicture();
    }
    // Either the bare view or the real one, with all repaints of the switch delivered.
    void ShowBare(bool bare) {
        Bare->setVisible(bare);
        View->setVisible(!bare);
        QCoreApplication::processEvents();
    }
};

double SecondsSince(TClock::time_point start) {
    return std::chrono::duration<double>(TClock::now() - start).count();
}

int64_t PumpedSteps = 0;
TClock::time_point BunchStart;
double BunchSeconds = 0;
int32_t FewestParticles = 0;
int32_t MostParticles = 0;

void CountingPump() {
    QCoreApplication::processEvents();
    ++PumpedSteps;
}

// The bunch run pumps at the end of each step: the clock starts after the warm-up.
void BunchPump() {
    CountingPump();
    if (PumpedSteps < kBunchWarmUpSteps)
        return;
    if (PumpedSteps == kBunchWarmUpSteps) {
        BunchStart = TClock::now();
        return;
    }
    FewestParticles = std::min(FewestParticles, ParticleCount);
    MostParticles = std::max(MostParticles, ParticleCount);
    BunchSeconds = SecondsSince(BunchStart);
    if (BunchSeconds >= kMinimumSeconds)
        StopRequested = true;
}

double BareLoop(TBenchWindow& window) {
    window.ShowBare(true);
    int64_t steps = 0;
    const TClock::time_point start = TClock::now();
    double seconds = 0;
    do {
        for (int k = 0; k < 100; ++k, ++steps) {
            window.Bare->repaint();
            // A new point every step, sweeping and restarting at the right edge as in a run.
            const auto tx = static_cast<int32_t>(8 + steps % 992);
            PlotTracePoint(tx, 1000 * std::cos(0.01 * steps));
            if (tx == 999)
                RestartSweep();
            QCoreApplication::processEvents();
        }
        seconds = SecondsSince(start);
    } while (seconds < kMinimumSeconds);
    return steps / seconds;
}

void InstallWindowHooks(void (*pump)()) {
    RunHooks = TRunHooks{};
    InstallDisplayHooks(RunHooks);
    RunHooks.ProcessEvents = pump;
}

double SingleRun(TBenchWindow& window) {
    window.ShowBare(false);
    StartUpModel(2000);
    InstallWindowHooks(CountingPump);
    Paused = false;
    PumpedSteps = 0;
    const TClock::time_point start = TClock::now();
    double seconds = 0;
    do {
        StartSingleParticleRun();
        seconds = SecondsSince(start);
    } while (seconds < kMinimumSeconds);
    return PumpedSteps / seconds;
}

// The start handler's work, with the stream at the cap in place of the first bunch.
double BunchRun(TBenchWindow& window) {
    window.ShowBare(false);
    InstallWindowHooks(BunchPump);
    RunHooks.VoltagePosition = [] { return kCapVoltage; };
    Paused = false;
    PrepareStreamAtCap();
    PumpedSteps = 0;
    FewestParticles = ParticleCount;
    MostParticles = ParticleCount;
    RunBunches();
    return (PumpedSteps - kBunchWarmUpSteps) / BunchSeconds;
}

std::string Fixed(double value, int decimals) {
    char buf[32];
    return std::string(
        buf, std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals).ptr);
}

std::string Padded(std::string text, size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

void PrintRow(const std::string& name, double stepsPerSecond, double bare, double target) {
    const double ratio = stepsPerSecond / bare;
    std::string row = name + std::string(name.size() < 40 ? 40 - name.size() : 0, ' ') +
                      Padded(Fixed(stepsPerSecond, 0), 8) + " steps/s" + Padded(Fixed(ratio, 2), 8);
    if (target > 0)
        row += "   target >= " + Fixed(target, 1) + (ratio >= target ? ", met" : ", MISSED");
    std::puts(row.c_str());
}

} // namespace

void MeasureWindowLoop() {
    TBenchWindow window;
    InstallQtDisplayPictures();
    CreateViewBuffer();
    window.Window.show();
    if (!QTest::qWaitForWindowExposed(&window.Window)) {
        std::puts("window loop: the window was not exposed, nothing measured");
        return;
    }
    AttachDisplay(window.View, window.Trace);

    double bare = 0, single = 0, bunch = 0;
    for (int round = 0; round < kRounds; ++round) {
        bare = std::max(bare, BareLoop(window));
        single = std::max(single, SingleRun(window));
        bunch = std::max(bunch, BunchRun(window));
    }
    AttachDisplay(nullptr, nullptr);
    RunHooks = TRunHooks{};

    const bool offscreen = QGuiApplication::platformName() == QStringLiteral("offscreen");
    std::puts(("Window loop on the \"" + QGuiApplication::platformName().toStdString() +
               "\" platform, best of " + std::to_string(kRounds) + " rounds of at least " +
               Fixed(kMinimumSeconds, 1) + " s each; ratio to the bare loop:")
                  .c_str());
    PrintRow("bare loop (full copy, trace pixel, pump)", bare, bare, 0);
    PrintRow("single run, design point", single, bare, 2.5);
    PrintRow("bunch run, " + std::to_string(FewestParticles) + " to " +
                 std::to_string(MostParticles) + " particles",
             bunch, bare, offscreen ? 0.4 : 0.8);
    std::puts("");
    std::fflush(stdout);
}

} // namespace velantor::bench
