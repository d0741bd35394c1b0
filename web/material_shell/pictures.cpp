// The runner's pictures in the page: what has a drawing without Qt is drawn here; a command that
// asks for another picture fails with a line saying so, before its runs.
#include "velantor-cli/pictures.h"

#include "material/failure.h"

#include <string>

namespace velantor::cli {

bool DrawsPictures() {
    return true;
}

// Never reached: the page draws in place of velantor-cli-pictures.
int HandToPictures(char**) {
    return 1;
}

namespace pictures {

namespace {

bool NotDrawn(const std::string& file) {
    material::ReportFailure(material::TFailure::Io, "",
                            "cannot write " + file + ": the page does not draw this picture");
    return false;
}

} // namespace

std::shared_ptr<void> StartDrawing() {
    return nullptr;
}
bool WriteGapsPlot(const std::string& file, std::span<const TGapCrossing>,
                   const material::TRunSettings&) {
    return NotDrawn(file);
}
bool WriteCurvePlot(const std::string& file, const material::TCurve&) {
    return NotDrawn(file);
}
bool WriteMapPlot(const std::string& file, const material::TMap&) {
    return NotDrawn(file);
}
bool WriteSpectrumPlot(const std::string& file, const material::TSpectrumPlot&) {
    return NotDrawn(file);
}
bool WritePhaseSpacePlot(const std::string& file, const material::TPhaseSpace&) {
    return NotDrawn(file);
}
bool WritePhaseSpaceAnimation(const std::string& file, std::span<const material::TPhaseSpace>,
                              int) {
    return NotDrawn(file);
}
bool WriteEnergyAlongPlot(const std::string& file, const material::TRunSettings&,
                          const material::TStepEffect&, const material::TEnergyAlongFrame&) {
    return NotDrawn(file);
}
bool WriteEnergyAlongAnimation(const std::string& file, const material::TRunSettings&,
                               const material::TStepEffect&,
                               std::span<const material::TEnergyAlongFrame>, int) {
    return NotDrawn(file);
}
bool WriteTransmissionPlot(const std::string& file, const material::TTransmissionCurve&) {
    return NotDrawn(file);
}
bool WriteWorksheet(const std::string& file, const material::TRunSettings&, int) {
    return NotDrawn(file);
}

} // namespace pictures

} // namespace velantor::cli
