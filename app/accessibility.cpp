// The interfaces of the marked controls. Each reads its role, text and value divisor
// from properties of its control at every call, so the window may set them in any order.
#include "app/accessibility.h"

#include <QAccessibleWidget>
#include <QScrollBar>
#include <QVariant>
#include <QWidget>

namespace velantor {
namespace {

// Dynamic property names shared by the setters below and the interface. A valid role makes
// BuildInterface build a TAccessibleControl, a valid text adds a text interface and a valid
// divisor adds a value interface.
const char* const kRole = "velantor.accessibleRole";
const char* const kText = "velantor.readableText";
const char* const kDivisor = "velantor.valueDivisor";
const char* const kHidden = "velantor.hiddenFromReaders";

// One class serves the widget, text and value interfaces. Which of them a reader gets is decided
// at each interface_cast from the properties present at that moment.
class TAccessibleControl : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleValueInterface {
public:
    explicit TAccessibleControl(QWidget* control) : QAccessibleWidget(control) {}

    QAccessible::Role role() const override {
        // The role is stored as an int in the QVariant and cast back here. A marked control
        // therefore reports exactly the role SetAccessibleRole gave it.
        return static_cast<QAccessible::Role>(widget()->property(kRole).toInt());
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // Hiding only adds the invisible flag on top of the widget's own state; every other flag
        // stays as QAccessibleWidget reports it.
        if (widget()->property(kHidden).toBool())
            state.invisible = true;
        return state;
    }

    QString text(QAccessible::Text t) const override {
        // A bar's value text is the value with its unit, kept in its description.
        if (t == QAccessible::Value && Bar())
            return widget()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // A control that is marked but has no readable text gets no text interface. A control that
        // gets its text later offers one from the next cast on.
        if (type == QAccessible::TextInterface && widget()->property(kText).isValid())
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::ValueInterface && Bar())
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The text: static, with a caret a reader may place, and no selection.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return Cursor; }
    void setCursorPosition(int position) override {
        // The caret is clamped to the text, so asking for 500 in a 300-character text puts it at
        // 300. Cursor lives in the interface, not the control, so an interface rebuilt by
        // RebuildMarkedInterfaces starts again at 0.
        Cursor = qBound(0, position, characterCount());
    }
    QString text(int startOffset, int endOffset) const override {
        // The second argument of mid is a length: offsets 5 and 12 give the 7 characters from 5 up
        // to, but not including, 12.
        return Text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Text().size()); }
    // The characters are not placed one by one: each lies somewhere on the control.
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return 0; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // The value, in the unit the window shows.
    QVariant currentValue() const override { return Bar()->value() / Divisor(); }
    void setCurrentValue(const QVariant& value) override {
        // Rounds to the nearest position, so 20.054 with divisor 100 sets 2005.
        Bar()->setValue(qRound(value.toDouble() * Divisor()));
    }
    QVariant maximumValue() const override { return Bar()->maximum() / Divisor(); }
    QVariant minimumValue() const override { return Bar()->minimum() / Divisor(); }
    // With divisor 100 a reader steps by 0.01, which is one bar position.
    QVariant minimumStepSize() const override { return 1.0 / Divisor(); }

private:
    QString Text() const { return widget()->property(kText).toString(); }
    QScrollBar* Bar() const {
        // Any control carrying a divisor is treated as a QScrollBar without a check, so
        // SetValueDivisor may only be given scroll bars.
        return widget()->property(kDivisor).isValid() ? static_cast<QScrollBar*>(widget())
                                                      : nullptr;
    }
    double Divisor() const { return widget()->property(kDivisor).toInt(); }

    int Cursor = 0;
};

// Returns nullptr for anything not a widget or not marked, leaving those objects to other
// factories and Qt's own interfaces.
QAccessibleInterface* BuildInterface(const QString&, QObject* object) {
    if (!object->isWidgetType() || !object->property(kRole).isValid())
        return nullptr;
    return new TAccessibleControl(static_cast<QWidget*>(object));
}

} // namespace

void InstallAccessibleFactory() {
    // A function-local static is initialised once, even if several threads race, so repeated calls
    // never install the factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(BuildInterface);
        return true;
    }();
    (void)installed;
}

void SetAccessibleRole(QWidget* control, QAccessible::Role role) {
    control->setProperty(kRole, static_cast<int>(role));
}

void RebuildMarkedInterfaces(QWidget* window) {
    // findChildren does not include the window itself, so it is prepended to be rebuilt too.
    QList<QWidget*> controls = window->findChildren<QWidget*>();
    controls.prepend(window);
    for (QWidget* control : controls) {
        if (!control->property(kRole).isValid())
            continue;
        QAccessibleInterface* built = QAccessible::queryAccessibleInterface(control);
        // Interfaces already built by the factory are kept. Any other interface is deleted through
        // its id, so the next query for the control goes through the factory.
        if (built && !dynamic_cast<TAccessibleControl*>(built))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(built));
    }
}

void SetReadableText(QWidget* control, const QString& text) {
    control->setProperty(kText, text);
}

void SetValueDivisor(QWidget* bar, int divisor) {
    bar->setProperty(kDivisor, divisor);
}

void HideFromReaders(QWidget* control) {
    // No setter clears this property, so a hidden control stays hidden for the life of the widget.
    control->setProperty(kHidden, true);
}

} // namespace velantor
