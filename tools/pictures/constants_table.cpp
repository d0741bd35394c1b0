// The constants table: a heading, a two-tone rule and four rows of label and equation, the
// equations aligned on one column and written as printed: raised centred dot, superscript
// exponent with a true minus sign.
#include "pictures.h"
#include "typeset.h"

#include <QPainter>

namespace velantor::pictures {

// Draws a 363 by 207 white image. Each of the four rows puts its sans label at column 10 and its
// equation at column 147 on the same baseline, so every equation starts in one column whatever the
// label's width.
QImage DrawConstantsTable() {
    using namespace typeset;
    QImage image(363, 207, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);

    const QFont sans = Face(SansFamily, 16);
    p.setFont(sans);
    p.drawText(QPointF(10.0, 23.0), QStringLiteral("Die Simulation verwendet:"));

    // Two one-pixel rows from column 9 to 362 make the two-tone rule: the darker grey on row 44
    // and the lighter one directly below it on row 45.
    p.fillRect(QRect(QPoint(9, 44), QPoint(362, 44)), QColor(160, 160, 160));
    p.fillRect(QRect(QPoint(9, 45), QPoint(362, 45)), QColor(227, 227, 227));

    const QFont upright = Face(SerifFamily, 19);
    const QFont italic = Face(SerifFamily, 19, false, true);
    const QFont exponent = Face(SerifFamily, 14);
    struct Constant {
        QString label, symbol, mantissa, power, unit;
    };
    // Each power is written with U+2212, a true minus rather than a hyphen. The mantissa is
    // followed by a middle dot and "10", which the exponent then raises.
    const Constant rows[4] = {
        {QStringLiteral("Elementarladung:"), QStringLiteral("e"), QStringLiteral("1,602176565"),
         QStringLiteral("\u221219"), QStringLiteral("C")},
        {QStringLiteral("Masse Proton:"), QStringLiteral("m"), QStringLiteral("1,672621777"),
         QStringLiteral("\u221227"), QStringLiteral("kg")},
        {QStringLiteral("Masse Deuteron:"), QStringLiteral("m"), QStringLiteral("3,34358348"),
         QStringLiteral("\u221227"), QStringLiteral("kg")},
        {QStringLiteral("Masse Triton:"), QStringLiteral("m"), QStringLiteral("5,00735630"),
         QStringLiteral("\u221227"), QStringLiteral("kg")},
    };
    // The baselines fall at 70 + i·39: 70, 109, 148 and 187.
    constexpr int FirstBaseline = 70, RowPitch = 39, Rise = 7;
    for (int i = 0; i < 4; ++i) {
        const Constant& c = rows[i];
        const int baseline = FirstBaseline + i * RowPitch;
        p.setFont(sans);
        p.drawText(QPointF(10.0, baseline), c.label);
        const Box equation =
            Row({Text(c.symbol, italic), Space(4), Text(QStringLiteral("="), upright), Space(4),
                 Text(c.mantissa + QStringLiteral("\u00b710"), upright),
                 Superscript(Space(0), Text(c.power, exponent), Rise), Space(4),
                 Text(c.unit, upright)});
        equation.Paint(p, QPointF(147.0, baseline));
    }
    p.end();
    return image;
}

} // namespace velantor::pictures
