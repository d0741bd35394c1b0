// The beam's pictures in the plots' look. The line's tubes and gaps come from the model's
// geometry; an animation's frames share one scale, so that the packets move and not the axes.
#include "beam_plots.h"

#include "file_output.h"
#include "gif_writer.h"
#include "plot_look.h"

#include "model/line.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>

namespace velantor::material {

namespace {

const QColor kEnergy(200, 30, 30);
const QColor kWindow(120, 170, 230);
const QColor kGapBand(255, 236, 200);
const QColor kTubeFill(200, 200, 200);
const QString kEnergyTitle = QStringLiteral("kinetische Energie (keV)");

QString SettingsCaption(const TRunSettings& s) {
    return SpeciesCaption(s.SpeciesChoice) + QStringLiteral(", ") + QString::number(s.Voltage) +
           QStringLiteral(" kV, ") + FrequencyCaption(s.Frequency) + QStringLiteral(", ") +
           kSpeedTitle + QStringLiteral(" ") + QString::number(s.Speed);
}

QString Steps(int64_t steps) {
    return Count(steps) + (steps == 1 ? QStringLiteral(" Schritt") : QStringLiteral(" Schritte"));
}

// The run's --steps and, apart, the steps it went on for until the counted particles had left.
QString RunLength(int64_t steps, int64_t runOut) {
    QString text = Steps(steps);
    if (runOut > 0)
        text += QStringLiteral(" + ") + Steps(runOut) + QStringLiteral(" Auslauf");
    return text;
}

QString AfterSteps(int64_t steps) {
    return QStringLiteral("nach ") + Count(steps) +
           (steps == 1 ? QStringLiteral(" Schritt") : QStringLiteral(" Schritten"));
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
QString Percent(double share) {
    return std::isnan(share) ? QStringLiteral("–") : Tick(100 * share, 1) + QStringLiteral(" %");
}

// The step and what it does to the reference particle's final energy against the finest step.
QString StepCaption(const TStepEffect& step) {
    QString text = QStringLiteral("Zeitschritt ") + Tick(step.Speed * 2.5, step.Speed % 2 ? 1 : 0) +
                   QStringLiteral(" ps");
    if (step.Speed > 1 && !std::isnan(step.ErrorKeV))
        text += QStringLiteral(": Endenergie des Bezugsteilchens ") + SignedTick(step.ErrorKeV, 1) +
                QStringLiteral(" keV gegenüber 2,5 ps");
    return text;
}

// The time step's line under the subtitle.
void DrawStepNote(QPainter& p, const TStepEffect& step) {
    p.setPen(kInk);
    p.setFont(Font(16));
    p.drawText(QRectF(0, 76, kPlotWidth, 22), Qt::AlignHCenter | Qt::AlignVCenter,
               StepCaption(step));
}

// The most the pre-acceleration and gaps 1 to `gaps` can give at the settings' voltage, keV.
double LimitKeV(const TRunSettings& s, int gaps) {
    return s.Voltage * static_cast<double>(EnergyLimitThousandths(gaps)) / 1000;
}

// Where the highest energy lies above the limit, a line under the step's that says so: only a
// coarse time step gives a particle more than the gaps can. The frame's top, lower with it.
double DrawLimitNote(QPainter& p, double highestKeV, double limitKeV, int gaps) {
    if (!(highestKeV > limitKeV))
        return 110;
    p.setPen(kTurnedBack);
    p.setFont(Font(16));
    p.drawText(QRectF(0, 98, kPlotWidth, 22), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Energien bis ") + Tick(highestKeV, 1) +
                   QStringLiteral(" keV liegen über ") + Tick(limitKeV, 1) +
                   QStringLiteral(" keV, dem Höchsten, was Vorbeschleunigung und ") +
                   (gaps == 1 ? QStringLiteral("Spalt 1")
                              : QStringLiteral("Spalte 1 bis ") + QString::number(gaps)) +
                   QStringLiteral(" geben können: ein Fehler des Zeitschritts"));
    return 128;
}

// The highest energy of the points, NaN when there are none.
template <typename TPoints> double HighestKeV(const TPoints& points) {
    double highest = kNoValue;
    for (const auto& q : points)
        highest = std::isnan(highest) ? q.EnergyKeV : std::max(highest, q.EnergyKeV);
    return highest;
}

void DrawDashedMark(QPainter& p, const TFrame& f, double x, const QColor& colour,
                    Qt::PenStyle style) {
    p.setPen(QPen(colour, 2, style));
    p.drawLine(QPointF(f.X(x), f.Area.top()), QPointF(f.X(x), f.Area.bottom()));
}

void DrawSpectrum(QPainter& p, const TSpectrumPlot& plot) {
    const TSpectrum& s = plot.Spectrum;
    const TBeamStats& st = plot.Stats;
    DrawTitle(p, QStringLiteral("Energiespektrum am Ende der Beschleunigungsstrecke"),
              SettingsCaption(plot.Settings) + QStringLiteral(", ") +
                  RunLength(plot.Steps, plot.RunOutSteps));
    DrawStepNote(p, plot.Step);
    const double frameTop = DrawLimitNote(p, s.Highest, LimitKeV(plot.Settings, 9), 9);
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
    const TFrame f{QRectF(130, frameTop, kPlotWidth - 130 - 50, kPlotHeight - frameTop - 190), lo,
                   hi, 0, top};
    p.fillRect(f.Area, Qt::white);
    DrawXAxis(p, f, kEnergyTitle, true);
    DrawYAxis(p, f, 0, top,
              QStringLiteral("Teilchen je Klasse von ") + Tick(s.Width, Decimals(s.Width)) +
                  QStringLiteral(" keV"),
              false, true);

    p.save();
    p.setClipRect(f.Area);
    p.setPen(s.Counts.size() <= 150 ? QPen(Qt::white, 1) : Qt::NoPen);
    p.setBrush(kCurve);
    for (size_t k = 0; k < s.Counts.size(); ++k) {
        if (s.Counts[k] == 0)
            continue;
        const double x0 = s.Low + s.Width * static_cast<double>(k);
        p.drawRect(QRectF(QPointF(f.X(x0), f.Y(static_cast<double>(s.Counts[k]))),
                          QPointF(f.X(x0 + s.Width), f.Y(0))));
    }
    if (st.ReachedEnd > 0) {
        DrawDashedMark(p, f, st.Q10KeV, kInk, Qt::DotLine);
        DrawDashedMark(p, f, st.Q90KeV, kInk, Qt::DotLine);
        DrawDashedMark(p, f, st.MeanKeV, kInk, Qt::DashLine);
    }
    if (!std::isnan(plot.SingleRunKeV))
        DrawDashedMark(p, f, plot.SingleRunKeV, kPreset, Qt::DashLine);
    p.restore();
    DrawBox(p, f);

    // The counts in the upper left corner of the frame, on white over the marks.
    const QString lines[] = {
        QStringLiteral("Transmission ") + Percent(st.Transmission) +
            QStringLiteral(", im Energiefenster ±") +
            Count(std::lround(100 * plot.Window.Fraction)) + QStringLiteral(" % um ") +
            Tick(plot.Window.DesignKeV, 1) + QStringLiteral(" keV ") + Percent(st.InWindow),
        QStringLiteral("von ") + Count(st.Injected) +
            QStringLiteral(" eingeschossenen Teilchen am Ende angekommen: ") +
            Count(st.ReachedEnd) + QStringLiteral(", umgekehrt: ") + Count(st.TurnedBack) +
            QStringLiteral(", noch in der Strecke: ") + Count(st.InLine),
        // The packets are injected alike, so the energies repeat from packet to packet.
        s.Distinct < st.ReachedEnd
            ? Count(s.Distinct) +
                  QStringLiteral(" verschiedene Endenergien: jedes Paket wird gleich eingeschossen")
            : QString(),
    };
    const int count = lines[2].isEmpty() ? 2 : 3;
    p.setFont(Font(18));
    double boxWidth = 0;
    for (const QString& line : lines)
        boxWidth = std::max<double>(boxWidth, p.fontMetrics().horizontalAdvance(line));
    p.fillRect(QRectF(f.Area.left() + 6, f.Area.top() + 6, boxWidth + 16, 6 + 26 * count),
               Qt::white);
    p.setPen(kInk);
    for (int k = 0; k < count; ++k)
        p.drawText(QRectF(f.Area.left() + 14, f.Area.top() + 10 + 26 * k, boxWidth + 4, 26),
                   Qt::AlignLeft, lines[k]);
    if (st.ReachedEnd == 0) {
        p.setFont(Font(24));
        p.drawText(f.Area, Qt::AlignCenter, QStringLiteral("Kein Teilchen hat das Ende erreicht."));
        return;
    }

    const double ly = kPlotHeight - 58;
    DrawLegendEntry(p, QPointF(130, ly),
                    QStringLiteral("Mittelwert ") + Tick(st.MeanKeV, 1) +
                        QStringLiteral(" keV, Standardabweichung ") + Tick(st.SpreadKeV, 2) +
                        QStringLiteral(" keV"),
                    [&](QPointF m) {
                        p.setPen(QPen(kInk, 2, Qt::DashLine));
                        p.drawLine(m - QPointF(0, 12), m + QPointF(0, 12));
                    });
    DrawLegendEntry(p, QPointF(130, ly + 30),
                    QStringLiteral("10-%- und 90-%-Quantil: ") + Tick(st.Q10KeV, 1) +
                        QStringLiteral(" und ") + Tick(st.Q90KeV, 1) + QStringLiteral(" keV"),
                    [&](QPointF m) {
                        p.setPen(QPen(kInk, 2, Qt::DotLine));
                        p.drawLine(m - QPointF(0, 12), m + QPointF(0, 12));
                    });
    DrawLegendEntry(p, QPointF(720, ly),
                    std::isnan(plot.SingleRunKeV)
                        ? QStringLiteral("einzelnes Teilchen: nicht am Ende angekommen")
                        : QStringLiteral("einzelnes Teilchen: ") + Tick(plot.SingleRunKeV, 1) +
                              QStringLiteral(" keV"),
                    [&](QPointF m) {
                        p.setPen(QPen(kPreset, 2, Qt::DashLine));
                        p.drawLine(m - QPointF(0, 12), m + QPointF(0, 12));
                    });
}

// Blue before the generator's maximum, dark grey at it, red after it, in 49 steps: few enough
// for an animation's palette to keep every one, so its colour bar shows no bands of its own.
QColor PhaseColour(double phase, double range) {
    static const QColor early(30, 90, 210), middle(60, 60, 60), late(215, 50, 30);
    const double v = std::round(std::clamp(phase / range, -1.0, 1.0) * 24) / 24;
    const QColor& to = v < 0 ? early : late;
    const double w = std::fabs(v);
    const auto mix = [&](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * w)); };
    return QColor(mix(middle.red(), to.red()), mix(middle.green(), to.green()),
                  mix(middle.blue(), to.blue()));
}

// The gaps as bands over the whole height, the tubes as outlined bars just above the frame.
void DrawLine(QPainter& p, const TFrame& f) {
    const double half = GapWidth / 2;
    p.setPen(Qt::NoPen);
    for (int k = 1; k <= 9; ++k)
        p.fillRect(QRectF(QPointF(f.X(GapPosition(k) - half), f.Area.top()),
                          QPointF(f.X(GapPosition(k) + half), f.Area.bottom())),
                   kGapBand);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kTubeFill);
    const auto tube = [&](double from, double to) {
        p.drawRect(
            QRectF(QPointF(f.X(from), f.Area.top() - 17), QPointF(f.X(to), f.Area.top() - 5)));
    };
    tube(static_cast<double>(LineEntrance()), GapPosition(1) - half);
    for (int k = 2; k <= 9; ++k)
        tube(GapPosition(k - 1) + half, GapPosition(k) - half);
    tube(GapPosition(9) + half, GapPosition(9) + TubeLength[10]);
}

