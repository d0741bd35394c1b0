// The figure's builders: each appends one primitive.
#include "figure.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velantor::material {

// Each builder appends one primitive to Items, and the painter draws Items in order, so later
// primitives cover earlier ones. Every Clip opens a region that a later Unclip closes, and the
// pairs nest.
TRect TRect::Corners(TPoint a, TPoint b) {
    // For example, corners (5, 8) and (2, 3) give Left 2, Top 3, Width 3, Height 5.
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::abs(b.X - a.X), std::abs(b.Y - a.Y)};
}

void TFigure::Line(TPoint from, TPoint to, const TStroke& stroke) {
    Items.push_back(TPolyline{{from, to}, stroke});
}

void TFigure::Polyline(std::vector<TPoint> points, const TStroke& stroke) {
    Items.push_back(TPolyline{std::move(points), stroke});
}

void TFigure::Fill(const TRect& rect, TColour colour) {
    Items.push_back(TBox{rect, colour, std::nullopt});
}

void TFigure::Box(const TRect& rect, std::optional<TColour> fill, std::optional<TStroke> stroke) {
    Items.push_back(TBox{rect, fill, stroke});
}

void TFigure::Circle(TPoint centre, double radius, std::optional<TColour> fill,
                     std::optional<TStroke> stroke) {
    Items.push_back(TCircle{centre, radius, fill, stroke});
}

void TFigure::Text(TText text) {
    Items.push_back(std::move(text));
}

void TFigure::Clip(const TRect& rect) {
    Items.push_back(TClip{rect});
}

void TFigure::Unclip() {
    // Builds the empty TUnclip alternative in place in the variant.
    Items.emplace_back(std::in_place_type<TUnclip>);
}

TFigure BlankFigure(TSize canvas) {
    TFigure figure{canvas, {}};
    // Appended first so that the white lies under everything drawn later.
    figure.Fill({0, 0, canvas.Width, canvas.Height}, kWhite);
    return figure;
}

} // namespace velantor::material
