// What the bunch run tells observers: every particle that leaves, with its injection, where and
// when it left and its energy; and the particles in the line between steps.
#include "model/bunch_run.h"
#include "model/line.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "model/single_run.h"
#include "model/species.h"
#include "model/start_up.h"
#include "script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace velantor::test {
namespace {

// Lean hooks: long runs without recording the display calls.
std::function<void()> OnPump;

class BunchTallyTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartUpModel(2000);
        SeedRandom(2024);
        RunHooks = TRunHooks{};
        RunHooks.ProcessEvents = [] { OnPump(); };
        OnPump = [] {};
        Paused = false;
    }
    void TearDown() override {
        RunHooks = TRunHooks{};
        OnPump = nullptr;
    }
    std::vector<TParticleExit> ExitsOfThisStep() const {
        return std::vector<TParticleExit>(BunchExits, BunchExits + BunchExitCount);
    }
};

TEST_F(BunchTallyTest, ParticleWithAKnownFlightLeavesAtItsStepWithItsEnergy) {
    // Beyond the last gap (2.33 m) nothing acts: 1e6 m/s over 3e-10 s steps is 3e-4 m a step, so
    // from 2.50015 m the particle is at 2.79985 m after step 999 and past 2.8 m after step 1000.
    ParticleCount = 0;
    AppendParticle(2.50015L, 0.15L, 1e6L, 0, 915, 55);
    AppendParticle(0, 0.15L, 1e6L, 0, -1, -1);
    std::vector<TParticleExit> exits;
    int64_t firstExitStep = 0;
    OnPump = [&] {
        if (BunchExitCount != 0 && firstExitStep == 0) {
            firstExitStep = BunchTally.Steps;
            exits = ExitsOfThisStep();
        }
        if (BunchTally.Steps == 1010)
            StopRequested = true;
    };
    RunBunches();

    EXPECT_EQ(firstExitStep, 1000);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_TRUE(exits[0].FarEnd);
    EXPECT_EQ(exits[0].LeftAt, RunTimeAfter(1000));
    EXPECT_EQ(exits[0].Origin.Serial, 0) << "placed by hand, not injected";
    // 1/2 m v^2 / q = 5219.842 V in the model, a hundred times that in the real machine.
    EXPECT_NEAR(static_cast<double>(exits[0].EnergyKeV), 521.984215, 1e-6);
}

TEST_F(BunchTallyTest, FirstBunchLeavesWithTheSingleRunsFinalEnergy) {
    StartSingleParticleRun();
    const int64_t singleSteps = SingleTally.Steps;
    const Extended singleKeV = ShownKineticEnergyKeV(Particles[0].VX);
    // 100 keV at the entrance and nine gaps of 100 kV crossed near their crest.
    EXPECT_NEAR(static_cast<double>(singleKeV), 998.9, 0.5);

    // The first step removes the empty entry 1 and moves serials 2..98 exactly like the single
    // particle; serial 1 drops into the freed slot and 99 waits at the count, both a step late.
    // Beyond the last gap they keep their energy, but each exit costs the particle behind it a step
    // (it drops into the freed slot), so they leave over a few steps, serial 2 first.
    std::vector<TParticleExit> exits;
    std::vector<int64_t> exitSteps;
    OnPump = [&] {
        for (int k = 0; k < BunchExitCount; ++k) {
            exits.push_back(BunchExits[k]);
            exitSteps.push_back(BunchTally.Steps);
        }
        if (BunchTally.Steps == singleSteps + 40)
            StopRequested = true;
    };
    StartBunchRun();

    ASSERT_GE(exits.size(), 2u);
    EXPECT_EQ(exits[0].Origin.Serial, 0);
    EXPECT_FALSE(exits[0].FarEnd) << "the empty entry at the entrance";
    EXPECT_EQ(exitSteps[0], 1);
    const auto second = std::find_if(exits.begin(), exits.end(),
                                     [](const TParticleExit& e) { return e.Origin.Serial == 2; });
    ASSERT_NE(second, exits.end());
    const int64_t firstStep = exitSteps[second - exits.begin()];
    // From 2.79 m to 2.8 m at 1.383e6 m/s and 3e-10 s a step: 24.1 steps more than the single run.
    EXPECT_GE(firstStep, singleSteps + 24);
    EXPECT_LE(firstStep, singleSteps + 25);
    int sameCourse = 0;
    for (size_t k = 1; k < exits.size(); ++k) {
        const TParticleExit& e = exits[k];
        EXPECT_EQ(e.LeftAt, RunTimeAfter(static_cast<int>(exitSteps[k])));
        if (e.Origin.Serial < 2 || e.Origin.Serial > 98)
            continue;
        ++sameCourse;
        EXPECT_TRUE(e.FarEnd);
        EXPECT_EQ(e.EnergyKeV, singleKeV) << "serial " << e.Origin.Serial;
        EXPECT_EQ(e.Origin.InjectionTime, 0);
        EXPECT_EQ(e.Origin.InjectionPhase, 0);
        // Half of those still there leave in each step: 97 particles are gone after 7 steps.
        EXPECT_GE(exitSteps[k], firstStep);
        EXPECT_LE(exitSteps[k], firstStep + 6) << "serial " << e.Origin.Serial;
    }
    EXPECT_EQ(sameCourse, 97);
}

