// "Energiegewinn in den Spalten": energy gain and phase per gap crossing of one run
// (velantor-cli single --gaps --plot).
#pragma once

#include "material_page.h"
#include "setting_fields.h"

namespace velantor::material_window {

class TGapsPage : public TMaterialPage {
    Q_OBJECT
public:
    explicit TGapsPage(QWidget* parent = nullptr);

    QString Title() const override;
    QStringList Arguments(const QString& output) const override;
    QString DefaultFileName() const override;
    QStringList SaveFilters() const override;
    QString ResultDescription() const override;
    QString TableSummary(const QString& table) const override;

private:
    TSettingFields Fields;
};

} // namespace velantor::material_window
