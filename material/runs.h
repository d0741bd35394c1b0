// The single and the bunch run of the model without a window, with a hook table of the material's
// own and read back through the runs' tallies; with frames asked for, the display hooks draw as in
// the window and the event pump hands the frames to their sinks.
#pragma once

#include "settings.h"

#include "model/extended.h"
#include "model/single_run.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velantor::material {

/// What the window's fields and the run's tally show after one single run.
struct TSingleResult {
    std::string FinalSpeed; ///< blank when the particle did not pass the end
    std::string FlightTime;
    int64_t Steps = 0;
    const char* Outcome = "stopped";     ///< "end", "backwards" or "stopped"
    Extended VX = 0;                     ///< model m/s when the run ended
    double RunTime = 0;                  ///< model s when the run ended
    std::vector<TGapCrossing> Crossings; ///< the crossings the tally keeps, in order
};

/// One single run that draws nothing, as quick as the model allows; `eachStep`, when given, is
/// called in the event pump at the start of every step, before the step moves the particle.
TSingleResult RunSingleAt(const TRunSettings& settings, const std::function<void()>& eachStep = {});

/// One single run, drawn into the frames when any are asked for. False, with a line on stderr,
/// when a frame or the animation could not be written; the result is that of the run so far.
bool RunSingle(const TRunSettings& settings, const TFrames& frames, TSingleResult& result);

/// The bunch run's tally after a step.
struct TBunchRow {
    int64_t Step;
    int64_t ParticleCount;
    int64_t Injected;
    int64_t LeftFarEnd;
    int64_t TurnedBack; ///< includes the empty entry the first step removes
};

struct TBunchSettings {
    int64_t Steps = 0;
    int64_t Every = 0;            ///< steps between two rows and frames, 0 for Steps
    std::optional<uint32_t> Seed; ///< of the random source; none: the clock
    /// Called in the event pump of every step, before that step's row: the step's exits and the
    /// particle table are as the step left them.
    std::function<void()> EachStep;
    /// Asked after step Steps and after every step beyond it: true runs one more step, with no
    /// row and no frame. None: the run ends after step Steps.
    std::function<bool()> KeepGoing;
    /// The model keeps its exit and passage records for EachStep (RunHooks.Records); without,
    /// only the counters of the rows.
    bool Records = true;
};

/// Steps between two frames for an animation of about ten seconds of a run of `steps` steps.
int64_t TenSecondSpacing(int64_t steps, int delayCs);

/// A bunch run of bunch.Steps steps (and more while bunch.KeepGoing says so), handing `row` the
/// tally after every bunch.Every steps and after step bunch.Steps, and the frames at the same steps
/// to their sinks. False, with a line on
/// stderr, when a frame or the animation could not be written.
bool RunBunch(const TRunSettings& settings, const TBunchSettings& bunch, const TFrames& frames,
              const std::function<void(const TBunchRow&)>& row);

} // namespace velantor::material
