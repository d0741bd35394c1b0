// The plots of single runs and scans in the shared look: the resonance curve, the map, the gap
// crossings; the axis titles in the window's words, the tick labels with the locale's decimal
// separator.
#include "plots.h"

#include "plot_look.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>

namespace velantor::material {

namespace {

// The scanned setting as the axis shows it: MHz for the frequency, the position otherwise.
double Shown(TSetting over, int position) {
    return over == TSetting::Frequency ? position / 100.0 : position;
}

void DrawCurve(QPainter& p, QSizeF canvas, const TCurve& c) {
    const auto& pts = c.Points;
    QString axis = kFrequencyTitle, varied = QStringLiteral("Frequenz");
    QString fixed = QString::number(c.Fixed.Voltage) + QStringLiteral(" kV, ") + kSpeedTitle +
                    QStringLiteral(" ") + QString::number(c.Fixed.Speed);
    if (c.Over == TSetting::Voltage) {
        axis = kVoltageTitle;
        varied = QStringLiteral("Spannung");
        fixed = FrequencyCaption(c.Fixed.Frequency) + QStringLiteral(", ") + kSpeedTitle +
                QStringLiteral(" ") + QString::number(c.Fixed.Speed);
    } else if (c.Over == TSetting::Speed) {
        axis = kSpeedTitle;
        varied = kSpeedTitle;
        fixed = QString::number(c.Fixed.Voltage) + QStringLiteral(" kV, ") +
                FrequencyCaption(c.Fixed.Frequency);
    }
    DrawTitle(p, QStringLiteral("Endgeschwindigkeit und ") + varied,
              SpeciesCaption(c.Fixed.SpeciesChoice) + QStringLiteral(", ") + fixed, canvas.width());

    double x0 = Shown(c.Over, pts.front().Position), x1 = Shown(c.Over, pts.back().Position);
    if (x1 == x0) {
        x0 -= 1;
        x1 += 1;
    }
    double top = 0;
    for (const TCurvePoint& q : pts)
        if (!std::isnan(q.FinalSpeed))
            top = std::max(top, q.FinalSpeed);
    top = top > 0 ? top * 1.12 : 1;
    const TFrame f{QRectF(130, 100, canvas.width() - 130 - 50, canvas.height() - 100 - 190), x0, x1,
                   0, top};
    p.fillRect(f.Area, Qt::white);
    DrawXAxis(p, f, axis, true);
    DrawYAxis(p, f, 0, top, kFinalSpeedTitle, false, true);

    p.save();
    p.setClipRect(f.Area.adjusted(-10, -10, 10, 10));
    const bool inRange = Shown(c.Over, c.Preset) >= x0 && Shown(c.Over, c.Preset) <= x1;
    if (inRange) {
        const double px = f.X(Shown(c.Over, c.Preset));
        p.setPen(QPen(kPreset, 2, Qt::DashLine));
        p.drawLine(QPointF(px, f.Area.top()), QPointF(px, f.Area.bottom()));
    }
    // The curve runs through the runs that passed the end; a run without a speed breaks it.
    p.setPen(QPen(kCurve, 2));
    QPainterPath path;
    bool open = false;
    for (const TCurvePoint& q : pts) {
        if (std::isnan(q.FinalSpeed)) {
            open = false;
            continue;
        }
        const QPointF at(f.X(Shown(c.Over, q.Position)), f.Y(q.FinalSpeed));
        open ? path.lineTo(at) : path.moveTo(at);
        open = true;
    }
    p.drawPath(path);
    // Every run is a dot, so that a run between two turned-back ones shows too.
    const double dot = pts.size() <= 200 ? 3.5 : 1.8;
    p.setBrush(kCurve);
    for (const TCurvePoint& q : pts) {
        const double px = f.X(Shown(c.Over, q.Position));
        if (!std::isnan(q.FinalSpeed)) {
            p.drawEllipse(QPointF(px, f.Y(q.FinalSpeed)), dot, dot);
            continue;
        }
        p.setPen(QPen(q.TurnedBack ? kTurnedBack : kStopped, 2));
        DrawCross(p, QPointF(px, f.Area.bottom() - 12), 6);
        p.setPen(QPen(kCurve, 2));
    }
    p.restore();
    DrawBox(p, f);

    TLegend legend{p, 130, canvas.width() - 20, 130, canvas.height() - 58};
    legend.Add(QStringLiteral("am Ende angekommen"), [&](QPointF m) {
        p.setPen(QPen(kCurve, 2));
        p.drawLine(m - QPointF(12, 0), m + QPointF(12, 0));
    });
    legend.Add(QStringLiteral("umgekehrt (durch den Eingang zurück)"), [&](QPointF m) {
        p.setPen(QPen(kTurnedBack, 2));
        DrawCross(p, m, 6);
    });
    const QString presetText = PresetCaption(c.Over, inRange, c.PresetVoltage);
    legend.Add(presetText, [&](QPointF m) {
        p.setPen(QPen(kPreset, 2, Qt::DashLine));
        p.drawLine(m - QPointF(0, 12), m + QPointF(0, 12));
    });
    if (std::any_of(pts.begin(), pts.end(),
                    [](const TCurvePoint& q) { return std::isnan(q.FinalSpeed) && !q.TurnedBack; }))
        legend.Add(QStringLiteral("angehalten nach --max-steps"), [&](QPointF m) {
            p.setPen(QPen(kStopped, 2));
            DrawCross(p, m, 6);
        });
}

// Dark blue through green to yellow, for 0..1.
QColor Shade(double v) {
    static const QColor stops[] = {QColor(40, 20, 90), QColor(30, 90, 160), QColor(30, 160, 140),
                                   QColor(120, 200, 70), QColor(250, 230, 40)};
    const double at = std::clamp(v, 0.0, 1.0) * 4;
    const int k = std::min(3, static_cast<int>(at));
    const double w = at - k;
    const auto mix = [&](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * w)); };
    return QColor(mix(stops[k].red(), stops[k + 1].red()),
                  mix(stops[k].green(), stops[k + 1].green()),
                  mix(stops[k].blue(), stops[k + 1].blue()));
}

