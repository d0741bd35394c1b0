// The shared look of the material's plots, and their writing as PNG or SVG.
#include "plot_look.h"

#include "drawing_application.h"
#include "file_output.h"

#include "model/texts.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QSvgGenerator>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

namespace velantor::material {

namespace {
// A file is drawn through the painter form, so that both give the same picture.
const QRectF kWhole(QPointF(0, 0), kPlotSize);
} // namespace

QFont Font(int pixels, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void DrawInto(QPainter& p, const QRectF& area, const std::function<void(QPainter&)>& draw,
              QSizeF canvas) {
    p.save();
    p.translate(area.topLeft());
    p.scale(area.width() / canvas.width(), area.height() / canvas.height());
    p.setClipRect(QRectF(QPointF(0, 0), canvas), Qt::IntersectClip);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(QPointF(0, 0), canvas), Qt::white);
    draw(p);
    p.restore();
}

QString Tick(double value, int decimals) {
    char buf[400];
    const auto end =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, decimals)
            .ptr;
    const std::string digits(buf, end);
    const size_t point = std::min(digits.find('.'), digits.size());
    QString text;
    for (size_t k = 0; k < point; ++k) {
        if (k > 0 && (point - k) % 3 == 0)
            text += QChar(0x202F); // narrow no-break space
        text += QLatin1Char(digits[k]);
    }
    if (point < digits.size())
        text += QLatin1Char(',') + QString::fromLatin1(digits.substr(point + 1));
    // The sign of what is written: -0.04 with one decimal is a zero.
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;
    return value < 0 && !zero ? QChar(0x2212) + text : text;
}

QString SignedTick(double value, int decimals) {
    const QString text = Tick(value, decimals);
    return value > 0 && text != Tick(0, decimals) ? QLatin1Char('+') + text : text;
}

QString Count(int64_t value) {
    return Tick(static_cast<double>(value), 0);
}

TTicks NiceTicks(double low, double high, int count) {
    const double raw = (high - low) / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (double m : {2.0, 5.0, 10.0})
        if (step < raw)
            step = m * power;
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    return {std::ceil(low / step - 1e-9) * step, step, decimals};
}

void DrawTitle(QPainter& p, const QString& title, const QString& subtitle, double width) {
    p.setPen(kInk);
    p.setFont(Font(28, true));
    p.drawText(QRectF(0, 14, width, 36), Qt::AlignHCenter | Qt::AlignVCenter, title);
    p.setFont(Font(19));
    p.drawText(QRectF(0, 50, width, 26), Qt::AlignHCenter | Qt::AlignVCenter, subtitle);
}

void DrawXAxis(QPainter& p, const TFrame& f, const QString& title, bool grid) {
    const TTicks t = NiceTicks(f.X0, f.X1, 8);
    p.setFont(Font(18));
    for (double x = t.First; x <= f.X1 + t.Step * 1e-9; x += t.Step) {
        const double px = f.X(x);
        if (grid) {
            p.setPen(QPen(kGrid, 1));
            p.drawLine(QPointF(px, f.Area.top()), QPointF(px, f.Area.bottom()));
        }
        p.setPen(QPen(kInk, 1.5));
        p.drawLine(QPointF(px, f.Area.bottom()), QPointF(px, f.Area.bottom() + 8));
        p.drawText(QRectF(px - 60, f.Area.bottom() + 10, 120, 26), Qt::AlignHCenter | Qt::AlignTop,
                   Tick(x, t.Decimals));
    }
    p.setFont(Font(22));
    p.drawText(QRectF(f.Area.left(), f.Area.bottom() + 44, f.Area.width(), 30), Qt::AlignHCenter,
               title);
}

// The axis at the left or the right edge of the frame; its values run from lo to hi.
void DrawYAxis(QPainter& p, const TFrame& f, double lo, double hi, const QString& title, bool right,
               bool grid, const QColor& colour, int ticks) {
    const TTicks t = NiceTicks(lo, hi, ticks);
    const double edge = right ? f.Area.right() : f.Area.left();
    const double out = right ? 1 : -1;
    p.setFont(Font(18));
    for (double y = t.First; y <= hi + t.Step * 1e-9; y += t.Step) {
        const double py = f.Area.bottom() - (y - lo) / (hi - lo) * f.Area.height();
        if (grid) {
            p.setPen(QPen(kGrid, 1));
            p.drawLine(QPointF(f.Area.left(), py), QPointF(f.Area.right(), py));
        }
        p.setPen(QPen(colour, 1.5));
        p.drawLine(QPointF(edge, py), QPointF(edge + 8 * out, py));
        const QRectF box =
            right ? QRectF(edge + 12, py - 13, 90, 26) : QRectF(edge - 102, py - 13, 90, 26);
        p.drawText(box, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                   Tick(y, t.Decimals));
    }
    p.save();
    p.setFont(Font(22));
    p.translate(right ? f.Area.right() + 100 : f.Area.left() - 92, f.Area.center().y());
    p.rotate(right ? 90 : -90);
    p.drawText(QRectF(-f.Area.height() / 2 - 100, -30, f.Area.height() + 200, 30),
               Qt::AlignHCenter | Qt::AlignBottom, title);
    p.restore();
}

