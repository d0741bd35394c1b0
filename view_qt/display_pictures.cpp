// The display's pictures from the resources, and the polarity label cells in Qt's font: the
// text's advance by the font's full height, filled with the labels' background, the glyphs drawn
// on it without antialiasing.
#include "view_qt/display_pictures.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "view_qt/images.h"
#include "view_qt/pictures.h"
#include "view/display_pictures.h"

namespace velantor {
namespace {

TPixels LabelCell(const QString& text, QColor colour) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
    font.setPixelSize(21);
    font.setBold(true);
    QImage cell(1, 1, QImage::Format_RGB32);
    const QFontMetrics metrics(font, &cell); // as a painter on an image measures it
    cell = QImage(metrics.horizontalAdvance(text), metrics.height(), QImage::Format_RGB32);
    cell.fill(QColor(246, 246, 246));
    QPainter painter(&cell);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPoint(0, metrics.ascent()), text);
    painter.end();
    return FromImage(cell);
}

} // namespace

void InstallQtDisplayPictures() {
    static const bool installed = [] {
        DisplayPictures = {FromImage(AcceleratorPicture()), FromImage(TraceBackgroundPicture()),
                           LabelCell(QStringLiteral("+ "), QColor(255, 0, 0)),
                           LabelCell(QStringLiteral("-- "), QColor(0, 0, 255))};
        return true;
    }();
    (void)installed;
}

} // namespace velantor
