// Scans: single runs over one setting, or over voltage x frequency, on several processes at once.
#pragma once

#include "settings.h"

#include "model/species.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace velantor::material {

/// A curve and a map of a scan, the data of their plots (plots.h).
struct TCurvePoint {
    int Position;      ///< of the scanned setting
    double FinalSpeed; ///< 10^6 m/s as shown; NaN when the particle did not pass the end
    bool TurnedBack;   ///< left through the entrance (otherwise, without a speed: stopped)
};

struct TCurve {
    TSetting Over = TSetting::Frequency;
    TRunSettings Fixed;      ///< species and the settings that stay as they are
    int Preset = 0;          ///< the position marked on the axis, when it lies in the range
    int PresetVoltage = 100; ///< kV for which a frequency preset is optimal
    std::vector<TCurvePoint> Points;
};

struct TMap {
    Species SpeciesChoice = Species::Proton;
    int Speed = 120;
    std::vector<int> Voltages;       ///< positions, one row each
    std::vector<int> Frequencies;    ///< positions, one column each
    std::vector<double> FinalSpeeds; ///< row by row; NaN where the particle did not pass the end
    std::vector<TPresetPositions> Presets; ///< marked where they lie on the grid
};

struct TScan {
    TSetting Over = TSetting::Frequency; ///< the setting varied from From to To
    int From = 0;                        ///< first position of the setting
    int To = 0;                          ///< last position of the setting
    int Step = 1;                        ///< positions between two runs
    bool Map = false;                    ///< voltage x frequency, From/To the frequency
    int VoltageFrom = 10;                ///< map: first voltage position
    int VoltageTo = 200;                 ///< map: last voltage position
    int VoltageStep = 10;                ///< map: voltage positions between two rows
    int Jobs = 0;                        ///< worker processes, 0 for one per core
};

/// One run of a scan as the window's fields show it.
struct TScanResult {
    std::string FinalSpeed; ///< blank when the particle did not pass the end
    std::string FlightTime;
    std::string Outcome;
};

/// One piece of work of a scan, given its index: its result as one line without a line break.
using TRunLine = std::function<std::string(size_t index)>;

/// Where a piece of work lies, as the scan's CSV names it: "frequency=2040",
/// "voltage=100,frequency=2040".
using TRunPlace = std::function<std::string(size_t index)>;

/// Where the pieces of a scan run when the program cannot start worker processes of its own (in
/// the page, whose workers are the browser's): given the count and the run of one piece, it hands
/// every piece's line to `arrived` under its index, in any order. Taken by the next RunInOrder
/// only, so that a command's later scans run in place; unset, the pieces go to processes.
using TPieceRunner =
    std::function<void(size_t count, const TRunLine& run,
                       const std::function<void(size_t index, std::string line)>& arrived)>;
extern TPieceRunner ScanPieces;

/// Runs the pieces 0..count-1 on `jobs` worker processes (0: one per core), each in a model of its
/// own, with the progress line in runs; `sink` gets each result in the order of the indices, as
/// soon as those before are done. False, with a line on stderr, when a worker failed: a worker
/// that dies ends the others at once, and the error names the place of the piece it was on.
bool RunInOrder(size_t count, int jobs, TProgressMode mode, const TRunLine& run,
                const std::function<void(size_t index, const std::string& line)>& sink,
                const TRunPlace& place);

/// The position of the setting that a plot marks: the optimal preset of the species for the
/// frequency and the voltage, the window's start value for the speed.
int PresetPosition(TSetting over, Species species);

/// The positions of a range, from `from` up to `to` in steps of `step`.
std::vector<int> Positions(int from, int to, int step);

/// Runs the curve the scan describes, the settings giving what is not varied; `row` gets each
/// run's position and result in the order of the positions, as soon as those before are done.
/// False, with a line on stderr, when a worker failed; the curve holds the runs delivered.
bool RunCurveScan(const TRunSettings& settings, const TScan& scan,
                  const std::function<void(int position, const TScanResult&)>& row, TCurve& curve);

/// Runs the voltage x frequency map; `row` gets each voltage position with the results of its
/// frequencies, in order. False, with a line on stderr, when a worker failed.
bool RunMapScan(const TRunSettings& settings, const TScan& scan,
                const std::function<void(int voltage, const std::vector<TScanResult>&)>& row,
                TMap& map);

} // namespace velantor::material