TEST_F(BunchTallyTest, EntryInTheLineAsObserved) {
    OnPump = [] { StopRequested = BunchTally.Steps == 5; };
    StartBunchRun();
    for (int32_t i = 1; i <= ParticleCount; ++i) {
        const TParticleSample s = SampleBunchEntry(i);
        EXPECT_EQ(s.X, Particles[i].X);
        EXPECT_EQ(s.Origin.Serial, ParticleOrigins[i].Serial);
        EXPECT_EQ(s.EnergyKeV, ShownKineticEnergyKeV(Particles[i].VX));
    }
    // The newest waits at the entrance with the energy of the peak voltage, 100 keV; it was
    // appended in step 5, a run time of 5 x 3e-10 s, which is 360 x 2e6 x 1.5e-9 = 1.08 degrees.
    const TParticleSample newest = SampleBunchEntry(ParticleCount);
    EXPECT_EQ(newest.X, 0);
    EXPECT_NEAR(static_cast<double>(newest.EnergyKeV), 100, 1e-9);
    EXPECT_EQ(newest.Origin.Serial, 105) << "the first bunch is 1..100, one injection a step";
    EXPECT_EQ(newest.Origin.InjectionTime, RunTimeAfter(5));
    EXPECT_NEAR(newest.Origin.InjectionPhase, 1.08, 1e-9);
}

// Checks at every pump that each entry still carries its own origin (its Y, drawn at injection and
// never changed, names it), that the serials stay in injection order, that the particles missing
// since the last pump are exactly this step's exits, and that the exits add up to the counters.
struct TIdentityCheck {
    std::vector<Extended> YOfSerial;
    std::vector<int64_t> Before; // serials in the table at the previous pump
    int64_t FarEnd = 0, Back = 0;
    int32_t MostParticles = 0;
    int64_t Runs = 0;
    std::string Failure;

    void Fail(const std::string& what) {
        if (Failure.empty())
            Failure = "step " + std::to_string(BunchTally.Steps) + ": " + what;
        StopRequested = true;
    }

    void AtPump() {
        if (BunchTally.Steps == 1) { // a new run, nested or not
            ++Runs;
            YOfSerial.assign(1, 0);
            Before.clear();
            FarEnd = Back = 0;
        }
        std::vector<int64_t> now;
        for (int32_t i = 1; i <= ParticleCount; ++i) {
            const int64_t s = ParticleOrigins[i].Serial;
            if (s <= 0 || (!now.empty() && s <= now.back()))
                return Fail("serial " + std::to_string(s) + " out of order at " +
                            std::to_string(i));
            if (s >= static_cast<int64_t>(YOfSerial.size()))
                YOfSerial.resize(s + 1, -1);
            if (YOfSerial[s] < 0)
                YOfSerial[s] = Particles[i].Y;
            else if (YOfSerial[s] != Particles[i].Y)
                return Fail("serial " + std::to_string(s) + " carries another particle's origin");
            now.push_back(s);
        }
        std::vector<int64_t> left;
        for (int k = 0; k < BunchExitCount; ++k) {
            const TParticleExit& e = BunchExits[k];
            ++(e.FarEnd ? FarEnd : Back);
            if (e.Origin.Serial != 0)
                left.push_back(e.Origin.Serial);
        }
        std::vector<int64_t> missing;
        std::set_difference(Before.begin(), Before.end(), now.begin(), now.end(),
                            std::back_inserter(missing));
        if (BunchTally.Steps > 1 && missing != left)
            return Fail("the exits are not the particles that left the table");
        if (FarEnd != BunchTally.LeftFarEnd || Back != BunchTally.TurnedBack)
            return Fail("the exits disagree with the counters");
        // The hundredth particle of the first bunch lies beyond the count and never enters.
        const int64_t realExits = FarEnd + Back - 1;
        if (99 + BunchTally.Injected != realExits + ParticleCount)
            return Fail("particles lost or made");
        MostParticles = std::max(MostParticles, ParticleCount);
        Before = std::move(now);
    }
};

