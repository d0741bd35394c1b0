// The standard fonts are not embedded, which keeps the file and the page small; each face gets
// an encoding of its own with the characters the document uses from code 128 on, and a
// ToUnicode map, so that a reader copies and searches the text as it was written. The streams
// are stored uncompressed (zlib is not in every build) except the pictures, whose flat colours
// the run-length filter packs well.
#include "pdf_document.h"

#include "font_metrics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace velantor::material {

namespace {

// Builds a PDF in memory: the drawing calls (Text, Line, Figure, Picture) append content-stream
// operators to the last entry of Pages, and NewPage starts an empty one that later calls write
// into. While drawing, Encoded fills each face's Codes with the non-ASCII characters it meets and
// Alpha collects the opacities; Bytes later turns this shared state into font encodings, ToUnicode
// maps and graphics states. Bytes numbers every object before writing any, gives all pages the
// same resource dictionary, and ends with the cross-reference table and trailer. All drawing must
// happen before Bytes, which only reads.
const char* const kFaceNames[4] = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique",
                                   "Helvetica-BoldOblique"};

// The glyph names of the characters past ASCII that a sheet or a figure may hold; any other
// character is shown as a question mark.
const std::map<char32_t, const char*>& GlyphNames() {
    // Every character Encoded keeps in a face's Codes comes from this table, which is why Bytes
    // can look its glyph name up with at() without a missing-key case. U+A0, U+2009 and U+202F all
    // become the space glyph, and U+B5 and U+3BC both become mu.
    static const std::map<char32_t, const char*> names = {
        {0xA0, "space"},
        {0xB0, "degree"},
        {0xB1, "plusminus"},
        {0xB2, "twosuperior"},
        {0xB3, "threesuperior"},
        {0xB5, "mu"},
        {0xB7, "periodcentered"},
        {0xBD, "onehalf"},
        {0xBC, "onequarter"},
        {0xBE, "threequarters"},
        {0xC4, "Adieresis"},
        {0xD6, "Odieresis"},
        {0xDC, "Udieresis"},
        {0xDF, "germandbls"},
        {0xE4, "adieresis"},
        {0xF6, "odieresis"},
        {0xFC, "udieresis"},
        {0xD7, "multiply"},
        {0xE9, "eacute"},
        {0xA7, "section"},
        {0x394, "Delta"},
        {0x3A3, "Sigma"},
        {0x3B1, "alpha"},
        {0x3B2, "beta"},
        {0x3B3, "gamma"},
        {0x3B7, "eta"},
        {0x3BB, "lambda"},
        {0x3BC, "mu"},
        {0x3C0, "pi"},
        {0x3C6, "phi"},
        {0x3C9, "omega"},
        {0x2013, "endash"},
        {0x2014, "emdash"},
        {0x2018, "quoteleft"},
        {0x2019, "quoteright"},
        {0x201A, "quotesinglbase"},
        {0x201C, "quotedblleft"},
        {0x201D, "quotedblright"},
        {0x201E, "quotedblbase"},
        {0x2022, "bullet"},
        {0x2026, "ellipsis"},
        {0x2009, "space"},
        {0x202F, "space"},
        {0x2070, "zerosuperior"},
        {0x2074, "foursuperior"},
        {0x2075, "fivesuperior"},
        {0x2076, "sixsuperior"},
        {0x2079, "ninesuperior"},
        {0x2212, "minus"},
        {0x221A, "radical"},
        {0x2248, "approxequal"},
        {0x2264, "lessequal"},
        {0x2265, "greaterequal"},
        {0x2192, "arrowright"},
        {0x2211, "summation"},
        {0x2260, "notequal"},
    };
    return names;
}

// The characters of UTF-8 text; a broken sequence counts as a question mark.
std::vector<char32_t> Characters(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The length comes from the lead byte's high bits. Example: 0xC3 has byte >> 5 == 6, so
        // its length is 2; the mask 0x3F >> 1 keeps its low five bits, 0x03. A following 0xA9 adds
        // 0x29, giving 0x03 << 6 | 0x29 = 0xE9, é.
        const int length = byte < 0x80 ? 1 : byte >> 5 == 6 ? 2 : byte >> 4 == 14 ? 3 : 4;
        char32_t c = length == 1 ? byte : byte & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < text.size(); ++k)
            c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        // A sequence cut short by the end of the text still advances i by its full length, so the
        // loop ends and the partial character becomes '?'.
        out.push_back(i + length > text.size() ? U'?' : c);
        i += static_cast<size_t>(length);
    }
    return out;
}

