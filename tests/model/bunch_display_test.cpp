// What the bunch run shows: the display clock held until entry 1 is past tube 1, the trace points
// and polarity labels over the first periods, the trace column's ties and the sweep restart.
#include "script.h"

#include <gtest/gtest.h>

#include <vector>

namespace velantor::test {
namespace {

// Leaves behind what a different earlier run would: another species, frequency, speed and
// voltage, a table full of moving particles, a running display clock half a period into the
// wave (cos = -1 at 2 MHz) and a counter far past any spacing.
void RunSomethingElseFirst() {
    TScript earlier;
    Install(earlier);
    earlier.Speed = 30;
    earlier.Voltage = 150;
    SelectSpecies(Species::Triton);
    UpdateFrequency(1156);
    earlier.AtPump[500] = [] { StopRequested = true; };
    PressBunchStart();
    RfClock = 2.5e-7L;
    InjectionCounter = 1000;
}

struct TPoint {
    int Step;
    int Column;
    double Value;
};

// Worked at the preset (2 MHz, speed 120: 3e-10 s per step, 100 kV). Entry 1 is the first fresh
// particle: it moves down in step 1 and drifts from step 2 on at 437694.72752591426 m/s x 3e-10 s
// = 1.3130842e-4 m per step; 2 x L1 = 0.21884736 m takes 1666.63, so 1667 moves: it is past in
// step 1668. Until then RfClock is 0 at the trace: column 8, value 1000. From step 1668 on
// RfClock at step s is n x 3e-10 s with n = s - 1667: column round(0.075 n) + 8, value
// 1000 cos(2 pi 2e6 n 3e-10) = 1000 cos(0.0037699 n).
const TPoint kPoints[] = {
    {1, 8, 1000},
    {1667, 8, 1000},
    {1668, 8, 999.9928938932474},  // n = 1
    {1673, 8, 999.7441907610622},  // n = 6: 0.45
    {1674, 9, 999.6518205634258},  // n = 7: 0.525
    {1700, 10, 992.2714163170857}, // n = 33: 2.475
    {1701, 11, 991.7965715056101}, // n = 34: 2.55
    {2084, 39, -1.2566367307021},  // n = 417: 31.275, just past the quarter period
    {2917, 102, 0},                // n = 1250: the three-quarter zero crossing
    {2918, 102, 3.769902254506},   // n = 1251: 93.825
    {3751, 164, -2.513271477004},  // n = 2084: 156.3
    {4000, 183, -808.2777230630},  // n = 2333: 174.975
};

// The labels: sign -1 at once in step 1 (RfClock = 0, no position condition), then a flip in the
// first step whose cosine has the other sign. n > 416.67 gives step 2084. At n = 1250 the cosine
// is 0 exactly in decimal; the run's sum of 1250 steps lies a hair before the crossing (the
// value -2.5e-14 of step 2917), so the flip falls on n = 1251, step 2918. n > 2083.33 gives 3751.
const struct {
    int Step;
    int Sign;
} kLabels[] = {{1, -1}, {2084, +1}, {2918, -1}, {3751, +1}};

TEST(BunchRunDisplay, FirstBunchHoldsTheClockThenRunsTheTraceAndTheLabels) {
    for (const bool afterAnotherRun : {false, true}) {
        SCOPED_TRACE(afterAnotherRun ? "after another run" : "fresh start-up");
        if (afterAnotherRun)
            RunSomethingElseFirst();
        TScript script;
        Install(script);
        script.AtPump[4000] = [] { StopRequested = true; };
        PressBunchStart();

        const auto plots = script.Only("plot");
        ASSERT_EQ(plots.size(), 4000u);
        for (int s = 1; s <= 1667; ++s) {
            ASSERT_EQ(plots[s - 1].A, 8) << "step " << s;
            ASSERT_EQ(plots[s - 1].Value, 1000) << "step " << s;
        }
        for (const TPoint& p : kPoints) {
            EXPECT_EQ(plots[p.Step - 1].A, p.Column) << "step " << p.Step;
            EXPECT_NEAR(plots[p.Step - 1].Value, p.Value, 1e-9) << "step " << p.Step;
        }

        const auto labels = script.Only("polarity");
        ASSERT_EQ(labels.size(), std::size(kLabels));
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i].Pump + 1, kLabels[i].Step) << "label " << i;
            EXPECT_EQ(labels[i].A, kLabels[i].Sign) << "label " << i;
        }
        EXPECT_EQ(script.Count("sweep"), 1) << "only the start's wipe: the sweep is at column 183";
    }
}

// At speed 400 a step is 1e-9 s, a quarter column: the column of step s is
// round((s - 1) / 4) + 8. The sums of 1e-9 land exactly on the halves 0.5 (step 3) and 2.5
// (step 11), which go to the even column; 1.5 (step 7) goes up either way. The first sweep reaches
// 990.5 + a hair in step 3963: column 999, the restart; steps 3959..3962 stay at 998.
TEST(BunchRunDisplay, TraceColumnTiesGoToEvenAndTheSweepRestartsAt999) {
    TScript script;
    Install(script);
    script.Speed = 400;
    FillStandingStream(4); // entry 1 past tube 1: the display clock runs from step 1
    script.AtPump[3970] = [] { StopRequested = true; };
    RunBunches();

    const auto plots = script.Only("plot");
    ASSERT_EQ(plots.size(), 3970u);
    const struct {
        int Step, Column;
        const char* Why;
    } rows[] = {
        {2, 8, "0.25"},
        {3, 8, "tie 0.5 goes to even"},
        {4, 9, "0.75"},
        {7, 10, "tie 1.5 goes to even"},
        {10, 10, "2.25"},
        {11, 10, "tie 2.5 goes to even"},
        {12, 11, "2.75"},
        {3958, 997, "989.25"},
        {3959, 998, "989.5"},
        {3962, 998, "990.25: no restart at 998"},
        {3963, 999, "restart at 999"},
        {3964, 8, "a new sweep: 0.25 after the restart"},
        {3966, 9, "0.75"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(plots[r.Step - 1].A, r.Column) << "step " << r.Step << ": " << r.Why;

    // The only wipe comes right after the point of step 3963, before the next step's pump.
    int sweeps = 0;
    for (size_t i = 0; i < script.Calls.size(); ++i) {
        if (script.Calls[i].Op != "sweep")
            continue;
        ++sweeps;
        ASSERT_GT(i, 0u);
        EXPECT_EQ(script.Calls[i - 1].Op, "plot");
        EXPECT_EQ(script.Calls[i - 1].Pump, 3962) << "the point of step 3963";
    }
    EXPECT_EQ(sweeps, 1);
}

} // namespace
} // namespace velantor::test
