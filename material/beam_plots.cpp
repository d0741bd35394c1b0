// The beam's pictures in the plots' look. The line's tubes and gaps come from the model's
// geometry; an animation's frames share one scale, so that the packets move and not the axes.
#include "beam_plots.h"

#include "font_metrics.h"
#include "plot_look.h"

#include "model/line.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace velantor::material {

namespace {

constexpr TColour kEnergy{200, 30, 30};
constexpr TColour kWindow{120, 170, 230};
constexpr TColour kGapBand{255, 236, 200};
constexpr TColour kTubeFill{200, 200, 200};
const std::string kEnergyTitle = "kinetische Energie (keV)";

std::string SettingsCaption(const TRunSettings& s) {
    return SpeciesCaption(s.SpeciesChoice) + ", " + std::to_string(s.Voltage) + " kV, " +
           FrequencyCaption(s.Frequency) + ", " + kSpeedTitle + " " + std::to_string(s.Speed);
}

std::string Steps(int64_t steps) {
    return Count(steps) + (steps == 1 ? " Schritt" : " Schritte");
}

// The run's --steps and, apart, the steps it went on for until the counted particles had left.
std::string RunLength(int64_t steps, int64_t runOut) {
    std::string text = Steps(steps);
    if (runOut > 0)
        text += " + " + Steps(runOut) + " Auslauf";
    return text;
}

std::string AfterSteps(int64_t steps) {
    return "nach " + Count(steps) + (steps == 1 ? " Schritt" : " Schritten");
}

// The fewest decimals that write a bin width such as 20, 2.5 or 0.05 exactly.
int Decimals(double width) {
    int d = 0;
    while (d < 6 &&
           std::fabs(std::round(width * std::pow(10.0, d)) - width * std::pow(10.0, d)) > 1e-6)
        ++d;
    return d;
}

// A share as "72,4 %", or a dash where there is none.
std::string Percent(double share) {
    return std::isnan(share) ? "–" : Tick(100 * share, 1) + " %";
}

// The step and what it does to the reference particle's final energy against the finest step.
std::string StepCaption(const TStepEffect& step) {
    std::string text = "Zeitschritt " + Tick(step.Speed * 2.5, step.Speed % 2 ? 1 : 0) + " ps";
    if (step.Speed > 1 && !std::isnan(step.ErrorKeV))
        text += ": Endenergie des Bezugsteilchens " + SignedTick(step.ErrorKeV, 1) +
                " keV gegenüber 2,5 ps";
    return text;
}

// The time step's line under the subtitle.
void DrawStepNote(TFigure& fig, const TStepEffect& step) {
    DrawText(fig, {0, 76, kPlotWidth, 22}, THAlign::Centre, TVAlign::Centre, StepCaption(step),
             {16}, kInk);
}

// The most the pre-acceleration and gaps 1 to `gaps` can give at the settings' voltage, keV.
double LimitKeV(const TRunSettings& s, int gaps) {
    return s.Voltage * static_cast<double>(EnergyLimitThousandths(gaps)) / 1000;
}

// Where the highest energy lies above the limit, a line under the step's that says so: only a
// coarse time step gives a particle more than the gaps can. The frame's top, lower with it.
double DrawLimitNote(TFigure& fig, double highestKeV, double limitKeV, int gaps) {
    if (!(highestKeV > limitKeV))
        return 110;
    DrawText(fig, {0, 98, kPlotWidth, 22}, THAlign::Centre, TVAlign::Centre,
             "Energien bis " + Tick(highestKeV, 1) + " keV liegen über " + Tick(limitKeV, 1) +
                 " keV, dem Höchsten, was Vorbeschleunigung und " +
                 (gaps == 1 ? std::string("Spalt 1") : "Spalte 1 bis " + std::to_string(gaps)) +
                 " geben können: ein Fehler des Zeitschritts",
             {16}, kTurnedBack);
    return 128;
}

// The highest energy of the points, NaN when there are none.
template <typename TPoints> double HighestKeV(const TPoints& points) {
    double highest = kNoValue;
    for (const auto& q : points)
        highest = std::isnan(highest) ? q.EnergyKeV : std::max(highest, q.EnergyKeV);
    return highest;
}

void DrawDashedMark(TFigure& fig, const TFrame& f, double x, TColour colour, TDash dash) {
    fig.Line({f.X(x), f.Area.Top}, {f.X(x), f.Area.Bottom()}, {colour, 2, dash});
}

// The legend's mark of an upright dashed or dotted line.
TMark UprightMark(TFigure& fig, TColour colour, TDash dash) {
    return [&fig, colour, dash](TPoint m) {
        fig.Line(m - TPoint{0, 12}, m + TPoint{0, 12}, {colour, 2, dash});
    };
}

TFigure Spectrum(const TSpectrumPlot& plot) {
    TFigure fig = BlankFigure(kPlotSize);
    const TSpectrum& s = plot.Spectrum;
    const TBeamStats& st = plot.Stats;
    DrawTitle(fig, "Energiespektrum am Ende der Beschleunigungsstrecke",
              SettingsCaption(plot.Settings) + ", " + RunLength(plot.Steps, plot.RunOutSteps));
    DrawStepNote(fig, plot.Step);
    const double frameTop = DrawLimitNote(fig, s.Highest, LimitKeV(plot.Settings, 9), 9);
    double lo = s.Low, hi = s.Low + s.Width * std::max<size_t>(s.Counts.size(), 1);
    if (!std::isnan(plot.SingleRunKeV)) {
        lo = std::min(lo, plot.SingleRunKeV);
        hi = std::max(hi, plot.SingleRunKeV);
    }
    const double pad = std::max((hi - lo) * 0.06, s.Width);
    lo = lo >= 0 ? std::max(lo - pad, 0.0) : lo - pad; // no energy below zero
    hi += pad;
    int64_t most = 0;
    for (int64_t c : s.Counts)
        most = std::max(most, c);
    const double top = most > 0 ? most * 1.3 : 1; // room for the counts above the highest bin
    const TFrame f{
        {130, frameTop, kPlotWidth - 130 - 50, kPlotHeight - frameTop - 190}, lo, hi, 0, top};
    fig.Fill(f.Area, kWhite);
    DrawXAxis(fig, f, kEnergyTitle, true);
    DrawYAxis(fig, f, 0, top, "Teilchen je Klasse von " + Tick(s.Width, Decimals(s.Width)) + " keV",
              false, true);

    fig.Clip(f.Area);
    const std::optional<TStroke> edge =
        s.Counts.size() <= 150 ? std::optional<TStroke>(TStroke{kWhite, 1}) : std::nullopt;
    for (size_t k = 0; k < s.Counts.size(); ++k) {
        if (s.Counts[k] == 0)
            continue;
        const double x0 = s.Low + s.Width * static_cast<double>(k);
        fig.Box(TRect::Corners({f.X(x0), f.Y(static_cast<double>(s.Counts[k]))},
                               {f.X(x0 + s.Width), f.Y(0)}),
                kCurve, edge);
    }
    if (st.ReachedEnd > 0) {
        DrawDashedMark(fig, f, st.Q10KeV, kInk, TDash::Dot);
        DrawDashedMark(fig, f, st.Q90KeV, kInk, TDash::Dot);
        DrawDashedMark(fig, f, st.MeanKeV, kInk, TDash::Dash);
    }
    if (!std::isnan(plot.SingleRunKeV))
        DrawDashedMark(fig, f, plot.SingleRunKeV, kPreset, TDash::Dash);
    fig.Unclip();
    DrawBox(fig, f);

    // The counts in the upper left corner of the frame, on white over the marks.
    const std::string lines[] = {
        "Transmission " + Percent(st.Transmission) + ", im Energiefenster ±" +
            Count(std::lround(100 * plot.Window.Fraction)) + " % um " +
            Tick(plot.Window.DesignKeV, 1) + " keV " + Percent(st.InWindow),
        "von " + Count(st.Injected) +
            " eingeschossenen Teilchen am Ende angekommen: " + Count(st.ReachedEnd) +
            ", umgekehrt: " + Count(st.TurnedBack) + ", noch in der Strecke: " + Count(st.InLine),
        // The packets are injected alike, so the energies repeat from packet to packet.
        s.Distinct < st.ReachedEnd
            ? Count(s.Distinct) + " verschiedene Endenergien: jedes Paket wird gleich eingeschossen"
            : std::string(),
    };
    const int count = lines[2].empty() ? 2 : 3;
    double boxWidth = 0;
    for (const std::string& line : lines)
        boxWidth = std::max(boxWidth, TextWidth(line, {18}));
    fig.Fill({f.Area.Left + 6, f.Area.Top + 6, boxWidth + 16, 6.0 + 26 * count}, kWhite);
    for (int k = 0; k < count; ++k)
        DrawText(fig, {f.Area.Left + 14, f.Area.Top + 10 + 26 * k, boxWidth + 4, 26}, THAlign::Left,
                 TVAlign::Top, lines[k], {18}, kInk);
    if (st.ReachedEnd == 0) {
        DrawText(fig, f.Area, THAlign::Centre, TVAlign::Centre,
                 "Kein Teilchen hat das Ende erreicht.", {24}, kInk);
        return fig;
    }

    const double ly = kPlotHeight - 58;
    DrawLegendEntry(fig, {130, ly},
                    "Mittelwert " + Tick(st.MeanKeV, 1) + " keV, Standardabweichung " +
                        Tick(st.SpreadKeV, 2) + " keV",
                    UprightMark(fig, kInk, TDash::Dash));
    DrawLegendEntry(fig, {130, ly + 30},
                    "10-%- und 90-%-Quantil: " + Tick(st.Q10KeV, 1) + " und " + Tick(st.Q90KeV, 1) +
                        " keV",
                    UprightMark(fig, kInk, TDash::Dot));
    DrawLegendEntry(fig, {720, ly},
                    std::isnan(plot.SingleRunKeV)
                        ? std::string("einzelnes Teilchen: nicht am Ende angekommen")
                        : "einzelnes Teilchen: " + Tick(plot.SingleRunKeV, 1) + " keV",
                    UprightMark(fig, kPreset, TDash::Dash));
    return fig;
}

// Blue before the generator's maximum, dark grey at it, red after it, in 49 steps: few enough
// for an animation's palette to keep every one, so its colour bar shows no bands of its own.
TColour PhaseColour(double phase, double range) {
    static constexpr TColour early{30, 90, 210}, middle{60, 60, 60}, late{215, 50, 30};
    const double v = std::round(std::clamp(phase / range, -1.0, 1.0) * 24) / 24;
    const TColour& to = v < 0 ? early : late;
    const double w = std::fabs(v);
    const auto mix = [&](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(std::lround(a + (b - a) * w));
    };
    return {mix(middle.R, to.R), mix(middle.G, to.G), mix(middle.B, to.B)};
}

// The gaps as bands over the whole height, the tubes as outlined bars just above the frame.
void DrawLine(TFigure& fig, const TFrame& f) {
    const double half = GapWidth / 2;
    for (int k = 1; k <= 9; ++k)
        fig.Fill(TRect::Corners({f.X(GapPosition(k) - half), f.Area.Top},
                                {f.X(GapPosition(k) + half), f.Area.Bottom()}),
                 kGapBand);
    const auto tube = [&](double from, double to) {
        fig.Box(TRect::Corners({f.X(from), f.Area.Top - 17}, {f.X(to), f.Area.Top - 5}), kTubeFill,
                TStroke{kInk, 1});
    };
    tube(static_cast<double>(LineEntrance()), GapPosition(1) - half);
    for (int k = 2; k <= 9; ++k)
        tube(GapPosition(k - 1) + half, GapPosition(k) - half);
    tube(GapPosition(9) + half, GapPosition(9) + TubeLength[10]);
}

// The axes and the colour scale of energy-along pictures; an animation keeps one for all frames.
struct TEnergyAlongScale {
    double TopKeV = 1;
    double PhaseDegrees = 1; ///< the colours run from -PhaseDegrees to +PhaseDegrees
    double HighestKeV = 0;   ///< of all frames, for the note on energies above the gaps' limit
};

// Room for every point of the frames: the highest energy and the widest injection phase.
TEnergyAlongScale EnergyAlongScale(std::span<const TEnergyAlongFrame> frames) {
    double top = 0, phase = 0;
    for (const TEnergyAlongFrame& frame : frames)
        for (const TBeamPoint& q : frame.Points) {
            top = std::max(top, q.EnergyKeV);
            phase = std::max(phase, std::fabs(q.InjectionPhase));
        }
    return {top > 0 ? top * 1.08 : 1, phase > 0 ? phase : 1, top};
}

TFigure EnergyAlong(const TRunSettings& settings, const TStepEffect& step,
                    const TEnergyAlongFrame& frame, const TEnergyAlongScale& scale) {
    TFigure fig = BlankFigure(kPlotSize);
    DrawTitle(fig, "Energie entlang der Strecke " + AfterSteps(frame.Step),
              SettingsCaption(settings));
    DrawStepNote(fig, step);
    // The tubes stand above the frame, under the note's line where any frame of the animation
    // has the note, so that every frame keeps the same axes.
    const double limit = LimitKeV(settings, 9);
    DrawLimitNote(fig, HighestKeV(frame.Points), limit, 9);
    const double top = scale.HighestKeV > limit ? 147 : 125;
    const TFrame f{{130, top, kPlotWidth - 130 - 250, kPlotHeight - top - 180},
                   0,
                   static_cast<double>(BunchRunEnd),
                   0,
                   scale.TopKeV};
    fig.Fill(f.Area, kWhite);
    DrawLine(fig, f);
    DrawXAxis(fig, f, "Ort entlang der Strecke (m)", false);
    DrawYAxis(fig, f, 0, scale.TopKeV, kEnergyTitle, false, true);

    fig.Clip(f.Area);
    for (const TBeamPoint& q : frame.Points)
        fig.Circle({f.X(q.X), f.Y(q.EnergyKeV)}, 2.6,
                   PhaseColour(q.InjectionPhase, scale.PhaseDegrees), std::nullopt);
    fig.Unclip();
    DrawBox(fig, f);

    const TFrame bar{{kPlotWidth - 200, f.Area.Top, 30, f.Area.Height},
                     0,
                     1,
                     -scale.PhaseDegrees,
                     scale.PhaseDegrees};
    for (int y = 0; y < static_cast<int>(bar.Area.Height); ++y) {
        const double phase = bar.Y0 + (y + 0.5) / bar.Area.Height * (bar.Y1 - bar.Y0);
        fig.Fill({bar.Area.Left, bar.Area.Bottom() - y - 1, bar.Area.Width, 1},
                 PhaseColour(phase, scale.PhaseDegrees));
    }
    DrawBox(fig, bar);
    DrawYAxis(fig, bar, bar.Y0, bar.Y1, "Phase beim Einschuss (Grad)", true, false);

    const double ly = kPlotHeight - 58;
    DrawLegendEntry(fig, {130, ly},
                    Count(static_cast<int64_t>(frame.Points.size())) + " Teilchen in der Strecke",
                    [&](TPoint m) { fig.Circle(m, 4, PhaseColour(0, 1), std::nullopt); });
    DrawLegendEntry(fig, {500, ly}, "Spalte", [&](TPoint m) {
        fig.Fill({m.X - 5, m.Y - 12, 10, 24}, kGapBand);
    });
    DrawLegendEntry(fig, {700, ly}, "Driftröhren (oben)", [&](TPoint m) {
        fig.Box({m.X - 12, m.Y - 6, 24, 12}, kTubeFill, TStroke{kInk, 1});
    });
    return fig;
}

// The phase difference to the reference, wrapped into (-180, 180].
double RelativePhase(double phase, double reference) {
    double d = std::fmod(phase - reference, 360.0);
    if (d > 180)
        d -= 360;
    else if (d <= -180)
        d += 360;
    return d;
}

struct TPhaseSpaceScale {
    double Phase; ///< the axis runs from -Phase to +Phase degrees
    double LowKeV, HighKeV;
    bool Relative; ///< energies less the reference's at the gap, so that gaps share a scale
};

// The energy as the picture's axis shows it.
double ShownKeV(double keV, const TPhaseSpace& space, bool relative) {
    return relative ? keV - space.ReferenceKeV : keV;
}

// Room for every passage and reference of the pictures: the phases on a symmetric axis of whole
// tens of degrees, the energies with a margin. Relative only where every picture has its
// reference.
TPhaseSpaceScale PhaseSpaceScale(std::span<const TPhaseSpace> spaces, bool relative) {
    relative = relative && std::none_of(spaces.begin(), spaces.end(), [](const TPhaseSpace& s) {
                   return std::isnan(s.ReferenceKeV);
               });
    double phase = 10, low = kNoValue, high = kNoValue;
    const auto include = [&](double e) {
        if (std::isnan(e))
            return;
        low = std::isnan(low) ? e : std::min(low, e);
        high = std::isnan(high) ? e : std::max(high, e);
    };
    for (const TPhaseSpace& space : spaces) {
        include(ShownKeV(space.ReferenceKeV, space, relative));
        for (const TPassagePoint& q : space.Points) {
            phase = std::max(phase, std::fabs(RelativePhase(q.PhaseDegrees, space.ReferencePhase)));
            include(ShownKeV(q.EnergyKeV, space, relative));
        }
    }
    if (std::isnan(low))
        low = 0, high = 1;
    const double pad = std::max((high - low) * 0.08, 1.0);
    return {std::min(180.0, std::ceil(phase * 1.05 / 10) * 10),
            relative ? low - pad : std::max(low - pad, 0.0), high + pad, relative};
}

TFigure PhaseSpace(const TPhaseSpace& space, const TPhaseSpaceScale& scale) {
    TFigure fig = BlankFigure(kPlotSize);
    DrawTitle(fig, "Längsphasenraum am Spalt " + std::to_string(space.Gap),
              SettingsCaption(space.Settings) + ", " + RunLength(space.Steps, space.RunOutSteps));
    DrawStepNote(fig, space.Step);
    const double frameTop = DrawLimitNote(fig, HighestKeV(space.Points),
                                          LimitKeV(space.Settings, space.Gap), space.Gap);
    const TFrame f{{130, frameTop, kPlotWidth - 130 - 50, kPlotHeight - frameTop - 210},
                   -scale.Phase,
                   scale.Phase,
                   scale.LowKeV,
                   scale.HighKeV};
    fig.Fill(f.Area, kWhite);
    // The phase where the particle enters the gap, not the one at the gap's centre by which the
    // worksheet measures φ; the axis says which.
    DrawXAxis(fig, f,
              "Phase beim Eintritt in den Spalt (nicht in seiner Mitte), relativ zum "
              "Bezugsteilchen (Grad)",
              true);
    DrawYAxis(fig, f, f.Y0, f.Y1,
              scale.Relative ? "Energieabweichung vom Bezugsteilchen (keV)"
                             : "kinetische Energie nach dem Spalt (keV)",
              false, true);

    int64_t forward = 0, backward = 0;
    const TStroke crossLine{kTurnedBack, 1.6};
    fig.Clip(f.Area);
    for (const TPassagePoint& q : space.Points) {
        const TPoint at{f.X(RelativePhase(q.PhaseDegrees, space.ReferencePhase)),
                        f.Y(ShownKeV(q.EnergyKeV, space, scale.Relative))};
        if (q.Backward) {
            ++backward;
            DrawCross(fig, at, 3.5, crossLine);
        } else {
            ++forward;
            fig.Circle(at, 2.4, kCurve, std::nullopt);
        }
    }
    const bool hasReference = !std::isnan(space.ReferenceKeV);
    const TStroke ring{kPreset, 2.5};
    if (hasReference)
        fig.Circle({f.X(0), f.Y(ShownKeV(space.ReferenceKeV, space, scale.Relative))}, 9,
                   std::nullopt, ring);
    fig.Unclip();
    DrawBox(fig, f);

    TLegend legend{fig, 130, kPlotWidth - 40, 130, kPlotHeight - 88};
    legend.Add("vorwärts durch den Spalt: " + Count(forward),
               [&](TPoint m) { fig.Circle(m, 4, kCurve, std::nullopt); });
    legend.Add("umgekehrt, rückwärts durch den Spalt: " + Count(backward),
               [&](TPoint m) { DrawCross(fig, m, 5, crossLine); });
    legend.Add(hasReference
                   ? "Bezugsteilchen der Voreinstellung (" +
                         FrequencyCaption(OptimalPreset(space.Settings.SpeciesChoice).Frequency) +
                         "): beim Eintritt " + Tick(space.ReferencePhase, 1) + "° zum Scheitel, " +
                         Tick(space.ReferenceKeV, 1) + " keV"
                   : std::string("Bezugsteilchen: erreicht den Spalt nicht"),
               [&](TPoint m) { fig.Circle(m, 7, std::nullopt, ring); });
    return fig;
}

double Shown(TSetting over, int position) {
    return over == TSetting::Frequency ? position / 100.0 : position;
}

// A curve through the points with a value, broken where there is none, and a dot on each.
void DrawPolyline(TFigure& fig, const std::vector<TPoint>& points, const std::vector<bool>& valid,
                  TColour colour) {
    const TStroke line{colour, 2};
    std::vector<TPoint> piece;
    for (size_t k = 0; k <= points.size(); ++k) {
        if (k < points.size() && valid[k]) {
            piece.push_back(points[k]);
            continue;
        }
        if (!piece.empty())
            fig.Polyline(std::move(piece), line);
        piece.clear();
    }
    const double dot = points.size() <= 200 ? 3.5 : 1.8;
    for (size_t k = 0; k < points.size(); ++k)
        if (valid[k])
            fig.Circle(points[k], dot, colour, line);
}

TFigure Transmission(const TTransmissionCurve& c) {
    TFigure fig = BlankFigure(kPlotSize);
    const TRunSettings& s = c.Fixed;
    std::string axis = kFrequencyTitle, varied = "Frequenz";
    std::string fixed =
        std::to_string(s.Voltage) + " kV, " + kSpeedTitle + " " + std::to_string(s.Speed);
    if (c.Over == TSetting::Voltage) {
        axis = kVoltageTitle;
        varied = "Spannung";
        fixed = FrequencyCaption(s.Frequency) + ", " + kSpeedTitle + " " + std::to_string(s.Speed);
    } else if (c.Over == TSetting::Speed) {
        axis = kSpeedTitle;
        varied = kSpeedTitle;
        fixed = std::to_string(s.Voltage) + " kV, " + FrequencyCaption(s.Frequency);
    }
    DrawTitle(fig, "Transmission des Strahls und " + varied,
              SpeciesCaption(s.SpeciesChoice) + ", " + fixed + ", je Lauf " + Steps(c.Steps) +
                  " + Auslauf");
    DrawStepNote(fig, c.Step);

    double x0 = Shown(c.Over, c.Rows.front().Position), x1 = Shown(c.Over, c.Rows.back().Position);
    if (x1 == x0) {
        x0 -= 1;
        x1 += 1;
    }
    double topKeV = 0;
    for (const TBeamScanRow& r : c.Rows)
        if (!std::isnan(r.Stats.MeanKeV))
            topKeV = std::max(topKeV, r.Stats.MeanKeV);
    topKeV = topKeV > 0 ? topKeV * 1.12 : 1;
    const TFrame f{{130, 110, kPlotWidth - 130 - 150, kPlotHeight - 110 - 220}, x0, x1, 0, 112};
    fig.Fill(f.Area, kWhite);
    DrawXAxis(fig, f, axis, true);
    DrawYAxis(fig, f, 0, 112, "am Ende angekommen / eingeschossen (%)", false, true, kCurve);
    DrawYAxis(fig, f, 0, topKeV, "mittlere Endenergie (keV)", true, false, kEnergy);

    fig.Clip(f.Area.Adjusted(-10, -10, 10, 10));
    const bool inRange = Shown(c.Over, c.Preset) >= x0 && Shown(c.Over, c.Preset) <= x1;
    if (inRange)
        DrawDashedMark(fig, f, Shown(c.Over, c.Preset), kPreset, TDash::Dash);
    std::vector<TPoint> transmission, window, energy;
    std::vector<bool> hasTransmission, hasEnergy;
    for (const TBeamScanRow& r : c.Rows) {
        const double px = f.X(Shown(c.Over, r.Position));
        const double t = r.Stats.Transmission, w = r.Stats.InWindow, e = r.Stats.MeanKeV;
        transmission.push_back({px, f.Y(std::isnan(t) ? 0 : 100 * t)});
        window.push_back({px, f.Y(std::isnan(w) ? 0 : 100 * w)});
        hasTransmission.push_back(!std::isnan(t));
        energy.push_back({px, f.Area.Bottom() - (std::isnan(e) ? 0 : e) / topKeV * f.Area.Height});
        hasEnergy.push_back(!std::isnan(e));
    }
    DrawPolyline(fig, energy, hasEnergy, kEnergy);
    DrawPolyline(fig, window, hasTransmission, kWindow);
    DrawPolyline(fig, transmission, hasTransmission, kCurve);
    fig.Unclip();
    DrawBox(fig, f);

    TLegend legend{fig, 130, kPlotWidth - 40, 130, kPlotHeight - 88};
    const auto line = [&fig](TColour colour) {
        return [&fig, colour](TPoint m) {
            fig.Line(m - TPoint{12, 0}, m + TPoint{12, 0}, {colour, 2});
        };
    };
    legend.Add("Transmission (links)", line(kCurve));
    legend.Add("davon im Energiefenster ±" + Count(c.WindowPercent) + " % (links)", line(kWindow));
    legend.Add("mittlere Endenergie (rechts)", line(kEnergy));
    legend.Add(PresetCaption(c.Over, inRange), UprightMark(fig, kPreset, TDash::Dash));
    return fig;
}

} // namespace

