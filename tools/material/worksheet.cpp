// The scans fork their workers, so every run is done before the GUI application that the text
// layout needs is made; the sheet is German, so its numbers take the decimal comma whatever the
// locale.
#include "worksheet.h"

#include "drawing_application.h"
#include "file_output.h"
#include "plots.h"
#include "worksheet_content.h"
#include "worksheet_document.h"
#include "worksheet_numbers.h"

#include "model/species.h"
#include "model/texts.h"
#include "pictures.h"
#include "view/pictures.h"

#include <QGuiApplication>
#include <QHashFunctions>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cmath>
#include <memory>

namespace velantor::material {

namespace {

constexpr QSizeF kAcceleratorSize(1000, 280);

// Restores the texts' decimal separator when the worksheet is done.
struct TCommaTexts {
    std::string Kept = DecimalSeparator;
    TCommaTexts() { DecimalSeparator.assign(1, ','); }
    ~TCommaTexts() { DecimalSeparator = Kept; }
};

// The plot drawn by `draw` on the compact canvas, and rendered at that size for the ODT.
TSheetPlot Plot(std::function<void(QPainter&, const QRectF&)> draw) {
    TSheetPlot plot;
    plot.Size = kCompactPlotSize;
    plot.Draw = [draw](QPainter& p) { draw(p, QRectF(QPointF(), kCompactPlotSize)); };
    plot.Picture = QImage(kCompactPlotSize.toSize(), QImage::Format_RGB32);
    plot.Picture.fill(Qt::white);
    QPainter painter(&plot.Picture);
    painter.setRenderHint(QPainter::Antialiasing);
    plot.Draw(painter);
    return plot;
}

bool Fail(const TWriteError& error) {
    ReportFailure(error.Failure, "", error.Message());
    return false;
}

} // namespace

bool IsWorksheetFile(const std::string& file) {
    const QString name = QString::fromStdString(file);
    return name.size() > 4 && (name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ||
                               name.endsWith(QStringLiteral(".odt"), Qt::CaseInsensitive));
}

std::vector<TRunSettings> GroupSettings(const TRunSettings& base, int groups) {
    std::vector<TRunSettings> settings;
    for (int g = 0; g < groups; ++g) {
        TRunSettings s = base;
        s.Voltage =
            groups == 1 ? 100 : 50 + 5 * static_cast<int>(std::lround(20.0 * g / (groups - 1)));
        // A frequency position is 10 kHz.
        s.Frequency =
            static_cast<int>(std::nearbyint(100.0L * ResonanceMHz(s.SpeciesChoice, s.Voltage)));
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
        sheet.Resonance = Plot([n](QPainter& p, const QRectF& area) {
            DrawCurvePlot(p, area, n->Curve, kCompactPlotSize);
        });
        TRunSettings off = n->Setting;
        off.Frequency = n->OffFrequency;
        sheet.Gaps = Plot([n, off](QPainter& p, const QRectF& area) {
            DrawGapsPlot(p, area, n->OffCrossings, off, kCompactPlotSize);
        });
    }
    TSheetPlot accelerator;
    accelerator.Size = kAcceleratorSize;
    accelerator.Draw = [](QPainter& p) { pictures::PaintAccelerator(p); };
    accelerator.Picture = AcceleratorPicture();

    const std::vector<TSheetPage> pages = WorksheetPages(sheets, accelerator);
    const QByteArray data =
        QString::fromStdString(file).endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)
            ? PdfDocument(pages, WorksheetTitle)
            : OdtDocument(pages);
    if (const auto error = WriteFileAtomically(file, data))
        return Fail(*error);
    return true;
}

} // namespace velantor::material
