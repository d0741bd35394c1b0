// The per-gap page: the four settings of one run.
#include "gaps_page.h"

#include "curve_page.h"

#include <QFormLayout>
#include <QRegularExpression>

namespace velantor::material_window {

TGapsPage::TGapsPage(QWidget* parent) : TMaterialPage(parent) {
    Fields = AddSettingFields(this, new QFormLayout(this), "gaps", TFieldSet::All);
}

QString TGapsPage::Title() const {
    return tr("Energiegewinn in den Spalten");
}

QStringList TGapsPage::Arguments(const QString& output) const {
    return QStringList{"single", "--gaps"} + SettingArguments(Fields) +
           QStringList{"--plot", output};
}

QString TGapsPage::DefaultFileName() const {
    return QStringLiteral("energiegewinn-%1.png").arg(SpeciesFileWord(Fields));
}

QStringList TGapsPage::SaveFilters() const {
    return PlotFilters();
}

// The gap with the largest gain, from the runner's lines "gap 2  time_us …  gain_kev 101.334".
QString TGapsPage::TableSummary(const QString& table) const {
    // Captures the gap number and its gain, written with either a point or a comma.
    // MultilineOption lets ^ match at the start of every line of the table.
    static const QRegularExpression line(R"(^gap (\d+) .*gain_kev (-?\d+[.,]\d+))",
                                         QRegularExpression::MultilineOption);
    double best = 0;
    QString gap, gain;
    for (auto match = line.globalMatch(table); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        // The gain is compared as a number with a point, but kept for speaking with a comma:
        // "101.334" gives the value 101.334 and the text "101,334".
        const double value = QString(m.captured(2)).replace(',', '.').toDouble();
        // The first match is always taken, so a table whose gains are all negative still has a
        // best gap. Only a strictly larger gain replaces it, so on a tie the earlier gap stays.
        if (gap.isEmpty() || value > best) {
            best = value;
            gap = m.captured(1);
            gain = QString(m.captured(2)).replace('.', ',');
        }
    }
    // No line matched, so there is nothing to tell.
    if (gap.isEmpty())
        return {};
    return tr("Den größten Energiegewinn, %1 Kiloelektronenvolt, bringt Spalt %2").arg(gain, gap);
}

QString TGapsPage::ResultDescription() const {
    return tr("Energiegewinn und Phase zum Scheitel bei jedem Spaltdurchgang eines Teilchens; %1")
        .arg(SettingSummary(Fields));
}

} // namespace velantor::material_window
