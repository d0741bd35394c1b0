/*
 * Builds the fonts the pictures are drawn with and checks that both families are really installed.
 * Face fixes the pixel size and uses vertical hinting only, no subpixel antialiasing and no font
 * merging, so every glyph comes from the named family. FacesAvailable compares the family Qt
 * actually matched with the one requested and reports each mismatch on stderr.
 */
#include "pictures.h"

#include <QFontInfo>

#include <cstdio>

namespace velantor::pictures {

QFont Face(const QString& family, int pixelSize, bool bold, bool italic) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoSubpixelAntialias | QFont::NoFontMerging));
    font.setKerning(true);
    return font;
}

bool FacesAvailable() {
    bool ok = true;
    for (const QString& family : {SansFamily, SerifFamily}) {
        const QString found = QFontInfo(Face(family, 16)).family();
        if (found != family) {
            std::fprintf(stderr, "velantor-pictures: font \"%s\" not installed (got \"%s\")\n",
                         qPrintable(family), qPrintable(found));
            ok = false;
        }
    }
    return ok;
}

} // namespace velantor::pictures
