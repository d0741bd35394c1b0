// From, to and step of a scanned setting, in the setting's own unit, and the runner positions
// they stand for.
#pragma once

#include <QString>

class QFormLayout;

namespace velantor::material_window {

class TMaterialPage;
class TNumberField;

/// How one setting is shown and turned into runner positions.
struct TRangeUnit {
    double Low, High;   ///< the setting's range, shown units
    int Decimals;       ///< 2 for MHz, else 0
    QString Suffix;     ///< " MHz", " kV", ""
    double PerPosition; ///< shown units per runner position: 0.01 MHz, 1 kV, 1
};

struct TRangeFields {
    TNumberField* FromBox = nullptr;
    TNumberField* ToBox = nullptr;
    TNumberField* StepBox = nullptr;
};

/// The form's labels of the three rows, each with its mnemonic; a second range on a page needs
/// letters of its own.
struct TRangeLabels {
    QString From, To, Step;
};

/// Adds the rows named prefix + "From", "To", "Step", labelled "label &von:", "&bis:" and
/// "Schritt&weite:" unless rows says otherwise; label names the setting for a screen reader.
/// "bis" below "von" is marked as wrong.
TRangeFields AddRangeFields(TMaterialPage* page, QFormLayout* form, const QString& prefix,
                            const QString& label, const TRangeLabels& rows = {});

/// Gives the fields the unit's range and decimals and the values from, to and step.
void SetRange(const TRangeFields& fields, const TRangeUnit& unit, double from, double to,
              double step);

/// A field's value as a runner position of the unit.
int RangePosition(const TNumberField* box, const TRangeUnit& unit);

/// The positions from, from + step, ... up to to: 1 when the step is larger than the range.
qint64 RangeCount(const TRangeFields& fields);

/// The notice before a scan whose step is larger than its range, which gives one point only;
/// empty otherwise.
QString StepNotice(const TRangeFields& fields);

} // namespace velantor::material_window
