// The plots of single runs and scans in the shared look: the resonance curve, the map, the gap
// crossings; the axis titles in the window's words, the numbers with the decimal comma.
#include "plots.h"

#include "font_metrics.h"
#include "plot_look.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace velantor::material {

namespace {

// The scanned setting as the axis shows it: MHz for the frequency, the position otherwise.
double Shown(TSetting over, int position) {
    // A frequency position of 1234 shows as 12.34 on the MHz axis; the other settings keep their
    // positions.
    return over == TSetting::Frequency ? position / 100.0 : position;
}

// Dark blue through green to yellow, for 0..1.
TColour Shade(double v) {
    static constexpr TColour stops[] = {
        {40, 20, 90}, {30, 90, 160}, {30, 160, 140}, {120, 200, 70}, {250, 230, 40}};
    // Five stops make four segments; v = 0.6 gives at = 2.4, segment k = 2 and weight 0.4, so red
    // is 30 + (120 - 30) × 0.4 = 66.
    const double at = std::clamp(v, 0.0, 1.0) * 4;
    // The clamp to 3 keeps v = 1 in the last segment with weight 1, which gives the last stop
    // instead of reading past the table.
    const int k = std::min(3, static_cast<int>(at));
    const double w = at - k;
    const auto mix = [&](uint8_t a, uint8_t b) {
        // The bytes are promoted to int, so a falling channel gives a negative difference without
        // wrapping.
        return static_cast<uint8_t>(std::lround(a + (b - a) * w));
    };
    return {mix(stops[k].R, stops[k + 1].R), mix(stops[k].G, stops[k + 1].G),
            mix(stops[k].B, stops[k + 1].B)};
}

// The grey of map cells whose run has no final speed, also shown in the map's key.
constexpr TColour kNoEnd{150, 150, 150};

} // namespace

