// The runner's pictures in the page: the figures as SVG, the same bytes as the runner's, which
// the page draws on a canvas for its PNG. Any other picture (a PNG, a GIF, a worksheet) fails
// with a line saying so.
#include "velantor-cli/pictures.h"
#include "velantor-cli/values.h"

#include "material/beam_plots.h"
#include "material/failure.h"
#include "material/plots.h"
#include "material/svg_file.h"

#include <string>
#include <string_view>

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

bool SvgOnly(const std::string& file, const material::TFigure& figure) {
    constexpr std::string_view kEnding = ".svg";
    if (file.size() < kEnding.size() ||
        !SameWord(std::string_view(file).substr(file.size() - kEnding.size()), kEnding))
        return NotDrawn(file);
    return material::SaveSvg(file, figure);
}

} // namespace

std::shared_ptr<void> StartDrawing() {
    return nullptr;
}
bool WriteGapsPlot(const std::string& file, std::span<const TGapCrossing> crossings,
                   const material::TRunSettings& settings) {
    return SvgOnly(file, material::GapsFigure(crossings, settings));
}
bool WriteCurvePlot(const std::string& file, const material::TCurve& curve) {
    return SvgOnly(file, material::CurveFigure(curve));
}
bool WriteMapPlot(const std::string& file, const material::TMap& map) {
    return SvgOnly(file, material::MapFigure(map));
}
bool WriteSpectrumPlot(const std::string& file, const material::TSpectrumPlot& plot) {
    return SvgOnly(file, material::SpectrumFigure(plot));
}
bool WritePhaseSpacePlot(const std::string& file, const material::TPhaseSpace& space) {
    return SvgOnly(file, material::PhaseSpaceFigure(space));
}
bool WritePhaseSpaceAnimation(const std::string& file, std::span<const material::TPhaseSpace>,
                              int) {
    return NotDrawn(file);
}
bool WriteEnergyAlongPlot(const std::string& file, const material::TRunSettings& settings,
                          const material::TStepEffect& step,
                          const material::TEnergyAlongFrame& frame) {
    return SvgOnly(file, material::EnergyAlongFigure(settings, step, frame));
}
bool WriteEnergyAlongAnimation(const std::string& file, const material::TRunSettings&,
                               const material::TStepEffect&,
                               std::span<const material::TEnergyAlongFrame>, int) {
    return NotDrawn(file);
}
bool WriteTransmissionPlot(const std::string& file, const material::TTransmissionCurve& curve) {
    return SvgOnly(file, material::TransmissionFigure(curve));
}
bool WriteWorksheet(const std::string& file, const material::TRunSettings&, int) {
    return NotDrawn(file);
}

} // namespace pictures

} // namespace velantor::cli
