// The focus mark: a thick yellow band between black lines, drawn inside the focused control's
// rectangle so that it shows on a projector from the back of a room and nothing moves.
#pragma once

#include <QProxyStyle>
#include <QScrollArea>

class QPainter;

namespace velantor {

/// Draws the mark along the inside of the rectangle: a black line, a yellow band of the given
/// width, a black line.
void DrawFocusMark(QPainter& painter, const QRect& rect, int band);

/// The application's style with the focus mark on push buttons, radio buttons and scroll bars;
/// one for the whole process.
QStyle* FocusMarkStyle();

/// The info page's scroll box: the focus mark lies over the page's edges while the box has the
/// focus.
class TScrollBox : public QScrollArea {
public:
    explicit TScrollBox(QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* Mark;
};

} // namespace velantor