void DrawBox(QPainter& p, const TFrame& f) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(f.Area);
}

void DrawCross(QPainter& p, QPointF c, double r) {
    p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
}

// One legend line: the mark drawn by `mark` at its centre, then the text.
void DrawLegendEntry(QPainter& p, QPointF at, const QString& text,
                     const std::function<void(QPointF)>& mark) {
    mark(at + QPointF(12, 0));
    p.setPen(kInk);
    p.setFont(Font(18));
    p.drawText(QRectF(at.x() + 32, at.y() - 13, 640, 26), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void TLegend::Add(const QString& text, const std::function<void(QPointF)>& mark) {
    P.setFont(Font(18));
    const double width = 32 + P.fontMetrics().horizontalAdvance(text);
    if (X > Left && X + width > Right) {
        X = Left;
        Y += 30;
    }
    mark(QPointF(X + 12, Y));
    P.setPen(kInk);
    P.setFont(Font(18));
    P.drawText(QRectF(X + 32, Y - 13, width, 26), Qt::AlignLeft | Qt::AlignVCenter, text);
    X += width + 40;
}

QString SpeciesCaption(Species species) {
    switch (species) {
    case Species::Deuteron:
        return QStringLiteral("Deuteriumkerne");
    case Species::Triton:
        return QStringLiteral("Tritiumkerne");
    case Species::Proton:
        break;
    }
    return QStringLiteral("Protonen");
}

QString FrequencyCaption(int position) {
    UpdateFrequency(position);
    // The window's text, with the decimal comma whatever the locale.
    std::string text(FrequencyText(Frequency));
    if (const size_t at = text.find(DecimalSeparator); at != std::string::npos)
        text.replace(at, DecimalSeparator.size(), ",");
    return QString::fromStdString(text).trimmed() + QStringLiteral(" MHz");
}

QString PresetCaption(TSetting over, bool inRange, int voltage) {
    // The window's button sets its frequency only at 100 kV; at another voltage the mark is
    // the resonance the formula gives there.
    QString text =
        over == TSetting::Frequency
            ? (voltage == 100 ? QStringLiteral("optimale Frequenz bei 100 kV")
                              : QStringLiteral("Resonanzfrequenz bei %1 kV").arg(voltage))
        : over == TSetting::Voltage ? QStringLiteral("Voreinstellung 100 kV")
                                    : QStringLiteral("Startwert 120");
    if (!inRange)
        text += QStringLiteral(" (außerhalb)");
    return text;
}

bool SavePlot(const std::string& file, const std::function<void(QPainter&)>& draw) {
    // Text needs a GUI application; a scan's workers must have been forked before there is one,
    // so a plot makes its own when the runner has none, for as long as it draws.
    const std::unique_ptr<QGuiApplication> application = MakeDrawingApplication();
    QByteArray data;
    QBuffer out(&data);
    out.open(QIODevice::WriteOnly);
    if (QString::fromStdString(file).endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&out);
        svg.setSize(QSize(kPlotWidth, kPlotHeight));
        svg.setViewBox(QRect(0, 0, kPlotWidth, kPlotHeight));
        svg.setTitle(QStringLiteral("velantor-cli"));
        QPainter painter(&svg);
        DrawInto(painter, kWhole, draw);
    } else {
        QImage image(kPlotWidth, kPlotHeight, QImage::Format_RGB32);
        QPainter painter(&image);
        DrawInto(painter, kWhole, draw);
        painter.end();
        image.save(&out, "PNG");
    }
    const std::optional<TWriteError> error = WriteFileAtomically(file, data.toStdString());
    if (error)
        ReportFailure(error->Failure, "", error->Message());
    return !error;
}

QImage RenderPlot(const std::function<void(QPainter&)>& draw) {
    const std::unique_ptr<QGuiApplication> application = MakeDrawingApplication();
    QImage image(kPlotWidth, kPlotHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    DrawInto(painter, kWhole, draw);
    return image;
}

} // namespace velantor::material
