// Why a job or a save failed, as a reason a program can read, and the window's German words for
// it: the runner's "error CODE [DETAIL]" line, the window's own saving, a runner that crashed.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace velantor::material {
enum class TFailure;
}

namespace velantor::material_window {

struct TFailure {
    /// The runner's codes ("no-space", "no-permission", "no-folder", "read-only",
    /// "name-too-long", "not-a-file", "lost-worker", "io") and the window's own: "crashed",
    /// "not-started", "status" (an exit status without a reason; Detail holds it).
    QString Code;
    QString Detail; ///< lost-worker: the position, "frequency=2040"; status: the exit status
};

/// "error CODE [DETAIL]", the line the runner writes to stderr with --progress=lines before it
/// exits with a failure; nothing for any other line.
std::optional<TFailure> ParseErrorLine(const QByteArray& line);

/// The reason of the shared writer, as its code.
TFailure FailureOf(material::TFailure failure);
/// The reason of a failed system call, as a code of the runner's.
TFailure FailureOfErrno(int error);

/// The reason in words a teacher understands: "Kein Platz mehr auf dem Datenträger".
QString FailureText(const TFailure& failure);

} // namespace velantor::material_window
