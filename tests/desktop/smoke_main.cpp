// Smoke test of the real program: started under the X server of xvfb-run, clicked with xdotool,
// and photographed from the root window. Saves the screenshots into the given folder.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <cstdio>

#include "tests/smoke/smoke_support.h"

namespace {

using namespace velantor::test;

// The window's client area on the screen.
QRect WindowGeometry(const QString& id) {
    // The output of getwindowgeometry --shell is parsed as KEY=VALUE lines. Lines without exactly
    // one '=' are skipped, and keys other than X, Y, WIDTH and HEIGHT are ignored.
    QRect r;
    for (const QString& line : Xdotool({"getwindowgeometry", "--shell", id}).split('\n')) {
        const QStringList pair = line.split('=');
        if (pair.size() != 2)
            continue;
        const int v = pair[1].toInt();
        // moveLeft and moveTop keep the size, and setWidth and setHeight keep the corner, so the
        // lines can arrive in any order.
        if (pair[0] == "X")
            r.moveLeft(v);
        else if (pair[0] == "Y")
            r.moveTop(v);
        else if (pair[0] == "WIDTH")
            r.setWidth(v);
        else if (pair[0] == "HEIGHT")
            r.setHeight(v);
    }
    return r;
}

void ClickAt(QPoint p) {
    // With --sync, xdotool waits until the pointer has arrived before it clicks button 1, so the
    // click cannot land at the old position.
    Xdotool({"mousemove", "--sync", QString::number(p.x()), QString::number(p.y()), "click", "1"});
}

// Only the low 24 bits are compared, so alpha is ignored. The area is clipped to the image first,
// so parts off the screen count zero. right() and bottom() are inclusive, hence <=.
int CountColour(const QImage& image, QRect area, QRgb colour) {
    int n = 0;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return n;
}

// A pixel counts as dark when its qGray value is below 80, which is how text ink is detected in
// the edit and the markers in the tubes.
int CountDark(const QImage& image, QRect area) {
    int n = 0;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 80;
    return n;
}

// Polls the screen until the predicate holds; returns the last screenshot.
template <typename Predicate> QImage WaitFor(Predicate holds, int timeoutMs, bool* ok) {
    // The first screenshot is taken before the loop, so the predicate is checked at least once
    // even with a timeout of zero. The loop then polls every 100 ms.
    QElapsedTimer timer;
    timer.start();
    QImage shot = Screen();
    while (!holds(shot) && timer.elapsed() < timeoutMs) {
        QThread::msleep(100);
        shot = Screen();
    }
    *ok = holds(shot);
    return shot;
}

} // namespace

