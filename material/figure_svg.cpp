// The SVG writer. Numbers are rounded exactly by FixedDecimal, alike on every platform, so that
// the bytes depend on the figure alone; strokes are squared at their ends and bevelled at their
// corners as the Qt painter draws them.
#include "figure_svg.h"

#include "fixed_decimal.h"

#include <cmath>
#include <cstdio>

namespace velantor::material {

namespace {

// At most three decimals, no trailing zeros, and no sign on a zero.
std::string Number(double value) {
    // FixedDecimal always writes three decimals here, so the trimming below turns "2.500" into
    // "2.5" and "2.000" first into "2." and then into "2".
    std::string text = FixedDecimal(value, 3);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    // A small negative value such as -0.0004 comes back as "-0.000", which the trimming leaves as
    // "-0"; it is written as "0".
    return text == "-0" ? "0" : text;
}

// Eight bytes hold the '#', six hex digits and the terminator; the alpha channel goes into the
// separate opacity attributes instead.
std::string Hex(TColour c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.R, c.G, c.B);
    return buf;
}

// Only these four characters are replaced, which is enough for both text content and double-quoted
// attribute values; every other byte, UTF-8 included, is copied unchanged.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text)
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    return out;
}

std::string Attribute(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + value + "\"";
}

// A missing fill is written as "none" because SVG would otherwise fill with black; the opacity
// appears only when the colour is not opaque, e.g. an alpha of 128 gives 0.502.
std::string FillAttributes(const std::optional<TColour>& fill) {
    if (!fill)
        return Attribute("fill", "none");
    std::string out = Attribute("fill", Hex(*fill));
    if (fill->A != 255)
        out += Attribute("fill-opacity", Number(fill->A / 255.0));
    return out;
}

// A missing stroke writes nothing, since SVG strokes nothing by default. Dash lengths scale with
// the width: a width of 2 gives "8,4" for a dash and "2,4" for a dot.
std::string StrokeAttributes(const std::optional<TStroke>& stroke) {
    if (!stroke)
        return {};
    std::string out = Attribute("stroke", Hex(stroke->Colour)) +
                      Attribute("stroke-width", Number(stroke->Width)) +
                      " stroke-linecap=\"square\" stroke-linejoin=\"bevel\"";
    if (stroke->Colour.A != 255)
        out += Attribute("stroke-opacity", Number(stroke->Colour.A / 255.0));
    const double w = stroke->Width;
    if (stroke->Dash == TDash::Dash)
        out += Attribute("stroke-dasharray", Number(4 * w) + "," + Number(2 * w));
    else if (stroke->Dash == TDash::Dot)
        out += Attribute("stroke-dasharray", Number(w) + "," + Number(2 * w));
    return out;
}

std::string RectAttributes(const TRect& r) {
    return Attribute("x", Number(r.Left)) + Attribute("y", Number(r.Top)) +
           Attribute("width", Number(r.Width)) + Attribute("height", Number(r.Height));
}

// One writer is visited over each item in turn. Each TClip opens a group that the next TUnclip
// closes, so the items must pair them for the output to be well formed.
struct TWriter {
    std::string Out;
    int Clips = 0;

    void operator()(const TPolyline& line) {
        std::string points;
        for (const TPoint& q : line.Points)
            points += (points.empty() ? "" : " ") + Number(q.X) + "," + Number(q.Y);
        Out += "<polyline" + Attribute("points", points) + FillAttributes(std::nullopt) +
               StrokeAttributes(line.Stroke) + "/>\n";
    }
    void operator()(const TBox& box) {
        Out += "<rect" + RectAttributes(box.Rect) + FillAttributes(box.Fill) +
               StrokeAttributes(box.Stroke) + "/>\n";
    }
    void operator()(const TCircle& circle) {
        Out += "<circle" + Attribute("cx", Number(circle.Centre.X)) +
               Attribute("cy", Number(circle.Centre.Y)) + Attribute("r", Number(circle.Radius)) +
               FillAttributes(circle.Fill) + StrokeAttributes(circle.Stroke) + "/>\n";
    }
    void operator()(const TText& text) {
        // The array is indexed by the anchor's value, so its order must follow TAnchor's; start is
        // left out as SVG's default.
        static const char* const anchors[] = {"start", "middle", "end"};
        Out += "<text" + Attribute("x", Number(text.At.X)) + Attribute("y", Number(text.At.Y)) +
               Attribute("font-size", Number(text.Font.Pixels));
        if (text.Font.Bold)
            Out += " font-weight=\"bold\"";
        if (text.Anchor != TAnchor::Start)
            Out += Attribute("text-anchor", anchors[static_cast<int>(text.Anchor)]);
        Out += FillAttributes(text.Colour);
        // The rotation is about the text's own anchor point, not the origin.
        if (text.Rotation != 0)
            Out += Attribute("transform", "rotate(" + Number(text.Rotation) + " " +
                                              Number(text.At.X) + " " + Number(text.At.Y) + ")");
        Out += ">" + Escaped(text.Text) + "</text>\n";
    }
    void operator()(const TClip& clip) {
        // The ids count up from clip1 within one document, so the same figure always gets the same
        // ids.
        const std::string id = "clip" + std::to_string(++Clips);
        Out += "<clipPath" + Attribute("id", id) + "><rect" + RectAttributes(clip.Rect) +
               "/></clipPath>\n<g" + Attribute("clip-path", "url(#" + id + ")") + ">\n";
    }
    void operator()(const TUnclip&) { Out += "</g>\n"; }
};

} // namespace

std::string FigureSvg(const TFigure& figure) {
    // The canvas size is also the viewBox, so one user unit is one pixel.
    const std::string w = Number(figure.Canvas.Width), h = Number(figure.Canvas.Height);
    TWriter writer;
    // Liberation Sans has the widths of the sans serif that most other systems have, which a
    // browser without it then takes, so that the layout still fits.
    writer.Out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"" +
                 Attribute("width", w) + Attribute("height", h) +
                 Attribute("viewBox", "0 0 " + w + " " + h) +
                 Attribute("font-family", std::string(kFigureFontFamily) + ", Arial, sans-serif") +
                 ">\n";
    // Items are written in their order, so a later one is painted over an earlier one.
    for (const TPrimitive& item : figure.Items)
        std::visit(writer, item);
    writer.Out += "</svg>\n";
    return writer.Out;
}

} // namespace velantor::material
