// "Teilchenpakete": pictures of the bunch stream: the transmission curve over a frequency range
// (velantor-cli scan --bunch --plot), the energy spectrum (bunch --spectrum), the longitudinal
// phase space (bunch --phase-space) and the energy along the line (bunch --energy-along).
#pragma once

#include "material_page.h"
#include "range_fields.h"
#include "setting_fields.h"

class QComboBox;

namespace velantor::material_window {

class TBeamPage : public TMaterialPage {
    Q_OBJECT
public:
    explicit TBeamPage(QWidget* parent = nullptr);

    QString Title() const override;
    QStringList Arguments(const QString& output) const override;
    QString DefaultFileName() const override;
    QStringList SaveFilters() const override;
    QString ResultDescription() const override;
    double Seconds() const override;
    QString Notice() const override;
    QString TableSummary(const QString& text) const override;

private:
    bool Transmission() const;
    void PictureChanged();

    QComboBox* PictureBox;
    TRangeFields Range;
    TSettingFields Fields;
    TNumberField* StepsBox;
    TNumberField* SeedBox;
};

} // namespace velantor::material_window
