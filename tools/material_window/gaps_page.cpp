// The per-gap page: the four settings of one run.
#include "gaps_page.h"

#include "curve_page.h"

#include <QFormLayout>

namespace velantor::material_window {

// Only the shared fields. Nothing is Varied here, so voltage, frequency and speed all go into the
// arguments.
TGapsPage::TGapsPage(QWidget* parent) : TMaterialPage(parent) {
    Fields = AddSettingFields(this, new QFormLayout(this), "gaps", TFieldSet::All);
}

QString TGapsPage::Title() const {
    return tr("Energiegewinn in den Spalten");
}

// With the defaults this gives "single --gaps --species proton --voltage 100 --frequency 2000
// --speed 120 --plot out".
QStringList TGapsPage::Arguments(const QString& output) const {
    return QStringList{"single", "--gaps"} + SettingArguments(Fields) +
           QStringList{"--plot", output};
}

QString TGapsPage::DefaultFileName() const {
    // For example "energiegewinn-deuteriumkerne.png".
    return QStringLiteral("energiegewinn-%1.png").arg(SpeciesFileWord(Fields));
}

QStringList TGapsPage::SaveFilters() const {
    return PlotFilters();
}

QString TGapsPage::ResultDescription() const {
    return tr("Energiegewinn und Phase zum Scheitel bei jedem Spaltdurchgang eines Teilchens; %1")
        .arg(SettingSummary(Fields));
}

} // namespace velantor::material_window