const QColor kNoEnd(150, 150, 150);

void DrawMap(QPainter& p, const TMap& m) {
    DrawTitle(p, QStringLiteral("Endgeschwindigkeit über Spannung und Frequenz"),
              SpeciesCaption(m.SpeciesChoice) + QStringLiteral(", ") + kSpeedTitle +
                  QStringLiteral(" ") + QString::number(m.Speed));
    const size_t nf = m.Frequencies.size(), nv = m.Voltages.size();
    const double fStep = nf > 1 ? m.Frequencies[1] - m.Frequencies[0] : 10;
    const double vStep = nv > 1 ? m.Voltages[1] - m.Voltages[0] : 10;
    const TFrame f{QRectF(130, 100, kPlotWidth - 130 - 230, kPlotHeight - 100 - 150),
                   (m.Frequencies.front() - fStep / 2) / 100,
                   (m.Frequencies.back() + fStep / 2) / 100, m.Voltages.front() - vStep / 2,
                   m.Voltages.back() + vStep / 2};
    double top = 0;
    for (double v : m.FinalSpeeds)
        if (!std::isnan(v))
            top = std::max(top, v);
    top = top > 0 ? top : 1;

    p.setPen(Qt::NoPen);
    for (size_t r = 0; r < nv; ++r)
        for (size_t k = 0; k < nf; ++k) {
            const double v = m.FinalSpeeds[r * nf + k];
            const double fx = m.Frequencies[k] / 100.0, vy = m.Voltages[r];
            const QRectF cell(
                QPointF(std::floor(f.X(fx - fStep / 200)), std::floor(f.Y(vy + vStep / 2))),
                QPointF(std::floor(f.X(fx + fStep / 200)), std::floor(f.Y(vy - vStep / 2))));
            p.fillRect(cell, std::isnan(v) ? kNoEnd : Shade(v / top));
        }
    DrawXAxis(p, f, kFrequencyTitle, false);
    DrawYAxis(p, f, f.Y0, f.Y1, kVoltageTitle, false, false);
    DrawBox(p, f);

    // The presets at 100 kV: a ring on the cell and the species beside it.
    p.setFont(Font(16, true));
    for (size_t s = 0; s < m.Presets.size(); ++s) {
        const double fx = m.Presets[s].Frequency / 100.0, vy = m.Presets[s].Voltage;
        if (fx < f.X0 || fx > f.X1 || vy < f.Y0 || vy > f.Y1)
            continue;
        const QPointF at(f.X(fx), f.Y(vy));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 3));
        p.drawEllipse(at, 9, 9);
        p.setPen(QPen(Qt::black, 1.5));
        p.drawEllipse(at, 11, 11);
        const QString label = SpeciesCaption(static_cast<Species>(s));
        const QRectF box(at.x() - 80, at.y() + 14 + 22 * static_cast<double>(s % 2), 160, 22);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawRect(QRectF(box.center().x() - p.fontMetrics().horizontalAdvance(label) / 2.0 - 4,
                          box.top(), p.fontMetrics().horizontalAdvance(label) + 8, box.height()));
        p.setPen(Qt::black);
        p.drawText(box, Qt::AlignCenter, label);
    }

    // The colour bar, with its own axis on the right.
    const TFrame bar{QRectF(kPlotWidth - 190, 100, 30, f.Area.height()), 0, 1, 0, top};
    for (int y = 0; y < static_cast<int>(bar.Area.height()); ++y)
        p.fillRect(QRectF(bar.Area.left(), bar.Area.bottom() - y - 1, bar.Area.width(), 1),
                   Shade((y + 0.5) / bar.Area.height()));
    DrawBox(p, bar);
    DrawYAxis(p, bar, 0, top, kFinalSpeedTitle, true, false);
    p.fillRect(QRectF(130, kPlotHeight - 40, 24, 24), kNoEnd);
    p.setPen(kInk);
    p.setFont(Font(18));
    p.drawText(QRectF(164, kPlotHeight - 40, 600, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("nicht am Ende angekommen (umgekehrt oder angehalten)"));
}

