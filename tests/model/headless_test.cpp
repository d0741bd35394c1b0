// The headless runs against the runs through the hook table: the same settings, the same changes
// inside the pumps, and then every bit of the state, the tallies and the result texts the same.
#include "model/bunch_run.h"
#include "model/line.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "model/single_run.h"
#include "model/species.h"
#include "model/start_up.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace velantor::test {
namespace {

// What a row's hooks report and what its pumps change.
struct TControls {
    // The position the VoltagePosition hook reports; an AtPump action may change it mid-run, and
    // the next query sees the new value.
    int Voltage = 100;
    int Speed = 120;
    // Counts ProcessEvents calls. It is part of the end state, so both runs of a row must pump
    // exactly as often.
    int64_t Pumps = 0;
    // Once Pumps reaches this value, StopRequested is set on that pump and on every later one.
    int64_t StopAtPump = 0; // 0: the run ends by itself
    // Keyed by pump number; the action runs on the pump whose count equals the key, before the
    // stop check of that pump.
    std::map<int64_t, std::function<void(TControls&)>> AtPump;
    // The last text each result-field hook received; empty if the hook was never called.
    std::string FinalSpeed, FlightTime;
};
// The hooks are captureless lambdas, so they reach the row's controls through this pointer. It
// must point at live controls for as long as the hooks stay installed.
TControls* Current = nullptr;

void InstallHooks(TControls& controls, bool headless) {
    Current = &controls;
    // Clearing the table first drops any hook left by an earlier test, so only the hooks set here
    // (and by the caller afterwards) are present.
    RunHooks = TRunHooks{};
    RunHooks.ProcessEvents = [] {
        TControls& c = *Current;
        // Incremented before the lookup, so AtPump[1] runs on the first pump.
        ++c.Pumps;
        if (auto it = c.AtPump.find(c.Pumps); it != c.AtPump.end())
            it->second(c);
        if (c.StopAtPump != 0 && c.Pumps >= c.StopAtPump)
            StopRequested = true;
    };
    RunHooks.VoltagePosition = [] { return Current->Voltage; };
    RunHooks.SpeedPosition = [] { return Current->Speed; };
    RunHooks.SetFinalSpeedField = [](std::string_view text) { Current->FinalSpeed = text; };
    RunHooks.SetFlightTimeField = [](std::string_view text) { Current->FlightTime = text; };
    RunHooks.Headless = headless;
}

// The bytes of everything a run leaves: the extended values by their 80 bits, not the padding.
struct TBytes {
    std::vector<unsigned char> Data;
    void Add(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        Data.insert(Data.end(), b, b + n);
    }
    // Copies the whole object, padding included; use Extended for extended values.
    template <typename T> void Value(const T& v) { Add(&v, sizeof v); }
    // Writes the 64-bit significand and then the 16-bit sign and exponent, so the long double's
    // padding bytes never enter the comparison.
    void Extended(velantor::Extended v) {
        const TExtendedBits bits = BitsOf(v);
        Value(bits.Significand);
        Value(bits.SignExponent);
    }
};

TBytes EndState(const TControls& c) {
    TBytes s;
    s.Value(ParticleCount);
    // Runs to ParticleCount + 1 inclusive, that is ParticleCount + 2 entries starting at index 0.
    for (int i = 0; i <= ParticleCount + 1; ++i) {
        const TParticle& p = Particles[i];
        for (Extended v : {p.X, p.Y, p.VX, p.VY})
            s.Extended(v);
        s.Value(p.PixelX);
        s.Value(p.PixelY);
        s.Value(ParticleOrigins[i]);
    }
    for (Extended v : {RfClock, StepTime, GapVoltage, GapForce, Acceleration})
        s.Extended(v);
    s.Value(GapFactor);
    s.Value(InjectionCounter);
    s.Value(InjectionSpeed);
    s.Value(SingleTally.Steps);
    s.Value(SingleTally.RunTime);
    s.Value(SingleTally.Outcome);
    s.Value(SingleTally.CurrentGap);
    s.Value(SingleTally.CrossingCount);
    // Bounded by kMaxCrossings as well, so a count above the array's capacity reads no further
    // than the array.
    for (int k = 0; k < SingleTally.CrossingCount && k < kMaxCrossings; ++k) {
        const TGapCrossing& x = SingleTally.Crossings[k];
        s.Value(x.Gap);
        s.Value(x.RunTime);
        for (Extended v : {x.PhaseDegrees, x.EntryKeV, x.GainKeV})
            s.Extended(v);
    }
    s.Value(BunchTally);
    s.Value(BunchExitCount);
    for (int k = 0; k < BunchExitCount; ++k) {
        const TParticleExit& e = BunchExits[k];
        s.Value(e.Origin);
        s.Value(e.FarEnd);
        s.Value(e.LeftAt);
        s.Extended(e.EnergyKeV);
    }
    s.Value(c.Pumps);
    // The texts are appended without their lengths; the size check in the test still catches a
    // difference in total length.
    s.Add(c.FinalSpeed.data(), c.FinalSpeed.size());
    s.Add(c.FlightTime.data(), c.FlightTime.size());
    return s;
}

struct TRow {
    const char* Name;
    bool Bunch;
    void (*Prepare)(TControls&);
};

// GoogleTest calls this to print a row in failure messages, showing its name instead of raw bytes.
void PrintTo(const TRow& row, std::ostream* os) {
    *os << row.Name;
}

// Before "::", name lookup ignores functions, so "Species::Triton" inside the rows still names the
// enum, although this function hides the type's plain name.
void Species(Species s) {
    SelectSpecies(s);
}

// Prepare runs after the hooks are installed and before the start, so frequency and species
// changes in it act on the freshly started model.
const TRow kRows[] = {
    {"single at the design point", false, [](TControls&) {}},
    {"single at speed 1, about 1.2 million steps", false, [](TControls& c) { c.Speed = 1; }},
    {"single tritons at speed 1 and 200 kV", false,
     [](TControls& c) {
         c.Speed = 1;
         c.Voltage = 200;
         Species(Species::Triton);
         UpdateFrequency(1156);
     }},
    {"single turned back at 14.15 MHz", false, [](TControls&) { UpdateFrequency(1415); }},
    {"single with voltage, speed, frequency and species changed inside pumps", false,
     [](TControls& c) {
         c.AtPump[300] = [](TControls&) { UpdateFrequency(2100); };
         // Moves the frequency away on pump 300 and back on the very next pump.
         c.AtPump[301] = [](TControls&) { UpdateFrequency(2000); };
         c.AtPump[1200] = [](TControls& t) { t.Voltage = 150; };
         c.AtPump[2500] = [](TControls& t) {
             t.Speed = 60;
             // Changes the reported speed and calls UpdateTimeStep with the same position in the
             // same pump.
             UpdateTimeStep(60);
         };
         c.AtPump[3200] = [](TControls&) { Species(Species::Deuteron); };
         c.AtPump[5000] = [](TControls& t) { t.Voltage = 40; };
         c.AtPump[5600] = [](TControls& t) {
             t.Speed = 400;
             UpdateTimeStep(400);
         };
     }},
    {"single stopped inside a pump", false, [](TControls& c) { c.StopAtPump = 4000; }},
    {"single with a nested single and a nested bunch start", false,
     [](TControls& c) {
         c.AtPump[2000] = [](TControls&) { StartSingleParticleRun(); };
         c.AtPump[6000] = [](TControls& t) {
             // Relative to the current count: the stop comes 500 pumps after the nested bunch
             // start, at pump 6500.
             t.StopAtPump = t.Pumps + 500;
             StartBunchRun();
         };
     }},
    {"bunch, 3000 steps", true, [](TControls& c) { c.StopAtPump = 3000; }},
    {"bunch at speed 1 over 400 000 steps, into the first gap", true,
     [](TControls& c) {
         c.Speed = 1;
         c.StopAtPump = 400000;
     }},
    {"bunch with voltage, speed, frequency and species changed inside pumps", true,
     [](TControls& c) {
         c.StopAtPump = 6000;
         c.AtPump[200] = [](TControls&) { UpdateFrequency(2050); };
         c.AtPump[600] = [](TControls& t) { t.Voltage = 180; };
         c.AtPump[900] = [](TControls& t) {
             t.Speed = 64;
             UpdateTimeStep(64);
         };
         c.AtPump[1300] = [](TControls&) { Species(Species::Deuteron); };
         c.AtPump[2100] = [](TControls& t) {
             t.Speed = 400;
             UpdateTimeStep(400);
         };
         c.AtPump[3000] = [](TControls& t) {
             t.Speed = 7;
             UpdateTimeStep(7);
             t.Voltage = 20;
         };
         c.AtPump[3500] = [](TControls&) { UpdateFrequency(4000); };
     }},
    {"bunch of slow tritons at the cap of 2000", true,
     [](TControls& c) {
         c.Voltage = 10;
         c.StopAtPump = 3000;
         Species(Species::Triton);
         UpdateFrequency(500);
     }},
    {"bunch with a nested single start", true,
     [](TControls& c) { c.AtPump[1500] = [](TControls&) { StartSingleParticleRun(); }; }},
};

TBytes RunRow(const TRow& row, bool headless) {
    TControls controls;
    // The same start-up, seed, tallies and injection counter for both runs of a row, so any
    // difference comes from the headless flag alone.
    StartUpModel(2000);
    SeedRandom(4711);
    SingleTally = {};
    BunchTally = {};
    InjectionCounter = 0;
    InstallHooks(controls, headless);
    row.Prepare(controls);
    Paused = false;
    if (row.Bunch)
        StartBunchRun();
    else
        StartSingleParticleRun();
    TBytes state = EndState(controls);
    // The hooks point through Current at the local controls, which die on return; clearing the
    // table keeps a later run from calling into them.
    RunHooks = TRunHooks{};
    return state;
}

class HeadlessTest : public ::testing::TestWithParam<TRow> {};

TEST_P(HeadlessTest, EndsInTheStateOfTheTableRun) {
    const TRow& row = GetParam();
    // Table run first, headless second; each call starts the model afresh, so the order matters
    // only for Current.
    const TBytes table = RunRow(row, false);
    const TBytes headless = RunRow(row, true);
    // Compared only once the sizes match, so a length mismatch stops the test at this line.
    ASSERT_EQ(table.Data.size(), headless.Data.size()) << row.Name;
    // EXPECT_TRUE on the vectors' == keeps GoogleTest from printing millions of bytes on a
    // mismatch.
    EXPECT_TRUE(table.Data == headless.Data) << row.Name;
}

INSTANTIATE_TEST_SUITE_P(Rows, HeadlessTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return "Row" + std::to_string(info.index); });

