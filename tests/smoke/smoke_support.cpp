// The smoke tests' checks, xdotool and screenshots.
#include "smoke_support.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>

#include <cstdio>

namespace velantor::test {

// Incremented by Check on each failure; nothing here resets it.
int Failures = 0;

void Check(bool ok, const QString& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", qPrintable(what));
    // Flushed so each result appears at once, even if the process is killed later.
    std::fflush(stdout);
    if (!ok)
        ++Failures;
}

QString Xdotool(const QStringList& arguments) {
    QProcess process;
    process.start("xdotool", arguments);
    // Waits at most ten seconds; if xdotool is still running or never started, the result is
    // whatever it printed so far, possibly empty.
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Window id 0 grabs the whole primary screen.
QImage Screen() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
}

} // namespace velantor::test
