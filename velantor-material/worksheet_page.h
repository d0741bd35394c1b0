// "Arbeitsblatt": the worksheet with its answer sheet, as PDF or ODT, for one setting or for
// groups of students (velantor-cli worksheet --out).
#pragma once

#include "material_page.h"
#include "setting_fields.h"

namespace velantor::material_window {

class TWorksheetPage : public TMaterialPage {
    Q_OBJECT
public:
    explicit TWorksheetPage(QWidget* parent = nullptr);

    QString Title() const override;
    QStringList Arguments(const QString& output) const override;
    QString DefaultFileName() const override;
    QStringList SaveFilters() const override;
    QString ResultDescription() const override;
    QString TableSummary(const QString&) const override;

private:
    TSettingFields Fields;
    TNumberField* GroupsBox;
};

} // namespace velantor::material_window
