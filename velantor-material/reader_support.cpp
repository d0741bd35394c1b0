// A reader speaks a notification when it is shown, whatever has the focus; the message line
// reports itself as one, named by its text, and tells readers it is shown at each new message.
#include "reader_support.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFormLayout>
#include <QTimer>

namespace velantor::material_window {

namespace {

class TAccessibleMessage : public QAccessibleWidget {
public:
    explicit TAccessibleMessage(QWidget* line)
        : QAccessibleWidget(line, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* BuildInterface(const QString&, QObject* object) {
    auto* line = dynamic_cast<TLiveMessage*>(object);
    return line ? new TAccessibleMessage(line) : nullptr;
}

} // namespace

TLiveMessage::TLiveMessage(QWidget* parent) : QLabel(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(BuildInterface);
        return true;
    }();
    (void)installed;
}

void TLiveMessage::Say(const QString& text) {
    setText(text);
    if (text.isEmpty())
        return;
    // After the handler has moved the focus, so that the focus does not cut the message short.
    QTimer::singleShot(0, this, [this] {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    });
}

void LabelWithEntry(QFormLayout* form, QComboBox* box) {
    QWidget* label = form->labelForField(box);
    const auto name = [label, box] {
        label->setAccessibleName(static_cast<QLabel*>(label)->text().remove('&') + ' ' +
                                 box->currentText());
    };
    name();
    QObject::connect(box, &QComboBox::currentTextChanged, label, name);
}

QStringList TRunnerTable::Column(const QString& name) const {
    const qsizetype at = Header.indexOf(name);
    QStringList fields;
    if (at >= 0)
        for (const QStringList& row : Rows)
            fields << row.value(at);
    return fields;
}

TRunnerTable ReadRunnerTable(const QString& text) {
    QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    if (lines.size() < 2)
        return {};
    const QChar separator = lines.first().contains(';') ? ';' : ',';
    TRunnerTable table{lines.takeFirst().split(separator), {}};
    for (const QString& line : lines) {
        QStringList row = line.split(separator);
        if (separator == ';')
            for (QString& field : row)
                field.replace(',', '.');
        table.Rows << row;
    }
    return table;
}

qsizetype IndexOfHighest(const QStringList& fields) {
    qsizetype best = -1;
    double highest = 0;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        bool ok = false;
        const double value = fields[i].toDouble(&ok);
        if (ok && (best < 0 || value > highest)) {
            best = i;
            highest = value;
        }
    }
    return best;
}

QString SpokenNumber(QString number) {
    return number.replace('.', ',');
}

} // namespace velantor::material_window
