// The single-particle run: order of a step, the display clock, markers, end and stop.
#include "model/start_up.h"
#include "model/texts.h"
#include "script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ios>
#include <vector>

namespace velantor::test {
namespace {

class SingleRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        Install(script);
        DecimalSeparator = ".";
    }
    TScript script;
};

TEST_F(SingleRunTest, DesignPointEndToEnd) {
    PressSingleStart();
    EXPECT_EQ(script.FinalSpeed, "13.8326");
    EXPECT_EQ(script.FlightTime, "0.308");
    EXPECT_EQ(script.Pumps, 10275);
    EXPECT_EQ(Particles[0].VX, 1383260.35478238334872L);
    EXPECT_GT(Particles[0].X, 2.79L);
    EXPECT_EQ(script.Count("resetview"), 0);
}

TEST_F(SingleRunTest, FirstStepPumpsBeforeItMoves) {
    Extended xAtPump = -1;
    script.AtPump[1] = [&] {
        xAtPump = Particles[0].X;
        StopRequested = true;
    };
    PressSingleStart();
    EXPECT_EQ(xAtPump, 0) << "the pump comes before the integration";

    // Blank fields, wipe, clean buffer; one step with the pump first; the time of the stopped
    // run, and no final speed since the particle is still at the entrance.
    const std::vector<std::string> expected = {"edit1", "edit4", "sweep",  "resetbuffer",
                                               "pump",  "pen",   "marker", "marker",
                                               "blit",  "plot",  "edit4"};
    ASSERT_EQ(script.Calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(script.Calls[i].Op, expected[i]) << "call " << i;

    const auto markers = script.Only("marker");
    EXPECT_EQ(markers[0].A, -2) << "the start value is erased like any old pixel";
    EXPECT_EQ(markers[0].B, -2);
    EXPECT_EQ(markers[0].C, 3);
    EXPECT_EQ(markers[1].A, 0);
    EXPECT_EQ(markers[1].B, 66) << "Y = 0.1803 m is row 66";
    EXPECT_EQ(script.FinalSpeed, "      ") << "blank unless the particle passed 2.79 m";
    EXPECT_EQ(script.FlightTime, FlightTimeText(RunTimeAfter(1)));
}

TEST_F(SingleRunTest, DisplayClockIsHeldUntilTheParticlePassesTubeOne) {
    std::vector<Extended> xAtPump;
    script.OnEveryPump = [&] { xAtPump.push_back(Particles[0].X); };
    PressSingleStart();
    const Extended entrance = 2.0L * TubeLength[1];

    // Pump k sees the position after step k - 1; the plot of step k follows its move.
    const auto plots = script.Only("plot");
    ASSERT_EQ(plots.size(), xAtPump.size());
    int heldSteps = 0;
    for (size_t k = 0; k + 1 < xAtPump.size() && !(xAtPump[k + 1] > entrance); ++k) {
        EXPECT_EQ(plots[k].A, 8) << "step " << k + 1;
        EXPECT_EQ(plots[k].Value, 1000) << "crest of the held wave";
        ++heldSteps;
    }
    EXPECT_GT(heldSteps, 1000);
    EXPECT_GT(plots[heldSteps + 20].A, 8) << "the trace runs once the particle is past";

    const auto labels = script.Only("polarity");
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels[0].A, -1);
    EXPECT_GT(xAtPump[labels[0].Pump], entrance) << "labels only once past the entrance";
    EXPECT_LE(xAtPump[labels[0].Pump - 1], entrance) << "and at the first step after";
    for (size_t i = 1; i < labels.size(); ++i)
        EXPECT_EQ(labels[i].A, -labels[i - 1].A) << "labels alternate";
}

