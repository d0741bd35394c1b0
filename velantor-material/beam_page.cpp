// The beam's page. The stream injects at random, so the page gives a seed: the command shown
// makes the same picture again.
#include "beam_page.h"

#include "curve_page.h"
#include "reader_support.h"

#include <QComboBox>
#include <QFormLayout>

namespace velantor::material_window {

namespace {

// Megahertz from 5 to 40, shown with two decimals and the unit " MHz", the same range that the
// command-line reader accepts.
const TRangeUnit kMhz{5.0, 40.0, 2, QStringLiteral(" MHz"), 0.01};

// Shown goes into the picture box, FileWord into the default file name, and Option after "bunch"
// in the command.
struct TPicture {
    const char* Shown;
    const char* FileWord;
    const char* Option; ///< of bunch; the transmission curve is a scan
};

// The order is the picture box's order; index 0 must stay the transmission curve, because
// Transmission tests index 0 and only that entry has no Option.
const TPicture kPictures[] = {
    {"Durchlasskurve", "durchlasskurve", nullptr},
    {"Energiespektrum", "energiespektrum", "--spectrum"},
    {"Längsphasenraum", "phasenraum", "--phase-space"},
    {"Energie entlang der Strecke", "energie-entlang", "--energy-along"},
};

/// A share of the table, 0 to 1, as a reader says it in percent: "99,17".
QString SpokenPercent(const QString& share) {
    // "0.9917" becomes 99.17, formatted with two decimals before SpokenNumber reads it out.
    return SpokenNumber(QString::number(share.toDouble() * 100, 'f', 2));
}

} // namespace

TBeamPage::TBeamPage(QWidget* parent) : TMaterialPage(parent) {
    auto* form = new QFormLayout(this);
    PictureBox = new QComboBox;
    PictureBox->setObjectName("beamPicture");
    for (const TPicture& picture : kPictures)
        PictureBox->addItem(QString::fromUtf8(picture.Shown));
    PictureBox->setAccessibleName(tr("Bild"));
    PictureBox->setAccessibleDescription(
        tr("Durchlasskurve über der Frequenz, Energiespektrum am Ende, Längsphasenraum am letzten "
           "Spalt oder Energie entlang der Strecke"));
    form->addRow(tr("B&ild:"), PictureBox);
    LabelWithEntry(form, PictureBox);
    Range = AddRangeFields(this, form, "beam", tr("Frequenz"));
    // The default scan runs from 19 to 21 MHz in steps of 0.25 MHz.
    SetRange(Range, kMhz, 19.0, 21.0, 0.25);
    Fields = AddSettingFields(this, form, "beam", TFieldSet::All);

    StepsBox = new TNumberField("beamSteps", 1, 10'000'000, 0);
    StepsBox->setSingleStep(10000);
    StepsBox->setValue(60000);
    StepsBox->setAccessibleName(tr("Schritte"));
    StepsBox->setAccessibleDescription(tr("so viele Zeitschritte läuft jeder Strom der Pakete"));
    form->addRow(tr("Sc&hritte:"), StepsBox);

    SeedBox = AddSeedField(this, form, "beamSeed");

    connect(PictureBox, &QComboBox::currentIndexChanged, this, &TBeamPage::PictureChanged);
    connect(StepsBox, &QDoubleSpinBox::valueChanged, this, &TMaterialPage::Changed);
    // Called once after the fields exist, so the enabled state matches the first picture, the
    // transmission curve.
    PictureChanged();
}

bool TBeamPage::Transmission() const {
    return PictureBox->currentIndex() == 0;
}

void TBeamPage::PictureChanged() {
    // Only the transmission curve scans a frequency range; the other pictures take the single
    // frequency field instead.
    for (TNumberField* box : {Range.FromBox, Range.ToBox, Range.StepBox})
        box->setEnabled(Transmission());
    Fields.FrequencyBox->setEnabled(!Transmission());
    // The frequency field is marked as the varied one only during the scan and cleared to null for
    // the other pictures.
    Fields.Varied = Transmission() ? Fields.FrequencyBox : nullptr;
    emit Changed();
}

QString TBeamPage::Title() const {
    return tr("Teilchenpakete");
}

QStringList TBeamPage::Arguments(const QString& output) const {
    const QStringList run{"--steps", QString::number(StepsBox->Whole()), "--seed",
                          QString::number(SeedBox->Whole())};
    if (Transmission())
        return QStringList{"scan",   "--bunch",
                           "--over", "frequency",
                           "--from", QString::number(RangePosition(Range.FromBox, kMhz)),
                           "--to",   QString::number(RangePosition(Range.ToBox, kMhz)),
                           "--step", QString::number(RangePosition(Range.StepBox, kMhz))} +
               run + SettingArguments(Fields) + QStringList{"--plot", output};
    // Only indices 1 to 3 get here, so Option is never null: "--spectrum out.png", for example.
    return QStringList{"bunch"} + run + SettingArguments(Fields) +
           QStringList{QString::fromUtf8(kPictures[PictureBox->currentIndex()].Option), output};
}

QString TBeamPage::DefaultFileName() const {
    // For example "energiespektrum-" followed by the species word and ".png".
    return QStringLiteral("%1-%2.png")
        .arg(QString::fromUtf8(kPictures[PictureBox->currentIndex()].FileWord),
             SpeciesFileWord(Fields));
}

QStringList TBeamPage::SaveFilters() const {
    return PlotFilters();
}

double TBeamPage::Seconds() const {
    if (!Transmission())
        return BunchSeconds(StepsBox->Whole());
    // The scan's cost is the number of points in the range times the steps, estimated with the
    // machine's ideal thread count.
    return BunchSeconds(RangeCount(Range) * StepsBox->Whole(), QThread::idealThreadCount());
}

QString TBeamPage::Notice() const {
    return Transmission() ? StepNotice(Range) : QString();
}

// Told by the table, not the picture chosen now: the transmission curve's scan has a row for each
// frequency with its shares, the stream for a picture its tallies after the last step.
QString TBeamPage::TableSummary(const QString& text) const {
    const TRunnerTable table = ReadRunnerTable(text);
    // No rows means nothing to say, and the empty string is returned.
    if (table.Rows.isEmpty())
        return {};
    // Only the scan's table has an in_window column, so its presence decides which summary is
    // given.
    if (const QStringList inWindow = table.Column("in_window"); !inWindow.isEmpty()) {
        const qsizetype best = IndexOfHighest(inWindow);
        // Without a positive share at any frequency there is no best frequency to name.
        if (best < 0 || inWindow[best].toDouble() <= 0)
            return tr("Bei keiner Frequenz kommen Teilchen im Energiefenster an");
        return tr("Die meisten Teilchen im Energiefenster, %1 Prozent, kommen bei %2 Megahertz "
                  "an; durchgelassen werden dort %3 Prozent")
            .arg(SpokenPercent(inWindow[best]), SpokenNumber(table.Column("mhz").value(best)),
                 SpokenPercent(table.Column("transmission").value(best)));
    }
    QStringList counts;
    for (const char* name : {"injected", "left_far_end", "turned_back", "particle_count"})
        counts << table.Rows.last().value(table.Header.indexOf(QString::fromUtf8(name)));
    // Any empty tally drops the whole summary rather than reading out a gap.
    if (counts.contains(QString()))
        return {};
    return tr("Von %1 eingeschossenen Teilchen haben %2 das Ende erreicht, %3 sind umgekehrt und "
              "%4 noch unterwegs")
        .arg(counts[0], counts[1], counts[2], counts[3]);
}

QString TBeamPage::ResultDescription() const {
    // The arguments are chained one by one because the step count is a number, which the overload
    // of arg taking several strings does not accept.
    return tr("Teilchenpakete, %1 nach %2 Schritten; %3")
        .arg(PictureBox->currentText())
        .arg(StepsBox->Whole())
        .arg(SettingSummary(Fields));
}

} // namespace velantor::material_window
