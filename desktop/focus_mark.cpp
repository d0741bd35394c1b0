// The focus mark on the controls that take the keyboard focus.
#include "desktop/focus_mark.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>

#include "desktop/accessibility.h"

namespace velantor {
namespace {

const QColor MarkColour(255, 210, 0);

class TFocusMarkStyle : public QProxyStyle {
public:
    // The base style draws the control first, so the mark lies on top of it. Only a focused push
    // button (band 3) or radio button (band 1) gets one.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        if ((element == CE_PushButton || element == CE_RadioButton) &&
            (option->state & State_HasFocus))
            DrawFocusMark(*painter, option->rect, element == CE_PushButton ? 3 : 1);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        // A focused scroll bar is drawn as a complex control and gets a band of 1 over the base
        // drawing.
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_ScrollBar && (option->state & State_HasFocus))
            DrawFocusMark(*painter, option->rect, 1);
    }
};

// Lies over the viewport and paints only the mark, so the page beneath scrolls untouched.
class TPageMark : public QWidget {
public:
    // The mark takes no mouse events or focus and is hidden from readers, so clicks and keys still
    // reach the page beneath.
    explicit TPageMark(QScrollArea* box) : QWidget(box), Box(box) {
        SetAccessibleRole(this, QAccessible::Client);
        HideFromReaders(this);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    // Nothing is painted unless the box itself has the focus. The focus handlers call update to
    // bring this decision round again.
    void paintEvent(QPaintEvent*) override {
        if (!Box->hasFocus())
            return;
        QPainter painter(this);
        DrawFocusMark(painter, rect(), 4);
    }

private:
    QScrollArea* Box;
};

} // namespace

// The mark takes band + 2 pixels from each edge. For a rectangle at 0,0 with band 3: a black line
// at 0, yellow from 1 to 3, and a black line at 4.
void DrawFocusMark(QPainter& painter, const QRect& rect, int band) {
    painter.save();
    painter.setPen(Qt::NoPen);
    const QRect yellow = rect.adjusted(1, 1, -1, -1);
    // Fills four strips of the given thickness along the edges of r; the corners are filled twice
    // with the same colour.
    const auto ring = [&](const QRect& r, int width, const QColor& colour) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), width), colour);
        painter.fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), colour);
        painter.fillRect(QRect(r.left(), r.top(), width, r.height()), colour);
        painter.fillRect(QRect(r.right() - width + 1, r.top(), width, r.height()), colour);
    };
    ring(rect, 1, Qt::black);
    ring(yellow, band, MarkColour);
    ring(yellow.adjusted(band, band, -band, -band), 1, Qt::black);
    painter.restore();
}

QStyle* FocusMarkStyle() {
    // Created on the first call only; each later call returns the same style.
    static QStyle* const style = [] {
        QStyle* s = new TFocusMarkStyle;
        s->setParent(qApp); // lives as long as the application, after every window
        return s;
    }();
    return style;
}

TScrollBox::TScrollBox(QWidget* parent) : QScrollArea(parent), Mark(new TPageMark(this)) {
    viewport()->installEventFilter(this);
}

// The mark follows the viewport, which the box lays out beside its scroll bar.
bool TScrollBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        // Raising keeps the mark above the viewport, a sibling it would otherwise lie beneath.
        Mark->setGeometry(viewport()->geometry());
        Mark->raise();
    }
    return QScrollArea::eventFilter(watched, event);
}

void TScrollBox::focusInEvent(QFocusEvent* event) {
    QScrollArea::focusInEvent(event);
    // Repaints the mark so it appears or vanishes with the focus; the base handler runs first.
    Mark->update();
}

void TScrollBox::focusOutEvent(QFocusEvent* event) {
    QScrollArea::focusOutEvent(event);
    Mark->update();
}

} // namespace velantor
