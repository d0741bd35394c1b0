// The bunch run under settings changed in its event pump: a change made in the pump of step k
// shows in step k + 1 (voltage, species, frequency, trace option, injection spacing), and a new
// speed reaches the clocks only through the step after it (both runs).
#include "script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace velantor::test {
namespace {

// A hand-built stream that the run moves without removing anything for thousands of steps:
// entry 1 drifts through tube 6 at 1e5 m/s (past the entrance, so RfClock runs from step 1),
// entry 2 is a probe in gap 2 that the test puts back at the gap centre with VX = 0 in every pump,
// so that its VX after a step is that step's kick, Acceleration x StepTime; entry 3 waits at the
// entrance. Fresh particles injected at the preset stay far from gap 1 for these steps.
void FillProbeStream() {
    ParticleCount = 0;
    AppendParticle(1.15L, 0.15L, 1e5L, 0, 421, 55);
    AppendParticle(GapPosition(2), 0.15L, 0, 0, 177, 55);
    AppendParticle(0, 0.15L, InjectionSpeed, 0, -1, -1);
}

struct TStepRecord {
    Extended Kick;     // probe VX after the step
    Extended MoverX;   // entry 1
    Extended RfClock;  // after the step's advance
    Extended StepTime; // after the step: the step time of the next one
    int64_t Injected;  // BunchTally.Injected after the step
    Extended NewestVX; // the entry at ParticleCount
};

// Runs the probe stream for `steps` steps, `change` performed in pump k; record j - 1 is step j.
std::vector<TStepRecord> RunProbe(TScript& script, int steps, int k, std::function<void()> change) {
    std::vector<TStepRecord> log;
    script.OnEveryPump = [&, steps, k] {
        log.push_back(TStepRecord{Particles[2].VX, Particles[1].X, RfClock, StepTime,
                                  BunchTally.Injected, Particles[ParticleCount].VX});
        Particles[2].X = GapPosition(2);
        Particles[2].VX = 0;
        if (script.Pumps == k)
            change();
        if (script.Pumps == steps)
            StopRequested = true;
    };
    ComputeInjectionSpeed(script.Voltage);
    FillProbeStream();
    RunBunches();
    return log;
}

// Step 1651 lies in the second injection window at the preset (steps 1630..1704, see
// bunch_run_test.cpp), so the injection of the step after the change shows it too. Hand values:
// the probe's kick is (Charge / Mass) x 1.002 x 10 x p x cos(2 pi f t) / 0.01 m x 3e-10 s with t =
// RunTime = 1649 x 3e-10 s in step 1650 and 1650 x 3e-10 s in step 1651; the trace value is
// cos(2 pi f RfClock) x 1000 ("konstant") or x 7 p ("variabel") at the same times.
constexpr int kChangeAtPump = 1650;

struct TSettingCase {
    const char* Name;
    bool Constant; // trace option at the start
    std::function<void(TScript&)> Change;
    double KickRatio;  // kick of step 1651 / kick of step 1650
    double TraceRatio; // trace value of step 1651 / that of step 1650
    bool InjectsAfter; // step 1651 injects
    double NewestVX;   // VX of the particle appended in step 1651 (0: none)
};

TEST(BunchRunSettings, ChangeInThePumpOfStepKShowsInStepKPlus1) {
    const TSettingCase cases[] = {
        // 200 / 100 kV: twice the kick and twice the "variabel" trace; the particle injected
        // next enters with sqrt(2) x 437694.72752591426 m/s.
        {"voltage 100 -> 200 kV", false, [](TScript& s) { s.Voltage = 200; }, 2.0, 2.0, true,
         618993.8198463444},
        // m_p / m_d = 1.67262158 / 3.34358348 = 0.500248; the deuteron enters at the speed of
        // the species table (species_test.cpp).
        {"species proton -> deuteron", true, [](TScript&) { SelectSpecies(Species::Deuteron); },
         0.5002481888, 1.0, true, 309573.71406269696},
        // cos(2 pi 1e6 x 4.95e-7) / cos(2 pi 2e6 x 4.947e-7) = -0.99951 / 0.99778: the gap and
        // the trace swing over, and step 1651 lies outside every window at 1 MHz.
        {"frequency 2000 -> 1000", true, [](TScript&) { UpdateFrequency(1000); }, -1.0017274681,
         -1.0017274681, false, 0},
        // Spacing 5 from the injection test of step 1651 on, whose counter is 1 after the
        // injection of step 1650; the step time changes only after step 1651 (the next fixture).
        {"speed 120 -> 30", true,
         [](TScript& s) {
             s.Speed = 30;
             UpdateTimeStep(30);
         },
         1.0, 1.0, false, 0},
        // 7 x 100 / 1000: the amplitude of the trace only.
        {"trace konstant -> variabel", true, [](TScript& s) { s.Constant = false; }, 1.0, 0.7, true,
         437694.72752591426},
    };
    for (const TSettingCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TScript script;
        Install(script);
        script.Constant = c.Constant;
        const auto log =
            RunProbe(script, kChangeAtPump + 1, kChangeAtPump, [&] { c.Change(script); });
        const auto plots = script.Only("plot");
        ASSERT_EQ(log.size(), kChangeAtPump + 1u);
        ASSERT_EQ(plots.size(), kChangeAtPump + 1u);
        const size_t before = kChangeAtPump - 1, after = kChangeAtPump; // steps 1650 and 1651

        // Nothing changes before the pump: two steps at the old setting differ by the drift of
        // the cosine only (below 3e-4 per step here).
        EXPECT_NEAR(static_cast<double>(log[before].Kick / log[before - 1].Kick), 1.0, 1e-3);
        EXPECT_NEAR(plots[before].Value / plots[before - 1].Value, 1.0, 1e-3);
        EXPECT_NEAR(static_cast<double>(log[after].Kick / log[before].Kick), c.KickRatio, 1e-3);
        EXPECT_NEAR(plots[after].Value / plots[before].Value, c.TraceRatio, 1e-3);

        EXPECT_EQ(log[before].Injected - log[before - 1].Injected, 1) << "window open at 1650";
        EXPECT_EQ(log[before].NewestVX, static_cast<Extended>(437694.72752591426));
        EXPECT_EQ(log[after].Injected - log[before].Injected, c.InjectsAfter ? 1 : 0);
        if (c.NewestVX != 0) {
            EXPECT_NEAR(static_cast<double>(log[after].NewestVX), c.NewestVX, 1e-6);
        }
    }
}

// Speed 120 -> 240 in pump k (what ScrollBar2Change does). The bunch run pumps at the end of a
// step: step k + 1 still integrates 3e-10 s and advances RfClock and RunTime by 3e-10 s, then
// takes the new StepTime; step k + 2 integrates and advances 6e-10 s.
TEST(BunchRunSettings, ClocksAdvanceByTheStepJustIntegrated) {
    TScript script;
    Install(script);
    const int k = 100;
    const auto log = RunProbe(script, k + 3, k, [&] {
        script.Speed = 240;
        UpdateTimeStep(240);
    });
    ASSERT_EQ(log.size(), k + 3u);
    struct {
        int Step;
        double Integrated; // s integrated and added to the clocks in this step
        double Next;       // StepTime left for the next step
    } const rows[] = {
        {k, 3e-10, 3e-10}, {k + 1, 3e-10, 6e-10}, {k + 2, 6e-10, 6e-10}, {k + 3, 6e-10, 6e-10}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Step);
        const TStepRecord& now = log[r.Step - 1];
        const TStepRecord& prev = log[r.Step - 2];
        // The mover drifts 1e5 m/s x the step integrated.
        EXPECT_NEAR(static_cast<double>(now.MoverX - prev.MoverX), 1e5 * r.Integrated, 1e-15);
        EXPECT_NEAR(static_cast<double>(now.RfClock - prev.RfClock), r.Integrated, 1e-22);
        EXPECT_NEAR(static_cast<double>(now.StepTime), r.Next, 1e-22);
    }
    EXPECT_NEAR(static_cast<double>(log[k + 2].RfClock), (k + 1) * 3e-10 + 2 * 6e-10, 1e-20);