TFigure CurveFigure(const TCurve& c, TSize canvas) {
    TFigure fig = BlankFigure(canvas);
    const auto& pts = c.Points;
    // The frequency labels are the defaults; any setting other than voltage or speed is plotted as
    // a frequency scan.
    std::string axis = kFrequencyTitle, varied = "Frequenz";
    std::string fixed = std::to_string(c.Fixed.Voltage) + " kV, " + kSpeedTitle + " " +
                        std::to_string(c.Fixed.Speed);
    if (c.Over == TSetting::Voltage) {
        axis = kVoltageTitle;
        varied = "Spannung";
        fixed = FrequencyCaption(c.Fixed.Frequency) + ", " + kSpeedTitle + " " +
                std::to_string(c.Fixed.Speed);
    } else if (c.Over == TSetting::Speed) {
        axis = kSpeedTitle;
        varied = kSpeedTitle;
        fixed = std::to_string(c.Fixed.Voltage) + " kV, " + FrequencyCaption(c.Fixed.Frequency);
    }
    DrawTitle(fig, "Endgeschwindigkeit und " + varied,
              SpeciesCaption(c.Fixed.SpeciesChoice) + ", " + fixed, canvas.Width);

    // The axis spans the first and the last point's positions, so the points must not be empty and
    // are taken as ordered. A single position is widened by one on each side so the axis has a
    // span.
    double x0 = Shown(c.Over, pts.front().Position), x1 = Shown(c.Over, pts.back().Position);
    if (x1 == x0) {
        x0 -= 1;
        x1 += 1;
    }
    double top = 0;
    for (const TCurvePoint& q : pts)
        if (!std::isnan(q.FinalSpeed))
            top = std::max(top, q.FinalSpeed);
    // The 12 % headroom keeps the highest dot off the frame's top; with no finite speed the axis
    // runs from 0 to 1.
    top = top > 0 ? top * 1.12 : 1;
    // The margins leave 130 on the left for the axis values and title and 190 below for the x axis
    // and the legend rows.
    const TFrame f{{130, 100, canvas.Width - 130 - 50, canvas.Height - 100 - 190}, x0, x1, 0, top};
    fig.Fill(f.Area, kWhite);
    DrawXAxis(fig, f, axis, true);
    DrawYAxis(fig, f, 0, top, kFinalSpeedTitle, false, true);

    // The clip reaches 10 beyond the frame so dots and crosses at its edges are not cut in half.
    fig.Clip(f.Area.Adjusted(-10, -10, 10, 10));
    const bool inRange = Shown(c.Over, c.Preset) >= x0 && Shown(c.Over, c.Preset) <= x1;
    const TStroke presetLine{kPreset, 2, TDash::Dash};
    if (inRange) {
        const double px = f.X(Shown(c.Over, c.Preset));
        fig.Line({px, f.Area.Top}, {px, f.Area.Bottom()}, presetLine);
    }
    // The curve runs through the runs that passed the end; a run without a speed breaks it.
    const TStroke curveLine{kCurve, 2};
    std::vector<TPoint> piece;
    for (const TCurvePoint& q : pts) {
        if (std::isnan(q.FinalSpeed)) {
            if (!piece.empty())
                fig.Polyline(std::move(piece), curveLine);
            // A moved-from vector is valid but unspecified, so it is cleared before the next piece
            // is gathered.
            piece.clear();
            continue;
        }
        piece.push_back({f.X(Shown(c.Over, q.Position)), f.Y(q.FinalSpeed)});
    }
    if (!piece.empty())
        fig.Polyline(std::move(piece), curveLine);
    // Every run is a dot, so that a run between two turned-back ones shows too.
    const double dot = pts.size() <= 200 ? 3.5 : 1.8;
    for (const TCurvePoint& q : pts) {
        const double px = f.X(Shown(c.Over, q.Position));
        if (!std::isnan(q.FinalSpeed))
            fig.Circle({px, f.Y(q.FinalSpeed)}, dot, kCurve, curveLine);
        else
            DrawCross(fig, {px, f.Area.Bottom() - 12}, 6,
                      {q.TurnedBack ? kTurnedBack : kStopped, 2});
    }
    fig.Unclip();
    DrawBox(fig, f);

    TLegend legend{fig, 130, canvas.Width - 20, 130, canvas.Height - 58};
    legend.Add("am Ende angekommen", [&](TPoint m) {
        fig.Line(m - TPoint{12, 0}, m + TPoint{12, 0}, curveLine);
    });
    legend.Add("umgekehrt (durch den Eingang zurück)", [&](TPoint m) {
        DrawCross(fig, m, 6, {kTurnedBack, 2});
    });
    legend.Add(PresetCaption(c.Over, inRange, c.PresetVoltage), [&](TPoint m) {
        fig.Line(m - TPoint{0, 12}, m + TPoint{0, 12}, presetLine);
    });
    // The stopped entry is added only when some run neither finished nor turned back, so the
    // legend lists no mark that the plot lacks.
    if (std::any_of(pts.begin(), pts.end(),
                    [](const TCurvePoint& q) { return std::isnan(q.FinalSpeed) && !q.TurnedBack; }))
        legend.Add("angehalten nach --max-steps", [&](TPoint m) {
            DrawCross(fig, m, 6, {kStopped, 2});
        });
    return fig;
}

