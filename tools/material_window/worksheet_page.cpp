// The worksheet's page. With groups each group's page has a voltage and frequency of its own, so
// the two fields are off then.
#include "worksheet_page.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

namespace velantor::material_window {

// The setting fields go in first and the group spin box goes in last. Its valueChanged handler
// enables voltage, frequency and the preset button only while the count is 0, and emits Changed on
// every change of the count.
TWorksheetPage::TWorksheetPage(QWidget* parent) : TMaterialPage(parent) {
    auto* form = new QFormLayout(this);
    Fields = AddSettingFields(this, form, "worksheet", TFieldSet::All);
    GroupsBox = new QSpinBox;
    GroupsBox->setObjectName("worksheetGroups");
    // A value of 0 shows the special text in place of a number and means one page; 1 to 6 give
    // that many group pages.
    GroupsBox->setRange(0, 6);
    GroupsBox->setSpecialValueText(tr("keine"));
    GroupsBox->setAccessibleName(tr("Gruppen"));
    GroupsBox->setAccessibleDescription(
        tr("eine Aufgabenseite je Gruppe, jede mit eigener Spannung und Frequenz; keine: eine "
           "Seite mit den Einstellungen oben"));
    form->addRow(tr("Gru&ppen:"), GroupsBox);
    connect(GroupsBox, &QSpinBox::valueChanged, this, [this](int groups) {
        Fields.VoltageBox->setEnabled(groups == 0);
        Fields.FrequencyBox->setEnabled(groups == 0);
        Fields.PresetButton->setEnabled(groups == 0);
        emit Changed();
    });
}

QString TWorksheetPage::Title() const {
    return tr("Arbeitsblatt");
}

// Builds "worksheet", then the setting arguments, then "--groups N" if N > 0, then "--out" and the
// path. For example, with 3 groups the result ends in "--groups 3 --out <output>", and the voltage
// and frequency options have been dropped.
QStringList TWorksheetPage::Arguments(const QString& output) const {
    QStringList settings = SettingArguments(Fields);
    if (GroupsBox->value() > 0)
        for (const char* option : {"--voltage", "--frequency"})
            if (const qsizetype at = settings.indexOf(option); at >= 0)
                settings.remove(at, 2);
    QStringList arguments = QStringList{"worksheet"} + settings;
    if (GroupsBox->value() > 0)
        arguments << "--groups" << QString::number(GroupsBox->value());
    return arguments + QStringList{"--out", output};
}

// With 2 groups the name is "arbeitsblatt-2-gruppen.pdf"; with none it carries the species word
// taken from the fields.
QString TWorksheetPage::DefaultFileName() const {
    return GroupsBox->value() > 0
               ? QStringLiteral("arbeitsblatt-%1-gruppen.pdf").arg(GroupsBox->value())
               : QStringLiteral("arbeitsblatt-%1.pdf").arg(SpeciesFileWord(Fields));
}

QStringList TWorksheetPage::SaveFilters() const {
    return {tr("PDF-Dokument (*.pdf)"), tr("OpenDocument-Text (*.odt)")};
}

QString TWorksheetPage::ResultDescription() const {
    return tr("Arbeitsblatt mit Lösungen, die Seiten nebeneinander; %1")
        .arg(SettingSummary(Fields));
}

} // namespace velantor::material_window
