// "Karte": the final speed over voltage and frequency (velantor-cli scan --map --plot).
#pragma once

#include "material_page.h"
#include "range_fields.h"
#include "setting_fields.h"

namespace velantor::material_window {

// A page with two range fields, frequency and voltage, plus the species and the speed. Seconds and
// Notice combine both ranges.
class TMapPage : public TMaterialPage {
    Q_OBJECT
public:
    explicit TMapPage(QWidget* parent = nullptr);

    QString Title() const override;
    QStringList Arguments(const QString& output) const override;
    QString DefaultFileName() const override;
    QStringList SaveFilters() const override;
    QString ResultDescription() const override;
    double Seconds() const override;
    QString Notice() const override;
    QString TableSummary(const QString& text) const override;

private:
    // Read through kMhz in Arguments.
    TRangeFields Frequencies;
    // Read through kKv in Arguments.
    TRangeFields Voltages;
    // Holds only species and speed; frequency and voltage come from the two ranges.
    TSettingFields Fields;
};

} // namespace velantor::material_window