void DrawGaps(QPainter& p, QSizeF canvas, std::span<const TGapCrossing> crossings,
              const TRunSettings& s, TGapPhase phase) {
    DrawTitle(p, QStringLiteral("Energiegewinn und Phase in jedem Spalt"),
              SpeciesCaption(s.SpeciesChoice) + QStringLiteral(", ") + QString::number(s.Voltage) +
                  QStringLiteral(" kV, ") + FrequencyCaption(s.Frequency) + QStringLiteral(", ") +
                  kSpeedTitle + QStringLiteral(" ") + QString::number(s.Speed), canvas.width());
    const size_t n = crossings.size();
    double lo = 0, hi = 0;
    for (const TGapCrossing& c : crossings) {
        lo = std::min(lo, static_cast<double>(c.GainKeV));
        hi = std::max(hi, static_cast<double>(c.GainKeV));
    }
    if (hi - lo == 0)
        hi = 1;
    const double pad = (hi - lo) * 0.1;
    lo = lo < 0 ? lo - pad : 0;
    hi += pad;
    const TFrame f{QRectF(130, 100, canvas.width() - 130 - 140, canvas.height() - 100 - 190), 0.5,
                   std::max<double>(n, 1) + 0.5, lo, hi};
    p.fillRect(f.Area, Qt::white);
    DrawYAxis(p, f, lo, hi, QStringLiteral("Energiegewinn (keV)"), false, true);
    DrawYAxis(p, f, -180, 180, QStringLiteral("Phase zum Scheitel (Grad)"), true, false,
              kTurnedBack, 8);

    // Bars from zero; each labelled with its gap, as a particle may cross a gap more than once.
    const double w = f.Area.width() / std::max<double>(n, 1);
    p.setFont(Font(18));
    for (size_t i = 0; i < n; ++i) {
        const double cx = f.X(i + 1.0);
        const double g = static_cast<double>(crossings[i].GainKeV);
        p.setPen(Qt::NoPen);
        p.setBrush(g >= 0 ? kCurve : QColor(120, 150, 200));
        p.drawRect(QRectF(QPointF(cx - w * 0.3, f.Y(std::max(g, 0.0))),
                          QPointF(cx + w * 0.3, f.Y(std::min(g, 0.0)))));
        p.setPen(kInk);
        p.drawText(QRectF(cx - 40, f.Area.bottom() + 10, 80, 26), Qt::AlignHCenter | Qt::AlignTop,
                   QString::number(crossings[i].Gap));
    }
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(f.Area.left(), f.Y(0)), QPointF(f.Area.right(), f.Y(0)));
    const auto phaseY = [&](double deg) {
        return f.Area.bottom() - (deg + 180) / 360 * f.Area.height();
    };
    p.setPen(QPen(kTurnedBack, 1, Qt::DotLine));
    p.drawLine(QPointF(f.Area.left(), phaseY(0)), QPointF(f.Area.right(), phaseY(0)));
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(kTurnedBack);
    for (size_t i = 0; i < n; ++i)
        if (!std::isnan(crossings[i].PhaseDegrees)) // a particle turned back before the centre
            p.drawEllipse(
                QPointF(f.X(i + 1.0), phaseY(static_cast<double>(crossings[i].PhaseDegrees))), 7,
                7);
    DrawBox(p, f);
    p.setFont(Font(22));
    p.setPen(kInk);
    p.drawText(QRectF(f.Area.left(), f.Area.bottom() + 44, f.Area.width(), 30), Qt::AlignHCenter,
               QStringLiteral("Spalt"));

    TLegend legend{p, 130, canvas.width() - 20, 130, canvas.height() - 58};
    legend.Add(QStringLiteral("Energiegewinn im Spalt (Balken)"),
               [&](QPointF m) { p.fillRect(QRectF(m - QPointF(9, 9), QSizeF(18, 18)), kCurve); });
    legend.Add(QStringLiteral("Phase der Spaltspannung zum Scheitel ") +
                   (phase == TGapPhase::Centre ? QStringLiteral("in der Spaltmitte (Punkte)")
                                               : QStringLiteral("beim Eintritt (Punkte)")),
               [&](QPointF m) {
                   p.setPen(QPen(Qt::white, 1.5));
                   p.setBrush(kTurnedBack);
                   p.drawEllipse(m, 7, 7);
               });
}


} // namespace

