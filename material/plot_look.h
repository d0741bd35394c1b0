// The look that all plots of the material share: the picture's size, its colours, fonts, titles,
// axes with ticks at round numbers, legend entries, and the writing as PNG or SVG by the file's
// extension (or as an image for an animation's frame).
#pragma once

#include "settings.h"

#include "model/species.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

namespace velantor::material {

/// The pictures' own size in pixels; drawn into another rectangle they are scaled to it.
inline constexpr QSizeF kPlotSize(1200, 800);
inline constexpr int kPlotWidth = static_cast<int>(kPlotSize.width());
inline constexpr int kPlotHeight = static_cast<int>(kPlotSize.height());

inline const QColor kInk(30, 30, 30);
inline const QColor kGrid(225, 225, 225);
inline const QColor kCurve(20, 80, 170);
inline const QColor kTurnedBack(200, 30, 30);
inline const QColor kStopped(120, 120, 120);
inline const QColor kPreset(0, 140, 70);

inline const QString kFinalSpeedTitle = QStringLiteral("Endgeschwindigkeit (10⁶ m/s)");
inline const QString kFrequencyTitle = QStringLiteral("Frequenz (MHz)");
inline const QString kVoltageTitle = QStringLiteral("Spannung an den Driftröhren (kV)");
inline const QString kSpeedTitle = QStringLiteral("Simulationsgeschwindigkeit");

/// Liberation Sans at a pixel size, so that the same input gives the same bytes.
QFont Font(int pixels, bool bold = false);

/// The picture on white, drawn on `canvas` by `draw` with antialiasing, scaled into `area`; the
/// painter is restored.
void DrawInto(QPainter& p, const QRectF& area, const std::function<void(QPainter&)>& draw,
              QSizeF canvas = kPlotSize);

/// The number as German text in every locale: the given decimals after a decimal comma, the
/// digits before it grouped in threes by a narrow no-break space from 1 000 on, a negative one
/// with a true minus sign (U+2212); never a minus on a zero.
QString Tick(double value, int decimals);
/// The same with a plus sign on a positive number, for a difference.
QString SignedTick(double value, int decimals);
/// A whole number as Tick writes it: 60 000.
QString Count(int64_t value);

/// Ticks at 1, 2 or 5 times a power of ten, about `count` over [low, high].
struct TTicks {
    double First, Step;
    int Decimals;
};
TTicks NiceTicks(double low, double high, int count);

/// A rectangle of data coordinates on the picture.
struct TFrame {
    QRectF Area;
    double X0, X1, Y0, Y1;
    double X(double x) const { return Area.left() + (x - X0) / (X1 - X0) * Area.width(); }
    double Y(double y) const { return Area.bottom() - (y - Y0) / (Y1 - Y0) * Area.height(); }
};

/// The title and subtitle centred over a canvas `width` wide.
void DrawTitle(QPainter& p, const QString& title, const QString& subtitle,
               double width = kPlotWidth);
void DrawXAxis(QPainter& p, const TFrame& f, const QString& title, bool grid);
/// The axis at the left or the right edge of the frame; its values run from lo to hi.
void DrawYAxis(QPainter& p, const TFrame& f, double lo, double hi, const QString& title, bool right,
               bool grid, const QColor& colour = kInk, int ticks = 6);
void DrawBox(QPainter& p, const TFrame& f);
void DrawCross(QPainter& p, QPointF c, double r);
/// One legend line: the mark drawn by `mark` at its centre, then the text.
void DrawLegendEntry(QPainter& p, QPointF at, const QString& text,
                     const std::function<void(QPointF)>& mark);

/// The legend under a plot: entries side by side from the left edge of the frame, a new row of
/// 30 pixels when the next one would pass the canvas's right edge.
struct TLegend {
    QPainter& P;
    double Left, Right, X, Y;

    /// The mark drawn by `mark` at its centre, then the text.
    void Add(const QString& text, const std::function<void(QPointF)>& mark);
};

/// The species as its radio button is captioned.
QString SpeciesCaption(Species species);
/// The frequency position as the frequency field shows it, with its unit.
QString FrequencyCaption(int position);
/// The legend's text for the preset marked on a curve over `over`, a frequency being the optimal
/// one at `voltage` kV; noted when it lies outside the range.
QString PresetCaption(TSetting over, bool inRange, int voltage = 100);

/// The picture at its own size on white, as PNG or SVG by the extension of `file`, written
/// atomically: an error leaves no file and prints one line on stderr; false then.
bool SavePlot(const std::string& file, const std::function<void(QPainter&)>& draw);

/// The picture at its own size on white as an image, for a frame of an animation.
QImage RenderPlot(const std::function<void(QPainter&)>& draw);

} // namespace velantor::material
