// The page of the resonance curve. Changing the setting varied puts its whole range into the
// range fields and disables its own field.
#include "curve_page.h"

#include "reader_support.h"

#include <QComboBox>
#include <QFormLayout>

namespace velantor::material_window {

namespace {

// One choice of the setting the curve is drawn over. Shown is its German name, used in the combo
// box and, lower-cased, in the default file name. Argument is the word passed after --over. Unit
// is the unit the range fields are set to. Step is the step that OverChanged puts into the range.
struct TOver {
    const char* Shown;    ///< in the choice and the file name
    const char* Argument; ///< the runner's --over
    TRangeUnit Unit;
    double Step; ///< the default step
};

// The combo box lists these entries in this order. OverChanged maps index 0 to the frequency
// field, 1 to the voltage field and anything else to the speed field, so reordering the entries
// means changing that mapping too.
const TOver kOver[] = {
    {"Frequenz", "frequency", {5.0, 40.0, 2, QStringLiteral(" MHz"), 0.01}, 0.01},
    {"Spannung", "voltage", {10, 200, 0, QStringLiteral(" kV"), 1}, 1},
    {"Simulationsgeschwindigkeit", "speed", {1, 400, 0, QString(), 1}, 1},
};

} // namespace

QStringList PlotFilters() {
    return {QObject::tr("PNG-Bild (*.png)"), QObject::tr("SVG-Grafik (*.svg)")};
}

TCurvePage::TCurvePage(QWidget* parent) : TMaterialPage(parent) {
    auto* form = new QFormLayout(this);
    OverBox = new QComboBox;
    OverBox->setObjectName("curveOver");
    for (const TOver& over : kOver)
        OverBox->addItem(QString::fromUtf8(over.Shown));
    OverBox->setAccessibleName(tr("Verlauf über"));
    OverBox->setAccessibleDescription(
        tr("die Einstellung, über der die Endgeschwindigkeit aufgetragen wird"));
    form->addRow(tr("Verlauf &über:"), OverBox);
    LabelWithEntry(form, OverBox);
    Range = AddRangeFields(this, form, "curve", tr("Bereich"));
    Fields = AddSettingFields(this, form, "curve", TFieldSet::All);
    connect(OverBox, &QComboBox::currentIndexChanged, this, &TCurvePage::OverChanged);
    // Called once here so that the first entry's range and its disabled field are in place before
    // the user changes anything.
    OverChanged();
}

void TCurvePage::OverChanged() {
    const TOver& over = kOver[OverBox->currentIndex()];
    // All three fields are turned back on first; otherwise the field varied before the change
    // would stay disabled.
    for (QWidget* field :
         {static_cast<QWidget*>(Fields.VoltageBox), static_cast<QWidget*>(Fields.FrequencyBox),
          static_cast<QWidget*>(Fields.SpeedBox)})
        field->setEnabled(true);
    // Varied records which field is scanned. Seconds reads it to decide where the speed for its
    // estimate comes from.
    Fields.Varied = OverBox->currentIndex() == 0   ? static_cast<QWidget*>(Fields.FrequencyBox)
                    : OverBox->currentIndex() == 1 ? static_cast<QWidget*>(Fields.VoltageBox)
                                                   : static_cast<QWidget*>(Fields.SpeedBox);
    Fields.Varied->setEnabled(false);
    // Each change resets the range to the whole span of the unit with the entry's default step.
    // For example, choosing Frequenz gives 5 to 40 MHz in steps of 0.01.
    SetRange(Range, over.Unit, over.Unit.Low, over.Unit.High, over.Step);
    emit Changed();
}

QString TCurvePage::Title() const {
    return tr("Resonanzkurve");
}

QStringList TCurvePage::Arguments(const QString& output) const {
    // The three range values go through RangePosition with the same unit that OverChanged gave the
    // range fields, so the arguments match what the boxes show.
    const TOver& over = kOver[OverBox->currentIndex()];
    return QStringList{"scan",
                       "--over",
                       QString::fromUtf8(over.Argument),
                       "--from",
                       QString::number(RangePosition(Range.FromBox, over.Unit)),
                       "--to",
                       QString::number(RangePosition(Range.ToBox, over.Unit)),
                       "--step",
                       QString::number(RangePosition(Range.StepBox, over.Unit))} +
           SettingArguments(Fields) + QStringList{"--plot", output};
}

QString TCurvePage::DefaultFileName() const {
    return QStringLiteral("resonanzkurve-%1-%2.png")
        .arg(QString::fromUtf8(kOver[OverBox->currentIndex()].Shown).toLower(),
             SpeciesFileWord(Fields));
}

QStringList TCurvePage::SaveFilters() const {
    return PlotFilters();
}

// When speed itself is scanned, the estimate uses the middle of the range. For example, a range
// from 1 to 400 gives 200.5.
double TCurvePage::Seconds() const {
    const double speed = Fields.Varied == Fields.SpeedBox
                             ? (Range.FromBox->value() + Range.ToBox->value()) / 2
                             : Fields.SpeedBox->value();
    return ScanSeconds(RangeCount(Range), speed);
}

QString TCurvePage::Notice() const {
    return StepNotice(Range);
}

// The curve's highest point, from the runner's table: a column for the setting as the window
// shows it just before the final speed, which is empty for a run that did not reach the end.
QString TCurvePage::TableSummary(const QString& text) const {
    const TRunnerTable table = ReadRunnerTable(text);
    const qsizetype speedColumn = table.Header.indexOf("final_speed");
    // A speedColumn below 1 covers both a header without final_speed (-1) and final_speed in the
    // first column, where no setting column stands to its left.
    if (table.Rows.isEmpty() || speedColumn < 1)
        return {};
    const QString setting = table.Header[speedColumn - 1];
    // A negative index means no row holds a final speed, so every run stopped before the end.
    const qsizetype best = IndexOfHighest(table.Column("final_speed"));
    if (best < 0)
        return tr("Kein Lauf erreicht das Ende des Beschleunigers");
    const QString bestAt = SpokenNumber(table.Rows[best][speedColumn - 1]);
    // The setting column's header picks the words. "mhz" adds Megahertz and "voltage" adds
    // Kilovolt; any other header is read as the simulation speed, which has no unit.
    const QString at = setting == "mhz"       ? bestAt + " Megahertz"
                       : setting == "voltage" ? bestAt + " Kilovolt"
                                              : tr("Simulationsgeschwindigkeit %1").arg(bestAt);
    return tr("Die Kurve zeigt die höchste Endgeschwindigkeit, %1 mal 10 hoch 6 Meter pro "
              "Sekunde, bei %2")
        .arg(SpokenNumber(table.Rows[best][speedColumn]), at);
}

QString TCurvePage::ResultDescription() const {
    // The from and to values come from the boxes' text, so they carry the suffix and decimals the
    // user sees.
    return tr("Resonanzkurve: die Endgeschwindigkeit über %1 von %2 bis %3; %4")
        .arg(OverBox->currentText(), Range.FromBox->text(), Range.ToBox->text(),
             SettingSummary(Fields));
}

} // namespace velantor::material_window
