// The three fields of a range; the step may span the whole range, so a scan of both ends alone
// stays possible.
#include "range_fields.h"

#include "material_page.h"

#include <QDoubleSpinBox>
#include <QFormLayout>

namespace velantor::material_window {

// Creates the From, To and Step boxes as three rows, each of which emits the page's Changed. Their
// unit, range and values stay at spin box defaults until SetRange is called.
TRangeFields AddRangeFields(TMaterialPage* page, QFormLayout* form, const QString& prefix,
                            const QString& label) {
    TRangeFields fields{new QDoubleSpinBox, new QDoubleSpinBox, new QDoubleSpinBox};
    const struct {
        QDoubleSpinBox* Box;
        const char* Name;
        QString Row;
        QString Accessible;
    } rows[] = {
        {fields.FromBox, "From", label + QObject::tr(" &von:"), label + QObject::tr(" von")},
        {fields.ToBox, "To", QObject::tr("&bis:"), label + QObject::tr(" bis")},
        {fields.StepBox, "Step", QObject::tr("Schritt&weite:"),
         label + QObject::tr(", Schrittweite")},
    };
    for (const auto& row : rows) {
        row.Box->setObjectName(prefix + row.Name);
        row.Box->setAccessibleName(row.Accessible);
        form->addRow(row.Row, row.Box);
        // A reader says the label and then the name unless they agree: so they agree.
        form->labelForField(row.Box)->setAccessibleName(row.Accessible);
        QObject::connect(row.Box, &QDoubleSpinBox::valueChanged, page, &TMaterialPage::Changed);
    }
    fields.FromBox->setAccessibleDescription(QObject::tr("der erste Wert der Reihe"));
    fields.ToBox->setAccessibleDescription(QObject::tr("der letzte Wert der Reihe"));
    fields.StepBox->setAccessibleDescription(QObject::tr("der Abstand zweier Werte der Reihe"));
    // Keeps "bis" at or above "von". Raising From above To makes QDoubleSpinBox lift To to the new
    // minimum.
    QObject::connect(fields.FromBox, &QDoubleSpinBox::valueChanged, fields.ToBox,
                     &QDoubleSpinBox::setMinimum);
    return fields;
}

// The unit is applied with each box's signals blocked, so it causes no Changed. The setValue calls
// that follow are not blocked, so they do emit Changed. The step may range from one position up to
// the whole span: for MHz that is 0.01 to 35.
void SetRange(const TRangeFields& fields, const TRangeUnit& unit, double from, double to,
              double step) {
    for (QDoubleSpinBox* box : {fields.FromBox, fields.ToBox, fields.StepBox}) {
        const QSignalBlocker quiet(box);
        box->setDecimals(unit.Decimals);
        box->setSuffix(unit.Suffix);
        box->setSingleStep(unit.PerPosition);
        box->setRange(unit.Low, unit.High);
    }
    fields.StepBox->setRange(unit.PerPosition, unit.High - unit.Low);
    fields.FromBox->setValue(from);
    // Set directly because setValue(from) emits nothing when From already holds that value, and
    // then the connection would leave To's minimum at unit.Low.
    fields.ToBox->setMinimum(fields.FromBox->value());
    fields.ToBox->setValue(to);
    fields.StepBox->setValue(step);
}

// qRound absorbs floating error: 19.25 / 0.01 may come out as 1924.999…, and it is sent as 1925.
int RangePosition(const QDoubleSpinBox* box, const TRangeUnit& unit) {
    return qRound(box->value() / unit.PerPosition);
}

} // namespace velantor::material_window