TEST_F(SingleRunTest, MarkerMovesOnlyWhenItsPixelChanges) {
    PressSingleStart();
    const auto markers = script.Only("marker");
    ASSERT_EQ(markers.size() % 2, 0u);
    const int steps = script.Pumps;
    EXPECT_LT(static_cast<int>(markers.size() / 2), steps / 5) << "slow pixel, few redraws";
    for (size_t i = 2; i < markers.size(); i += 2) {
        EXPECT_EQ(markers[i].A, markers[i - 1].A) << "each update erases the last drawn block";
        EXPECT_EQ(markers[i].B, markers[i - 1].B);
        EXPECT_NE(markers[i + 1].A, markers[i].A);
    }
    // The last step ends past 2.79 m after a move of 1383260 m/s x 3e-10 s = 4.15e-4 m: 366 x X
    // lies in (1021.14, 1021.29], so the last block is drawn at column 1021, row 66.
    EXPECT_EQ(markers.back().A, 1021);
    EXPECT_EQ(markers.back().B, 66);
    EXPECT_EQ(script.Count("blit"), steps) << "one copy per step";
}

TEST_F(SingleRunTest, GapMarkersFollowTheirStepsPointInEveryGap) {
    PressSingleStart();
    int bands = 0;
    bool inBand = false;
    for (size_t i = 0; i < script.Calls.size(); ++i) {
        const TCall& c = script.Calls[i];
        if (c.Op == "gap") {
            ASSERT_EQ(script.Calls[i - 1].Op, "plot");
            EXPECT_EQ(script.Calls[i - 1].A, c.A) << "the line covers its step's point";
            if (!inBand)
                ++bands;
            inBand = true;
        } else if (c.Op == "plot" &&
                   (i + 1 == script.Calls.size() || script.Calls[i + 1].Op != "gap")) {
            inBand = false;
        }
    }
    EXPECT_EQ(bands, 9) << "one band of adjacent steps per gap";
}

TEST_F(SingleRunTest, SweepRestartsAfterThePointAtColumn999) {
    // The slow triton at its preset needs more than one sweep.
    SelectSpecies(Species::Triton);
    UpdateFrequency(1156);
    PressSingleStart();
    ASSERT_NE(script.FinalSpeed, "      ");
    int restarts = 0;
    for (size_t i = 4; i < script.Calls.size(); ++i) {
        if (script.Calls[i].Op != "sweep")
            continue;
        ++restarts;
        size_t p = i - 1;
        while (script.Calls[p].Op != "plot")
            --p;
        EXPECT_GE(script.Calls[p].A, 999);
        size_t n = i + 1;
        while (n < script.Calls.size() && script.Calls[n].Op != "plot")
            ++n;
        if (n < script.Calls.size()) {
            EXPECT_LE(script.Calls[n].A, 9) << "next point at the left again";
        }
    }
    EXPECT_GE(restarts, 1);
}

TEST_F(SingleRunTest, StopCompletesTheStepAndWritesTheTime) {
    Extended xAtPump = 0;
    script.AtPump[3000] = [&] {
        xAtPump = Particles[0].X;
        PressNeu();
    };
    PressSingleStart();
    EXPECT_EQ(script.Pumps, 3000);
    EXPECT_GT(Particles[0].X, xAtPump) << "the step after the pump is completed";
    EXPECT_EQ(script.FinalSpeed, "      ");
    EXPECT_EQ(script.FlightTime, FlightTimeText(RunTimeAfter(3000)));
    ASSERT_EQ(script.Count("resetview"), 2) << "once by Neu, once at the end of the run";
    EXPECT_EQ(script.Calls.back().Op, "resetview");
}

TEST_F(SingleRunTest, PauseSpinsThePumpWithoutAdvancing) {
    std::vector<Extended> xs;
    script.OnEveryPump = [&] { xs.push_back(Particles[0].X); };
    PauseFor(script, 10, 50);
    script.AtPump[100] = [] { StopRequested = true; };
    PressSingleStart();
    EXPECT_EQ(script.Pumps, 100);
    for (int k = 10; k < 60; ++k)
        EXPECT_EQ(xs[k], xs[9]) << "pump " << k + 1;
    EXPECT_EQ(script.Count("blit"), 100 - 50);
    EXPECT_EQ(script.FlightTime, FlightTimeText(RunTimeAfter(50)));
}

