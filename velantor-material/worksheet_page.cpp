// The worksheet's page. With groups each group's page has a voltage and frequency of its own, so
// the two fields are off then.
#include "worksheet_page.h"

#include "material/worksheet.h"

#include <QFormLayout>
#include <QPushButton>

namespace velantor::material_window {

TWorksheetPage::TWorksheetPage(QWidget* parent) : TMaterialPage(parent) {
    auto* form = new QFormLayout(this);
    Fields = AddSettingFields(this, form, "worksheet", TFieldSet::All);
    GroupsBox = new TNumberField("worksheetGroups", 0, material::kMaxGroups, 0);
    GroupsBox->setSpecialValueText(tr("keine"));
    GroupsBox->setAccessibleName(tr("Gruppen"));
    GroupsBox->setAccessibleDescription(
        tr("eine Aufgabenseite je Gruppe, jede mit eigener Spannung und Frequenz; keine: eine "
           "Seite mit den Einstellungen oben"));
    form->addRow(tr("Gru&ppen:"), GroupsBox);
    connect(GroupsBox, &QDoubleSpinBox::valueChanged, this, [this] {
        const bool none = GroupsBox->Whole() == 0;
        Fields.VoltageBox->setEnabled(none);
        Fields.FrequencyBox->setEnabled(none);
        Fields.PresetButton->setEnabled(none);
        emit Changed();
    });
}

QString TWorksheetPage::Title() const {
    return tr("Arbeitsblatt");
}

QStringList TWorksheetPage::Arguments(const QString& output) const {
    QStringList settings = SettingArguments(Fields);
    if (GroupsBox->Whole() > 0)
        for (const char* option : {"--voltage", "--frequency"})
            if (const qsizetype at = settings.indexOf(option); at >= 0)
                settings.remove(at, 2);
    QStringList arguments = QStringList{"worksheet"} + settings;
    if (GroupsBox->Whole() > 0)
        arguments << "--groups" << QString::number(GroupsBox->Whole());
    return arguments + QStringList{"--out", output};
}

QString TWorksheetPage::DefaultFileName() const {
    return GroupsBox->Whole() > 0
               ? QStringLiteral("arbeitsblatt-%1-gruppen.pdf").arg(GroupsBox->Whole())
               : QStringLiteral("arbeitsblatt-%1.pdf").arg(SpeciesFileWord(Fields));
}

QStringList TWorksheetPage::SaveFilters() const {
    return {tr("PDF-Dokument (*.pdf)"), tr("OpenDocument-Text (*.odt)")};
}

QString TWorksheetPage::ResultDescription() const {
    return tr("Arbeitsblatt mit Lösungen, Seite für Seite; %1").arg(SettingSummary(Fields));
}

// The runner prints nothing for a worksheet, and the page is off while it runs, so its settings
// are the sheet's: two task pages a group, then the answers, which may take a second page.
QString TWorksheetPage::TableSummary(const QString&) const {
    const qint64 groups = GroupsBox->Whole();
    if (groups < 2)
        return tr("Auf den Seiten 1 und 2 stehen die Aufgaben, ab Seite 3 die Lösungen");
    return tr("Auf den Seiten 1 bis %1 stehen die Aufgaben, je zwei Seiten für jede der %2 "
              "Gruppen, ab Seite %3 die Lösungen")
        .arg(2 * groups)
        .arg(groups)
        .arg(2 * groups + 1);
}

} // namespace velantor::material_window
