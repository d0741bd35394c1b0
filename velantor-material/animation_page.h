// "Animation": a single run or the bunch stream as an animated GIF (velantor-cli single --gif,
// bunch --steps --every --gif).
#pragma once

#include "material_page.h"
#include "setting_fields.h"

class QComboBox;

namespace velantor::material_window {

class TAnimationPage : public TMaterialPage {
    Q_OBJECT
public:
    explicit TAnimationPage(QWidget* parent = nullptr);

    QString Title() const override;
    QStringList Arguments(const QString& output) const override;
    QString DefaultFileName() const override;
    QStringList SaveFilters() const override;
    QString ResultDescription() const override;
    double Seconds() const override;

private:
    bool Bunches() const;

    QComboBox* RunBox;
    TSettingFields Fields;
    TNumberField* StepsBox;
    TNumberField* EveryBox;
    TNumberField* SeedBox; ///< bunches only: a single run has no chance in it
    TNumberField* DelayBox;
};

} // namespace velantor::material_window