// The headless set draws nothing and asks for no trace option, whatever the table holds.
TEST(HeadlessHooks, CallNoDisplayHookAndAskNoTraceOption) {
    // Static, because the captureless hooks below cannot capture a local.
    static int displayCalls = 0;
    // Reset on entry, because a static keeps its count when the test is repeated in one process.
    displayCalls = 0;
    for (bool bunch : {false, true}) {
        TControls controls;
        controls.StopAtPump = 2000;
        StartUpModel(2000);
        InstallHooks(controls, true);
        // These hooks are installed after InstallHooks, so they are present during the headless
        // runs.
        RunHooks.ShowPolarity = [](int32_t) { ++displayCalls; };
        RunHooks.SetNotXorPen = [] { ++displayCalls; };
        RunHooks.DrawParticleMarker = [](int32_t, int32_t, int) { ++displayCalls; };
        RunHooks.BlitView = [] { ++displayCalls; };
        RunHooks.ResetViewBuffer = [] { ++displayCalls; };
        RunHooks.PlotTracePoint = [](int32_t, double) { ++displayCalls; };
        RunHooks.DrawGapMarker = [](int32_t) { ++displayCalls; };
        RunHooks.RestartSweep = [] { ++displayCalls; };
        RunHooks.ResetView = [] { ++displayCalls; };
        // The two trace queries count too, so asking either option counts as a call even though
        // nothing is drawn.
        RunHooks.TraceConstant = [] { return ++displayCalls > 0; };
        RunHooks.TraceVariable = [] { return ++displayCalls < 0; };
        // The reset request comes on the pump just before the stop.
        controls.AtPump[1999] = [](TControls&) { ResetRequested = true; };
        Paused = false;
        if (bunch)
            StartBunchRun();
        else
            StartSingleParticleRun();
        // Exactly 2000 pumps: the run ends on the pump that sets StopRequested, with the reset
        // request on pump 1999.
        EXPECT_EQ(controls.Pumps, 2000) << (bunch ? "bunch" : "single");
    }
    // Checked once, after both the single and the bunch run.
    EXPECT_EQ(displayCalls, 0);
    // Removes the counting hooks so no later test inherits them.
    RunHooks = TRunHooks{};
}

} // namespace
} // namespace velantor::test
