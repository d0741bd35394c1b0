// What the smoke tests of the real programs share: the skip status, checks that count their
// failures, xdotool, and the screen of the X server they run on.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace velantor::test {

/// The exit status by which CTest reports a test as skipped (SKIP_RETURN_CODE).
inline constexpr int kSkipped = 77;

/// Checks that failed so far; the smoke test exits 1 when there is any.
extern int Failures;

/// Prints "ok: what" or "FAILED: what" at once and counts a failure.
void Check(bool ok, const QString& what);

/// Runs xdotool with the arguments and returns what it printed, trimmed.
QString Xdotool(const QStringList& arguments);

/// The whole screen as it is now.
QImage Screen();

} // namespace velantor::test
