// The scans fork their workers, so every run is done before the GUI application that the text
// layout needs is made; the sheet is German, so its numbers take the decimal comma whatever the
// locale.
#include "worksheet.h"

#include "drawing_application.h"
#include "figure_painter.h"
#include "file_output.h"
#include "plot_look.h"
#include "plots.h"
#include "worksheet_content.h"
#include "worksheet_document.h"
#include "worksheet_numbers.h"

#include "model/line.h"
#include "model/species.h"
#include "model/texts.h"
#include "pictures.h"

#include <QGuiApplication>
#include <QHashFunctions>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cmath>
#include <memory>

namespace velantor::material {

namespace {

// The window's accelerator picture (1000 x 280) with a band above for the tube numbers and one
// below for the note on the polarity.
constexpr double kBandAbove = 44, kBandBelow = 56;
constexpr QSizeF kAcceleratorSize(1000, kBandAbove + 280 + kBandBelow);
// Print resolution for the pictures of the ODT: three pixels per unit of the drawing.
constexpr int kPictureScale = 3;

// Restores the texts' decimal separator when the worksheet is done.
struct TCommaTexts {
    std::string Kept = DecimalSeparator;
    TCommaTexts() { DecimalSeparator.assign(1, ','); }
    ~TCommaTexts() { DecimalSeparator = Kept; }
};

// The drawing on a canvas of `size` units, and rendered at print resolution for the ODT.
TSheetPlot Rendered(QSizeF size, std::function<void(QPainter&)> draw) {
    TSheetPlot plot;
    plot.Size = size;
    plot.Draw = std::move(draw);
    plot.Picture = QImage((size * kPictureScale).toSize(), QImage::Format_RGB32);
    plot.Picture.fill(Qt::white);
    QPainter painter(&plot.Picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kPictureScale, kPictureScale);
    plot.Draw(painter);
    return plot;
}

// The figure on its canvas.
TSheetPlot Plot(TFigure figure) {
    const QSizeF size(figure.Canvas.Width, figure.Canvas.Height);
    return Rendered(size, [figure = std::move(figure), size](QPainter& p) {
        DrawFigure(p, QRectF(QPointF(), size), figure);
    });
}

// x in the picture of a position on the line: the picture's 366 pixels per metre.
double PictureX(long double metres) {
    return static_cast<double>(366 * metres);
}

// The accelerator as the sheet's tasks name it: the tubes numbered above, the gaps numbered
// between them, the ion source where the particles start, the beam's direction, and the tubes'
// polarity at a moment when gap 1 accelerates.
void DrawSheetAccelerator(QPainter& p) {
    p.fillRect(QRectF(QPointF(), kAcceleratorSize), Qt::white);
    p.save();
    p.translate(0, kBandAbove);
    pictures::PaintAccelerator(p);
    p.restore();
    p.setRenderHint(QPainter::Antialiasing);
    const double tubeTop = kBandAbove + 39, tubeMiddle = kBandAbove + 68;
    const QColor ink = Colour(kInk);
    p.setPen(ink);
    for (int k = 1; k <= 10; ++k) {
        const long double start = k == 1 ? LineEntrance() : GapPosition(k - 1);
        const long double end = k == 10 ? GapPosition(9) + TubeLength[10] : GapPosition(k);
        const double middle = PictureX((start + end) / 2);
        p.setFont(Font(24, true));
        p.drawText(QRectF(middle - 30, tubeTop - 34, 60, 30), Qt::AlignCenter, QString::number(k));
        p.setFont(Font(30, true));
        p.drawText(QRectF(middle - 20, tubeMiddle - 20, 40, 40), Qt::AlignCenter,
                   k % 2 == 1 ? QStringLiteral("+") : QStringLiteral("\u2212"));
    }
    // Gap numbers in circles under the tubes, clear of the stems.
    p.setFont(Font(17));
    for (int k = 1; k <= 9; ++k) {
        const QPointF centre(PictureX(GapPosition(k)), kBandAbove + 112);
        p.setPen(QPen(ink, 1.5));
        p.setBrush(Qt::white);
        p.drawEllipse(centre, 11, 11);
        p.drawText(QRectF(centre - QPointF(11, 11), QSizeF(22, 22)), Qt::AlignCenter,
                   QString::number(k));
    }
    // The ion source before tube 1, and the beam's direction.
    const QRectF source(4, tubeMiddle - 26, 50, 52);
    p.setPen(QPen(ink, 2));
    p.setBrush(QColor(255, 236, 200));
    p.drawRect(source);
    p.setFont(Font(15));
    p.drawText(source, Qt::AlignCenter, QStringLiteral("Ionen-\nquelle"));
    const auto arrow = [&](QPointF from, QPointF to) {
        p.setPen(QPen(ink, 2.5));
        p.drawLine(from, to - QPointF(10, 0));
        p.setBrush(ink);
        p.drawPolygon(QPolygonF{to, to + QPointF(-14, -7), to + QPointF(-14, 7)});
    };
    arrow(QPointF(source.right() + 2, tubeMiddle),
          QPointF(PictureX(LineEntrance()) - 2, tubeMiddle));
    p.setFont(Font(20));
    p.drawText(QRectF(560, 2, 290, 30), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Strahlrichtung"));
    arrow(QPointF(860, 17), QPointF(990, 17));
    p.setFont(Font(19));
    p.drawText(QRectF(300, kBandAbove + 280 + 4, 696, kBandBelow - 6),
               Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap,
               QStringLiteral("Über den Röhren ihre Nummer, im Kreis die des Spalts. + und "
                              "\u2212: Polung in einem Moment, in dem Spalt 1 beschleunigt; "
                              "sie kehrt sich jede halbe Periode um."));
}

bool Fail(const TWriteError& error) {
    ReportFailure(error.Failure, "", error.Message());
    return false;
}

} // namespace

std::vector<TRunSettings> GroupSettings(const TRunSettings& base, int groups) {
    std::vector<TRunSettings> settings;
    for (int g = 0; g < groups; ++g) {
        TRunSettings s = base;
        s.Voltage =
            groups == 1 ? 100 : 50 + 5 * static_cast<int>(std::lround(20.0 * g / (groups - 1)));
        s.Frequency = ResonancePosition(s.SpeciesChoice, s.Voltage);
        settings.push_back(s);
    }
    return settings;
}

bool WriteWorksheet(const std::string& file, const TRunSettings& settings, int groups) {
    if (!IsWorksheetFile(file))
        return Fail({TFailure::Io, file, "a worksheet is written as .pdf or .odt"});
    if (const auto error = CheckWritable(file)) // before the runs, which take a while
        return Fail(*error);

    // Qt's PDF and ODF writers keep fonts and styles in hash tables; with the per-process
    // random seed their order, and with it the bytes, would change from one run to the next.
    QHashSeed::setDeterministicGlobalSeed();
    const TCommaTexts comma;
    const std::vector<TRunSettings> each =
        groups == 0 ? std::vector<TRunSettings>{settings} : GroupSettings(settings, groups);
    std::vector<TSheetGroup> sheets(each.size());
    for (size_t g = 0; g < each.size(); ++g)
        if (!ComputeSheetNumbers(each[g], sheets[g].Numbers))
            return false;

    const std::unique_ptr<QGuiApplication> application = MakeDrawingApplication();
    for (TSheetGroup& sheet : sheets) {
        const TSheetNumbers* n = &sheet.Numbers; // the vector is not resized from here on
        sheet.Resonance = Plot(CurveFigure(n->Curve, kCompactPlotSize));
        TRunSettings off = n->Setting;
        off.Frequency = n->OffFrequency;
        off.Speed = kPhysicsSpeed;
        sheet.Gaps = Plot(GapsFigure(n->OffCrossings, off, kCompactPlotSize, TGapPhase::Centre));
    }
    const TSheetPlot accelerator = Rendered(kAcceleratorSize, DrawSheetAccelerator);

    const std::vector<TSheetPage> pages = WorksheetPages(sheets, accelerator);
    const QByteArray data =
        QString::fromStdString(file).endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)
            ? PdfDocument(pages, WorksheetTitle)
            : OdtDocument(pages);
    if (const auto error = WriteFileAtomically(file, data.toStdString()))
        return Fail(*error);
    return true;
}

} // namespace velantor::material
