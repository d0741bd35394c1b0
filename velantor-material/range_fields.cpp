// The three fields of a range; the step may span the whole range, so a scan of both ends alone
// stays possible.
#include "range_fields.h"

#include "material_page.h"
#include "number_field.h"

#include <QFormLayout>

#include <cmath>

namespace velantor::material_window {

TRangeFields AddRangeFields(TMaterialPage* page, QFormLayout* form, const QString& prefix,
                            const QString& label, const TRangeLabels& given) {
    // An empty From label means no labels were given, and the defaults are built from the
    // setting's label.
    const TRangeLabels labels =
        given.From.isEmpty() ? TRangeLabels{label + QObject::tr(" &von:"), QObject::tr("&bis:"),
                                            QObject::tr("Schritt&weite:")}
                             : given;
    // Each field starts with zero values; SetRange must follow to give it a unit and limits.
    TRangeFields fields{new TNumberField(prefix + "From", 0, 0, 0),
                        new TNumberField(prefix + "To", 0, 0, 0),
                        new TNumberField(prefix + "Step", 0, 0, 0)};
    const struct {
        TNumberField* Box;
        const QString& Row;
        QString Accessible;
    } rows[] = {
        {fields.FromBox, labels.From, label + QObject::tr(" von")},
        {fields.ToBox, labels.To, label + QObject::tr(" bis")},
        {fields.StepBox, labels.Step, label + QObject::tr(", Schrittweite")},
    };
    for (const auto& row : rows) {
        row.Box->setAccessibleName(row.Accessible);
        form->addRow(row.Row, row.Box);
        // A reader says the label and then the name unless they agree: so they agree.
        form->labelForField(row.Box)->setAccessibleName(row.Accessible);
        // Any change in any of the three fields tells the page it has changed.
        QObject::connect(row.Box, &QDoubleSpinBox::valueChanged, page, &TMaterialPage::Changed);
    }
    fields.FromBox->setAccessibleDescription(QObject::tr("der erste Wert der Reihe"));
    fields.ToBox->setAccessibleDescription(QObject::tr("der letzte Wert der Reihe"));
    fields.StepBox->setAccessibleDescription(QObject::tr("der Abstand zweier Werte der Reihe"));
    // "bis" may not lie below "von"; it is marked, never moved.
    QObject::connect(
        fields.FromBox, &QDoubleSpinBox::valueChanged, fields.ToBox,
        [fields](double from) { fields.ToBox->SetAllowed(from, fields.ToBox->Highest()); });
    return fields;
}

void SetRange(const TRangeFields& fields, const TRangeUnit& unit, double from, double to,
              double step) {
    for (TNumberField* box : {fields.FromBox, fields.ToBox, fields.StepBox}) {
        // Blocking keeps the unit changes from firing Changed and the von-to-bis link. The block
        // ends with each loop pass, so the setValue calls below do notify.
        const QSignalBlocker quiet(box);
        box->setDecimals(unit.Decimals);
        box->setSuffix(unit.Suffix);
        box->setSingleStep(unit.PerPosition);
        box->SetAllowed(unit.Low, unit.High);
    }
    // The step runs from one position up to the whole span, so with 0–100 kV in 1 kV steps it
    // allows 1 to 100.
    fields.StepBox->SetAllowed(unit.PerPosition, unit.High - unit.Low);
    fields.FromBox->setValue(from);
    // This is set directly because setValue(from) sends no valueChanged when the value does not
    // change, so the link above might not run.
    fields.ToBox->SetAllowed(from, unit.High);
    fields.ToBox->setValue(to);
    fields.StepBox->setValue(step);
}

int RangePosition(const TNumberField* box, const TRangeUnit& unit) {
    // For example, 5.25 MHz at 0.01 MHz per position gives position 525.
    return qRound(box->value() / unit.PerPosition);
}

qint64 RangeCount(const TRangeFields& fields) {
    const double span = fields.ToBox->value() - fields.FromBox->value();
    const double step = fields.StepBox->value();
    if (span < 0 || step <= 0)
        return 0;
    // From 1 to 10 in steps of 3, 9 / 3 = 3, giving 4 positions. The 1e-9 matters when the
    // division falls just short: 0.3 / 0.1 gives 2.9999999999999996, which floor would turn into 2
    // instead of 3.
    return static_cast<qint64>(std::floor(span / step + 1e-9)) + 1;
}

QString StepNotice(const TRangeFields& fields) {
    const double span = fields.ToBox->value() - fields.FromBox->value();
    // A zero span, or a step that fits within the span, gives no notice. For example, 5 to 6 with
    // a step of 2 does give one.
    if (span <= 0 || fields.StepBox->value() <= span + 1e-9)
        return {};
    // The fields' text() is used, so the numbers appear with the same decimals and suffix as shown
    // on screen.
    return QObject::tr("Die Schrittweite %1 ist größer als der Bereich von %2 bis %3; es wird "
                       "nur der Wert %2 gerechnet.")
        .arg(fields.StepBox->text(), fields.FromBox->text(), fields.ToBox->text());
}

} // namespace velantor::material_window
