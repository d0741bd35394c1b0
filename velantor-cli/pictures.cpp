// velantor-cli-pictures: the pictures are the material's.
#include "pictures.h"

#include "material/beam_plots.h"
#include "material/drawing_application.h"
#include "material/plot_files.h"
#include "material/plots.h"
#include "material/worksheet.h"

#include <QGuiApplication>

namespace velantor::cli {

// Returns true in this build, the one linked with Qt; the build without Qt returns false, and main
// can ask which of the two is running before it decides to hand a drawing command on.
bool DrawsPictures() {
    return true;
}

// The argument is ignored and nothing is started; 1 is the same exit status the build without Qt
// returns when it cannot start this program.
int HandToPictures(char**) {
    return 1; // never asked: this program draws them itself
}

namespace pictures {

// The application is created as a shared_ptr<QGuiApplication> and then converted to
// shared_ptr<void>, which keeps QGuiApplication's deleter, so a caller can hold it until the run
// ends without including Qt.
std::shared_ptr<void> StartDrawing() {
    return std::shared_ptr<QGuiApplication>(material::MakeDrawingApplication());
}

// Each writer builds the figure in memory and hands it to SavePlot, which picks the format from
// the file's ending; the writer returns SavePlot's result unchanged.
bool WriteGapsPlot(const std::string& file, std::span<const TGapCrossing> crossings,
                   const material::TRunSettings& settings) {
    return material::SavePlot(file, material::GapsFigure(crossings, settings));
}
bool WriteCurvePlot(const std::string& file, const material::TCurve& curve) {
    return material::SavePlot(file, material::CurveFigure(curve));
}
bool WriteMapPlot(const std::string& file, const material::TMap& map) {
    return material::SavePlot(file, material::MapFigure(map));
}
bool WriteSpectrumPlot(const std::string& file, const material::TSpectrumPlot& plot) {
    return material::SavePlot(file, material::SpectrumFigure(plot));
}
bool WritePhaseSpacePlot(const std::string& file, const material::TPhaseSpace& space) {
    return material::SavePlot(file, material::PhaseSpaceFigure(space));
}
// Each span element becomes one frame, and delayCs reaches SaveAnimation unchanged.
bool WritePhaseSpaceAnimation(const std::string& file, std::span<const material::TPhaseSpace> gaps,
                              int delayCs) {
    return material::SaveAnimation(file, material::PhaseSpaceFrames(gaps), delayCs);
}
bool WriteEnergyAlongPlot(const std::string& file, const material::TRunSettings& settings,
                          const material::TStepEffect& step,
                          const material::TEnergyAlongFrame& frame) {
    return material::SavePlot(file, material::EnergyAlongFigure(settings, step, frame));
}
// The settings and the step are given once and shared by every frame that EnergyAlongFrames
// builds.
bool WriteEnergyAlongAnimation(const std::string& file, const material::TRunSettings& settings,
                               const material::TStepEffect& step,
                               std::span<const material::TEnergyAlongFrame> frames, int delayCs) {
    return material::SaveAnimation(file, material::EnergyAlongFrames(settings, step, frames),
                                   delayCs);
}
bool WriteTransmissionPlot(const std::string& file, const material::TTransmissionCurve& curve) {
    return material::SavePlot(file, material::TransmissionFigure(curve));
}
// Draws no figure; the group count goes to the material's worksheet writer unchanged.
bool WriteWorksheet(const std::string& file, const material::TRunSettings& settings, int groups) {
    return material::WriteWorksheet(file, settings, groups);
}

} // namespace pictures

} // namespace velantor::cli