TEST_F(SingleRunTest, TurnedBackParticleShowsOnlyTheTime) {
    UpdateFrequency(1415); // gap 1 brakes at its crest when the proton arrives
    PressSingleStart();
    EXPECT_LT(Particles[0].X, 0);
    EXPECT_EQ(script.FinalSpeed, "      ");
    EXPECT_NE(script.FlightTime, "      ");
    EXPECT_EQ(script.FlightTime, FlightTimeText(RunTimeAfter(script.Pumps)));
}

TEST_F(SingleRunTest, EndOfTheLineIsBeyond279) {
    UpdateTimeStep(120);
    Particles[0] = TParticle{2.79L, 0.1803L, 0, 0, 1021, 66};
    script.AtPump[3] = [] { StopRequested = true; };
    RunSingleParticle();
    EXPECT_EQ(script.Pumps, 3) << "X = 2.79 exactly does not end the run";
    EXPECT_EQ(script.FinalSpeed, "<unset>");

    TScript again;
    Install(again);
    Particles[0] = TParticle{NextAfter(2.79L, 3), 0.1803L, 0, 0, 1021, 66};
    RunSingleParticle();
    EXPECT_EQ(again.Pumps, 1);
    EXPECT_EQ(again.FinalSpeed, "0.0000");
}

TEST_F(SingleRunTest, SpeedChangeAppliesFromTheNextStep) {
    std::vector<Extended> xs;
    script.OnEveryPump = [&] { xs.push_back(Particles[0].X); };
    script.AtPump[20] = [&] {
        script.Speed = 240;
        UpdateTimeStep(240); // what ScrollBar2Change does
    };
    script.AtPump[23] = [] { StopRequested = true; };
    PressSingleStart();
    const Extended v = InjectionSpeed;
    EXPECT_NEAR(static_cast<double>((xs[20] - xs[19]) / v), 3e-10, 1e-22) << "step 20 old step";
    EXPECT_NEAR(static_cast<double>((xs[21] - xs[20]) / v), 6e-10, 1e-22) << "step 21 new step";
}

// At speed 120 the step is 120 x 2.5e-12 = 0xa.4ed3f1b0e72604fp-35 s in extended precision, a
// little more than the double 0x1.49da7e361ce4cp-32 (by 0x9.ep-92). RunTime is a double that gets
// the extended step added and is rounded once per step. Up to six steps each sum rounds back to
// n times the double step. Step 7 adds to 0x1.eec7bd512b572p-30 and gives 0x1.209f2e6f59482|814p-29
// (the digits behind the bar fall off in the double): above the half, so it rounds up to ...483.
// The double step alone would give ...482|8 exactly, a tie that goes to the even ...482, and from
// there on one unit lower in every step.
TEST_F(SingleRunTest, RunTimeAddsTheExtendedStepAndRoundsOncePerStep) {
    std::vector<double> runTimeAtPump;
    script.OnEveryPump = [&] { runTimeAtPump.push_back(SingleTally.RunTime); };
    script.AtPump[10] = [] { StopRequested = true; };
    PressSingleStart();
    const double expected[] = {
        0,                     // pump 1: no step yet
        0x1.49da7e361ce4cp-32, // after step 1
        0x1.49da7e361ce4cp-31, // 2
        0x1.eec7bd512b572p-31, // 3
        0x1.49da7e361ce4cp-30, // 4
        0x1.9c511dc3a41dfp-30, // 5
        0x1.eec7bd512b572p-30, // 6
        0x1.209f2e6f59483p-29, // 7: not ...482
        0x1.49da7e361ce4dp-29, // 8: not ...4c
        0x1.7315cdfce0817p-29, // 9: not ...816
        0x1.9c511dc3a41e1p-29, // 10: not ...1e0
    };
    ASSERT_EQ(runTimeAtPump.size(), 10u);
    for (size_t k = 0; k < runTimeAtPump.size(); ++k)
        EXPECT_EQ(runTimeAtPump[k], expected[k])
            << "pump " << k + 1 << ": " << std::hexfloat << runTimeAtPump[k];
    EXPECT_EQ(SingleTally.RunTime, expected[10]) << std::hexfloat << SingleTally.RunTime;
}

