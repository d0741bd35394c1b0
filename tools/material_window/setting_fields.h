// The settings that several pages share, as the simulation window has them: species, voltage in
// kV, frequency in MHz, simulation speed, and the preset of the frequency for the species.
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QPushButton;
class QSpinBox;
class QWidget;

namespace velantor::material_window {

class TMaterialPage;

struct TSettingFields {
    QComboBox* SpeciesBox = nullptr;
    QSpinBox* VoltageBox = nullptr;         ///< absent on pages that vary the voltage
    QDoubleSpinBox* FrequencyBox = nullptr; ///< absent on pages that vary the frequency
    QSpinBox* SpeedBox = nullptr;
    QPushButton* PresetButton = nullptr; ///< with the voltage and frequency fields only
    QWidget* Varied = nullptr; ///< the field of the setting a scan varies, disabled; none if null
};

enum class TFieldSet { All, SpeciesAndSpeed };

/// Adds the fields as rows of form, named prefix + "Species", "Voltage", ...; each change of
/// them is a change of page.
TSettingFields AddSettingFields(TMaterialPage* page, QFormLayout* form, const QString& prefix,
                                TFieldSet set);

/// The species as the window names it in file names: "protonen".
QString SpeciesFileWord(const TSettingFields& fields);

/// --species and those of --voltage, --frequency and --speed the page has fields for and does
/// not vary.
QStringList SettingArguments(const TSettingFields& fields);

/// "Protonen, 100 kV, 20,00 MHz, Simulationsgeschwindigkeit 120", of the fields present and
/// not varied.
QString SettingSummary(const TSettingFields& fields);

} // namespace velantor::material_window