bool WriteCurvePlot(const std::string& file, const TCurve& curve) {
    return SavePlot(file, [&](QPainter& p) { DrawCurve(p, kPlotSize, curve); });
}

bool WriteMapPlot(const std::string& file, const TMap& map) {
    return SavePlot(file, [&](QPainter& p) { DrawMap(p, map); });
}

bool WriteGapsPlot(const std::string& file, std::span<const TGapCrossing> crossings,
                   const TRunSettings& settings) {
    return SavePlot(file, [&](QPainter& p) {
        DrawGaps(p, kPlotSize, crossings, settings, TGapPhase::Entry);
    });
}

void DrawCurvePlot(QPainter& painter, const QRectF& area, const TCurve& curve, QSizeF canvas) {
    DrawInto(painter, area, [&](QPainter& p) { DrawCurve(p, canvas, curve); }, canvas);
}

void DrawMapPlot(QPainter& painter, const QRectF& area, const TMap& map) {
    DrawInto(painter, area, [&](QPainter& p) { DrawMap(p, map); });
}

void DrawGapsPlot(QPainter& painter, const QRectF& area, std::span<const TGapCrossing> crossings,
                  const TRunSettings& settings, QSizeF canvas, TGapPhase phase) {
    DrawInto(
        painter, area, [&](QPainter& p) { DrawGaps(p, canvas, crossings, settings, phase); },
        canvas);
}

} // namespace velantor::material