// Speed 144, stopped after 875 steps: 875 x 144 x 2.5e-12 s = 3.15e-7 s, shown as 0.0315 us, a
// half at the third decimal that goes away from zero when the sum is not below it. The sum of the
// extended steps is 0x1.523a8a6a7ca09p-22 = 3.1500000000000000163e-7 s: "0.032". Adding the step
// rounded to a double would give 0x1.523a8a6a7ca08p-22 = 3.1499999999999994869e-7 s: "0.031".
TEST_F(SingleRunTest, AccelerationTimeOfAStoppedRunFromTheExtendedSum) {
    script.Speed = 144;
    script.AtPump[875] = [] { StopRequested = true; };
    PressSingleStart();
    EXPECT_EQ(SingleTally.RunTime, 0x1.523a8a6a7ca09p-22) << std::hexfloat << SingleTally.RunTime;
    EXPECT_EQ(script.FlightTime, "0.032");
}

// Observers read the tally after each run, and some make several runs in one process (a scan, a
// worksheet): each run's crossings are its own. Gap 1's window begins at G1 - 0.005 = 0.32327104 m;
// the particle enters it in the step after the drift that passes that point. The proton at the
// design point (437694.72752591426 m/s x 3e-10 s per step) passes it after 2462 drifts (0.3232813
// m; 2461 reach 0.3231500 m), the triton at its preset (252968.19127593195 m/s) after 4260
// (0.3232933 m; 4259 reach 0.3232175 m). Both enter with 100 keV, the injection energy at 100 kV,
// and every later gap with what the one before left them.
TEST_F(SingleRunTest, EachRunTalliesOnlyItsOwnGapCrossings) {
    const struct {
        const char* Name;
        Species Kind;
        int Frequency;
        int DriftsToGap1;
        int64_t Steps;
    } runs[] = {
        {"proton at the design point", Species::Proton, 2000, 2462, 10275},
        {"then the triton at its preset", Species::Triton, 1156, 4260, 17754},
        {"then the proton again", Species::Proton, 2000, 2462, 10275},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.Name);
        SelectSpecies(r.Kind);
        UpdateFrequency(r.Frequency);
        PressSingleStart();
        const TSingleTally& t = SingleTally;
        EXPECT_EQ(t.Steps, r.Steps);
        EXPECT_EQ(t.CrossingCount, 9);
        EXPECT_EQ(t.Crossings[0].RunTime, RunTimeAfter(r.DriftsToGap1));
        EXPECT_NEAR(static_cast<double>(t.Crossings[0].EntryKeV), 100, 1e-9);
        for (int k = 1; k <= 9; ++k) {
            const TGapCrossing& c = t.Crossings[k - 1];
            EXPECT_EQ(c.Gap, k);
            if (k == 1)
                continue;
            const TGapCrossing& before = t.Crossings[k - 2];
            EXPECT_GT(c.RunTime, before.RunTime) << "gap " << k;
            EXPECT_NEAR(static_cast<double>(c.EntryKeV),
                        static_cast<double>(before.EntryKeV + before.GainKeV), 1e-9)
                << "gap " << k;
        }
    }
}

