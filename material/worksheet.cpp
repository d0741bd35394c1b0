// The scans fork their workers, so every run is done before the GUI application that the ODT's
// rich text needs is made; the PDF needs none.
#include "worksheet.h"

#include "drawing_application.h"
#include "file_output.h"
#include "worksheet_odt.h"

#include <QGuiApplication>
#include <QHashFunctions>
#include <QString>

#include <memory>

namespace velantor::material {

namespace {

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
    std::string data;
    if (QString::fromStdString(file).endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        if (!MakeWorksheetPdf(settings, groups, data))
            return false;
    } else {
        std::vector<TSheetNumbers> numbers;
        if (!ComputeWorksheetNumbers(settings, groups, numbers))
            return false;
        // Qt's ODF writer keeps fonts and styles in hash tables; with the per-process random
        // seed their order, and with it the bytes, would change from one run to the next.
        QHashSeed::setDeterministicGlobalSeed();
        const std::unique_ptr<QGuiApplication> application = MakeDrawingApplication();
        data = OdtDocument(SheetPages(numbers)).toStdString();
    }
    if (const auto error = WriteFileAtomically(file, data))
        return Fail(*error);
    return true;
}

} // namespace velantor::material
