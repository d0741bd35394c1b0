// The shared fields with the simulation window's ranges and start-up values; the preset asks the
// model for the resonant frequency.
#include "setting_fields.h"

#include "material_page.h"
#include "reader_support.h"
#include "model/species.h"
#include "number_field.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLocale>
#include <QPushButton>

namespace velantor::material_window {

namespace {

// One species as the window offers it: Shown is the combo box's text, Argument the value after
// --species, FileWord the word in default file names.
struct TSpeciesEntry {
    Species Value;
    const char* Shown;
    const char* Argument;
    const char* FileWord;
};

// The combo box gets these entries in this order, so a box index is also an index into this array.
const TSpeciesEntry kSpecies[] = {
    {Species::Proton, "Protonen", "proton", "protonen"},
    {Species::Deuteron, "Deuteriumkerne", "deuteron", "deuteriumkerne"},
    {Species::Triton, "Tritiumkerne", "triton", "tritiumkerne"},
};

// currentIndex is -1 while the box has no current item; std::max turns that into 0, so the first
// entry, the proton, stands in then.
const TSpeciesEntry& Chosen(const TSettingFields& fields) {
    return kSpecies[std::max(0, fields.SpeciesBox->currentIndex())];
}

// A null field is one the page does not have (the SpeciesAndSpeed set has no voltage or frequency
// box), and the Varied field is left to the scan, so both give no argument and no summary part.
bool Fixed(const TSettingFields& fields, const QWidget* field) {
    return field && field != fields.Varied;
}

TNumberField* NewFrequencyBox(const QString& name, double mhz) {
    // 5 to 40 MHz with two decimals, matching the accessible description; the runner gets it in
    // hundredths through FrequencyPosition.
    auto* box = new TNumberField(name, 5.0, 40.0, 2);
    box->setSuffix(QStringLiteral(" MHz"));
    box->setValue(mhz);
    return box;
}

TNumberField* NewVoltageBox(const QString& name, int kv) {
    // 10 to 200 kV in whole kilovolts.
    auto* box = new TNumberField(name, 10, 200, 0);
    box->setSuffix(QStringLiteral(" kV"));
    box->setValue(kv);
    return box;
}

// The runner's frequency position: hundredths of a megahertz.
qint64 FrequencyPosition(const TNumberField* box) {
    // Rounding, not truncating: 13.56 times 100 may come out as 1355.9999…, which a plain cast
    // would turn into 1355 instead of 1356; the start value 20.00 MHz gives 2000.
    return qRound64(box->value() * 100.0);
}

QString SpeciesArgument(const TSettingFields& fields) {
    return QString::fromUtf8(Chosen(fields).Argument);
}

} // namespace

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
    // Every field here is connected to Changed the same way, so the page learns of any edit, the
    // species included.
    QObject::connect(fields.SpeciesBox, &QComboBox::currentIndexChanged, page,
                     &TMaterialPage::Changed);

    // With SpeciesAndSpeed, VoltageBox, FrequencyBox and PresetButton stay null; Fixed and the
    // worksheet page's code that enables them rely on which set was asked for.
    if (set == TFieldSet::All) {
        fields.VoltageBox = NewVoltageBox(prefix + "Voltage", 100);
        fields.VoltageBox->setAccessibleName(QObject::tr("Spannung"));
        fields.VoltageBox->setAccessibleDescription(
            QObject::tr("Scheitelwert der Wechselspannung an den Röhren, 10 bis 200 Kilovolt"));
        form->addRow(QObject::tr("&Spannung:"), fields.VoltageBox);
        QObject::connect(fields.VoltageBox, &QDoubleSpinBox::valueChanged, page,
                         &TMaterialPage::Changed);

        fields.FrequencyBox = NewFrequencyBox(prefix + "Frequency", 20.0);
        fields.FrequencyBox->setAccessibleName(QObject::tr("Frequenz"));
        fields.FrequencyBox->setAccessibleDescription(
            QObject::tr("Frequenz des Hochfrequenzgenerators, 5,00 bis 40,00 Megahertz"));
        form->addRow(QObject::tr("&Frequenz:"), fields.FrequencyBox);
        QObject::connect(fields.FrequencyBox, &QDoubleSpinBox::valueChanged, page,
                         &TMaterialPage::Changed);

        fields.PresetButton = new QPushButton(QObject::tr("&optimale Frequenz bei 100 kV"));
        fields.PresetButton->setObjectName(prefix + "Preset");
        fields.PresetButton->setAutoDefault(true);
        fields.PresetButton->setAccessibleName(QObject::tr("optimale Frequenz bei 100 Kilovolt"));
        fields.PresetButton->setAccessibleDescription(
            QObject::tr("Stellt 100 Kilovolt und die Frequenz ein, bei der die gewählte "
                        "Teilchenart in Resonanz "
                        "mit den Röhren ist"));
        form->addRow(QString(), fields.PresetButton);
        // The lambda copies the struct, which holds only pointers, so it still reaches the boxes
        // after this function returns; connecting with page as context drops it when the page
        // goes.
        QObject::connect(fields.PresetButton, &QPushButton::clicked, page, [fields] {
            // The preset's frequency is in the runner's hundredths, so it is divided by 100 back
            // to the box's megahertz; setting both boxes emits valueChanged, so the page sees the
            // change.
            const TPresetPositions preset = OptimalPreset(Chosen(fields).Value);
            fields.VoltageBox->setValue(preset.Voltage);
            fields.FrequencyBox->setValue(preset.Frequency / 100.0);
        });
    }