int main(int argc, char** argv) {
    // The xcb platform has to be set before QGuiApplication is constructed, or it would not take
    // effect.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: velantor_smoke <velantor> <output folder>\n");
        return 2;
    }
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) {
        std::printf("xdotool is not installed: skipped\n");
        // A missing xdotool is reported as kSkipped instead of a failure.
        return kSkipped;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);
    const QDir output(QString::fromLocal8Bit(argv[2]));

    QProcess velantor;
    // The program's stdout and stderr go straight to this process's own streams.
    velantor.setProcessChannelMode(QProcess::ForwardedChannels);
    velantor.start(program, {});
    Check(velantor.waitForStarted(10000), "the program starts");

    QString id;
    QElapsedTimer timer;
    timer.start();
    while (id.isEmpty() && timer.elapsed() < 20000) {
        QThread::msleep(100);
        // If several windows match, the first line holds the id that is used.
        id = Xdotool({"search", "--onlyvisible", "--name", "Velantor für Protonen"})
                 .section('\n', 0, 0);
    }
    Check(!id.isEmpty(), "its window appears with the caption \"Velantor für Protonen\"");
    // Without a window there is nothing to measure, so the test stops here instead of clicking
    // blindly.
    if (id.isEmpty())
        return 1;
    // By now the start-up has executed the program again for its stack.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(velantor.processId()));
    Check(comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "velantor",
          "the process is called \"velantor\" (ps, top, pgrep)");
    const QRect window = WindowGeometry(id);
    std::printf("window at %d,%d size %dx%d\n", window.x(), window.y(), window.width(),
                window.height());
    const QPoint origin = window.topLeft();
    // Turns window-relative coordinates, the ones startup_test checks, into screen coordinates.
    const auto at = [&](int x, int y) { return origin + QPoint(x, y); };
    const QRgb windowColour = qRgb(64, 64, 64);
    const QRgb panelColour = qRgb(55, 55, 55);

    // Start-up: the info panel covers the working area, the page at its top.
    bool ok = false;
    // The page box lies at Panel5's origin of 8, plus 72 and 32, plus a 2-pixel border. The page
    // counts as shown when more than half of its 837 × 589 pixels are white, which is over 246496.
    const QRect page(at(8 + 72 + 2, 8 + 32 + 2), QSize(837, 589));
    QImage shot = WaitFor(
        [&](const QImage& s) {
            return CountColour(s, page, qRgb(255, 255, 255)) > page.width() * page.height() / 2;
        },
        10000, &ok);
    shot.save(output.filePath("smoke_start.png"));
    Check(ok, "the info page is shown");
    Check((shot.pixel(at(4, 4)) & 0xffffff) == (windowColour & 0xffffff), "window colour");
    Check((shot.pixel(at(30, 400)) & 0xffffff) == (panelColour & 0xffffff),
          "the info panel lies over the trace area");
    Check((shot.pixel(at(30, 600)) & 0xffffff) == (panelColour & 0xffffff),
          "the info panel lies over the run control panel");

    // "Simulation", then "Start: einzelnes Teilchen".
    ClickAt(at(8 + 432 + 68, 8 + 648 + 13));
    const QRect view(at(8, 8), QSize(1000, 280));
    const QRect trace(at(8, 297), QSize(1001, 110));
    const QRect edit1(at(832 + 16 + 2, 416 + 67 + 2), QSize(53, 18));
    shot = WaitFor(
        [&](const QImage& s) {
            // The pixel (30, 350) lies in the trace area. It stops being the panel colour once the
            // info panel is gone.
            return (s.pixel(at(30, 350)) & 0xffffff) != (panelColour & 0xffffff);
        },
        5000, &ok);
    shot.save(output.filePath("smoke_simulation.png"));
    Check(ok, "\"Simulation\" uncovers the view and the trace");
    // The white pixels of the empty trace serve as a baseline, so the gap markers can be counted
    // later as an increase over it.
    const int whiteOfEmptyTrace = CountColour(shot, trace, qRgb(255, 255, 255));
    ClickAt(at(8 + 24 + 104, 416 + 24 + 13));
    shot = WaitFor([&](const QImage& s) { return CountColour(s, view, qRgb(255, 0, 0)) > 0; },
                   30000, &ok);
    shot.save(output.filePath("smoke_running.png"));
    Check(ok, "polarity labels appear during the run");
    Check(CountColour(shot, trace, qRgb(255, 255, 0)) > 0, "the yellow trace is drawn");

    // The single run has ended once more than 20 dark pixels, the digits of the final speed,
    // appear in Edit1. The timeout is 60 seconds.
    shot = WaitFor([&](const QImage& s) { return CountDark(s, edit1) > 20; }, 60000, &ok);
    shot.save(output.filePath("smoke_end.png"));
    Check(ok, "the final speed is shown when the particle has passed the line");
    Check(CountColour(shot, view, qRgb(255, 0, 0)) > 0 &&
              CountColour(shot, view, qRgb(0, 0, 255)) > 0,
          "red and blue polarity labels stay on the view");
    Check(CountColour(shot, trace, qRgb(255, 255, 0)) > 50, "the trace stays");
    Check(CountColour(shot, trace, qRgb(255, 255, 255)) > whiteOfEmptyTrace + 300,
          "white gap markers on the trace");

    // "Start: Teilchenpakete": packets of markers fill the tubes; the part of the window on the
    // screen is also saved on its own, for the documentation.
    ClickAt(at(8 + 24 + 104, 416 + 80 + 13));
    const QRect tubes(at(80, 8 + 47), QSize(900, 40));
    // darkBefore is taken from the last screenshot of the single run, so only markers added by the
    // bunch run count.
    const int darkBefore = CountDark(shot, tubes);
    shot = WaitFor([&](const QImage& s) { return CountDark(s, tubes) > darkBefore + 400; }, 30000,
                   &ok);
    // After the condition holds, a further 1.5 seconds let the tubes fill before the screenshots
    // are saved.
    QThread::msleep(1500);
    shot = Screen();
    shot.save(output.filePath("smoke_bunch.png"));
    // The copy is clipped to the screen, so a window reaching past the edge still saves the part
    // that is visible.
    shot.copy(QRect(origin, QSize(1017, 705)) & shot.rect())
        .save(output.filePath("smoke_bunch_window.png"));
    // ok is checked only after saving, so the screenshots are written even when the check fails.
    Check(ok, "the bunch run fills the tubes with particle markers");

    // "Ende" during the bunch run closes the window and ends the program.
    ClickAt(at(8 + 280 + 52, 416 + 192 + 13));
    Check(velantor.waitForFinished(10000), "\"Ende\" ends the program");
    Check(velantor.exitStatus() == QProcess::NormalExit && velantor.exitCode() == 0,
          "with exit code 0");
    // Makes sure the program is not left running if it failed to end.
    if (velantor.state() != QProcess::NotRunning)
        velantor.kill();
    // Check only counts failures, so the exit code is decided here from their total.
    return Failures == 0 ? 0 : 1;
}
