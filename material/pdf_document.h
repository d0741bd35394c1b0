// A PDF written without a toolkit: pages of text in the standard sans-serif faces, ruled lines,
// figures as vectors and pictures, so that every build (the runner's, the page's) writes the same
// bytes for the same pages. Lengths are in points from the page's top left corner.
#pragma once

#include "figure.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velantor::material {

/// The four faces of the standard sans-serif font. Their widths are those of the figures' font,
/// whose widths it shares, so that a text is laid out alike in a figure and in running text.
enum class TFace { Regular, Bold, Italic, BoldItalic };

/// The advance of the UTF-8 text in the face at `points`, without kerning.
double FaceTextWidth(std::string_view text, TFace face, double points);
/// The height above and below the baseline that a line of the face takes at `points`.
double FaceAscent(double points);
double FaceDescent(double points);

/// A PNG file's bytes, 8-bit RGB and not interlaced, as the window's pictures are: the PDF
/// takes its compressed rows as they are.
struct TPngPicture {
    std::string_view Bytes;
};

class TPdfDocument {
public:
    explicit TPdfDocument(double pageWidth, double pageHeight);

    void NewPage();
    /// One line of UTF-8 text with its baseline's start at (x, baseline).
    void Text(double x, double baseline, TFace face, double points, std::string_view text);
    void Line(double x0, double y0, double x1, double y1, double width, TColour colour);
    /// The figure's canvas scaled onto the rectangle, clipped to it.
    void Figure(const TFigure& figure, const TRect& at);
    /// The picture scaled onto the rectangle; a PNG of another kind is left out.
    void Picture(const TPngPicture& picture, const TRect& at);

    /// The whole file; the bytes depend only on what was drawn and the title, and the file names
    /// Velantor as its producer.
    std::string Bytes(const std::string& title) const;

private:
    struct TFontUse {
        bool Used = false;
        std::vector<char32_t> Codes; ///< the character of each code from 128 on
    };
    std::string Encoded(std::string_view text, TFace face);
    void Stroke(const TStroke& stroke, double scale);
    int Alpha(uint8_t alpha);

    double PageWidth, PageHeight;
    std::vector<std::string> Pages; ///< content streams
    TFontUse Fonts[4];
    struct TImage {
        int Width = 0, Height = 0;
        std::string Data; ///< the PNG's zlib stream
    };
    std::vector<std::pair<const char*, TImage>> Pictures; ///< by the PNG's first byte
    std::vector<uint8_t> Alphas;                          ///< the graphics states' opacities
};

} // namespace velantor::material
