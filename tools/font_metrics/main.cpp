// velantor-font-metrics REGULAR.ttf BOLD.ttf > material/font_metrics_table.cpp
// The advance widths of the characters the figures write, and the line's ascent and descent, in
// the font's own units, read from its two files: the table lets the figures be laid out alike
// in every build, none of which needs the font at run time.
#include <QFileInfo>
#include <QGuiApplication>
#include <QRawFont>
#include <QString>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Latin with the German letters and signs, the typographic dashes, quotes and spaces, the
// super- and subscript digits, Greek, and the minus and root signs.
std::vector<char32_t> Characters() {
    std::vector<char32_t> codes;
    const auto range = [&](char32_t from, char32_t to) {
        for (char32_t c = from; c <= to; ++c)
            codes.push_back(c);
    };
    range(0x20, 0x7E);
    range(0xA0, 0xFF);
    range(0x391, 0x3A9);
    range(0x3B1, 0x3C9);
    range(0x2009, 0x2027);
    range(0x202F, 0x202F);
    range(0x2070, 0x2089);
    range(0x2212, 0x2212);
    range(0x221A, 0x221A);
    return codes;
}

// The advance of one character in font units; 0 when the font has no glyph for it.
int Advance(const QRawFont& font, char32_t code) {
    const QString text = QString::fromUcs4(&code, 1);
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    if (glyphs.size() != 1 || glyphs.front() == 0)
        return 0;
    const QList<QPointF> advances =
        font.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances | QRawFont::KernedAdvances);
    return static_cast<int>(std::lround(advances.front().x()));
}

} // namespace

int main(int argc, char** argv) {
    // It reads files only: no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: velantor-font-metrics REGULAR.ttf BOLD.ttf\n");
        return 2;
    }
    QRawFont regular(QString::fromLocal8Bit(argv[1]), 1), bold(QString::fromLocal8Bit(argv[2]), 1);
    if (!regular.isValid() || !bold.isValid()) {
        std::fprintf(stderr, "velantor-font-metrics: cannot read the fonts\n");
        return 1;
    }
    // At the size of the em the design metrics come out in font units.
    const double em = regular.unitsPerEm();
    regular.setPixelSize(em);
    bold.setPixelSize(em);
    std::printf("// Made by tools/font_metrics from %s\n// and %s; do not edit.\n",
                qPrintable(QFileInfo(QString::fromLocal8Bit(argv[1])).fileName()),
                qPrintable(QFileInfo(QString::fromLocal8Bit(argv[2])).fileName()));
    if (std::lround(regular.ascent()) != std::lround(bold.ascent()) ||
        std::lround(regular.descent()) != std::lround(bold.descent())) {
        std::fprintf(stderr, "velantor-font-metrics: the two fonts' lines differ in height\n");
        return 1;
    }
    std::printf("#include \"font_metrics_table.h\"\n\n#include <iterator>\n\n");
    std::printf("namespace velantor::material {\n\n");
    std::printf("const int kFontUnitsPerEm = %d, kFontAscent = %d, kFontDescent = %d;\n\n",
                static_cast<int>(em), static_cast<int>(std::lround(regular.ascent())),
                static_cast<int>(std::lround(regular.descent())));
    std::printf("// Code point, advance in the regular and in the bold face; by code point.\n");
    std::printf("const TGlyphAdvance kFontAdvances[] = {\n");
    for (const char32_t code : Characters()) {
        const int r = Advance(regular, code), b = Advance(bold, code);
        if (r > 0 && b > 0)
            std::printf("    {0x%04X, %d, %d},\n", static_cast<unsigned>(code), r, b);
    }
    std::printf("};\nconst size_t kFontAdvanceCount = std::size(kFontAdvances);\n\n");
    std::printf("} // namespace velantor::material\n");
    return 0;
}
