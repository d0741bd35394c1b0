// From, to and step of a scanned setting, in the setting's own unit, and the runner positions
// they stand for.
#pragma once

#include <QString>

class QDoubleSpinBox;
class QFormLayout;

namespace velantor::material_window {

class TMaterialPage;

/// How one setting is shown and turned into runner positions.
struct TRangeUnit {
    double Low, High;   ///< the setting's range, shown units
    int Decimals;       ///< 2 for MHz, else 0
    QString Suffix;     ///< " MHz", " kV", ""
    double PerPosition; ///< shown units per runner position: 0.01 MHz, 1 kV, 1
};

struct TRangeFields {
    QDoubleSpinBox* FromBox = nullptr;
    QDoubleSpinBox* ToBox = nullptr;
    QDoubleSpinBox* StepBox = nullptr;
};

/// Adds "label von", "bis" and "Schrittweite" rows named prefix + "From", "To", "Step"; "bis"
/// never goes below "von".
TRangeFields AddRangeFields(TMaterialPage* page, QFormLayout* form, const QString& prefix,
                            const QString& label);

/// Gives the fields the unit's range and decimals and the values from, to and step.
void SetRange(const TRangeFields& fields, const TRangeUnit& unit, double from, double to,
              double step);

/// A field's value as a runner position of the unit.
int RangePosition(const QDoubleSpinBox* box, const TRangeUnit& unit);

} // namespace velantor::material_window
