// What a made result shows, told from the table that the runner wrote beside it, for a screen
// reader: the curve's highest point, the map's ridge, the gap with the largest gain, the beam's
// best frequency or its tallies, and the worksheet's pages.
#include "material_page.h"

#include "reader_support.h"

#include <QRegularExpression>

namespace velantor::material_window {

namespace {

// The curve's highest point, from the runner's table: a column for the setting as the window
// shows it just before the final speed, which is empty for a run that did not reach the end.
QString CurveSummary(const QString& text) {
    const TRunnerTable table = ReadRunnerTable(text);
    const qsizetype speedColumn = table.Header.indexOf("final_speed");
    if (table.Rows.isEmpty() || speedColumn < 1)
        return {};
    const QString setting = table.Header[speedColumn - 1];
    const qsizetype best = IndexOfHighest(table.Column("final_speed"));
    if (best < 0)
        return QObject::tr("Kein Lauf erreicht das Ende des Beschleunigers");
    const QString bestAt = SpokenNumber(table.Rows[best][speedColumn - 1]);
    const QString at = setting == "mhz" ? bestAt + " MHz"
                       : setting == "voltage"
                           ? bestAt + " kV"
                           : QObject::tr("Simulationsgeschwindigkeit %1").arg(bestAt);
    return QObject::tr("Die Kurve zeigt die höchste Endgeschwindigkeit, %1 mal 10 hoch 6 Meter pro "
                       "Sekunde, bei %2")
        .arg(SpokenNumber(table.Rows[best][speedColumn]), at);
}

// The ridge, from the runner's table: a row for each voltage, whose first field is the voltage,
// and a column for each frequency position, headed by it, with the final speed or the outcome of
// a run that did not reach the end.
QString MapSummary(const QString& text) {
    const TRunnerTable table = ReadRunnerTable(text);
    if (table.Rows.isEmpty() || table.Header.first() != "voltage")
        return {};
    QStringList ridge;
    for (const QStringList& row : table.Rows) {
        const qsizetype best = IndexOfHighest(row.mid(1));
        if (best < 0)
            continue;
        const double mhz = table.Header.value(best + 1).toDouble() / 100; // a position's 0,01 MHz
        ridge << QObject::tr("%1 Megahertz bei %2 Kilovolt")
                     .arg(SpokenNumber(QString::number(mhz, 'f', 2)), SpokenNumber(row.first()));
    }
    if (ridge.isEmpty())
        return QObject::tr("Kein Lauf erreicht das Ende des Beschleunigers");
    if (ridge.size() == 1)
        return QObject::tr("Der Kamm der Karte liegt bei %1").arg(ridge.first());
    return QObject::tr("Der Kamm der Karte läuft von %1 bis %2").arg(ridge.first(), ridge.last());
}

// The gap with the largest gain, from the runner's lines "gap 2  time_us …  gain_kev 101.334".
QString GapsSummary(const QString& table) {
    static const QRegularExpression line(R"(^gap (\d+) .*gain_kev (-?\d+[.,]\d+))",
                                         QRegularExpression::MultilineOption);
    double best = 0;
    QString gap, gain;
    for (auto match = line.globalMatch(table); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        const double value = QString(m.captured(2)).replace(',', '.').toDouble();
        if (gap.isEmpty() || value > best) {
            best = value;
            gap = m.captured(1);
            gain = QString(m.captured(2)).replace('.', ',');
        }
    }
    if (gap.isEmpty())
        return {};
    return QObject::tr("Den größten Energiegewinn, %1 Kiloelektronenvolt, bringt Spalt %2")
        .arg(gain, gap);
}

/// A share of the table, 0 to 1, as a reader says it in percent: "99,17".
QString SpokenPercent(const QString& share) {
    return SpokenNumber(QString::number(share.toDouble() * 100, 'f', 2));
}

// Told by the table, not the picture chosen now: the transmission curve's scan has a row for each
// frequency with its shares, the stream for a picture its tallies after the last step.
QString BeamSummary(const QString& text) {
    const TRunnerTable table = ReadRunnerTable(text);
    if (table.Rows.isEmpty())
        return {};
    if (const QStringList inWindow = table.Column("in_window"); !inWindow.isEmpty()) {
        const qsizetype best = IndexOfHighest(inWindow);
        if (best < 0 || inWindow[best].toDouble() <= 0)
            return QObject::tr("Bei keiner Frequenz kommen Teilchen im Energiefenster an");
        return QObject::tr(
                   "Die meisten Teilchen im Energiefenster, %1 Prozent, kommen bei %2 Megahertz "
                   "an; durchgelassen werden dort %3 Prozent")
            .arg(SpokenPercent(inWindow[best]), SpokenNumber(table.Column("mhz").value(best)),
                 SpokenPercent(table.Column("transmission").value(best)));
    }
    QStringList counts;
    for (const char* name : {"injected", "left_far_end", "turned_back", "particle_count"})
        counts << table.Rows.last().value(table.Header.indexOf(QString::fromUtf8(name)));
    if (counts.contains(QString()))
        return {};
    return QObject::tr(
               "Von %1 eingeschossenen Teilchen haben %2 das Ende erreicht, %3 sind umgekehrt und "
               "%4 noch unterwegs")
        .arg(counts[0], counts[1], counts[2], counts[3]);
}

// The runner prints nothing for a worksheet, and the page is off while it runs, so its settings
// are the sheet's: two task pages a group, then the answers, which may take a second page.
QString WorksheetSummary(qint64 groups) {
    if (groups < 2)
        return QObject::tr("Auf den Seiten 1 und 2 stehen die Aufgaben, ab Seite 3 die Lösungen");
    return QObject::tr("Auf den Seiten 1 bis %1 stehen die Aufgaben, je zwei Seiten für jede der "
                       "%2 Gruppen, ab Seite %3 die Lösungen")
        .arg(2 * groups)
        .arg(groups)
        .arg(2 * groups + 1);
}

} // namespace

QString TMaterialPage::TableSummary(const QString& table) const {
    switch (Page.Kind) {
    case material_pages::TPageKind::Curve:
        return CurveSummary(table);
    case material_pages::TPageKind::Map:
        return MapSummary(table);
    case material_pages::TPageKind::Gaps:
        return GapsSummary(table);
    case material_pages::TPageKind::Beam:
        return BeamSummary(table);
    case material_pages::TPageKind::Worksheet:
        return WorksheetSummary(std::llround(Values().at("worksheetGroups")));
    default:
        return {};
    }
}

} // namespace velantor::material_window
