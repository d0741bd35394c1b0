// The beam's page. The stream injects at random, so the page gives a seed: the command shown
// makes the same picture again.
#include "beam_page.h"

#include "curve_page.h"
#include "reader_support.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSpinBox>

namespace velantor::material_window {

namespace {

// Runner frequency positions are hundredths of a megahertz, so a field showing 19.25 MHz becomes
// position 1925.
const TRangeUnit kMhz{5.0, 40.0, 2, QStringLiteral(" MHz"), 0.01};

// One entry of the picture choice. The order of kPictures is the order of PictureBox's entries,
// and the code looks entries up by that index.
struct TPicture {
    const char* Shown;
    const char* FileWord;
    const char* Option; ///< of bunch; the transmission curve is a scan
};

// Entry 0 has no Option because Arguments builds a scan for it and returns before Option is read.
const TPicture kPictures[] = {
    {"Durchlasskurve", "durchlasskurve", nullptr},
    {"Energiespektrum", "energiespektrum", "--spectrum"},
    {"Phasenraum", "phasenraum", "--phase-space"},
};

} // namespace

TBeamPage::TBeamPage(QWidget* parent) : TMaterialPage(parent) {
    auto* form = new QFormLayout(this);
    PictureBox = new QComboBox;
    PictureBox->setObjectName("beamPicture");
    for (const TPicture& picture : kPictures)
        PictureBox->addItem(QString::fromUtf8(picture.Shown));
    PictureBox->setAccessibleName(tr("Bild"));
    PictureBox->setAccessibleDescription(
        tr("Durchlasskurve über der Frequenz, Energiespektrum am Ende oder Phasenraum der Pakete"));
    form->addRow(tr("B&ild:"), PictureBox);
    LabelWithEntry(form, PictureBox);
    Range = AddRangeFields(this, form, "beam", tr("Frequenz"));
    // The default scan runs from 19 to 21 MHz in steps of 0.25, which is sent as --from 1900 --to
    // 2100 --step 25.
    SetRange(Range, kMhz, 19.0, 21.0, 0.25);
    Fields = AddSettingFields(this, form, "beam", TFieldSet::All);

    StepsBox = new QSpinBox;
    StepsBox->setObjectName("beamSteps");
    StepsBox->setRange(1, 10'000'000);
    StepsBox->setSingleStep(10000);
    StepsBox->setValue(60000);
    StepsBox->setAccessibleName(tr("Schritte"));
    StepsBox->setAccessibleDescription(tr("so viele Zeitschritte läuft jeder Strom der Pakete"));
    form->addRow(tr("Sc&hritte:"), StepsBox);

    // Starts at 1, so the same settings give the same picture until the user changes the seed.
    SeedBox = new QSpinBox;
    SeedBox->setObjectName("beamSeed");
    SeedBox->setRange(0, 1'000'000);
    SeedBox->setValue(1);
    SeedBox->setAccessibleName(tr("Startwert des Zufalls"));
    SeedBox->setAccessibleDescription(
        tr("derselbe Startwert gibt dieselben Pakete und dasselbe Bild"));
    form->addRow(tr("Startwert des &Zufalls:"), SeedBox);

    connect(PictureBox, &QComboBox::currentIndexChanged, this, &TBeamPage::PictureChanged);
    connect(StepsBox, &QSpinBox::valueChanged, this, &TMaterialPage::Changed);
    connect(SeedBox, &QSpinBox::valueChanged, this, &TMaterialPage::Changed);
    // Called once so that the range fields, the frequency field and Varied fit the first picture,
    // the transmission curve.
    PictureChanged();
}

bool TBeamPage::Transmission() const {
    return PictureBox->currentIndex() == 0;
}

// For the transmission curve the frequency is scanned. The range fields are enabled, the single
// frequency field is disabled, and that field becomes Varied, so SettingArguments and
// SettingSummary leave out --frequency and the frequency. The other pictures reverse all three
// changes.
void TBeamPage::PictureChanged() {
    for (QDoubleSpinBox* box : {Range.FromBox, Range.ToBox, Range.StepBox})
        box->setEnabled(Transmission());
    Fields.FrequencyBox->setEnabled(!Transmission());
    Fields.Varied = Transmission() ? Fields.FrequencyBox : nullptr;
    emit Changed();
}

QString TBeamPage::Title() const {
    return tr("Teilchenpakete");
}

// Steps and seed go to both commands. The scan passes the output after --plot. Bunch passes its
// picture option directly followed by the output, for example "bunch --steps 60000 --seed 1 ...
// --spectrum out".
QStringList TBeamPage::Arguments(const QString& output) const {
    const QStringList run{"--steps", QString::number(StepsBox->value()), "--seed",
                          QString::number(SeedBox->value())};
    if (Transmission())
        return QStringList{"scan",   "--bunch",
                           "--over", "frequency",
                           "--from", QString::number(RangePosition(Range.FromBox, kMhz)),
                           "--to",   QString::number(RangePosition(Range.ToBox, kMhz)),
                           "--step", QString::number(RangePosition(Range.StepBox, kMhz))} +
               run + SettingArguments(Fields) + QStringList{"--plot", output};
    return QStringList{"bunch"} + run + SettingArguments(Fields) +
           QStringList{QString::fromUtf8(kPictures[PictureBox->currentIndex()].Option), output};
}

// For example "durchlasskurve-protonen.png" or "phasenraum-tritiumkerne.png".
QString TBeamPage::DefaultFileName() const {
    return QStringLiteral("%1-%2.png")
        .arg(QString::fromUtf8(kPictures[PictureBox->currentIndex()].FileWord),
             SpeciesFileWord(Fields));
}

QStringList TBeamPage::SaveFilters() const {
    return PlotFilters();
}

QString TBeamPage::ResultDescription() const {
    // The step count appears for every picture, the scanned transmission curve included.
    return tr("Teilchenpakete, %1 nach %2 Schritten; %3")
        .arg(PictureBox->currentText())
        .arg(StepsBox->value())
        .arg(SettingSummary(Fields));
}

} // namespace velantor::material_window