void DrawEnergyAlong(QPainter& p, const TRunSettings& settings, const TStepEffect& step,
                     const TEnergyAlongFrame& frame, const TEnergyAlongScale& scale) {
    DrawTitle(p, QStringLiteral("Energie entlang der Strecke ") + AfterSteps(frame.Step),
              SettingsCaption(settings));
    DrawStepNote(p, step);
    // The tubes stand above the frame, under the note's line where any frame of the animation
    // has the note, so that every frame keeps the same axes.
    const double limit = LimitKeV(settings, 9);
    DrawLimitNote(p, HighestKeV(frame.Points), limit, 9);
    const double top = scale.HighestKeV > limit ? 147 : 125;
    const TFrame f{QRectF(130, top, kPlotWidth - 130 - 250, kPlotHeight - top - 180), 0,
                   static_cast<double>(BunchRunEnd), 0, scale.TopKeV};
    p.fillRect(f.Area, Qt::white);
    DrawLine(p, f);
    DrawXAxis(p, f, QStringLiteral("Ort entlang der Strecke (m)"), false);
    DrawYAxis(p, f, 0, scale.TopKeV, kEnergyTitle, false, true);

    p.save();
    p.setClipRect(f.Area);
    p.setPen(Qt::NoPen);
    for (const TBeamPoint& q : frame.Points) {
        p.setBrush(PhaseColour(q.InjectionPhase, scale.PhaseDegrees));
        p.drawEllipse(QPointF(f.X(q.X), f.Y(q.EnergyKeV)), 2.6, 2.6);
    }
    p.restore();
    DrawBox(p, f);

    const TFrame bar{QRectF(kPlotWidth - 200, f.Area.top(), 30, f.Area.height()), 0, 1,
                     -scale.PhaseDegrees, scale.PhaseDegrees};
    for (int y = 0; y < static_cast<int>(bar.Area.height()); ++y) {
        const double phase = bar.Y0 + (y + 0.5) / bar.Area.height() * (bar.Y1 - bar.Y0);
        p.fillRect(QRectF(bar.Area.left(), bar.Area.bottom() - y - 1, bar.Area.width(), 1),
                   PhaseColour(phase, scale.PhaseDegrees));
    }
    DrawBox(p, bar);
    DrawYAxis(p, bar, bar.Y0, bar.Y1, QStringLiteral("Phase beim Einschuss (Grad)"), true, false);

    const double ly = kPlotHeight - 58;
    DrawLegendEntry(p, QPointF(130, ly),
                    Count(static_cast<int64_t>(frame.Points.size())) +
                        QStringLiteral(" Teilchen in der Strecke"),
                    [&](QPointF m) {
                        p.setPen(Qt::NoPen);
                        p.setBrush(PhaseColour(0, 1));
                        p.drawEllipse(m, 4, 4);
                    });
    DrawLegendEntry(p, QPointF(500, ly), QStringLiteral("Spalte"), [&](QPointF m) {
        p.fillRect(QRectF(m - QPointF(5, 12), QSizeF(10, 24)), kGapBand);
    });
    DrawLegendEntry(p, QPointF(700, ly), QStringLiteral("Driftröhren (oben)"), [&](QPointF m) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(kTubeFill);
        p.drawRect(QRectF(m - QPointF(12, 6), QSizeF(24, 12)));
    });
}

