// The map's page: a frequency range and a voltage range, species and speed.
#include "map_page.h"

#include "curve_page.h"
#include "reader_support.h"

#include <QFormLayout>

namespace velantor::material_window {

namespace {

// The curve page's frequency and voltage units. Arguments must read each range with the same unit
// its fields were set to, or the positions would not match the shown values.
const TRangeUnit kMhz{5.0, 40.0, 2, QStringLiteral(" MHz"), 0.01};
const TRangeUnit kKv{10, 200, 0, QStringLiteral(" kV"), 1};

} // namespace

TMapPage::TMapPage(QWidget* parent) : TMaterialPage(parent) {
    auto* form = new QFormLayout(this);
    Frequencies = AddRangeFields(this, form, "mapFrequency", tr("Frequenz"));
    Voltages = AddRangeFields(this, form, "mapVoltage", tr("Spannung"),
                              {tr("Spannung v&on:"), tr("b&is:"), tr("Sc&hrittweite:")});
    Fields = AddSettingFields(this, form, "map", TFieldSet::SpeciesAndSpeed);
    // The defaults span the whole of each unit, with steps of 0.25 MHz and 10 kV.
    SetRange(Frequencies, kMhz, 5.0, 40.0, 0.25);
    SetRange(Voltages, kKv, 10, 200, 10);
}

QString TMapPage::Title() const {
    return tr("Karte");
}

QStringList TMapPage::Arguments(const QString& output) const {
    const auto position = [](const TNumberField* box, const TRangeUnit& unit) {
        return QString::number(RangePosition(box, unit));
    };
    return QStringList{"scan",           "--map",
                       "--from",         position(Frequencies.FromBox, kMhz),
                       "--to",           position(Frequencies.ToBox, kMhz),
                       "--step",         position(Frequencies.StepBox, kMhz),
                       "--voltage-from", position(Voltages.FromBox, kKv),
                       "--voltage-to",   position(Voltages.ToBox, kKv),
                       "--voltage-step", position(Voltages.StepBox, kKv)} +
           SettingArguments(Fields) + QStringList{"--plot", output};
}

QString TMapPage::DefaultFileName() const {
    return QStringLiteral("karte-%1.png").arg(SpeciesFileWord(Fields));
}

QStringList TMapPage::SaveFilters() const {
    return PlotFilters();
}

double TMapPage::Seconds() const {
    // The job's size is the number of frequency positions times the number of voltage positions,
    // so a finer step in either range multiplies the estimate.
    return ScanSeconds(RangeCount(Frequencies) * RangeCount(Voltages), Fields.SpeedBox->value());
}

QString TMapPage::Notice() const {
    const QString frequencies = StepNotice(Frequencies);
    // Only one notice is shown; a frequency notice takes precedence over a voltage notice.
    return frequencies.isEmpty() ? StepNotice(Voltages) : frequencies;
}

// The ridge, from the runner's table: a row for each voltage, whose first field is the voltage,
// and a column for each frequency position, headed by it, with the final speed or the outcome of
// a run that did not reach the end.
QString TMapPage::TableSummary(const QString& text) const {
    const TRunnerTable table = ReadRunnerTable(text);
    // The table is read only when its first column is headed "voltage".
    if (table.Rows.isEmpty() || table.Header.first() != "voltage")
        return {};
    QStringList ridge;
    for (const QStringList& row : table.Rows) {
        // row.mid(1) drops the voltage field, so the index it returns is one less than the
        // column's index in the header.
        const qsizetype best = IndexOfHighest(row.mid(1));
        if (best < 0)
            continue;
        // For example, a header of "2040" gives 20.40 MHz.
        const double mhz = table.Header.value(best + 1).toDouble() / 100; // a position's 0,01 MHz
        ridge << tr("%1 Megahertz bei %2 Kilovolt")
                     .arg(SpokenNumber(QString::number(mhz, 'f', 2)), SpokenNumber(row.first()));
    }
    // No row had a final speed at any frequency.
    if (ridge.isEmpty())
        return tr("Kein Lauf erreicht das Ende des Beschleunigers");
    if (ridge.size() == 1)
        return tr("Der Kamm der Karte liegt bei %1").arg(ridge.first());
    // With several voltages, only the first and the last row of the ridge are spoken.
    return tr("Der Kamm der Karte läuft von %1 bis %2").arg(ridge.first(), ridge.last());
}

QString TMapPage::ResultDescription() const {
    return tr("Karte: die Endgeschwindigkeit über Spannung von %1 bis %2 und Frequenz von %3 bis "
              "%4; %5")
        .arg(Voltages.FromBox->text(), Voltages.ToBox->text(), Frequencies.FromBox->text(),
             Frequencies.ToBox->text(), SettingSummary(Fields));
}

} // namespace velantor::material_window
