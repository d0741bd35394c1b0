// The runner's reasons worded once, for its jobs and for the window's own saving alike.
#include "failure.h"

#include <QObject>

#include <cerrno>

namespace velantor::material_window {

// Trims the line first, so surrounding spaces and a line end don't matter. "error no-space disk
// full" gives Code "no-space" and Detail "disk full". "error io" gives Code "io" with an empty
// Detail. Any line that does not start with "error " gives nullopt.
std::optional<TFailure> ParseErrorLine(const QByteArray& line) {
    const QByteArray trimmed = line.trimmed();
    if (!trimmed.startsWith("error "))
        return std::nullopt;
    const QByteArray rest = trimmed.mid(6).trimmed();
    const qsizetype blank = rest.indexOf(' ');
    if (rest.isEmpty())
        return std::nullopt;
    return TFailure{QString::fromUtf8(blank < 0 ? rest : rest.left(blank)),
                    blank < 0 ? QString() : QString::fromUtf8(rest.mid(blank + 1).trimmed())};
}

// Turns an errno from the window's own saving into the codes the runner reports, so FailureText
// words both in the same way. Any errno not listed becomes "io".
TFailure FailureOfErrno(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return {"no-space", {}};
    case EACCES:
    case EPERM:
        return {"no-permission", {}};
    case ENOENT:
    case ENOTDIR:
        return {"no-folder", {}};
    case EROFS:
        return {"read-only", {}};
    case ENAMETOOLONG:
        return {"name-too-long", {}};
    case EISDIR:
        return {"not-a-file", {}};
    default:
        return {"io", {}};
    }
}

// Matches on the code alone. Detail is only used by "lost-worker" and "not-started". A code that
// matches none of these, such as a bare exit, falls through to the last message, which reads
// Detail as the exit status.
QString FailureText(const TFailure& failure) {
    const QString& code = failure.Code;
    if (code == "no-space")
        return QObject::tr("Kein Platz mehr auf dem Datenträger.");
    if (code == "no-permission")
        return QObject::tr("Keine Schreibrechte für diesen Ordner.");
    if (code == "no-folder")
        return QObject::tr("Den Ordner gibt es nicht mehr.");
    if (code == "read-only")
        return QObject::tr("Der Datenträger ist schreibgeschützt.");
    if (code == "name-too-long")
        return QObject::tr("Der Dateiname ist zu lang für diesen Datenträger.");
    if (code == "not-a-file")
        return QObject::tr(
            "Unter diesem Namen liegt schon etwas, das keine gewöhnliche Datei ist.");
    if (code == "lost-worker")
        return QObject::tr("Ein Rechenprozess wurde unerwartet beendet (beim Lauf an der Stelle "
                           "%1); die übrigen wurden angehalten.")
            .arg(failure.Detail);
    if (code == "io")
        return QObject::tr("Der Datenträger meldet einen Lese- oder Schreibfehler.");
    if (code == "crashed")
        return QObject::tr("velantor-cli wurde unerwartet beendet.");
    if (code == "not-started")
        return QObject::tr("velantor-cli konnte nicht gestartet werden (%1).").arg(failure.Detail);
    return QObject::tr("velantor-cli endete mit dem Status %1, ohne einen Grund zu nennen.")
        .arg(failure.Detail);
}

} // namespace velantor::material_window
