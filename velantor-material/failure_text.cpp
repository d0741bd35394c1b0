// The runner's reasons worded once, for its jobs and for the window's own saving alike.
#include "failure_text.h"

#include "material/failure.h"

#include <QLocale>
#include <QObject>
#include <QStringList>

namespace velantor::material_window {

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

TFailure FailureOf(material::TFailure failure) {
    return {QString::fromUtf8(material::FailureCode(failure)), {}};
}

TFailure FailureOfErrno(int error) {
    return FailureOf(material::FailureOfErrno(error));
}

namespace {

// "voltage=100,frequency=2040" -> "Spannung 100 kV und Frequenz 20,40 MHz"
QString PositionText(const QString& position) {
    QStringList parts;
    for (const QString& part : position.split(',', Qt::SkipEmptyParts)) {
        const QString name = part.section('=', 0, 0), value = part.section('=', 1);
        bool whole = false;
        const qint64 number = value.toLongLong(&whole);
        if (!whole)
            parts << part;
        else if (name == "frequency")
            parts << QObject::tr("Frequenz %1 MHz")
                         .arg(QLocale().toString(static_cast<double>(number) / 100, 'f', 2));
        else if (name == "voltage")
            parts << QObject::tr("Spannung %1 kV").arg(number);
        else if (name == "speed")
            parts << QObject::tr("Simulationsgeschwindigkeit %1").arg(number);
        else
            parts << part;
    }
    return parts.join(QObject::tr(" und "));
}

} // namespace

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
        return QObject::tr("Ein Rechenprozess wurde beim Lauf mit %1 unerwartet beendet; die "
                           "übrigen Läufe wurden angehalten.")
            .arg(PositionText(failure.Detail));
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