    // RunTime is seen through the phase of the gap: the probe's acceleration in step j is
    // proportional to cos(2 pi 2e6 t) with t the RunTime of step j: 99, 100, 101 steps of 3e-10 s
    // in steps 100..102 (the step-101 advance is the old 3e-10 s), then 101 x 3e-10 + 6e-10 s.
    const double times[] = {99 * 3e-10, 100 * 3e-10, 101 * 3e-10, 101 * 3e-10 + 6e-10};
    const double dts[] = {3e-10, 3e-10, 6e-10, 6e-10};
    const Extended q_m = Charge / Mass;
    for (int i = 0; i < 4; ++i) {
        const double expected = static_cast<double>(q_m) * 1.002 * 1000 *
                                std::cos(2 * std::numbers::pi * 2e6 * times[i]) / 0.01 * dts[i];
        EXPECT_NEAR(static_cast<double>(log[k - 1 + i].Kick), expected, 1e-9 * expected)
            << "step " << k + i;
    }
}

// The single run pumps at the start of a step: a change in pump k applies to the integration of
// step k + 1; step k still advances RunTime by the old 3e-10 s.
TEST(SingleRunSettings, ClocksAdvanceByTheStepJustIntegrated) {
    TScript script;
    Install(script);
    std::vector<double> runTimeAtPump;
    script.OnEveryPump = [&] { runTimeAtPump.push_back(SingleTally.RunTime); };
    script.AtPump[20] = [&] {
        script.Speed = 240;
        UpdateTimeStep(240);
    };
    script.AtPump[23] = [] { StopRequested = true; };
    PressSingleStart();
    ASSERT_EQ(runTimeAtPump.size(), 23u);
    // Pump j sees the RunTime after step j - 1.
    EXPECT_NEAR(runTimeAtPump[19], 19 * 3e-10, 1e-22);
    EXPECT_NEAR(runTimeAtPump[20] - runTimeAtPump[19], 3e-10, 1e-22) << "step 20: old step";
    EXPECT_NEAR(runTimeAtPump[21] - runTimeAtPump[20], 6e-10, 1e-22) << "step 21: new step";
    EXPECT_NEAR(runTimeAtPump[22] - runTimeAtPump[21], 6e-10, 1e-22);
    EXPECT_NEAR(SingleTally.RunTime, 20 * 3e-10 + 3 * 6e-10, 1e-22);
}

} // namespace
} // namespace velantor::test
