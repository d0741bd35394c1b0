// Smoothing over about twenty seconds keeps the first minutes' jumps of a long scan out of the
// window, and a short job still gets a fair estimate after its first seconds.
#include "time_left.h"

#include <QLocale>
#include <QObject>

#include <cmath>

namespace velantor::material_window {

namespace {

constexpr double kSmoothing = 20;  ///< seconds over which an estimate takes over
constexpr double kFirstLook = 1.5; ///< seconds of progress before the first estimate

QString MinutesText(qint64 minutes) {
    if (minutes < 60)
        return QObject::tr("%1 min").arg(minutes);
    return QObject::tr("%1 h %2 min").arg(minutes / 60).arg(minutes % 60);
}

} // namespace

QString DurationText(double seconds) {
    if (seconds < 9.95)
        return QObject::tr("%1 s").arg(QLocale().toString(seconds, 'f', 1));
    const auto whole = static_cast<qint64>(std::llround(seconds));
    if (whole < 60)
        return QObject::tr("%1 s").arg(whole);
    if (whole < 3600)
        return QObject::tr("%1 min %2 s").arg(whole / 60).arg(whole % 60);
    return MinutesText(whole / 60);
}

QString RoughDuration(double seconds) {
    if (seconds < 55)
        return QObject::tr("%1 s").arg(std::max<qint64>(5, std::llround(seconds / 5) * 5));
    return MinutesText(std::max<qint64>(1, std::llround(seconds / 60)));
}

QString TimeLeftText(double seconds) {
    return QObject::tr("noch etwa %1").arg(RoughDuration(seconds));
}

void TTimeLeft::Start() {
    Left.reset();
    Then = 0;
}

std::optional<double> TTimeLeft::Update(qint64 done, qint64 total, double elapsed) {
    if (done <= 0 || done >= total || elapsed < kFirstLook)
        return Left;
    const double estimate = elapsed * static_cast<double>(total - done) / static_cast<double>(done);
    if (!Left) {
        Left = estimate;
    } else {
        const double counted = std::max(0.0, *Left - (elapsed - Then));
        const double pull = 1 - std::exp(-(elapsed - Then) / kSmoothing);
        Left = counted + pull * (estimate - counted);
    }
    Then = elapsed;
    return Left;
}

} // namespace velantor::material_window
