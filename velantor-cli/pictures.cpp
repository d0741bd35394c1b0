// velantor-cli-pictures: the pictures are the material's.
#include "pictures.h"

#include "material/beam_plots.h"
#include "material/drawing_application.h"
#include "material/plots.h"
#include "material/worksheet.h"

#include <QGuiApplication>

namespace velantor::cli {

bool DrawsPictures() {
    return true;
}

int HandToPictures(char**) {
    return 1; // never asked: this program draws them itself
}

namespace pictures {

std::shared_ptr<void> StartDrawing() {
    return std::shared_ptr<QGuiApplication>(material::MakeDrawingApplication());
}

bool WriteGapsPlot(const std::string& file, std::span<const TGapCrossing> crossings,
                   const material::TRunSettings& settings) {
    return material::WriteGapsPlot(file, crossings, settings);
}
bool WriteCurvePlot(const std::string& file, const material::TCurve& curve) {
    return material::WriteCurvePlot(file, curve);
}
bool WriteMapPlot(const std::string& file, const material::TMap& map) {
    return material::WriteMapPlot(file, map);
}
bool WriteSpectrumPlot(const std::string& file, const material::TSpectrumPlot& plot) {
    return material::WriteSpectrumPlot(file, plot);
}
bool WritePhaseSpacePlot(const std::string& file, const material::TPhaseSpace& space) {
    return material::WritePhaseSpacePlot(file, space);
}
bool WritePhaseSpaceAnimation(const std::string& file, std::span<const material::TPhaseSpace> gaps,
                              int delayCs) {
    return material::WritePhaseSpaceAnimation(file, gaps, delayCs);
}
bool WriteEnergyAlongPlot(const std::string& file, const material::TRunSettings& settings,
                          const material::TStepEffect& step,
                          const material::TEnergyAlongFrame& frame) {
    return material::WriteEnergyAlongPlot(file, settings, step, frame);
}
bool WriteEnergyAlongAnimation(const std::string& file, const material::TRunSettings& settings,
                               const material::TStepEffect& step,
                               std::span<const material::TEnergyAlongFrame> frames, int delayCs) {
    return material::WriteEnergyAlongAnimation(file, settings, step, frames, delayCs);
}
bool WriteTransmissionPlot(const std::string& file, const material::TTransmissionCurve& curve) {
    return material::WriteTransmissionPlot(file, curve);
}
bool WriteWorksheet(const std::string& file, const material::TRunSettings& settings, int groups) {
    return material::WriteWorksheet(file, settings, groups);
}

} // namespace pictures

} // namespace velantor::cli