bool EndsWithGif(const std::string& file) {
    return QString::fromStdString(file).endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive);
}

bool WriteAnimation(const std::string& file, const TGifAnimation& animation, int delayCs) {
    const std::optional<TWriteError> error =
        WriteFileAtomically(file, animation.Encode(delayCs).toStdString());
    if (error)
        ReportFailure(error->Failure, "", error->Message());
    return !error;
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

void DrawPhaseSpace(QPainter& p, const TPhaseSpace& space, const TPhaseSpaceScale& scale) {
    DrawTitle(p, QStringLiteral("Längsphasenraum am Spalt ") + QString::number(space.Gap),
              SettingsCaption(space.Settings) + QStringLiteral(", ") +
                  RunLength(space.Steps, space.RunOutSteps));
    DrawStepNote(p, space.Step);
    const double frameTop =
        DrawLimitNote(p, HighestKeV(space.Points), LimitKeV(space.Settings, space.Gap), space.Gap);
    const TFrame f{QRectF(130, frameTop, kPlotWidth - 130 - 50, kPlotHeight - frameTop - 210),
                   -scale.Phase, scale.Phase, scale.LowKeV, scale.HighKeV};
    p.fillRect(f.Area, Qt::white);
    // The phase where the particle enters the gap, not the one at the gap's centre by which the
    // worksheet measures φ; the axis says which.
    DrawXAxis(p, f,
              QStringLiteral("Phase beim Eintritt in den Spalt (nicht in seiner Mitte), relativ "
                             "zum Bezugsteilchen (Grad)"),
              true);
    DrawYAxis(p, f, f.Y0, f.Y1,
              scale.Relative ? QStringLiteral("Energieabweichung vom Bezugsteilchen (keV)")
                             : QStringLiteral("kinetische Energie nach dem Spalt (keV)"),
              false, true);

    int64_t forward = 0, backward = 0;
    p.save();
    p.setClipRect(f.Area);
    for (const TPassagePoint& q : space.Points) {
        const QPointF at(f.X(RelativePhase(q.PhaseDegrees, space.ReferencePhase)),
                         f.Y(ShownKeV(q.EnergyKeV, space, scale.Relative)));
        if (q.Backward) {
            ++backward;
            p.setPen(QPen(kTurnedBack, 1.6));
            DrawCross(p, at, 3.5);
        } else {
            ++forward;
            p.setPen(Qt::NoPen);
            p.setBrush(kCurve);
            p.drawEllipse(at, 2.4, 2.4);
        }
    }
    const bool hasReference = !std::isnan(space.ReferenceKeV);
    if (hasReference) {
        p.setPen(QPen(kPreset, 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(f.X(0), f.Y(ShownKeV(space.ReferenceKeV, space, scale.Relative))), 9,
                      9);
    }
    p.restore();
    DrawBox(p, f);

    TLegend legend{p, 130, kPlotWidth - 40, 130, kPlotHeight - 88};
    legend.Add(QStringLiteral("vorwärts durch den Spalt: ") + Count(forward), [&](QPointF m) {
        p.setPen(Qt::NoPen);
        p.setBrush(kCurve);
        p.drawEllipse(m, 4, 4);
    });
    legend.Add(QStringLiteral("umgekehrt, rückwärts durch den Spalt: ") + Count(backward),
               [&](QPointF m) {
                   p.setPen(QPen(kTurnedBack, 1.6));
                   DrawCross(p, m, 5);
               });
    legend.Add(hasReference
                   ? QStringLiteral("Bezugsteilchen der Voreinstellung (") +
                         FrequencyCaption(OptimalPreset(space.Settings.SpeciesChoice).Frequency) +
                         QStringLiteral("): beim Eintritt ") + Tick(space.ReferencePhase, 1) +
                         QStringLiteral("° zum Scheitel, ") + Tick(space.ReferenceKeV, 1) +
                         QStringLiteral(" keV")
                   : QStringLiteral("Bezugsteilchen: erreicht den Spalt nicht"),
               [&](QPointF m) {
                   p.setPen(QPen(kPreset, 2.5));
                   p.setBrush(Qt::NoBrush);
                   p.drawEllipse(m, 7, 7);
               });
}

double Shown(TSetting over, int position) {
    return over == TSetting::Frequency ? position / 100.0 : position;
}

// A curve through the points with a value, broken where there is none, and a dot on each.
void DrawPolyline(QPainter& p, const std::vector<QPointF>& points, const std::vector<bool>& valid,
                  const QColor& colour) {
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    bool open = false;
    for (size_t k = 0; k < points.size(); ++k) {
        if (!valid[k]) {
            open = false;
            continue;
        }
        open ? path.lineTo(points[k]) : path.moveTo(points[k]);
        open = true;
    }
    p.drawPath(path);
    const double dot = points.size() <= 200 ? 3.5 : 1.8;
    p.setBrush(colour);
    for (size_t k = 0; k < points.size(); ++k)
        if (valid[k])
            p.drawEllipse(points[k], dot, dot);
}

void DrawTransmission(QPainter& p, const TTransmissionCurve& c) {
    const TRunSettings& s = c.Fixed;
    QString axis = kFrequencyTitle, varied = QStringLiteral("Frequenz");
    QString fixed = QString::number(s.Voltage) + QStringLiteral(" kV, ") + kSpeedTitle +
                    QStringLiteral(" ") + QString::number(s.Speed);
    if (c.Over == TSetting::Voltage) {
        axis = kVoltageTitle;
        varied = QStringLiteral("Spannung");
        fixed = FrequencyCaption(s.Frequency) + QStringLiteral(", ") + kSpeedTitle +
                QStringLiteral(" ") + QString::number(s.Speed);
    } else if (c.Over == TSetting::Speed) {
        axis = kSpeedTitle;
        varied = kSpeedTitle;
        fixed =
            QString::number(s.Voltage) + QStringLiteral(" kV, ") + FrequencyCaption(s.Frequency);
    }
    DrawTitle(p, QStringLiteral("Transmission des Strahls und ") + varied,
              SpeciesCaption(s.SpeciesChoice) + QStringLiteral(", ") + fixed +
                  QStringLiteral(", je Lauf ") + Steps(c.Steps) + QStringLiteral(" + Auslauf"));
    DrawStepNote(p, c.Step);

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
    const TFrame f{QRectF(130, 110, kPlotWidth - 130 - 150, kPlotHeight - 110 - 220), x0, x1, 0,
                   112};
    p.fillRect(f.Area, Qt::white);
    DrawXAxis(p, f, axis, true);
    DrawYAxis(p, f, 0, 112, QStringLiteral("am Ende angekommen / eingeschossen (%)"), false, true,
              kCurve);
    DrawYAxis(p, f, 0, topKeV, QStringLiteral("mittlere Endenergie (keV)"), true, false, kEnergy);

    p.save();
    p.setClipRect(f.Area.adjusted(-10, -10, 10, 10));
    const bool inRange = Shown(c.Over, c.Preset) >= x0 && Shown(c.Over, c.Preset) <= x1;
    if (inRange)
        DrawDashedMark(p, f, Shown(c.Over, c.Preset), kPreset, Qt::DashLine);
    std::vector<QPointF> transmission, window, energy;
    std::vector<bool> hasTransmission, hasEnergy;
    for (const TBeamScanRow& r : c.Rows) {
        const double px = f.X(Shown(c.Over, r.Position));
        const double t = r.Stats.Transmission, w = r.Stats.InWindow, e = r.Stats.MeanKeV;
        transmission.emplace_back(px, f.Y(std::isnan(t) ? 0 : 100 * t));
        window.emplace_back(px, f.Y(std::isnan(w) ? 0 : 100 * w));
        hasTransmission.push_back(!std::isnan(t));
        energy.emplace_back(px,
                            f.Area.bottom() - (std::isnan(e) ? 0 : e) / topKeV * f.Area.height());
        hasEnergy.push_back(!std::isnan(e));
    }
    DrawPolyline(p, energy, hasEnergy, kEnergy);
    DrawPolyline(p, window, hasTransmission, kWindow);
    DrawPolyline(p, transmission, hasTransmission, kCurve);
    p.restore();
    DrawBox(p, f);

    TLegend legend{p, 130, kPlotWidth - 40, 130, kPlotHeight - 88};
    const auto line = [&](const QColor& colour) {
        return [&p, colour](QPointF m) {
            p.setPen(QPen(colour, 2));
            p.drawLine(m - QPointF(12, 0), m + QPointF(12, 0));
        };
    };
    legend.Add(QStringLiteral("Transmission (links)"), line(kCurve));
    legend.Add(QStringLiteral("davon im Energiefenster ±") + Count(c.WindowPercent) +
                   QStringLiteral(" % (links)"),
               line(kWindow));
    legend.Add(QStringLiteral("mittlere Endenergie (rechts)"), line(kEnergy));
    legend.Add(PresetCaption(c.Over, inRange), [&](QPointF m) {
        p.setPen(QPen(kPreset, 2, Qt::DashLine));
        p.drawLine(m - QPointF(0, 12), m + QPointF(0, 12));
    });
}

} // namespace

TEnergyAlongScale EnergyAlongScale(std::span<const TEnergyAlongFrame> frames) {
    double top = 0, phase = 0;
    for (const TEnergyAlongFrame& frame : frames)
        for (const TBeamPoint& q : frame.Points) {
            top = std::max(top, q.EnergyKeV);
            phase = std::max(phase, std::fabs(q.InjectionPhase));
        }
    return {top > 0 ? top * 1.08 : 1, phase > 0 ? phase : 1, top};
}

void DrawSpectrumPlot(QPainter& painter, const QRectF& area, const TSpectrumPlot& plot) {
    DrawInto(painter, area, [&](QPainter& p) { DrawSpectrum(p, plot); });
}

void DrawPhaseSpacePlot(QPainter& painter, const QRectF& area, const TPhaseSpace& space) {
    const TPhaseSpaceScale scale = PhaseSpaceScale(std::span(&space, 1), false);
    DrawInto(painter, area, [&](QPainter& p) { DrawPhaseSpace(p, space, scale); });
}

void DrawEnergyAlongPlot(QPainter& painter, const QRectF& area, const TRunSettings& settings,
                         const TStepEffect& step, const TEnergyAlongFrame& frame,
                         const TEnergyAlongScale& scale) {
    DrawInto(painter, area, [&](QPainter& p) { DrawEnergyAlong(p, settings, step, frame, scale); });
}

void DrawTransmissionPlot(QPainter& painter, const QRectF& area, const TTransmissionCurve& curve) {
    DrawInto(painter, area, [&](QPainter& p) { DrawTransmission(p, curve); });
}

bool WriteSpectrumPlot(const std::string& file, const TSpectrumPlot& plot) {
    return SavePlot(file, [&](QPainter& p) { DrawSpectrum(p, plot); });
}

bool WritePhaseSpacePlot(const std::string& file, const TPhaseSpace& space) {
    const TPhaseSpaceScale scale = PhaseSpaceScale(std::span(&space, 1), false);
    return SavePlot(file, [&](QPainter& p) { DrawPhaseSpace(p, space, scale); });
}

bool WritePhaseSpaceAnimation(const std::string& file, std::span<const TPhaseSpace> gaps,
                              int delayCs) {
    const TPhaseSpaceScale scale = PhaseSpaceScale(gaps, true);
    TGifAnimation animation;
    for (const TPhaseSpace& space : gaps)
        animation.AddFrame(RenderPlot([&](QPainter& p) { DrawPhaseSpace(p, space, scale); }));
    return WriteAnimation(file, animation, delayCs);
}

bool WriteEnergyAlongPlot(const std::string& file, const TRunSettings& settings,
                          const TStepEffect& step, const TEnergyAlongFrame& frame) {
    const TEnergyAlongScale scale = EnergyAlongScale(std::span(&frame, 1));
    return SavePlot(file, [&](QPainter& p) { DrawEnergyAlong(p, settings, step, frame, scale); });
}

bool WriteTransmissionPlot(const std::string& file, const TTransmissionCurve& curve) {
    return SavePlot(file, [&](QPainter& p) { DrawTransmission(p, curve); });
}

bool WriteEnergyAlongAnimation(const std::string& file, const TRunSettings& settings,
                               const TStepEffect& step, std::span<const TEnergyAlongFrame> frames,
                               int delayCs) {
    const TEnergyAlongScale scale = EnergyAlongScale(frames);
    TGifAnimation animation;
    for (const TEnergyAlongFrame& frame : frames)
        animation.AddFrame(
            RenderPlot([&](QPainter& p) { DrawEnergyAlong(p, settings, step, frame, scale); }));
    return WriteAnimation(file, animation, delayCs);
}

} // namespace velantor::material
