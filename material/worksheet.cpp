// The ODT: the scans fork their workers, so every run is done before the GUI application that
// its rich text needs is made. The PDF needs none (worksheet_sheet.h).
#include "worksheet.h"

#include "drawing_application.h"
#include "file_output.h"
#include "worksheet_odt.h"

#include <QGuiApplication>
#include <QHashFunctions>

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
    if (IsPdfFile(file))
        return WriteWorksheetPdf(file, settings, groups);
    if (const auto error = CheckWritable(file)) // before the runs, which take a while
        return Fail(*error);
    std::vector<TSheetNumbers> numbers;
    if (!ComputeWorksheetNumbers(settings, groups, numbers))
        return false;
    // Qt's ODF writer keeps fonts and styles in hash tables; with the per-process random seed
    // their order, and with it the bytes, would change from one run to the next.
    QHashSeed::setDeterministicGlobalSeed();
    const std::unique_ptr<QGuiApplication> application = MakeDrawingApplication();
    if (const auto error =
            WriteFileAtomically(file, OdtDocument(SheetPages(numbers)).toStdString()))
        return Fail(*error);
    return true;
}

} // namespace velantor::material
