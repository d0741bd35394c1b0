// The application icon: two drift tubes and a particle crossing the gap between them, leaving
// a short track behind. The same shapes are written as SVG and painted for the fixed PNG
// sizes, on a 256-unit canvas.
#include "pictures.h"

#include <QPainter>

namespace velantor::pictures {
namespace {

// Holds all the icon's geometry in 256-unit canvas coordinates; IconSvg and DrawIcon both read it,
// so any change here moves the SVG and every PNG size alike.
struct Shapes {
    QRectF plate{8, 8, 240, 240};
    double plateRadius = 44;
    QRectF tubes[2] = {{24, 92, 100, 72}, {176, 92, 56, 72}};
    double tubeRadius = 12;
    double tubeStroke = 8;
    // Each shine starts 14 units inside its tube's left edge and ends 14 units before its right
    // edge, 12 units below the tube top. Tube 1 spans 24 to 124 and its shine 38 to 110; tube 2
    // spans 176 to 232 and its shine 190 to 218.
    QRectF shines[2] = {{38, 104, 72, 10}, {190, 104, 28, 10}};
    // The track runs from column 124, tube 1's right edge, to 146. That lies past the particle's
    // left edge at 150 − 20 = 130, so its end is covered by the disc. Its rows 123 to 133 are
    // centred on the particle's row 128.
    QRectF track{124, 123, 22, 10};
    QPointF particle{150, 128};
    double particleRadius = 20;
    double particleStroke = 5;
    // The highlight sits 6 units left of and above the particle centre, well inside the 20-unit
    // disc.
    QPointF highlight{144, 122};
    double highlightRadius = 6;
};

const QColor PlateColour(0x23, 0x36, 0x4a);
const QColor TubeColour(0xd5, 0xdb, 0xe2);
const QColor TubeEdge(0x0b, 0x15, 0x20);
const QColor ShineColour(0xf2, 0xf5, 0xf8);
const QColor TrackColour(0xff, 0xb3, 0x47);
const QColor ParticleColour(0xff, 0x4f, 0x2e);
const QColor ParticleEdge(0x6b, 0x13, 0x05);
const QColor HighlightColour(0xff, 0xd0, 0xc4);

// HexRgb gives the "#rrggbb" form and leaves out alpha.
QString Hex(const QColor& c) {
    return c.name(QColor::HexRgb);
}

} // namespace

// Emits the shapes in the same order DrawIcon paints them, so later shapes cover earlier ones in
// both outputs. Each shine's rx is half its height (10 high gives rx 5), which rounds its ends
// fully.
QByteArray IconSvg() {
    const Shapes s;
    // QString::number prints a double in its default 'g' form, so the integral values here come
    // out with no decimals, for example "24".
    auto n = [](double v) { return QString::number(v); };
    QString svg;
    svg += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    svg += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                          "viewBox=\"0 0 256 256\">\n");
    svg += QStringLiteral("  <title>Velantor</title>\n");
    svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" "
                          "fill=\"%6\"/>\n")
               .arg(n(s.plate.x()), n(s.plate.y()), n(s.plate.width()), n(s.plate.height()),
                    n(s.plateRadius), Hex(PlateColour));
    for (int i = 0; i < 2; ++i) {
        const QRectF& t = s.tubes[i];
        const QRectF& h = s.shines[i];
        svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" "
                              "fill=\"%6\" stroke=\"%7\" stroke-width=\"%8\"/>\n")
                   .arg(n(t.x()), n(t.y()), n(t.width()), n(t.height()), n(s.tubeRadius),
                        Hex(TubeColour), Hex(TubeEdge), n(s.tubeStroke));
        svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" "
                              "fill=\"%6\"/>\n")
                   .arg(n(h.x()), n(h.y()), n(h.width()), n(h.height()), n(h.height() / 2),
                        Hex(ShineColour));
    }
    svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
               .arg(n(s.track.x()), n(s.track.y()), n(s.track.width()), n(s.track.height()),
                    Hex(TrackColour));
    svg += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\" stroke=\"%5\" "
                          "stroke-width=\"%6\"/>\n")
               .arg(n(s.particle.x()), n(s.particle.y()), n(s.particleRadius), Hex(ParticleColour),
                    Hex(ParticleEdge), n(s.particleStroke));
    svg += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"/>\n")
               .arg(n(s.highlight.x()), n(s.highlight.y()), n(s.highlightRadius),
                    Hex(HighlightColour));
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

QImage DrawIcon(int size) {
    const Shapes s;
    // The premultiplied ARGB image starts fully transparent, so the corners outside the rounded
    // plate stay see-through.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Scales the 256-unit canvas to the requested size; at 16 pixels the factor is 0.0625 and the
    // plate's 8 to 248 maps to 0.5 to 15.5.
    p.scale(size / 256.0, size / 256.0);

    p.setPen(Qt::NoPen);
    p.setBrush(PlateColour);
    p.drawRoundedRect(s.plate, s.plateRadius, s.plateRadius);

    for (int i = 0; i < 2; ++i) {
        // The pen is set again on each pass because drawing the shine leaves it at NoPen.
        p.setPen(QPen(TubeEdge, s.tubeStroke));
        p.setBrush(TubeColour);
        p.drawRoundedRect(s.tubes[i], s.tubeRadius, s.tubeRadius);
        p.setPen(Qt::NoPen);
        p.setBrush(ShineColour);
        p.drawRoundedRect(s.shines[i], s.shines[i].height() / 2, s.shines[i].height() / 2);
    }
    // The track is drawn with the pen still at NoPen from the last shine, so it has no outline,
    // matching its unstroked SVG rect.
    p.setBrush(TrackColour);
    p.drawRect(s.track);

    p.setPen(QPen(ParticleEdge, s.particleStroke));
    p.setBrush(ParticleColour);
    p.drawEllipse(s.particle, s.particleRadius, s.particleRadius);
    p.setPen(Qt::NoPen);
    p.setBrush(HighlightColour);
    p.drawEllipse(s.highlight, s.highlightRadius, s.highlightRadius);
    p.end();
    return image;
}

} // namespace velantor::pictures
