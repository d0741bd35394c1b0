// The oscilloscope background of the voltage trace: the time axis with an open arrowhead and
// the zero line. The trace origin (column 8, row 55) is the axis's right column on the zero
// line's lower row.
#include "pictures.h"

#include <QPainter>

namespace velantor::pictures {

QImage DrawTraceBackground() {
    QImage image(999, 110, QImage::Format_RGB32);
    image.fill(QColor(98, 96, 99));
    QPainter p(&image);
    const QColor black(0, 0, 0);

    p.fillRect(QRect(7, 0, 2, 110), black);  // time axis, columns 7-8
    p.fillRect(QRect(7, 54, 992, 2), black); // zero line, rows 54-55 to column 998

    // The arrowhead's two strokes leave the axis tip and end on row 7, centred on columns
    // 3-4 and 11-12, mirror images about the axis.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(black, 2.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawLine(QPointF(8.0, 1.0), QPointF(3.8, 8.0));
    p.drawLine(QPointF(8.0, 1.0), QPointF(12.2, 8.0));
    p.end();
    return image;
}

} // namespace velantor::pictures
