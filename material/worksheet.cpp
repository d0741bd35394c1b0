// The scans fork their workers, so every run is done before the GUI application that the ODT's
// rich text and the window's accelerator picture need is made.
#include "worksheet.h"

#include "drawing_application.h"
#include "file_output.h"
#include "worksheet_odt.h"

#include "pictures.h"

#include <QGuiApplication>
#include <QHashFunctions>
#include <QImage>
#include <QString>

#include <memory>

namespace velantor::material {

namespace {

// The window's accelerator picture as drawn by the picture generator's code, in RGB bytes.
std::shared_ptr<const TRgbPicture> Schematic() {
    const QImage image = pictures::DrawAccelerator().convertToFormat(QImage::Format_RGB888);
    auto picture = std::make_shared<TRgbPicture>();
    picture->Width = image.width();
    picture->Height = image.height();
    for (int y = 0; y < image.height(); ++y)
        picture->Rgb.insert(picture->Rgb.end(), image.constScanLine(y),
                            image.constScanLine(y) + 3 * image.width());
    return picture;
}

bool Fail(const TWriteError& error) {
    ReportFailure(error.Failure, "", error.Message());
    return false;
}

} // namespace

bool WriteWorksheet(const std::string& file, const TRunSettings& settings, int groups) {
    if (!IsWorksheetFile(file))
        return Fail({TFailure::Io, file, "a worksheet is written as .pdf or .odt"});
    if (const auto error = CheckWritable(file)) // before the runs, which take a while
        return Fail(*error);
    std::vector<TSheetNumbers> numbers;
    if (!ComputeWorksheetNumbers(settings, groups, numbers))
        return false;

    const std::unique_ptr<QGuiApplication> application = MakeDrawingApplication();
    const std::shared_ptr<const TRgbPicture> schematic = Schematic();
    QByteArray data;
    if (QString::fromStdString(file).endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        data = QByteArray::fromStdString(WorksheetPdf(numbers, schematic));
    } else {
        // Qt's ODF writer keeps fonts and styles in hash tables; with the per-process random
        // seed their order, and with it the bytes, would change from one run to the next.
        QHashSeed::setDeterministicGlobalSeed();
        data = OdtDocument(SheetPages(numbers, schematic));
    }
    if (const auto error = WriteFileAtomically(file, data))
        return Fail(*error);
    return true;
}

} // namespace velantor::material