TEST_F(SingleRunTest, VariableTraceFollowsTheVoltage) {
    script.Constant = false;
    script.Voltage = 100;
    script.AtPump[2] = [] { StopRequested = true; };
    PressSingleStart();
    const auto plots = script.Only("plot");
    EXPECT_NEAR(plots[0].Value, 700, 1e-12) << "0.7 x 10 x position at the held crest";
}

// The trace points of a run with "variabel" and the display clock each was computed from, with no
// other hook: the sweep over all voltage positions makes millions of steps.
struct TTracePoint {
    Extended Clock;
    double Value;
};
std::vector<TTracePoint> TracePoints;
int TraceVoltage = 100;

void InstallTraceRecorder(int voltage) {
    StartUpModel(2000);
    TracePoints.clear();
    TraceVoltage = voltage;
    RunHooks = TRunHooks{};
    RunHooks.VoltagePosition = [] { return TraceVoltage; };
    RunHooks.TraceConstant = [] { return false; };
    RunHooks.TraceVariable = [] { return true; };
    RunHooks.PlotTracePoint = [](int32_t, double v) { TracePoints.push_back({RfClock, v}); };
}

// With "variabel" the trace value is cos(2 pi f RfClock) x ((position x 0.7) x 10), rounded to a
// double once. The order of the amplitude matters: 0.7 is 0xb.333333333333333p-4, a little below
// 7/10, and at the positions 13, 18, 26, 31, 36, 47, 52, 57, 62, 67, 72, 94, 99, 104, 109, 114,
// 119, 124, 129, 134, 139, 144, 183, 188, 193 and 198 (position x 0.7) x 10 is one unit in the
// last place below the whole number 7 x position that 10 x position x 0.7 gives (at 13:
// 0xb.5ffffffffffffffp+3 against 91). At the held crest both round to the same double; later in
// the run some steps at each of them but 134 get another double from the other order.
TEST(SingleRunTrace, VariableValueIsTheWrittenProductAtEveryVoltagePosition) {
    for (int p = 10; p <= 200; ++p) {
        InstallTraceRecorder(p);
        PressSingleStart();
        ASSERT_GT(TracePoints.size(), 1000u) << "position " << p;
        for (size_t s = 0; s < TracePoints.size(); ++s) {
            const TTracePoint& t = TracePoints[s];
            const double written = static_cast<double>(GeneratorPhaseCos(t.Clock) *
                                                       ((Extended(p) * kVariableTraceScale) * 10));
            ASSERT_EQ(t.Value, written) << "position " << p << ", step " << s + 1 << ": "
                                        << std::hexfloat << t.Value << " against " << written;
        }
    }
    RunHooks = TRunHooks{};
}

// Position 104, step 3436: RfClock is 1802 steps of 3e-10 s, 0x9.11dbfc68e762302p-24 s (5.406e-7),
// and its cosine at 2 MHz 0xd.f65f4a1d1252a32p-4 (0.87264946890458775224). Times 728 that is
// 0x9.ed27beb0ab06cp+6, exactly halfway between the doubles 0x1.3da4f7d61560dp+9 and
// 0x1.3da4f7d61560ep+9, a tie that would go to the even ...0e. The written amplitude
// (104 x 0.7) x 10 = 0xb.5ffffffffffffffp+6 is one unit below 728 and puts the product just below
// the half, so the trace gets ...0d (635.28881336253983).
TEST(SingleRunTrace, VariableValueWhereTheOrderOfTheAmplitudeDecidesTheDouble) {
    InstallTraceRecorder(104);
    PressSingleStart();
    ASSERT_GE(TracePoints.size(), 3436u);
    EXPECT_EQ(TracePoints[3435].Clock, 0x9.11dbfc68e762302p-24L)
        << std::hexfloat << static_cast<double>(TracePoints[3435].Clock);
    EXPECT_EQ(TracePoints[3435].Value, 0x1.3da4f7d61560dp+9)
        << std::hexfloat << TracePoints[3435].Value;
    RunHooks = TRunHooks{};
}

} // namespace
} // namespace velantor::test