    // Speed has no suffix; 1 to 400 in whole steps, starting at 120.
    fields.SpeedBox = new TNumberField(prefix + "Speed", 1, 400, 0);
    fields.SpeedBox->setValue(120);
    fields.SpeedBox->setAccessibleName(QObject::tr("Simulationsgeschwindigkeit"));
    fields.SpeedBox->setAccessibleDescription(
        QObject::tr("1 bis 400; sie bestimmt den Zeitschritt der Simulation"));
    form->addRow(QObject::tr("Simulations&geschwindigkeit:"), fields.SpeedBox);
    QObject::connect(fields.SpeedBox, &QDoubleSpinBox::valueChanged, page, &TMaterialPage::Changed);
    return fields;
}

TNumberField* AddSeedField(TMaterialPage* page, QFormLayout* form, const QString& name) {
    // 4294967295 is the largest 32-bit unsigned value, so the box covers every seed the runner
    // takes; it starts at 1.
    auto* box = new TNumberField(name, 0, 4294967295.0, 0);
    box->setValue(1);
    box->setAccessibleName(QObject::tr("Startwert des Zufalls"));
    box->setAccessibleDescription(
        QObject::tr("derselbe Startwert gibt dieselben Pakete und dasselbe Bild"));
    form->addRow(QObject::tr("Startwert des &Zufalls:"), box);
    QObject::connect(box, &QDoubleSpinBox::valueChanged, page, &TMaterialPage::Changed);
    return box;
}

QString SpeciesFileWord(const TSettingFields& fields) {
    return QString::fromUtf8(Chosen(fields).FileWord);
}

// With every field present and none varied, the start values give: --species proton --voltage 100
// --frequency 2000 --speed 120.
QStringList SettingArguments(const TSettingFields& fields) {
    QStringList arguments{QStringLiteral("--species"), SpeciesArgument(fields)};
    // Whole gives the box's value as an integer for the command line.
    if (Fixed(fields, fields.VoltageBox))
        arguments << QStringLiteral("--voltage") << QString::number(fields.VoltageBox->Whole());
    if (Fixed(fields, fields.FrequencyBox))
        arguments << QStringLiteral("--frequency")
                  << QString::number(FrequencyPosition(fields.FrequencyBox));
    if (Fixed(fields, fields.SpeedBox))
        arguments << QStringLiteral("--speed") << QString::number(fields.SpeedBox->Whole());
    return arguments;
}

// text() is the box's shown text with its suffix, so the voltage reads "100 kV"; the speed has no
// suffix and gets its word from the translation.
QString SettingSummary(const TSettingFields& fields) {
    QStringList parts{fields.SpeciesBox->currentText()};
    if (Fixed(fields, fields.VoltageBox))
        parts << fields.VoltageBox->text();
    if (Fixed(fields, fields.FrequencyBox))
        parts << fields.FrequencyBox->text();
    if (Fixed(fields, fields.SpeedBox))
        parts << QObject::tr("Simulationsgeschwindigkeit %1").arg(fields.SpeedBox->Whole());
    return parts.join(QStringLiteral(", "));
}

} // namespace velantor::material_window