TFigure MapFigure(const TMap& m) {
    TFigure fig = BlankFigure(kPlotSize);
    DrawTitle(fig, "Endgeschwindigkeit über Spannung und Frequenz",
              SpeciesCaption(m.SpeciesChoice) + ", " + kSpeedTitle + " " + std::to_string(m.Speed));
    const size_t nf = m.Frequencies.size(), nv = m.Voltages.size();
    // The cell size is taken from the first two values, so the grid is taken as evenly spaced;
    // with a single value a step of 10 is used.
    const double fStep = nf > 1 ? m.Frequencies[1] - m.Frequencies[0] : 10;
    const double vStep = nv > 1 ? m.Voltages[1] - m.Voltages[0] : 10;
    // The frame reaches half a step beyond the first and the last value, so each cell is centred
    // on its value; the frequencies are divided by 100 to MHz.
    const TFrame f{{130, 100, kPlotWidth - 130 - 230, kPlotHeight - 100 - 150},
                   (m.Frequencies.front() - fStep / 2) / 100,
                   (m.Frequencies.back() + fStep / 2) / 100,
                   m.Voltages.front() - vStep / 2,
                   m.Voltages.back() + vStep / 2};
    double top = 0;
    for (double v : m.FinalSpeeds)
        if (!std::isnan(v))
            top = std::max(top, v);
    // The colours run from zero to the highest final speed without headroom, so the fastest cell
    // is the top of the bar.
    top = top > 0 ? top : 1;

    for (size_t r = 0; r < nv; ++r)
        for (size_t k = 0; k < nf; ++k) {
            // The speeds are stored row by row, one row per voltage with one entry per frequency.
            const double v = m.FinalSpeeds[r * nf + k];
            const double fx = m.Frequencies[k] / 100.0, vy = m.Voltages[r];
            // fStep / 200 is half a step in MHz. The corners are floored to whole pixels, so
            // neighbouring cells share an edge instead of leaving seams.
            const TRect cell = TRect::Corners(
                {std::floor(f.X(fx - fStep / 200)), std::floor(f.Y(vy + vStep / 2))},
                {std::floor(f.X(fx + fStep / 200)), std::floor(f.Y(vy - vStep / 2))});
            fig.Fill(cell, std::isnan(v) ? kNoEnd : Shade(v / top));
        }
    DrawXAxis(fig, f, kFrequencyTitle, false);
    DrawYAxis(fig, f, f.Y0, f.Y1, kVoltageTitle, false, false);
    DrawBox(fig, f);

    // The presets at 100 kV: a ring on the cell and the species beside it.
    const TFont labelFont{16, true};
    for (size_t s = 0; s < m.Presets.size(); ++s) {
        const double fx = m.Presets[s].Frequency / 100.0, vy = m.Presets[s].Voltage;
        // A preset outside the scanned area is left out instead of being drawn over the axes.
        if (fx < f.X0 || fx > f.X1 || vy < f.Y0 || vy > f.Y1)
            continue;
        const TPoint at{f.X(fx), f.Y(vy)};
        fig.Circle(at, 9, std::nullopt, TStroke{kWhite, 3});
        fig.Circle(at, 11, std::nullopt, TStroke{kBlack, 1.5});
        // The preset's index is taken as its species, so the presets must be in the enum's order.
        const std::string label = SpeciesCaption(static_cast<Species>(s));
        // Every second label sits one row lower, 22 down, so the labels of neighbouring presets do
        // not overlap.
        const TRect box{at.X - 80, at.Y + 14 + 22 * static_cast<double>(s % 2), 160, 22};
        const double width = TextWidth(label, labelFont);
        // A translucent white patch 4 wider than the text on each side keeps the label readable
        // over any shade.
        fig.Fill({box.Centre().X - width / 2 - 4, box.Top, width + 8, box.Height},
                 {255, 255, 255, 200});
        DrawText(fig, box, THAlign::Centre, TVAlign::Centre, label, labelFont, kBlack);
    }

    // The colour bar, with its own axis on the right.
    const TFrame bar{{kPlotWidth - 190, 100, 30, f.Area.Height}, 0, 1, 0, top};
    // One-pixel rows from the bottom up, each in the shade of its centre's fraction, so the bar's
    // foot is Shade near 0 and its top near 1.
    for (int y = 0; y < static_cast<int>(bar.Area.Height); ++y)
        fig.Fill({bar.Area.Left, bar.Area.Bottom() - y - 1, bar.Area.Width, 1},
                 Shade((y + 0.5) / bar.Area.Height));
    DrawBox(fig, bar);
    // The bar's frame and axis both run from 0 to top, the range the cell shades were divided by.
    DrawYAxis(fig, bar, 0, top, kFinalSpeedTitle, true, false);
    fig.Fill({130, kPlotHeight - 40, 24, 24}, kNoEnd);
    DrawText(fig, {164, kPlotHeight - 40, 600, 24}, THAlign::Left, TVAlign::Centre,
             "nicht am Ende angekommen (umgekehrt oder angehalten)", {18}, kInk);
    return fig;
}

