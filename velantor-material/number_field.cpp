// The spin box's own range is wide, so that it never clamps what was typed; the allowed range is
// kept beside it, and the arrows stay inside it.
#include "number_field.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>
#include <cmath>

namespace velantor::material_window {

namespace {

// Used as the spin box's own bound; beyond it typing is refused by validate.
constexpr double kWidest = 1e12; // more digits than any setting takes are not typed at all

} // namespace

// One step is one unit of the last decimal: 2 decimals give 0.01, 0 give 1.
TNumberField::TNumberField(const QString& name, double low, double high, int decimals,
                           QWidget* parent)
    : QDoubleSpinBox(parent), Low(low), High(high) {
    setObjectName(name);
    setDecimals(decimals);
    setSingleStep(std::pow(10.0, -decimals));
    SetAllowed(low, high);
    // Each value change recolours the field, so its mark always matches InRange.
    connect(this, &QDoubleSpinBox::valueChanged, this, &TNumberField::Mark);
}

// The spin box's own range is non-negative only when the allowed low is, so a minus sign is
// refused there; signals are blocked so setRange sends no valueChanged, and Mark runs directly
// instead.
void TNumberField::SetAllowed(double low, double high) {
    Low = low;
    High = high;
    const QSignalBlocker quiet(this);
    setRange(low >= 0 ? 0.0 : -kWidest, kWidest);
    Mark();
    // sizeHint depends on Low and High, so layouts must ask again.
    updateGeometry();
}

// The 1e-9 margin keeps a value at an edge from being marked through rounding.
bool TNumberField::InRange() const {
    return value() >= Low - 1e-9 && value() <= High + 1e-9;
}

double TNumberField::Lowest() const {
    return Low;
}

double TNumberField::Highest() const {
    return High;
}

// The "wrong" property lets style sheets pick out fields whose value is out of range.
void TNumberField::Mark() {
    QPalette colours = QDoubleSpinBox::palette();
    colours.setColor(QPalette::Base,
                     InRange() ? QPalette().color(QPalette::Base) : QColor(255, 220, 220));
    setPalette(colours);
    setProperty("wrong", !InRange());
}

// With suffix " MHz", "12,5 MHz" becomes "12.5", and "12," becomes "12", so a half-typed number
// still parses.
QString TNumberField::Number(const QString& text) const {
    QString number = text;
    if (number.startsWith(prefix()))
        number.remove(0, prefix().size());
    if (!suffix().isEmpty() && number.endsWith(suffix()))
        number.chop(suffix().size());
    number = number.trimmed();
    number.replace(',', '.');
    if (number.endsWith('.'))
        number.chop(1);
    return number;
}

// Only the spin box's wide range is checked, so a value outside the allowed range is accepted and
// marked; an empty text, or "-" where negatives are possible, is Intermediate, and too many
// decimals are Invalid.
QValidator::State TNumberField::validate(QString& text, int&) const {
    if (!specialValueText().isEmpty() && text == specialValueText())
        return QValidator::Acceptable;
    const QString number = Number(text);
    if (number.isEmpty() || number == "-")
        return minimum() < 0 || number.isEmpty() ? QValidator::Intermediate : QValidator::Invalid;
    const qsizetype point = number.indexOf('.');
    if (point >= 0 && number.size() - point - 1 > decimals())
        return QValidator::Invalid;
    bool ok = false;
    const double parsed = number.toDouble(&ok);
    if (!ok || parsed < minimum() || parsed > maximum())
        return QValidator::Invalid;
    return QValidator::Acceptable;
}

// The special value text stands for the minimum; otherwise the normalised number is parsed.
double TNumberField::valueFromText(const QString& text) const {
    if (!specialValueText().isEmpty() && text == specialValueText())
        return minimum();
    return Number(text).toDouble();
}

void TNumberField::fixup(QString&) const {
    // Nothing is corrected: a wrong value stays visible and is marked.
}

// The arrows stay inside the allowed range: from a wrong value one step lands on the nearer edge.
void TNumberField::stepBy(int steps) {
    setValue(std::clamp(value() + steps * singleStep(), Low, High));
    selectAll();
}

// The arrows are enabled against the allowed range, not the spin box's wide one.
QAbstractSpinBox::StepEnabled TNumberField::stepEnabled() const {
    StepEnabled enabled = StepNone;
    if (value() < High)
        enabled |= StepUpEnabled;
    if (value() > Low)
        enabled |= StepDownEnabled;
    return enabled;
}

// The width is that of the longest of Low, High and the special value text, with prefix, suffix
// and one space.
QSize TNumberField::sizeHint() const {
    // Wide enough for the allowed range, not for the spin box's own.
    ensurePolished();
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(specialValueText());
    for (const double value : {Low, High})
        width = std::max(width, metrics.horizontalAdvance(prefix() + textFromValue(value) +
                                                          suffix() + QLatin1Char(' ')));
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option,
                                     QSize(width + 2, lineEdit()->sizeHint().height()), this);
}

// Equal to sizeHint, so a layout never squeezes the field below the width of its range.
QSize TNumberField::minimumSizeHint() const {
    return sizeHint();
}

} // namespace velantor::material_window
