// The look that all plots of the material share: the picture's size, its colours, fonts, titles,
// axes with ticks at round numbers and legend entries, laid out into a figure without a toolkit.
#pragma once

#include "figure.h"
#include "settings.h"

#include "model/species.h"

#include <cstdint>
#include <functional>
#include <string>

namespace velantor::material {

/// The pictures' own size in pixels; drawn into another rectangle they are scaled to it.
inline constexpr TSize kPlotSize{1200, 800};
inline constexpr int kPlotWidth = static_cast<int>(kPlotSize.Width);
inline constexpr int kPlotHeight = static_cast<int>(kPlotSize.Height);

inline constexpr TColour kInk{30, 30, 30};
inline constexpr TColour kGrid{225, 225, 225};
inline constexpr TColour kCurve{20, 80, 170};
inline constexpr TColour kTurnedBack{200, 30, 30};
inline constexpr TColour kStopped{120, 120, 120};
inline constexpr TColour kPreset{0, 140, 70};

inline const std::string kFinalSpeedTitle = "Endgeschwindigkeit (10⁶ m/s)";
inline const std::string kFrequencyTitle = "Frequenz (MHz)";
inline const std::string kVoltageTitle = "Spannung an den Driftröhren (kV)";
inline const std::string kSpeedTitle = "Simulationsgeschwindigkeit";

/// The number as German text in every locale: the given decimals after a decimal comma, the
/// digits before it grouped in threes by a narrow no-break space from 1 000 on, a negative one
/// with a true minus sign (U+2212); never a minus on a zero.
std::string Tick(double value, int decimals);
/// The same with a plus sign on a positive number, for a difference.
std::string SignedTick(double value, int decimals);
/// A whole number as Tick writes it: 60 000.
std::string Count(int64_t value);

/// Ticks at 1, 2 or 5 times a power of ten, about `count` over [low, high].
struct TTicks {
    double First, Step;
    int Decimals;
};
TTicks NiceTicks(double low, double high, int count);

/// A rectangle of data coordinates on the picture.
struct TFrame {
    TRect Area;
    double X0, X1, Y0, Y1;
    double X(double x) const { return Area.Left + (x - X0) / (X1 - X0) * Area.Width; }
    double Y(double y) const { return Area.Bottom() - (y - Y0) / (Y1 - Y0) * Area.Height; }
};

/// Where a text lies in its box: without a vertical choice it hangs from the top.
enum class THAlign { Left, Centre, Right };
enum class TVAlign { Top, Centre, Bottom };

/// One line of text placed in the box by the font's widths and heights; it may pass the box's
/// edges, which only place it.
void DrawText(TFigure& figure, const TRect& box, THAlign h, TVAlign v, const std::string& text,
              TFont font, TColour colour);

/// The title and subtitle centred over a canvas `width` wide.
void DrawTitle(TFigure& figure, const std::string& title, const std::string& subtitle,
               double width = kPlotWidth);
void DrawXAxis(TFigure& figure, const TFrame& f, const std::string& title, bool grid);
/// The axis at the left or the right edge of the frame; its values run from lo to hi.
void DrawYAxis(TFigure& figure, const TFrame& f, double lo, double hi, const std::string& title,
               bool right, bool grid, TColour colour = kInk, int ticks = 6);
void DrawBox(TFigure& figure, const TFrame& f);
void DrawCross(TFigure& figure, TPoint c, double r, const TStroke& stroke);
/// What a legend entry shows before its text, drawn at the given centre.
using TMark = std::function<void(TPoint)>;
/// One legend line: the mark at its centre, then the text.
void DrawLegendEntry(TFigure& figure, TPoint at, const std::string& text, const TMark& mark);

/// The legend under a plot: entries side by side from the left edge of the frame, a new row of
/// 30 pixels when the next one would pass the canvas's right edge.
struct TLegend {
    TFigure& Figure;
    double Left, Right, X, Y;

    /// The mark at its centre, then the text.
    void Add(const std::string& text, const TMark& mark);
};

/// The species as its radio button is captioned.
std::string SpeciesCaption(Species species);
/// The frequency position as the frequency field shows it, with its unit.
std::string FrequencyCaption(int position);
/// The legend's text for the preset marked on a curve over `over`, a frequency being the optimal
/// one at `voltage` kV; noted when it lies outside the range.
std::string PresetCaption(TSetting over, bool inRange, int voltage = 100);

} // namespace velantor::material
