// The accelerator schematic at the model's scale of 366 pixels per metre. Everything but the
// generator symbol and its caption is an axis-aligned block, filled without antialiasing so
// that every edge falls exactly on the pixel rows and columns the view code relies on.
#include "pictures.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace velantor::pictures {
namespace {

const QColor Background(246, 246, 246);
const QColor TubeFill(223, 223, 223);
const QColor GeneratorFill(192, 192, 192);
const QColor Black(0, 0, 0);

struct Tube {
    int left, right; // columns
    int stem;        // first of the three stem columns
    int stemEnd;     // last stem row
    bool dot;        // junction dot where the stem meets its feed line
};

// Odd tubes hang on the upper line (rows 136-138), even tubes on the lower one (166-168).
// Tubes 1 and 2 are fed by the generator wires instead; tube 2's stem crosses the upper line
// unconnected, tubes 9 and 10 join their lines at the lines' ends.
constexpr Tube Tubes[10] = {
    {80, 114, 96, 254, true},    {126, 171, 149, 254, true}, {183, 240, 213, 142, true},
    {251, 320, 285, 172, true},  {332, 410, 370, 142, true}, {422, 508, 470, 172, true},
    {520, 614, 570, 142, true},  {626, 727, 677, 172, true}, {739, 847, 797, 138, false},
    {859, 980, 916, 168, false},
};

constexpr int TubeTop = 39, TubeBottom = 96;
constexpr int UpperLine = 136, LowerLine = 166; // first of three rows each

void Block(QPainter& p, int c0, int r0, int c1, int r1, const QColor& colour) {
    p.fillRect(QRect(QPoint(c0, r0), QPoint(c1, r1)), colour);
}

// Nine rows centred on the junction; the first and last rows are two pixels shorter.
void JunctionDot(QPainter& p, int column, int row) {
    Block(p, column - 3, row - 4, column + 3, row - 4, Black);
    Block(p, column - 4, row - 3, column + 4, row + 3, Black);
    Block(p, column - 3, row + 4, column + 3, row + 4, Black);
}

void Generator(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    // The 2-pixel pen is centred on the path, so the path runs one pixel inside the
    // ellipse's bounding columns 103-145 and rows 237-268.
    p.setPen(QPen(Black, 2.0));
    p.setBrush(GeneratorFill);
    p.drawEllipse(QRectF(104.0, 238.0, 41.0, 30.0));

    // Two equal one-period sine strokes, one above the other (rows 245-251 and 252-258).
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Black, 2.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    for (const double middle : {248.5, 255.5}) {
        QPainterPath wave;
        constexpr int Segments = 48;
        for (int i = 0; i <= Segments; ++i) {
            const double t = double(i) / Segments;
            const QPointF point(111.5 + 26.0 * t, middle - 2.5 * std::sin(2.0 * M_PI * t));
            if (i == 0)
                wave.moveTo(point);
            else
                wave.lineTo(point);
        }
        p.drawPath(wave);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

} // namespace

void PaintAccelerator(QPainter& p) {
    p.fillRect(QRect(0, 0, 1000, 280), Background);
    p.setRenderHint(QPainter::Antialiasing, false);

    for (const Tube& t : Tubes) {
        Block(p, t.left, TubeTop, t.right, TubeBottom, Black);
        Block(p, t.left + 1, TubeTop + 2, t.right - 1, TubeBottom - 2, TubeFill);
    }

    Block(p, 93, UpperLine, 799, UpperLine + 2, Black);
    Block(p, 146, LowerLine, 918, LowerLine + 2, Black);

    for (int k = 0; k < 10; ++k) {
        const Tube& t = Tubes[k];
        Block(p, t.stem, TubeBottom + 1, t.stem + 2, t.stemEnd, Black);
        if (t.dot)
            JunctionDot(p, t.stem + 1, (k % 2 == 0 ? UpperLine : LowerLine) + 1);
    }

    // Wires from tube 1's stem to the ellipse and from the ellipse to tube 2's stem; the
    // ellipse drawn afterwards covers their inner ends.
    Block(p, 99, 252, 105, 254, Black);
    Block(p, 143, 252, 148, 254, Black);
    Generator(p);

    // Full hinting puts the capitals on rows 246-259 and the q's foot on row 263.
    QFont caption = Face(SerifFamily, 21);
    caption.setHintingPreference(QFont::PreferFullHinting);
    p.setFont(caption);
    p.setPen(Black);
    p.drawText(QPointF(167.0, 260.0), QStringLiteral("Hochfrequenz"));
}

QImage DrawAccelerator() {
    QImage image(1000, 280, QImage::Format_RGB32);
    QPainter p(&image);
    PaintAccelerator(p);
    p.end();
    return image;
}

} // namespace velantor::pictures
