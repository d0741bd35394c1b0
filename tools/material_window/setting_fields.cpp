// The shared fields with the simulation window's ranges and start-up values; the preset asks the
// model for the resonant frequency.
#include "setting_fields.h"

#include "material_page.h"
#include "reader_support.h"
#include "model/species.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>

namespace velantor::material_window {

namespace {

// One entry of the species choice, in the order of SpeciesBox's entries. Argument goes after
// --species and FileWord goes into default file names.
struct TSpeciesEntry {
    Species Value;
    const char* Shown;
    const char* Argument;
    const char* FileWord;
};

const TSpeciesEntry kSpecies[] = {
    {Species::Proton, "Protonen", "proton", "protonen"},
    {Species::Deuteron, "Deuteriumkerne", "deuteron", "deuteriumkerne"},
    {Species::Triton, "Tritiumkerne", "triton", "tritiumkerne"},
};

// An empty choice gives index -1. That is clamped to 0, so a missing selection reads as protons
// and never indexes out of kSpecies.
const TSpeciesEntry& Chosen(const TSettingFields& fields) {
    return kSpecies[std::max(0, fields.SpeciesBox->currentIndex())];
}

// A field counts as fixed only when it exists and is not the one a scan varies. Pages built with
// SpeciesAndSpeed have null voltage and frequency fields, which are skipped here.
bool Fixed(const TSettingFields& fields, const QWidget* field) {
    return field && field != fields.Varied;
}

QDoubleSpinBox* NewFrequencyBox(const QString& name, double mhz) {
    auto* box = new QDoubleSpinBox;
    box->setObjectName(name);
    box->setDecimals(2);
    box->setRange(5.0, 40.0);
    box->setSingleStep(0.01);
    box->setSuffix(QStringLiteral(" MHz"));
    box->setValue(mhz);
    return box;
}

QSpinBox* NewVoltageBox(const QString& name, int kv) {
    auto* box = new QSpinBox;
    box->setObjectName(name);
    box->setRange(10, 200);
    box->setSuffix(QStringLiteral(" kV"));
    box->setValue(kv);
    return box;
}

// The runner's frequency position: hundredths of a megahertz.
int FrequencyPosition(const QDoubleSpinBox* box) {
    // For example 20.00 MHz gives 2000, and qRound turns a product such as 1998.9999 into 1999.
    return qRound(box->value() * 100.0);
}

QString SpeciesArgument(const TSettingFields& fields) {
    return QString::fromUtf8(Chosen(fields).Argument);
}

} // namespace

// Rows appear in the order species, then voltage, frequency and preset button for TFieldSet::All
// only, then speed. With SpeciesAndSpeed, the voltage, frequency and preset pointers stay null.
TSettingFields AddSettingFields(TMaterialPage* page, QFormLayout* form, const QString& prefix,
                                TFieldSet set) {
    TSettingFields fields;
    fields.SpeciesBox = new QComboBox;
    fields.SpeciesBox->setObjectName(prefix + "Species");
    for (const TSpeciesEntry& entry : kSpecies)
        fields.SpeciesBox->addItem(QString::fromUtf8(entry.Shown));
    fields.SpeciesBox->setAccessibleName(QObject::tr("Teilchenart"));
    fields.SpeciesBox->setAccessibleDescription(
        QObject::tr("Protonen, Deuteriumkerne oder Tritiumkerne"));
    form->addRow(QObject::tr("&Teilchenart:"), fields.SpeciesBox);
    LabelWithEntry(form, fields.SpeciesBox);
    QObject::connect(fields.SpeciesBox, &QComboBox::currentIndexChanged, page,
                     &TMaterialPage::Changed);

    if (set == TFieldSet::All) {
        fields.VoltageBox = NewVoltageBox(prefix + "Voltage", 100);
        fields.VoltageBox->setAccessibleName(QObject::tr("Spannung"));
        fields.VoltageBox->setAccessibleDescription(
            QObject::tr("Scheitelwert der Wechselspannung an den Röhren, 10 bis 200 kV"));
        form->addRow(QObject::tr("&Spannung:"), fields.VoltageBox);
        QObject::connect(fields.VoltageBox, &QSpinBox::valueChanged, page, &TMaterialPage::Changed);

        fields.FrequencyBox = NewFrequencyBox(prefix + "Frequency", 20.0);
        fields.FrequencyBox->setAccessibleName(QObject::tr("Frequenz"));
        fields.FrequencyBox->setAccessibleDescription(
            QObject::tr("Frequenz des Hochfrequenzgenerators, 5,00 bis 40,00 MHz"));
        form->addRow(QObject::tr("&Frequenz:"), fields.FrequencyBox);
        QObject::connect(fields.FrequencyBox, &QDoubleSpinBox::valueChanged, page,
                         &TMaterialPage::Changed);

        fields.PresetButton = new QPushButton(QObject::tr("&optimale Frequenz bei 100kV"));
        fields.PresetButton->setObjectName(prefix + "Preset");
        fields.PresetButton->setAutoDefault(true);
        fields.PresetButton->setAccessibleName(QObject::tr("optimale Frequenz bei 100kV"));
        fields.PresetButton->setAccessibleDescription(QObject::tr(
            "Stellt 100 kV und die Frequenz ein, bei der die gewählte Teilchenart in Resonanz "
            "mit den Röhren ist"));
        form->addRow(QString(), fields.PresetButton);
        // The lambda captures the struct of pointers by value, because the local fields is
        // returned by copy. The preset arrives as positions, so a frequency of 2000 is set as
        // 20.00 MHz. Both setValue calls emit Changed, and the frequency is set even when its
        // field is disabled as the varied one.
        QObject::connect(fields.PresetButton, &QPushButton::clicked, page, [fields] {
            const TPresetPositions preset = OptimalPreset(Chosen(fields).Value);
            fields.VoltageBox->setValue(preset.Voltage);
            fields.FrequencyBox->setValue(preset.Frequency / 100.0);
        });
    }

    fields.SpeedBox = new QSpinBox;
    fields.SpeedBox->setObjectName(prefix + "Speed");
    // The default of 120 lies in the range 1 to 400 that the accessible description names.
    fields.SpeedBox->setRange(1, 400);
    fields.SpeedBox->setValue(120);
    fields.SpeedBox->setAccessibleName(QObject::tr("Simulationsgeschwindigkeit"));
    fields.SpeedBox->setAccessibleDescription(
        QObject::tr("1 bis 400; sie bestimmt den Zeitschritt der Simulation"));
    form->addRow(QObject::tr("Simulations&geschwindigkeit:"), fields.SpeedBox);
    QObject::connect(fields.SpeedBox, &QSpinBox::valueChanged, page, &TMaterialPage::Changed);
    return fields;
}

QString SpeciesFileWord(const TSettingFields& fields) {
    return QString::fromUtf8(Chosen(fields).FileWord);
}

// With the defaults this gives "--species proton --voltage 100 --frequency 2000 --speed 120". When
// FrequencyBox is Varied, "--frequency 2000" is left out. The species is always sent.
QStringList SettingArguments(const TSettingFields& fields) {
    QStringList arguments{QStringLiteral("--species"), SpeciesArgument(fields)};
    if (Fixed(fields, fields.VoltageBox))
        arguments << QStringLiteral("--voltage") << QString::number(fields.VoltageBox->value());
    if (Fixed(fields, fields.FrequencyBox))
        arguments << QStringLiteral("--frequency")
                  << QString::number(FrequencyPosition(fields.FrequencyBox));
    if (Fixed(fields, fields.SpeedBox))
        arguments << QStringLiteral("--speed") << QString::number(fields.SpeedBox->value());
    return arguments;
}

// The spin boxes' text includes their suffixes and follows the locale, so this can read "Protonen,
// 100 kV, 20,00 MHz, Simulationsgeschwindigkeit 120".
QString SettingSummary(const TSettingFields& fields) {
    QStringList parts{fields.SpeciesBox->currentText()};
    if (Fixed(fields, fields.VoltageBox))
        parts << fields.VoltageBox->text();
    if (Fixed(fields, fields.FrequencyBox))
        parts << fields.FrequencyBox->text();
    if (Fixed(fields, fields.SpeedBox))
        parts << QObject::tr("Simulationsgeschwindigkeit %1").arg(fields.SpeedBox->value());
    return parts.join(QStringLiteral(", "));
}

} // namespace velantor::material_window