struct TStreamCase {
    const char* Name;
    Species Kind;
    int Voltage, Frequency;
    int64_t Steps;
    int64_t NestedStartAt; // 0: none
};

class BunchIdentityTest : public BunchTallyTest,
                          public ::testing::WithParamInterface<TStreamCase> {};

int CaseVoltage = 100;

TEST_P(BunchIdentityTest, EveryParticleKeepsItsOriginUntilItLeaves) {
    const TStreamCase& c = GetParam();
    SelectSpecies(c.Kind);
    UpdateFrequency(c.Frequency);
    CaseVoltage = c.Voltage;
    RunHooks.VoltagePosition = [] { return CaseVoltage; };
    TIdentityCheck check;
    int64_t pumps = 0;
    OnPump = [&] {
        ++pumps;
        check.AtPump();
        if (pumps == c.NestedStartAt) {
            Paused = false;
            StartBunchRun(); // the outer run ends when it returns, without another step
        }
        if (pumps == c.Steps)
            StopRequested = true;
    };
    StartBunchRun();
    EXPECT_EQ(check.Failure, "");
    EXPECT_EQ(pumps, c.Steps);
    if (c.NestedStartAt != 0) {
        EXPECT_EQ(check.Runs, 2);
        EXPECT_EQ(BunchTally.Steps, c.Steps - c.NestedStartAt) << "the tally is the inner run's";
    }
    if (c.Kind == Species::Triton) {
        EXPECT_EQ(check.MostParticles, 2001) << "the stream reached the cap";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, BunchIdentityTest,
    ::testing::Values(TStreamCase{"design_point", Species::Proton, 100, 2000, 12000, 0},
                      // Off resonance many turn back while older particles ahead of them still fly;
                      // a bunch start inside the pump begins a run of its own.
                      TStreamCase{"off_resonance_with_a_nested_start", Species::Proton, 100, 2200,
                                  32000, 2000},
                      TStreamCase{"tritons_at_the_cap", Species::Triton, 10, 500, 50000, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// Without records the run is the same, step for step: the table, the clocks and the counters;
// only BunchExits and BunchPassages stay empty.
TEST_F(BunchTallyTest, ARunWithoutRecordsIsTheSameRunWithEmptyRecords) {
    struct TSnapshot {
        std::vector<std::pair<uint64_t, uint16_t>> Bits;
        int64_t Injected, LeftFarEnd, TurnedBack, RemovedEmpty;
        int32_t Count;
        int32_t Exits, Passages;
    };
    const auto run = [&](bool records) {
        StartUpModel(2000);
        SeedRandom(77);
        RunHooks.Records = records;
        std::vector<TSnapshot> steps;
        OnPump = [&] {
            TSnapshot s{{},
                        BunchTally.Injected,
                        BunchTally.LeftFarEnd,
                        BunchTally.TurnedBack,
                        BunchTally.RemovedEmpty,
                        ParticleCount,
                        BunchExitCount,
                        BunchPassageCount};
            for (int32_t i = 1; i <= ParticleCount; ++i)
                for (Extended v : {Particles[i].X, Particles[i].VX}) {
                    const TExtendedBits b = BitsOf(v);
                    s.Bits.push_back({b.Significand, b.SignExponent});
                }
            steps.push_back(s);
            if (BunchTally.Steps == 3000)
                StopRequested = true;
        };
        StartBunchRun();
        return steps;
    };
    const std::vector<TSnapshot> with = run(true), without = run(false);
    ASSERT_EQ(with.size(), without.size());
    int64_t exits = 0, passages = 0;
    for (size_t k = 0; k < with.size(); ++k) {
        ASSERT_EQ(with[k].Bits, without[k].Bits) << "step " << k + 1;
        ASSERT_EQ(with[k].Count, without[k].Count);
        ASSERT_EQ(with[k].Injected, without[k].Injected);
        ASSERT_EQ(with[k].LeftFarEnd, without[k].LeftFarEnd);
        ASSERT_EQ(with[k].TurnedBack, without[k].TurnedBack);
        ASSERT_EQ(with[k].RemovedEmpty, without[k].RemovedEmpty);
        EXPECT_EQ(without[k].Exits, 0);
        EXPECT_EQ(without[k].Passages, 0);
        exits += with[k].Exits;
        passages += with[k].Passages;
    }
    EXPECT_GT(exits, 0); // the records were there to leave out
    EXPECT_GT(passages, 0);
    EXPECT_EQ(with.back().RemovedEmpty, 1); // the empty entry of the first bunch
}

} // namespace
} // namespace velantor::test