TFigure SpectrumFigure(const TSpectrumPlot& plot) {
    return Spectrum(plot);
}

TFigure PhaseSpaceFigure(const TPhaseSpace& space) {
    return PhaseSpace(space, PhaseSpaceScale(std::span(&space, 1), false));
}

TFigure EnergyAlongFigure(const TRunSettings& settings, const TStepEffect& step,
                          const TEnergyAlongFrame& frame) {
    return EnergyAlong(settings, step, frame, EnergyAlongScale(std::span(&frame, 1)));
}

TFigure TransmissionFigure(const TTransmissionCurve& curve) {
    return Transmission(curve);
}

TFigureFrames PhaseSpaceFrames(std::span<const TPhaseSpace> gaps) {
    const TPhaseSpaceScale scale = PhaseSpaceScale(gaps, true);
    return {gaps.size(), [gaps, scale](size_t k) { return PhaseSpace(gaps[k], scale); }};
}

TFigureFrames EnergyAlongFrames(const TRunSettings& settings, const TStepEffect& step,
                                std::span<const TEnergyAlongFrame> frames) {
    const TEnergyAlongScale scale = EnergyAlongScale(frames);
    return {frames.size(), [settings, step, frames, scale](size_t k) {
                return EnergyAlong(settings, step, frames[k], scale);
            }};
}

} // namespace velantor::material
