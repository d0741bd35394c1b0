// Scripted hook table for run tests.
#include "script.h"

#include "model/start_up.h"

#include <algorithm>

namespace velantor::test {

namespace {
// Current is the script the hook lambdas write to. Install sets it, which lets the lambdas capture
// nothing, and it must be called before any run.
TScript* Current = nullptr;

void Record(std::string op, int a = 0, int b = 0, int c = 0, double v = 0) {
    // Each call is stamped with the pump count at that moment, so tests can tell which pump a call
    // came after.
    Current->Calls.push_back(TCall{std::move(op), a, b, c, v, Current->Pumps});
}
} // namespace

std::vector<TCall> TScript::Only(const std::string& op) const {
    std::vector<TCall> out;
    std::copy_if(Calls.begin(), Calls.end(), std::back_inserter(out),
                 [&](const TCall& c) { return c.Op == op; });
    return out;
}

int TScript::Count(const std::string& op) const {
    return static_cast<int>(Only(op).size());
}

void Install(TScript& script) {
    // The script is emptied first, then the model is started and seeded with a fixed value, so
    // every run repeats.
    script = TScript{};
    Current = &script;
    StartUpModel(2000);
    SeedRandom(12345);

    RunHooks = TRunHooks{
        .ProcessEvents =
            [] {
                ++Current->Pumps;
                Record("pump");
                if (Current->OnEveryPump)
                    Current->OnEveryPump();
                auto it = Current->AtPump.find(Current->Pumps);
                if (it != Current->AtPump.end()) {
                    // The action is copied out and erased before it is called, so its entry is
                    // gone before it starts nested pumps or changes AtPump, and the callable lives
                    // until it returns.
                    auto action = it->second;
                    Current->AtPump.erase(it);
                    action();
                }
            },
        .ShowPolarity = [](int32_t sign) { Record("polarity", sign); },
        .SetNotXorPen = [] { Record("pen"); },
        .DrawParticleMarker = [](int32_t x, int32_t y, int w) { Record("marker", x, y, w); },
        .BlitView = [] { Record("blit"); },
        .ResetViewBuffer = [] { Record("resetbuffer"); },
        .PlotTracePoint = [](int32_t tx, double v) { Record("plot", tx, 0, 0, v); },
        .DrawGapMarker = [](int32_t tx) { Record("gap", tx); },
        .RestartSweep = [] { Record("sweep"); },
        .ResetView = [] { Record("resetview"); },
        .VoltagePosition = [] { return Current->Voltage; },
        .SpeedPosition = [] { return Current->Speed; },
        .TraceConstant = [] { return Current->Constant; },
        .TraceVariable = [] { return !Current->Constant; },
        .SetFinalSpeedField =
            [](std::string_view s) {
                Record("edit1");
                Current->FinalSpeed = s;
            },
        .SetFlightTimeField =
            [](std::string_view s) {
                Record("edit4");
                Current->FlightTime = s;
            },
    };
}

// Neu clears the pause so a paused run sees the stop, and its own ResetView is the first resetview
// the tests count.
void PressNeu() {
    Paused = false;
    ResetRequested = true;
    StopRequested = true;
    RunHooks.ResetView();
}

void PressSingleStart() {
    Paused = false;
    StartSingleParticleRun();
}

void PressBunchStart() {
    Paused = false;
    StartBunchRun();
}

void PauseFor(TScript& script, int k, int n) {
    // With k = 10 and n = 50, pumps 10 to 59 spin while paused, and pump 60 resumes.
    script.AtPump[k] = [] { Paused = true; };
    script.AtPump[k + n] = [] { Paused = false; };
}

void FillStandingStream(int n) {
    ParticleCount = 0;
    for (int i = 1; i <= n; ++i)
        AppendParticle(1.25L, 0.15L, 0, 0, 458, 55);
}

double RunTimeAfter(int steps) {
    double t = 0;
    for (int i = 0; i < steps; ++i)
        t = static_cast<double>(t + TimeStep);
    return t;
}

} // namespace velantor::test
