// A number field that keeps what was typed: either decimal separator, and a value outside its
// range marked as wrong instead of changed.
#pragma once

#include <QDoubleSpinBox>

namespace velantor::material_window {

class TNumberField : public QDoubleSpinBox {
    Q_OBJECT
public:
    /// decimals: 2 for MHz, 0 for whole numbers.
    TNumberField(const QString& name, double low, double high, int decimals,
                 QWidget* parent = nullptr);

    /// The values allowed; one outside them stays as it is and is marked.
    void SetAllowed(double low, double high);
    bool InRange() const;
    double Lowest() const;
    double Highest() const;

    QValidator::State validate(QString& text, int& position) const override;
    double valueFromText(const QString& text) const override;
    void fixup(QString& text) const override;
    void stepBy(int steps) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    /// The typed number without prefix and suffix, '.' as its separator; empty if none.
    QString Number(const QString& text) const;
    void Mark();

    double Low, High;
};

} // namespace velantor::material_window