// Encodes a code point as UTF-8, so that FaceTextWidth, which takes UTF-8, can measure one
// character. Example: U+2212 gives E2 88 92.
std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | c >> 6);
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | c >> 12);
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | c >> 18);
        s += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

bool Printable(char32_t c) {
    return c >= 0x20 && c < 0x7F;
}

// A number in a content stream: at most three decimals, no trailing zeros, never "-0"; written
// digit by digit, since the C library's formatting follows the locale's decimal separator.
std::string Num(double value) {
    // Rounding to whole thousandths first makes -0.0004 round to 0, printed as "0" with no sign.
    // 1.5 becomes 1500; the fraction "1500".substr(1) is "500", trimmed to "5", giving "1.5". The
    // extra 1000 keeps leading zeros, so 0.05 gives "050", then "05".
    const long long thousandths = std::llround(value * 1000);
    const unsigned long long magnitude =
        static_cast<unsigned long long>(thousandths < 0 ? -thousandths : thousandths);
    std::string s = (thousandths < 0 ? "-" : "") + std::to_string(magnitude / 1000);
    std::string fraction = std::to_string(1000 + magnitude % 1000).substr(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return fraction.empty() ? s : s + "." + fraction;
}

// Channels from 0 to 255 become the 0 to 1 range the PDF colour operators take; rg sets the fill
// colour, RG the stroke colour.
std::string Rgb(TColour c, bool fill) {
    return Num(c.R / 255.0) + " " + Num(c.G / 255.0) + " " + Num(c.B / 255.0) +
           (fill ? " rg\n" : " RG\n");
}

std::string Hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

// The UTF-16 of a character in hex, as a ToUnicode map gives it.
std::string Utf16Hex(char32_t c) {
    if (c < 0x10000)
        return Hex4(static_cast<unsigned>(c));
    // Code points above the BMP become a surrogate pair. Example: U+1F600 leaves v = 0xF600, which
    // gives D83D followed by DE00.
    const char32_t v = c - 0x10000;
    return Hex4(static_cast<unsigned>(0xD800 + (v >> 10))) +
           Hex4(static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
}

// Four Bézier quarters of a circle, as a path.
std::string CirclePath(double x, double y, double r) {
    // k is the usual 4(√2−1)/3 control distance for a quarter circle. The path starts at the
    // rightmost point and runs through the top, left and bottom in PDF coordinates.
    constexpr double k = 0.5522847498;
    const double c = k * r;
    return Num(x + r) + " " + Num(y) + " m\n" + Num(x + r) + " " + Num(y + c) + " " + Num(x + c) +
           " " + Num(y + r) + " " + Num(x) + " " + Num(y + r) + " c\n" + Num(x - c) + " " +
           Num(y + r) + " " + Num(x - r) + " " + Num(y + c) + " " + Num(x - r) + " " + Num(y) +
           " c\n" + Num(x - r) + " " + Num(y - c) + " " + Num(x - c) + " " + Num(y - r) + " " +
           Num(x) + " " + Num(y - r) + " c\n" + Num(x + c) + " " + Num(y - r) + " " + Num(x + r) +
           " " + Num(y - c) + " " + Num(x + r) + " " + Num(y) + " c\n";
}

// A big-endian number of the PNG's chunks.
uint32_t Big32(std::string_view bytes, size_t at) {
    // Example: the bytes 00 00 00 0D read as 13.
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// A PDF text string: the title in UTF-16 with its byte order mark.
std::string TextString(const std::string& text) {
    // The FEFF mark tells a reader the hex is UTF-16BE, so the title survives any characters; "Ä"
    // becomes <FEFF00C4>.
    std::string out = "<FEFF";
    for (char32_t c : Characters(text))
        out += Utf16Hex(c);
    return out + ">";
}

} // namespace

// Only the weight reaches TextWidth, so Italic measures like Regular and BoldItalic like Bold.
double FaceTextWidth(std::string_view text, TFace face, double points) {
    // The oblique faces have the upright ones' widths.
    return TextWidth(text, TFont{points, face == TFace::Bold || face == TFace::BoldItalic});
}

// The vertical metrics are taken from the regular weight whatever face is drawn.
double FaceAscent(double points) {
    return Ascent(TFont{points, false});
}

double FaceDescent(double points) {
    return Descent(TFont{points, false});
}

TPdfDocument::TPdfDocument(double pageWidth, double pageHeight)
    : PageWidth(pageWidth), PageHeight(pageHeight) {
    // A new document already has one page, so the drawing calls can append to Pages.back() at
    // once.
    NewPage();
}

void TPdfDocument::NewPage() {
    Pages.emplace_back();
}

std::string TPdfDocument::Encoded(std::string_view text, TFace face) {
    TFontUse& font = Fonts[static_cast<int>(face)];
    font.Used = true;
    std::string out = "(";
    // Printable ASCII is written as its own code. Any other character gets a code from 128 on, in
    // the order this face first meets it, and the same character in the same face reuses its code.
    for (char32_t c : Characters(text)) {
        int code = static_cast<int>(c);
        if (!Printable(c)) {
            if (!GlyphNames().count(c))
                c = U'?';
            const auto at = std::find(font.Codes.begin(), font.Codes.end(), c);
            // For a character not yet in Codes, at is end, so the code is 128 plus the current
            // size, the slot the push below fills. Example: the first é in Regular gets 128 and
            // comes out as \200.
            code = c == U'?' ? '?' : 128 + static_cast<int>(at - font.Codes.begin());
            if (at == font.Codes.end() && c != U'?' && font.Codes.size() < 128)
                font.Codes.push_back(c);
            // Once Codes holds 128 characters, a new one gets 128 + 128 = 256 and is not stored,
            // so it prints as '?'.
            if (code > 255)
                code = '?';
        }
        // The parentheses and the backslash must be escaped inside a PDF literal string, and codes
        // from 128 on are written in octal so the content stream stays ASCII.
        if (code == '(' || code == ')' || code == '\\') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (code >= 128) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", code);
            out += octal;
        } else {
            out += static_cast<char>(code);
        }
    }
    return out + ")";
}

void TPdfDocument::Text(double x, double baseline, TFace face, double points,
                        std::string_view text) {
    // The font resource name /F1 to /F4 is the face index plus one, the same naming Bytes uses.
    // Page coordinates run downwards from the top, while PDF runs upwards, hence PageHeight -
    // baseline. Text sets no colour; it uses whatever fill colour was last set on the page.
    Pages.back() += "BT /F" + std::to_string(static_cast<int>(face) + 1) + " " + Num(points) +
                    " Tf " + Num(x) + " " + Num(PageHeight - baseline) + " Td " +
                    Encoded(text, face) + " Tj ET\n";
}

void TPdfDocument::Line(double x0, double y0, double x1, double y1, double width, TColour colour) {
    // 0 J gives butt caps and [] 0 d a solid line, undoing what an earlier Stroke may have set.
    Pages.back() += Rgb(colour, false) + Num(width) + " w 0 J [] 0 d " + Num(x0) + " " +
                    Num(PageHeight - y0) + " m " + Num(x1) + " " + Num(PageHeight - y1) + " l S\n";
}

// Returns the index Bytes names the graphics states by: index i becomes /Ai f for fill opacity and
// /Ai s for stroke opacity, so a repeated opacity shares one entry.
int TPdfDocument::Alpha(uint8_t alpha) {
    const auto at = std::find(Alphas.begin(), Alphas.end(), alpha);
    if (at != Alphas.end())
        return static_cast<int>(at - Alphas.begin());
    Alphas.push_back(alpha);
    return static_cast<int>(Alphas.size()) - 1;
}

void TPdfDocument::Stroke(const TStroke& stroke, double scale) {
    const double width = stroke.Width * scale;
    std::string& out = Pages.back();
    // 2 J is the projecting square cap and 0 j the miter join. The dash lengths grow with the
    // width: at width 2 a dash is [8 4] and a dot [2 4].
    out += Rgb(stroke.Colour, false) + Num(width) + " w 2 J 0 j ";
    if (stroke.Dash == TDash::Dash)
        out += "[" + Num(4 * width) + " " + Num(2 * width) + "] 0 d\n";
    else if (stroke.Dash == TDash::Dot)
        out += "[" + Num(width) + " " + Num(2 * width) + "] 0 d\n";
    else
        out += "[] 0 d\n";
}

void TPdfDocument::Figure(const TFigure& figure, const TRect& at) {
    // One scale for both axes, from the canvas width, so the figure keeps its proportions inside
    // at.
    const double scale = at.Width / figure.Canvas.Width;
    const auto X = [&](double x) { return at.Left + x * scale; };
    const auto Y = [&](double y) { return PageHeight - (at.Top + y * scale); };
    const auto point = [&](TPoint p) { return Num(X(p.X)) + " " + Num(Y(p.Y)); };
    std::string& out = Pages.back();
    // Opacity is set per item; the state is saved around the figure and around each clip.
    const auto opacity = [&](uint8_t a, bool fill) {
        out += "/A" + std::to_string(Alpha(a)) + (fill ? "f" : "s") + " gs\n";
    };
    // The outer q saves the graphics state and clips to at; the Q at the end restores it, ending
    // the clip and dropping the opacity and line settings of the items.
    out += "q " + Num(at.Left) + " " + Num(PageHeight - at.Bottom()) + " " + Num(at.Width) + " " +
           Num(at.Height) + " re W n\n";
    for (const TPrimitive& item : figure.Items) {
        if (const auto* line = std::get_if<TPolyline>(&item)) {
            if (line->Points.size() < 2)
                continue;
            Stroke(line->Stroke, scale);
            opacity(line->Stroke.Colour.A, false);
            out += point(line->Points.front()) + " m";
            for (size_t i = 1; i < line->Points.size(); ++i)
                out += " " + point(line->Points[i]) + " l";
            out += " S\n";
        } else if (const auto* box = std::get_if<TBox>(&item)) {
            const std::string rect = Num(X(box->Rect.Left)) + " " + Num(Y(box->Rect.Bottom())) +
                                     " " + Num(box->Rect.Width * scale) + " " +
                                     Num(box->Rect.Height * scale) + " re ";
            if (box->Fill) {
                opacity(box->Fill->A, true);
                out += Rgb(*box->Fill, true) + rect + "f\n";
            }
            if (box->Stroke) {
                Stroke(*box->Stroke, scale);
                opacity(box->Stroke->Colour.A, false);
                out += rect + "S\n";
            }
        } else if (const auto* circle = std::get_if<TCircle>(&item)) {
            const std::string path =
                CirclePath(X(circle->Centre.X), Y(circle->Centre.Y), circle->Radius * scale);
            if (circle->Fill) {
                opacity(circle->Fill->A, true);
                out += Rgb(*circle->Fill, true) + path + "f\n";
            }
            if (circle->Stroke) {
                Stroke(*circle->Stroke, scale);
                opacity(circle->Stroke->Colour.A, false);
                out += path + "S\n";
            }
        } else if (const auto* text = std::get_if<TText>(&item)) {
            const TFace face = text->Font.Bold ? TFace::Bold : TFace::Regular;
            const double width = TextWidth(text->Text, text->Font);
            // The width is in the figure's pixels and is scaled below. Example: Middle anchor,
            // width 40, scale 0.5, no rotation: the start moves 20 × 0.5 = 10 points left along
            // the baseline.
            const double shift = text->Anchor == TAnchor::Start    ? 0
                                 : text->Anchor == TAnchor::Middle ? width / 2
                                                                   : width;
            // Clockwise on the screen is clockwise on paper too; the PDF's y runs upwards.
            const double turn = -text->Rotation * M_PI / 180;
            const double c = std::cos(turn), s = std::sin(turn);
            const double x = X(text->At.X) - shift * scale * c;
            const double y = Y(text->At.Y) - shift * scale * s;
            opacity(text->Colour.A, true);
            // Tm sets a rotation matrix [c s -s c] with the shifted start as its origin, so the
            // text turns about the anchor point.
            out += Rgb(text->Colour, true) + "BT /F" + std::to_string(static_cast<int>(face) + 1) +
                   " " + Num(text->Font.Pixels * scale) + " Tf " + Num(c) + " " + Num(s) + " " +
                   Num(-s) + " " + Num(c) + " " + Num(x) + " " + Num(y) + " Tm " +
                   Encoded(text->Text, face) + " Tj ET\n";
        } else if (const auto* clip = std::get_if<TClip>(&item)) {
            // Each clip saves the state first, so the matching TUnclip's Q removes that clip
            // again.
            out += "q " + Num(X(clip->Rect.Left)) + " " + Num(Y(clip->Rect.Bottom())) + " " +
                   Num(clip->Rect.Width * scale) + " " + Num(clip->Rect.Height * scale) +
                   " re W n\n";
        } else if (std::holds_alternative<TUnclip>(item)) {
            out += "Q\n";
        }
    }
    // Restoring the state leaves whatever fill colour was set before the figure, so 0 g sets black
    // again for later Text calls, which set no colour themselves.
    out += "Q\n0 g\n";
}

void TPdfDocument::Picture(const TPngPicture& picture, const TRect& at) {
    const std::string_view png = picture.Bytes;
    // A picture is recognised by the address of its bytes, so drawing the same TPngPicture again
    // reuses one image object.
    auto known = std::find_if(Pictures.begin(), Pictures.end(),
                              [&](const auto& p) { return p.first == png.data(); });
    if (known == Pictures.end()) {
        TImage image;
        bool plain = png.size() > 8 && png.substr(1, 3) == "PNG";
        // Each PNG chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, hence the
        // 12 + length. The eight bytes skipped first are the PNG signature.
        for (size_t i = 8; plain && i + 12 <= png.size();) {
            const uint32_t length = Big32(png, i);
            const std::string_view type = png.substr(i + 4, 4);
            if (i + 12 + length > png.size())
                break;
            const std::string_view data = png.substr(i + 8, length);
            if (type == "IHDR") {
                image.Width = static_cast<int>(Big32(data, 0));
                image.Height = static_cast<int>(Big32(data, 4));
                // IHDR bytes 8, 9 and 12 are the bit depth, the colour type (2 is RGB) and the
                // interlace method (0 is none).
                plain = data[8] == 8 && data[9] == 2 && data[12] == 0; // 8-bit RGB, in rows
            } else if (type == "IDAT") {
                // The IDAT data joined together is the zlib stream with PNG row filters, which
                // Bytes declares as FlateDecode with Predictor 15, so the pixels are never decoded
                // here.
                image.Data += data;
            }
            i += 12 + length;
        }
        // A PNG that is not plain 8-bit RGB, or has no image data, draws nothing.
        if (!plain || image.Data.empty())
            return;
        known = Pictures.insert(Pictures.end(), {png.data(), std::move(image)});
    }
    // The cm matrix stretches the image's unit square to at, with its lower-left corner at the
    // rectangle's bottom.
    Pages.back() += "q " + Num(at.Width) + " 0 0 " + Num(at.Height) + " " + Num(at.Left) + " " +
                    Num(PageHeight - at.Bottom()) + " cm /P" +
                    std::to_string(known - Pictures.begin()) + " Do Q\n";
}

std::string TPdfDocument::Bytes(const std::string& title) const {
    // The second line is a comment of bytes above 127, which marks the file as binary.
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    // Objects are numbered in the order written, from 1, so the writes below must keep the order
    // the numbers are computed in.
    const auto object = [&](const std::string& body) {
        offsets.push_back(out.size());
        out += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    const auto stream = [](const std::string& dictionary, const std::string& data) {
        return "<< " + dictionary + "/Length " + std::to_string(data.size()) + " >>\nstream\n" +
               data + "\nendstream";
    };
    // Objects 1 and 2 are the catalogue and the page tree; then the fonts, the pictures, the
    // pages and their contents, and the information.
    const int fontsAt = 3;
    // Example: with Regular and Bold used, one picture and two pages, the fonts are 3 (map 4) and
    // 5 (map 6), the picture 7, the pages 8 and 10 with contents 9 and 11, and the information 12.
    int next = fontsAt;
    int fontObjects[4] = {};
    for (int f = 0; f < 4; ++f)
        if (Fonts[f].Used) {
            fontObjects[f] = next;
            next += 2; // the font and its ToUnicode map
        }
    const int picturesAt = next;
    next += static_cast<int>(Pictures.size());
    const int pagesAt = next;

    object("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (size_t p = 0; p < Pages.size(); ++p)
        kids += std::to_string(pagesAt + 2 * static_cast<int>(p)) + " 0 R ";
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(Pages.size()) + " >>");

    for (int f = 0; f < 4; ++f) {
        if (!Fonts[f].Used)
            continue;
        const TFontUse& font = Fonts[f];
        const TFace face = static_cast<TFace>(f);
        // The widths run from 32 to the last code used. Code 127 is given width 0, and the
        // Differences array renames codes 128 onwards in Codes order.
        const int last = 127 + static_cast<int>(font.Codes.size());
        std::string differences = "128";
        std::string widths;
        for (int code = 32; code <= last; ++code) {
            const char32_t c = code < 128 ? static_cast<char32_t>(code)
                                          : font.Codes[static_cast<size_t>(code - 128)];
            widths += Num(code == 127 ? 0 : FaceTextWidth(Utf8(c), face, 1000)) + " ";
            if (code >= 128)
                differences += std::string(" /") + GlyphNames().at(c);
        }
        object("<< /Type /Font /Subtype /Type1 /BaseFont /" + std::string(kFaceNames[f]) +
               " /FirstChar 32 /LastChar " + std::to_string(last) + " /Widths [" + widths +
               "] /Encoding << /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [" +
               differences + "] >> /ToUnicode " + std::to_string(fontObjects[f] + 1) + " 0 R >>");
        // The ToUnicode map lets a reader copy and search the text: each one-byte code maps to its
        // character's UTF-16.
        std::string map = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                          "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> "
                          "def\n/CMapName /Adobe-Identity-UCS def /CMapType 2 def\n"
                          "1 begincodespacerange <00> <FF> endcodespacerange\n";
        std::vector<std::pair<int, char32_t>> pairs;
        for (int code = 32; code < 127; ++code)
            pairs.push_back({code, static_cast<char32_t>(code)});
        for (size_t i = 0; i < font.Codes.size(); ++i)
            pairs.push_back({128 + static_cast<int>(i), font.Codes[i]});
        // A bfchar block holds at most 100 entries, so 95 ASCII pairs plus 10 codes make a block
        // of 100 and one of 5.
        for (size_t start = 0; start < pairs.size(); start += 100) {
            const size_t end = std::min(pairs.size(), start + 100);
            map += std::to_string(end - start) + " beginbfchar\n";
            for (size_t i = start; i < end; ++i) {
                char code[8];
                std::snprintf(code, sizeof code, "%02X", pairs[i].first);
                map += std::string("<") + code + "> <" + Utf16Hex(pairs[i].second) + ">\n";
            }
            map += "endbfchar\n";
        }
        map += "endcmap CMapName currentdict /CMap defineresource pop end end";
        object(stream("", map));
    }
    // Written in the same order as the /P indices Picture handed out, so /Pi is object picturesAt
    // + i.
    for (const auto& [png, image] : Pictures)
        object(stream("/Type /XObject /Subtype /Image /Width " + std::to_string(image.Width) +
                          " /Height " + std::to_string(image.Height) +
                          " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode "
                          "/DecodeParms << /Predictor 15 /Colors 3 /BitsPerComponent 8 /Columns " +
                          std::to_string(image.Width) + " >> ",
                      image.Data));

    // Every page gets the same resource dictionary, naming every font, picture and opacity state
    // the whole document uses.
    std::string resources = "<< /Font <<";
    for (int f = 0; f < 4; ++f)
        if (Fonts[f].Used)
            resources +=
                " /F" + std::to_string(f + 1) + " " + std::to_string(fontObjects[f]) + " 0 R";
    resources += " >> /XObject <<";
    for (size_t i = 0; i < Pictures.size(); ++i)
        resources += " /P" + std::to_string(i) + " " +
                     std::to_string(picturesAt + static_cast<int>(i)) + " 0 R";
    resources += " >> /ExtGState <<";
    for (size_t i = 0; i < Alphas.size(); ++i) {
        // Example: alpha 128 gives 0.502; ca is the fill opacity, CA the stroke opacity.
        const std::string a = Num(Alphas[i] / 255.0);
        resources += " /A" + std::to_string(i) + "f << /ca " + a + " >> /A" + std::to_string(i) +
                     "s << /CA " + a + " >>";
    }
    resources += " >> >>";
    for (size_t p = 0; p < Pages.size(); ++p) {
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Num(PageWidth) + " " +
               Num(PageHeight) + "] /Resources " + resources + " /Contents " +
               std::to_string(pagesAt + 2 * static_cast<int>(p) + 1) + " 0 R >>");
        object(stream("", Pages[p]));
    }
    object("<< /Title " + TextString(title) + " /Producer (Velantor) /Creator (Velantor) >>");

    const size_t xref = out.size();
    // Each cross-reference entry must be exactly 20 bytes. The extra first entry is the free
    // object 0, which is why the count is one more than the objects written.
    out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t at : offsets) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", at);
        out += line;
    }
    // The information object is written last, so its number equals the object count.
    out += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R /Info " +
           std::to_string(offsets.size()) + " 0 R >>\nstartxref\n" + std::to_string(xref) +
           "\n%%EOF\n";
    return out;
}

} // namespace velantor::material
