// "Resonanzkurve": the final speed over a range of frequencies, voltages or speeds, the others
// fixed (velantor-cli scan --over ... --plot).
#pragma once

#include "material_page.h"
#include "range_fields.h"
#include "setting_fields.h"

class QComboBox;

namespace velantor::material_window {

class TCurvePage : public TMaterialPage {
    Q_OBJECT
public:
    explicit TCurvePage(QWidget* parent = nullptr);

    QString Title() const override;
    QStringList Arguments(const QString& output) const override;
    QString DefaultFileName() const override;
    QStringList SaveFilters() const override;
    QString ResultDescription() const override;
    double Seconds() const override;
    QString Notice() const override;
    QString TableSummary(const QString& table) const override;

private:
    void OverChanged();

    QComboBox* OverBox;
    TRangeFields Range;
    TSettingFields Fields;
};

/// The name filters of a plot, PNG first: the runner writes either by the ending.
QStringList PlotFilters();

} // namespace velantor::material_window
