// The settings that several pages share, as the simulation window has them: species, voltage in
// kV, frequency in MHz, simulation speed, and the preset of the frequency for the species.
#pragma once

#include "number_field.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QFormLayout;
class QPushButton;
class QWidget;

namespace velantor::material_window {

class TMaterialPage;

struct TSettingFields {
    QComboBox* SpeciesBox = nullptr;
    TNumberField* VoltageBox = nullptr;   ///< absent on pages that vary the voltage
    TNumberField* FrequencyBox = nullptr; ///< absent on pages that vary the frequency
    TNumberField* SpeedBox = nullptr;
    QPushButton* PresetButton = nullptr; ///< with the voltage and frequency fields only
    QWidget* Varied = nullptr; ///< the field of the setting a scan varies, disabled; none if null
};

enum class TFieldSet { All, SpeciesAndSpeed };

/// Adds the fields as rows of form, named prefix + "Species", "Voltage", ...; each change of
/// them is a change of page.
TSettingFields AddSettingFields(TMaterialPage* page, QFormLayout* form, const QString& prefix,
                                TFieldSet set);

/// Adds the row "Startwert des Zufalls" of a bunch run's seed, the runner's whole range, named
/// name; its change is a change of page.
TNumberField* AddSeedField(TMaterialPage* page, QFormLayout* form, const QString& name);

/// The species as the window names it in file names: "protonen".
QString SpeciesFileWord(const TSettingFields& fields);

/// --species and those of --voltage, --frequency and --speed the page has fields for and does
/// not vary.
QStringList SettingArguments(const TSettingFields& fields);

/// "Protonen, 100 kV, 20,00 MHz, Simulationsgeschwindigkeit 120", of the fields present and
/// not varied.
QString SettingSummary(const TSettingFields& fields);

} // namespace velantor::material_window
