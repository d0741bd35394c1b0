// velantor-label-cells > view/label_cells.cpp
// The polarity labels' text cells drawn once in Qt's bold sans-serif face of 21 pixels without
// antialiasing, written as a table: every shell and the material's frames then show the same
// pixels, whatever fonts the machine has. Run by hand when the labels' look changes.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

constexpr QRgb kBackground = qRgb(246, 246, 246);

// The text's advance by the font's full height, filled with the labels' background, the glyphs
// drawn on it in colour; false when a pixel is neither, which the table cannot hold.
bool WriteCell(const char* name, const QString& text, QRgb colour) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
    font.setPixelSize(21);
    font.setBold(true);
    QImage cell(1, 1, QImage::Format_RGB32);
    const QFontMetrics metrics(font, &cell); // as a painter on an image measures it
    cell = QImage(metrics.horizontalAdvance(text), metrics.height(), QImage::Format_RGB32);
    cell.fill(kBackground);
    QPainter painter(&cell);
    painter.setFont(font);
    painter.setPen(QColor(colour));
    painter.drawText(QPoint(0, metrics.ascent()), text);
    painter.end();
    std::printf("const TLabelCellRows %s{\n    %d, %d, Rgb(%d, %d, %d),\n    {\n", name,
                cell.width(), cell.height(), qRed(colour), qGreen(colour), qBlue(colour));
    for (int y = 0; y < cell.height(); ++y) {
        std::printf("        \"");
        for (int x = 0; x < cell.width(); ++x) {
            const QRgb pixel = cell.pixel(x, y) | 0xff000000u;
            if (pixel != kBackground && pixel != (colour | 0xff000000u))
                return false;
            std::putchar(pixel == kBackground ? '.' : '#');
        }
        std::printf("\",\n");
    }
    std::printf("    }};\n");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    std::printf(
        "// Written by velantor-label-cells (tools/label_cells): '#' is a pixel of the glyphs, "
        "'.'\n// one of the background.\n#include \"view/label_cells.h\"\n\nnamespace "
        "velantor {\n\n");
    if (!WriteCell("PlusCellRows", QStringLiteral("+ "), qRgb(255, 0, 0)))
        return 1;
    std::printf("\n");
    if (!WriteCell("MinusCellRows", QStringLiteral("-- "), qRgb(0, 0, 255)))
        return 1;
    std::printf("\n} // namespace velantor\n");
    return 0;
}
