// The runner's pictures: the frames, the plots, the beam's pictures and the worksheet. They need
// Qt's GUI, which takes a runner longer to start than a run of many steps: velantor-cli itself is
// built without them and starts in a few milliseconds, and it hands every command that draws
// (Draws) to velantor-cli-pictures, the same program with them, before it runs anything.
#pragma once

#include "options.h"

#include "material/beam.h"
#include "material/runs.h"
#include "material/scan.h"
#include "model/single_run.h"

#include <memory>
#include <span>
#include <string>

namespace velantor::cli {

/// True when the command asks for a picture, a frame or a worksheet.
bool Draws(const TOptions& options);

/// True in velantor-cli-pictures, false in velantor-cli.
bool DrawsPictures();

/// In velantor-cli: runs velantor-cli-pictures beside it (or in ../libexec/velantor) with the
/// same arguments in its place; returns only when it cannot, with the exit status 1 and a line on
/// stderr.
int HandToPictures(char** argv);

namespace pictures {

/// What the frames need before a run: a GUI application (the offscreen platform without a
/// display); kept until the run has ended.
std::shared_ptr<void> StartDrawing();

// The material's figures (plots.h, beam_plots.h) written as PNG, SVG or GIF by the file's ending
// (plot_files.h), and its worksheet (worksheet.h); false, with a line on stderr, on an error.
bool WriteGapsPlot(const std::string& file, std::span<const TGapCrossing> crossings,
                   const material::TRunSettings& settings);
bool WriteCurvePlot(const std::string& file, const material::TCurve& curve);
bool WriteMapPlot(const std::string& file, const material::TMap& map);
bool WriteSpectrumPlot(const std::string& file, const material::TSpectrumPlot& plot);
bool WritePhaseSpacePlot(const std::string& file, const material::TPhaseSpace& space);
bool WritePhaseSpaceAnimation(const std::string& file, std::span<const material::TPhaseSpace> gaps,
                              int delayCs);
bool WriteEnergyAlongPlot(const std::string& file, const material::TRunSettings& settings,
                          const material::TStepEffect& step,
                          const material::TEnergyAlongFrame& frame);
bool WriteEnergyAlongAnimation(const std::string& file, const material::TRunSettings& settings,
                               const material::TStepEffect& step,
                               std::span<const material::TEnergyAlongFrame> frames, int delayCs);
bool WriteTransmissionPlot(const std::string& file, const material::TTransmissionCurve& curve);
bool WriteWorksheet(const std::string& file, const material::TRunSettings& settings, int groups);

} // namespace pictures

} // namespace velantor::cli
