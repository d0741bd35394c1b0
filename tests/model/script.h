// Test harness for the runs: fills the hook table with a script that records every display call
// and performs actions at given event pump calls, the way handlers run inside a run's pump.
#pragma once

#include "model/bunch_run.h"
#include "model/line.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "model/single_run.h"
#include "model/species.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velantor::test {

struct TCall {
    std::string Op; // "pump", "polarity", "pen", "marker", "blit", "plot", "gap", "sweep", ...
    int A = 0, B = 0, C = 0;
    double Value = 0;
    int Pump = 0; // pump calls made before this call
};

struct TScript {
    std::vector<TCall> Calls;
    int Pumps = 0;
    std::map<int, std::function<void()>> AtPump; // runs inside pump call k (1-based)
    std::function<void()> OnEveryPump;
    int Voltage = 100;
    int Speed = 120;
    bool Constant = true;
    std::string FinalSpeed = "<unset>";
    std::string FlightTime = "<unset>";

    std::vector<TCall> Only(const std::string& op) const;
    int Count(const std::string& op) const;
};

/// Model start-up as the window does it (proton, tube lengths, 2000, flags clear), with a fresh
/// script's hooks installed.
void Install(TScript& script);

// What the handlers do, as far as the runs can see it.
void PressNeu();
void PressSingleStart(); ///< Paused cleared, then the single start
void PressBunchStart();
/// Pauses at pump call k and resumes n pump calls later.
void PauseFor(TScript& script, int k, int n);

/// Entries 1..n standing in tube 6, where there is no field; entry n waits at the count.
void FillStandingStream(int n);

/// The run time after `steps` steps of constant TimeStep, accumulated as the runs do.
double RunTimeAfter(int steps);

} // namespace velantor::test
