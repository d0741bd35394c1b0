// The shared look of the material's plots, laid out with the font's table so that every build
// places each text alike.
#include "plot_look.h"

#include "fixed_decimal.h"
#include "font_metrics.h"

#include "model/texts.h"

#include <algorithm>
#include <cmath>

namespace velantor::material {

namespace {
// Both signs are multi-byte UTF-8 sequences, so a Tick text is longer in bytes than in characters.
const std::string kNarrowSpace = "\u202F"; // narrow no-break space
const std::string kMinus = "\u2212";
} // namespace

std::string Tick(double value, int decimals) {
    const std::string digits = FixedDecimal(std::fabs(value), decimals);
    // Without a point in the digits, find gives npos and the minimum makes the whole string the
    // integer part.
    const size_t point = std::min(digits.find('.'), digits.size());
    std::string text;
    for (size_t k = 0; k < point; ++k) {
        // A narrow space goes before each digit that has a multiple of three digits after it in
        // the integer part; with digits 12345.6 and point 5, only k = 2 qualifies, giving 12
        // 345,6, while 999 gets no space and 1000 gets one after the 1.
        if (k > 0 && (point - k) % 3 == 0)
            text += kNarrowSpace;
        text += digits[k];
    }
    // The digits after the point follow a decimal comma in place of the point.
    if (point < digits.size())
        text += "," + digits.substr(point + 1);
    // The sign of what is written: -0.04 with one decimal is a zero.
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;
    return value < 0 && !zero ? kMinus + text : text;
}

std::string SignedTick(double value, int decimals) {
    const std::string text = Tick(value, decimals);
    // The plus is left off when the positive value is written as zero: 0.04 with one decimal gives
    // the same text as Tick(0, 1), so no sign is added.
    return value > 0 && text != Tick(0, decimals) ? "+" + text : text;
}

std::string Count(int64_t value) {
    return Tick(static_cast<double>(value), 0);
}

// The step is the first of 1, 2, 5 or 10 times the power of ten below raw that reaches raw; with 0
// to 37 and count 8, raw is 4.625, power 1, and the step goes 1, 2, 5 and stops at 5. The range
// must be positive, or raw has no finite logarithm.
TTicks NiceTicks(double low, double high, int count) {
    const double raw = (high - low) / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (double m : {2.0, 5.0, 10.0})
        if (step < raw)
            step = m * power;
    // For a step of 0.05, log10 is about -1.3, its floor -2, so two decimals. The 1e-9 keeps a
    // step such as 0.1, whose logarithm may come out a hair below -1, from getting an extra
    // decimal.
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    // The first tick is the smallest multiple of the step at or above low; the 1e-9 keeps a low
    // that is a multiple, give or take rounding, from being skipped to the next one.
    return {std::ceil(low / step - 1e-9) * step, step, decimals};
}

void DrawText(TFigure& figure, const TRect& box, THAlign h, TVAlign v, const std::string& text,
              TFont font, TColour colour) {
    const double ascent = Ascent(font), descent = Descent(font);
    // Centred, the line's full height of ascent plus descent is centred in the box and the
    // baseline lies one ascent below its top.
    const double baseline = v == TVAlign::Top ? box.Top + ascent
                            : v == TVAlign::Bottom
                                ? box.Bottom() - descent
                                : box.Top + (box.Height - ascent - descent) / 2 + ascent;
    // The anchor passed with the text makes the figure align it at x, so only the x for the chosen
    // side is needed here.
    const double x = h == THAlign::Left    ? box.Left
                     : h == THAlign::Right ? box.Right()
                                           : box.Centre().X;
    const TAnchor anchor = h == THAlign::Left    ? TAnchor::Start
                           : h == THAlign::Right ? TAnchor::End
                                                 : TAnchor::Middle;
    figure.Text({text, {x, baseline}, anchor, font, colour});
}

void DrawTitle(TFigure& figure, const std::string& title, const std::string& subtitle,
               double width) {
    DrawText(figure, {0, 14, width, 36}, THAlign::Centre, TVAlign::Centre, title, {28, true}, kInk);
    DrawText(figure, {0, 50, width, 26}, THAlign::Centre, TVAlign::Centre, subtitle, {19}, kInk);
}

void DrawXAxis(TFigure& figure, const TFrame& f, const std::string& title, bool grid) {
    const TTicks t = NiceTicks(f.X0, f.X1, 8);
    // The tolerance of a billionth of a step still draws a last tick that lands on X1 only up to
    // rounding.
    for (double x = t.First; x <= f.X1 + t.Step * 1e-9; x += t.Step) {
        const double px = f.X(x);
        if (grid)
            figure.Line({px, f.Area.Top}, {px, f.Area.Bottom()}, {kGrid, 1});
        figure.Line({px, f.Area.Bottom()}, {px, f.Area.Bottom() + 8}, {kInk, 1.5});
        // Each label box is 120 wide, centred on the tick, and hangs 10 below the frame, just
        // under the 8-pixel tick.
        DrawText(figure, {px - 60, f.Area.Bottom() + 10, 120, 26}, THAlign::Centre, TVAlign::Top,
                 Tick(x, t.Decimals), {18}, kInk);
    }
    DrawText(figure, {f.Area.Left, f.Area.Bottom() + 44, f.Area.Width, 30}, THAlign::Centre,
             TVAlign::Top, title, {22}, kInk);
}

void DrawYAxis(TFigure& figure, const TFrame& f, double lo, double hi, const std::string& title,
               bool right, bool grid, TColour colour, int ticks) {
    const TTicks t = NiceTicks(lo, hi, ticks);
    const double edge = right ? f.Area.Right() : f.Area.Left;
    const double out = right ? 1 : -1;
    for (double y = t.First; y <= hi + t.Step * 1e-9; y += t.Step) {
        // The values are mapped from lo..hi rather than the frame's Y0..Y1, so a second axis with
        // its own range can share the frame, as the phase axis of the gap plot does.
        const double py = f.Area.Bottom() - (y - lo) / (hi - lo) * f.Area.Height;
        if (grid)
            figure.Line({f.Area.Left, py}, {f.Area.Right(), py}, {kGrid, 1});
        figure.Line({edge, py}, {edge + 8 * out, py}, {colour, 1.5});
        const TRect box =
            right ? TRect{edge + 12, py - 13, 90, 26} : TRect{edge - 102, py - 13, 90, 26};
        DrawText(figure, box, right ? THAlign::Left : THAlign::Right, TVAlign::Centre,
                 Tick(y, t.Decimals), {18}, colour);
    }
    // The title turned along the axis, reading upwards on the left and downwards on the right,
    // its foot towards the frame.
    const TFont font{22};
    const double x =
        right ? f.Area.Right() + 100 + Descent(font) : f.Area.Left - 92 - Descent(font);
    figure.Text(
        {title, {x, f.Area.Centre().Y}, TAnchor::Middle, font, colour, right ? 90.0 : -90.0});
}

void DrawBox(TFigure& figure, const TFrame& f) {
    figure.Box(f.Area, std::nullopt, TStroke{kInk, 1.5});
}

void DrawCross(TFigure& figure, TPoint c, double r, const TStroke& stroke) {
    figure.Line(c + TPoint{-r, -r}, c + TPoint{r, r}, stroke);
    figure.Line(c + TPoint{-r, r}, c + TPoint{r, -r}, stroke);
}

void DrawLegendEntry(TFigure& figure, TPoint at, const std::string& text, const TMark& mark) {
    mark(at + TPoint{12, 0});
    DrawText(figure, {at.X + 32, at.Y - 13, 640, 26}, THAlign::Left, TVAlign::Centre, text, {18},
             kInk);
}

void TLegend::Add(const std::string& text, const TMark& mark) {
    const double width = 32 + TextWidth(text, {18});
    // A row wraps only when it already holds an entry, so an entry wider than the row is placed on
    // an empty row instead of wrapping again and again.
    if (X > Left && X + width > Right) {
        X = Left;
        Y += 30;
    }
    mark({X + 12, Y});
    DrawText(Figure, {X + 32, Y - 13, width, 26}, THAlign::Left, TVAlign::Centre, text, {18}, kInk);
    // Entries are 40 apart after the text's end.
    X += width + 40;
}

std::string SpeciesCaption(Species species) {
    switch (species) {
    case Species::Deuteron:
        return "Deuteriumkerne";
    case Species::Triton:
        return "Tritiumkerne";
    case Species::Proton:
        break;
    }
    // Protons, and any value outside the enum's cases, fall through to this caption.
    return "Protonen";
}

std::string FrequencyCaption(int position) {
    // The text is built from Frequency as it stands after UpdateFrequency(position), so the two
    // steps must stay in this order.
    UpdateFrequency(position);
    // The window's text, with the decimal comma whatever the locale.
    std::string text(FrequencyText(Frequency));
    // Only the first separator is replaced.
    if (const size_t at = text.find(DecimalSeparator); at != std::string::npos)
        text.replace(at, DecimalSeparator.size(), ",");
    const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    // The field's padding spaces are trimmed; a text of spaces only gives just the unit.
    return (first == std::string::npos ? "" : text.substr(first, last - first + 1)) + " MHz";
}

std::string PresetCaption(TSetting over, bool inRange, int voltage) {
    // The window's button sets its frequency only at 100 kV; at another voltage the mark is
    // the resonance the formula gives there.
    std::string text =
        over == TSetting::Frequency
            ? (voltage == 100 ? "optimale Frequenz bei 100 kV"
                              : "Resonanzfrequenz bei " + std::to_string(voltage) + " kV")
        : over == TSetting::Voltage ? "Voreinstellung 100 kV"
                                    : "Startwert 120";
    // The voltage default of 100 gives the plain optimal-frequency caption.
    if (!inRange)
        text += " (außerhalb)";
    return text;
}

} // namespace velantor::material