TFigure GapsFigure(std::span<const TGapCrossing> crossings, const TRunSettings& s, TSize canvas,
                   TGapPhase phase) {
    TFigure fig = BlankFigure(canvas);
    DrawTitle(fig, "Energiegewinn und Phase in jedem Spalt",
              SpeciesCaption(s.SpeciesChoice) + ", " + std::to_string(s.Voltage) + " kV, " +
                  FrequencyCaption(s.Frequency) + ", " + kSpeedTitle + " " +
                  std::to_string(s.Speed),
              canvas.Width);
    const size_t n = crossings.size();
    // Starting both at zero keeps zero inside the range, so every bar has its base in the frame.
    double lo = 0, hi = 0;
    for (const TGapCrossing& c : crossings) {
        lo = std::min(lo, static_cast<double>(c.GainKeV));
        hi = std::max(hi, static_cast<double>(c.GainKeV));
    }
    // When there are no crossings, or every gain is zero, the range becomes 0 to 1.
    if (hi - lo == 0)
        hi = 1;
    const double pad = (hi - lo) * 0.1;
    // The low end is padded only when a gain is negative; gains of 5 and -2 give -2.7 to 5.7.
    lo = lo < 0 ? lo - pad : 0;
    hi += pad;
    // The x range 0.5 to n + 0.5 puts crossing i at x = i + 1, centred in a slot of its own; with
    // no crossings it is 0.5 to 1.5.
    const TFrame f{{130, 100, canvas.Width - 130 - 140, canvas.Height - 100 - 190},
                   0.5,
                   std::max<double>(n, 1) + 0.5,
                   lo,
                   hi};
    fig.Fill(f.Area, kWhite);
    DrawYAxis(fig, f, lo, hi, "Energiegewinn (keV)", false, true);
    DrawYAxis(fig, f, -180, 180, "Phase zum Scheitel (Grad)", true, false, kTurnedBack, 8);

    // Bars from zero; each labelled with its gap, as a particle may cross a gap more than once.
    const double w = f.Area.Width / std::max<double>(n, 1);
    for (size_t i = 0; i < n; ++i) {
        const double cx = f.X(i + 1.0);
        const double g = static_cast<double>(crossings[i].GainKeV);
        fig.Fill(TRect::Corners({cx - w * 0.3, f.Y(std::max(g, 0.0))},
                                {cx + w * 0.3, f.Y(std::min(g, 0.0))}),
                 g >= 0 ? kCurve : TColour{120, 150, 200});
        DrawText(fig, {cx - 40, f.Area.Bottom() + 10, 80, 26}, THAlign::Centre, TVAlign::Top,
                 std::to_string(crossings[i].Gap), {18}, kInk);
    }
    fig.Line({f.Area.Left, f.Y(0)}, {f.Area.Right(), f.Y(0)}, {kInk, 1});
    // The same mapping as the right axis's -180 to 180, so the dots line up with its ticks.
    const auto phaseY = [&](double deg) {
        return f.Area.Bottom() - (deg + 180) / 360 * f.Area.Height;
    };
    fig.Line({f.Area.Left, phaseY(0)}, {f.Area.Right(), phaseY(0)}, {kTurnedBack, 1, TDash::Dot});
    const TStroke ring{kWhite, 1.5};
    for (size_t i = 0; i < n; ++i)
        // NaN where the particle turned back before the gap's centre
        if (!std::isnan(static_cast<double>(crossings[i].PhaseDegrees)))
            fig.Circle({f.X(i + 1.0), phaseY(static_cast<double>(crossings[i].PhaseDegrees))}, 7,
                       kTurnedBack, ring);
    DrawBox(fig, f);
    DrawText(fig, {f.Area.Left, f.Area.Bottom() + 44, f.Area.Width, 30}, THAlign::Centre,
             TVAlign::Top, "Spalt", {22}, kInk);

    TLegend legend{fig, 130, canvas.Width - 20, 130, canvas.Height - 58};
    legend.Add("Energiegewinn im Spalt (Balken)", [&](TPoint m) {
        fig.Fill({m.X - 9, m.Y - 9, 18, 18}, kCurve);
    });
    legend.Add(
        std::string("Phase der Spaltspannung zum Scheitel ") +
            (phase == TGapPhase::Centre ? "in der Spaltmitte (Punkte)" : "beim Eintritt (Punkte)"),
        [&](TPoint m) { fig.Circle(m, 7, kTurnedBack, ring); });
    return fig;
}

} // namespace velantor::material
