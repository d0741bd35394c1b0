// A figure as plain records: what a plot draws, in the order drawn, on a canvas of pixels. The
// plots lay themselves out into this list without a toolkit, so that the runner and the page
// draw the same list; the SVG writer (figure_svg.h) and the Qt painter (figure_painter.h) only
// render it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace velantor::material {

/// The one family every text of a figure is set in; its widths are in font_metrics.h.
inline constexpr const char* kFigureFontFamily = "Liberation Sans";

struct TPoint {
    double X = 0, Y = 0;
};
inline TPoint operator+(TPoint a, TPoint b) {
    return {a.X + b.X, a.Y + b.Y};
}
inline TPoint operator-(TPoint a, TPoint b) {
    return {a.X - b.X, a.Y - b.Y};
}

struct TSize {
    double Width = 0, Height = 0;
};

/// A rectangle in pixels of the canvas, y downwards.
struct TRect {
    double Left = 0, Top = 0, Width = 0, Height = 0;

    double Right() const { return Left + Width; }
    double Bottom() const { return Top + Height; }
    TPoint Centre() const { return {Left + Width / 2, Top + Height / 2}; }
    /// The rectangle between two corners, in any order.
    static TRect Corners(TPoint a, TPoint b);
    /// Each edge moved by the amount, as Qt's adjusted: positive moves right or down.
    TRect Adjusted(double left, double top, double right, double bottom) const {
        return {Left + left, Top + top, Width - left + right, Height - top + bottom};
    }
};

struct TColour {
    uint8_t R = 0, G = 0, B = 0;
    uint8_t A = 255; ///< 255 is opaque
    bool operator==(const TColour&) const = default;
};
inline constexpr TColour kWhite{255, 255, 255};
inline constexpr TColour kBlack{0, 0, 0};

/// A dashed line repeats 4 widths drawn and 2 left out, a dotted one 1 and 2.
enum class TDash { Solid, Dash, Dot };

/// How a line or an outline is drawn; its ends and corners are squared.
struct TStroke {
    TColour Colour;
    double Width = 1;
    TDash Dash = TDash::Solid;
};

/// An open line through the points.
struct TPolyline {
    std::vector<TPoint> Points;
    TStroke Stroke;
};

/// A rectangle, filled, outlined or both.
struct TBox {
    TRect Rect;
    std::optional<TColour> Fill;
    std::optional<TStroke> Stroke;
};

/// A circle, filled, outlined or both.
struct TCircle {
    TPoint Centre;
    double Radius = 0;
    std::optional<TColour> Fill;
    std::optional<TStroke> Stroke;
};

enum class TAnchor { Start, Middle, End };

struct TFont {
    double Pixels = 18;
    bool Bold = false;
};

/// One line of UTF-8 text on its baseline: `At` is where the anchor's end (or middle) of the
/// baseline lies; the text is turned by `Rotation` degrees about it, clockwise on the screen.
struct TText {
    std::string Text;
    TPoint At;
    TAnchor Anchor = TAnchor::Start;
    TFont Font;
    TColour Colour;
    double Rotation = 0;
};

/// What follows is clipped to the rectangle, within any clip set before, until the TUnclip that
/// ends it; the pairs nest.
struct TClip {
    TRect Rect;
};
struct TUnclip {};

using TPrimitive = std::variant<TPolyline, TBox, TCircle, TText, TClip, TUnclip>;

/// A picture: its canvas and what is drawn on it, first to last. The builders only append.
struct TFigure {
    TSize Canvas;
    std::vector<TPrimitive> Items;

    void Line(TPoint from, TPoint to, const TStroke& stroke);
    void Polyline(std::vector<TPoint> points, const TStroke& stroke);
    void Fill(const TRect& rect, TColour colour);
    void Box(const TRect& rect, std::optional<TColour> fill, std::optional<TStroke> stroke);
    void Circle(TPoint centre, double radius, std::optional<TColour> fill,
                std::optional<TStroke> stroke);
    void Text(TText text);
    void Clip(const TRect& rect);
    void Unclip();
};

/// An empty figure on white.
TFigure BlankFigure(TSize canvas);

/// An animation's figures, made one at a time so that a long one is never held whole.
struct TFigureFrames {
    size_t Count = 0;
    std::function<TFigure(size_t)> Frame;
};

} // namespace velantor::material
