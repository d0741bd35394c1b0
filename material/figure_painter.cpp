// The Qt painter of figures. A text's anchor is placed by Qt's own widths of the font it draws
// with, as a browser places an SVG's, so that a font a little wider or narrower stays centred.
#include "figure_painter.h"

#include "drawing_application.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPen>
#include <QPolygonF>

#include <memory>

namespace velantor::material {

namespace {

QPen Pen(const std::optional<TStroke>& stroke) {
    if (!stroke)
        return Qt::NoPen;
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine};
    return QPen(Colour(stroke->Colour), stroke->Width, styles[static_cast<int>(stroke->Dash)]);
}

QBrush Brush(const std::optional<TColour>& fill) {
    return fill ? QBrush(Colour(*fill)) : QBrush(Qt::NoBrush);
}

QRectF Rect(const TRect& r) {
    return QRectF(r.Left, r.Top, r.Width, r.Height);
}

struct TPainting {
    QPainter& P;

    void operator()(const TPolyline& line) {
        QPolygonF points;
        for (const TPoint& q : line.Points)
            points << QPointF(q.X, q.Y);
        P.setPen(Pen(line.Stroke));
        P.drawPolyline(points);
    }
    void operator()(const TBox& box) {
        P.setPen(Pen(box.Stroke));
        P.setBrush(Brush(box.Fill));
        P.drawRect(Rect(box.Rect));
    }
    void operator()(const TCircle& circle) {
        P.setPen(Pen(circle.Stroke));
        P.setBrush(Brush(circle.Fill));
        P.drawEllipse(QPointF(circle.Centre.X, circle.Centre.Y), circle.Radius, circle.Radius);
    }
    void operator()(const TText& text) {
        const QString shown = QString::fromStdString(text.Text);
        P.setFont(Font(static_cast<int>(text.Font.Pixels), text.Font.Bold));
        P.setPen(Colour(text.Colour));
        const double width = QFontMetricsF(P.font()).horizontalAdvance(shown);
        const double shift = text.Anchor == TAnchor::Start    ? 0
                             : text.Anchor == TAnchor::Middle ? -width / 2
                                                              : -width;
        P.save();
        P.translate(text.At.X, text.At.Y);
        P.rotate(text.Rotation);
        P.drawText(QPointF(shift, 0), shown);
        P.restore();
    }
    void operator()(const TClip& clip) {
        P.save();
        P.setClipRect(Rect(clip.Rect), Qt::IntersectClip);
    }
    void operator()(const TUnclip&) { P.restore(); }
};

} // namespace

QColor Colour(TColour c) {
    return QColor(c.R, c.G, c.B, c.A);
}

QFont Font(int pixels, bool bold) {
    QFont font(QString::fromLatin1(kFigureFontFamily));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void PaintFigure(QPainter& painter, const TFigure& figure) {
    painter.save();
    TPainting painting{painter};
    for (const TPrimitive& item : figure.Items)
        std::visit(painting, item);
    painter.restore();
}

void DrawFigure(QPainter& painter, const QRectF& area, const TFigure& figure) {
    const QRectF canvas(0, 0, figure.Canvas.Width, figure.Canvas.Height);
    painter.save();
    painter.translate(area.topLeft());
    painter.scale(area.width() / canvas.width(), area.height() / canvas.height());
    painter.setClipRect(canvas, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintFigure(painter, figure);
    painter.restore();
}

QImage RenderFigure(const TFigure& figure) {
    // Text needs a GUI application; a scan's workers must have been forked before there is one,
    // so a picture makes its own when the runner has none, for as long as it draws.
    const std::unique_ptr<QGuiApplication> application = MakeDrawingApplication();
    QImage image(static_cast<int>(figure.Canvas.Width), static_cast<int>(figure.Canvas.Height),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawFigure(painter, QRectF(0, 0, figure.Canvas.Width, figure.Canvas.Height), figure);
    return image;
}

} // namespace velantor::material
