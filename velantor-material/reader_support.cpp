// A reader speaks a notification when it is shown, whatever has the focus; the message line
// reports itself as one, named by its text, and tells readers it is shown at each new message.
#include "reader_support.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace velantor::material_window {

namespace {

class TAccessibleMessage : public QAccessibleWidget {
public:
    explicit TAccessibleMessage(QWidget* line)
        : QAccessibleWidget(line, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return SpokenUnits(static_cast<const QLabel*>(widget())->text());
        return QAccessibleWidget::text(t);
    }
};

// A line edit as Qt's own interface gives it, except for the runs of text attributes: Qt's are
// empty, and a reader that joins them to split a line by language reads the line without its
// last character (the save dialog's "resonanzkurve.pn"). Here one run spans the whole text.
class TAccessibleLineEdit : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit TAccessibleLineEdit(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !Edit()->isReadOnly();
        state.readOnly = Edit()->isReadOnly();
        state.selectableText = true;
        state.passwordEdit = Edit()->echoMode() != QLineEdit::Normal;
        return state;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return Text();
        return QAccessibleWidget::text(t);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface && !Edit()->isReadOnly())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    void selection(int index, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (index == 0 && Edit()->hasSelectedText()) {
            *startOffset = static_cast<int>(Edit()->selectionStart());
            *endOffset = *startOffset + static_cast<int>(Edit()->selectionLength());
        }
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int) override { Edit()->deselect(); }
    void setSelection(int, int startOffset, int endOffset) override {
        Edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        return Text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Text().size()); }
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint& point) const override {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int) override { Edit()->setCursorPosition(startIndex); }
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    void deleteText(int startOffset, int endOffset) override {
        Edit()->setSelection(startOffset, endOffset - startOffset);
        Edit()->del();
    }
    void insertText(int offset, const QString& text) override {
        Edit()->setCursorPosition(offset);
        Edit()->insert(text);
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        Edit()->setSelection(startOffset, endOffset - startOffset);
        Edit()->insert(text);
    }

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
    // A hidden text is not read out.
    QString Text() const {
        return Edit()->echoMode() == QLineEdit::Normal ? Edit()->text() : QString();
    }
};

QAccessibleInterface* BuildInterface(const QString&, QObject* object) {
    if (auto* line = dynamic_cast<TLiveMessage*>(object))
        return new TAccessibleMessage(line);
    if (auto* bar = dynamic_cast<TMessageBar*>(object))
        return new QAccessibleWidget(bar, QAccessible::StatusBar);
    if (auto* edit = qobject_cast<QLineEdit*>(object))
        return new TAccessibleLineEdit(edit);
    return nullptr;
}

} // namespace

void InstallAccessibleInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(BuildInterface);
        return true;
    }();
    (void)installed;
}

void TLiveMessage::Say(const QString& text) {
    setText(text);
    setFocusPolicy(text.isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
    if (text.isEmpty())
        return;
    // After the handler has moved the focus, so that the focus does not cut the message short.
    QTimer::singleShot(0, this, [this] {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    });
}

TMessageBar::TMessageBar(TLiveMessage* message, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(message);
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

QString SpokenUnits(QString text) {
    struct TUnit {
        const char* Symbol;
        const char* One; ///< after a whole 1
        const char* Many;
    };
    // Those of the window's settings and of its durations ("2 min 5 s", "1 h 3 min").
    static const TUnit Units[] = {
        {"MHz", "Megahertz", "Megahertz"}, {"kV", "Kilovolt", "Kilovolt"},
        {"h", "Stunde", "Stunden"},        {"min", "Minute", "Minuten"},
        {"s", "Sekunde", "Sekunden"},
    };
    for (const TUnit& unit : Units) {
        // A symbol after a number, standing alone: "5,00 MHz", not the "s" of "5 sind".
        const QString symbol = QRegularExpression::escape(QString::fromUtf8(unit.Symbol));
        text.replace(QRegularExpression(QStringLiteral("(?<![\\d,.])1 %1(?![\\w/])").arg(symbol)),
                     QStringLiteral("1 ") + QString::fromUtf8(unit.One));
        text.replace(QRegularExpression(QStringLiteral("(\\d) %1(?![\\w/])").arg(symbol)),
                     QStringLiteral("\\1 ") + QString::fromUtf8(unit.Many));
    }
    return text;
}

} // namespace velantor::material_window
