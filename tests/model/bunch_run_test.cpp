// The bunch run: the fixed first step, the pass over the table, removal and injection.
#include "script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace velantor::test {
namespace {

class BunchRunTest : public ::testing::Test {
protected:
    void SetUp() override { Install(script); }

    // Injections per step; entry k - 1 is step k (pump k closes step k).
    std::vector<int64_t> RunSteps(int steps) {
        std::vector<int64_t> injected;
        script.OnEveryPump = [&, last = int64_t{0}]() mutable {
            injected.push_back(BunchTally.Injected - last);
            last = BunchTally.Injected;
            if (script.Pumps == steps)
                StopRequested = true;
        };
        PressBunchStart();
        return injected;
    }
    TScript script;
};

TEST_F(BunchRunTest, FirstStepFollowsItsFixedCourse) {
    script.AtPump[1] = [] { StopRequested = true; };
    PressBunchStart();

    ASSERT_EQ(script.Count("polarity"), 1);
    EXPECT_EQ(script.Only("polarity")[0].A, -1) << "labels at once, no position condition";
    EXPECT_EQ(BunchTally.TurnedBack, 1) << "the all-zero entry 1 is removed";

    // Entries 2..98 moved and were drawn; entry 1 moved down into the freed slot and waits like
    // entry 99 at the count.
    const auto markers = script.Only("marker");
    EXPECT_EQ(markers.size(), 2u * 97);
    for (size_t i = 0; i < markers.size(); i += 2) {
        EXPECT_EQ(markers[i].A, -1);
        EXPECT_EQ(markers[i].C, 1) << "width 1 in the bunch run";
        EXPECT_EQ(markers[i + 1].A, 0);
    }
    EXPECT_EQ(Particles[1].X, 0);
    EXPECT_EQ(Particles[1].PixelX, -1);
    for (int i = 2; i <= 98; ++i)
        EXPECT_GT(Particles[i].X, 0) << i;
    EXPECT_EQ(Particles[99].X, 0);
    EXPECT_EQ(Particles[99].PixelX, -1);

    EXPECT_EQ(BunchTally.Injected, 1) << "the window is open at the start";
    EXPECT_EQ(ParticleCount, 100);
    EXPECT_EQ(Particles[100].PixelX, -1);
    EXPECT_EQ(script.Only("plot")[0].A, 8) << "display clock held: entry 1 at the entrance";
}

// After a bunch run entry 1 holds the oldest particle of the old stream, somewhere in the line. A
// new bunch start clears the table first, so its first step runs the same fixed course as after a
// fresh start: the all-zero entry 1 is removed, entries 2..98 are moved and drawn, and the stream
// keeps 100 entries with the first injection.
TEST_F(BunchRunTest, BunchStartAfterABunchRunBeginsWithTheAllZeroEntry) {
    const struct {
        const char* Name;
        bool Nested;
        void (*End)(); // how the old run is left at its pump 50; null when the new one nests
    } cases[] = {
        {"after a stop", false, [] { StopRequested = true; }},
        {"after Neu", false, PressNeu},
        {"nested inside the old run", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Install(script);
        Extended oldFirstX = 0;
        struct {
            TBunchTally Tally;
            int32_t Count;
            TParticle First, Last;
            std::vector<Extended> Moved;
        } step1;
        // Pump 51 closes step 1 of the new run in all three cases.
        const auto startNew = [&] {
            oldFirstX = Particles[1].X;
            script.AtPump[51] = [&] {
                step1.Tally = BunchTally;
                step1.Count = ParticleCount;
                step1.First = Particles[1];
                step1.Last = Particles[99];
                for (int i = 2; i <= 98; ++i)
                    step1.Moved.push_back(Particles[i].X);
                StopRequested = true;
            };
            PressBunchStart();
        };
        if (c.Nested) {
            script.AtPump[50] = startNew;
            PressBunchStart();
        } else {
            script.AtPump[50] = c.End;
            PressBunchStart();
            startNew();
        }
        ASSERT_EQ(script.Pumps, 51);
        ASSERT_GT(oldFirstX, 0) << "the old stream's oldest particle was under way";

        EXPECT_EQ(step1.Tally.TurnedBack, 1) << "the all-zero entry 1 is removed";
        EXPECT_EQ(step1.Tally.LeftFarEnd, 0);
        EXPECT_EQ(step1.Tally.Injected, 1);
        EXPECT_EQ(step1.Count, 100);
        EXPECT_EQ(step1.First.X, 0) << "a fresh particle moved down, not moved";
        EXPECT_EQ(step1.First.PixelX, -1);
        // One drift from the entrance at the injection speed, no field there.
        ASSERT_EQ(step1.Moved.size(), 97u);
        for (size_t i = 0; i < step1.Moved.size(); ++i)
            EXPECT_EQ(step1.Moved[i], InjectionSpeed * TimeStep) << "entry " << i + 2;
        EXPECT_EQ(step1.Last.X, 0) << "entry 99 waits at the count";
        EXPECT_EQ(step1.Last.PixelX, -1);
        int markers = 0;
        for (const TCall& m : script.Only("marker"))
            markers += m.Pump == 50;
        EXPECT_EQ(markers, 2 * 97) << "markers drawn in step 1 of the new run";
    }
}

TEST_F(BunchRunTest, PumpClosesTheStep) {
    bool movedBeforePump = false;
    script.AtPump[1] = [&] {
        movedBeforePump = Particles[2].X > 0;
        StopRequested = true;
    };
    PressBunchStart();
    EXPECT_TRUE(movedBeforePump);
    EXPECT_EQ(script.Calls.back().Op, "pump") << "the stop ends the run right after the pump";
}

// The window at 2 MHz: cos(2 pi f t) > 0.99 for |t - m x 5e-7 s| < acos(0.99) / (2 pi f) =
// 1.12633e-8 s, with t the RunTime after step k, k x dt. Worked by hand for each speed (the
// nearest bounds, 19849.82 and 20150.18 at speed 30, are a fifth of a step clear) and checked
// once against the run.
struct TWindow {
    int First, Last;
};

TEST_F(BunchRunTest, InjectionOnlyInsideTheWindowAtTheSpacingOfTheSpeed) {
    const struct {
        int Speed;
        int Spacing;
        TWindow Windows[4];
    } cases[] = {
        {120, 1, {{1, 37}, {1630, 1704}, {3296, 3370}, {4963, 5037}}},     // dt 3e-10 s
        {64, 2, {{1, 70}, {3055, 3195}, {6180, 6320}, {9305, 9445}}},      // 1.6e-10 s
        {320, 0, {{1, 14}, {611, 639}, {1236, 1264}, {1861, 1889}}},       // 8e-10 s
        {30, 5, {{1, 150}, {6517, 6816}, {13184, 13483}, {19850, 20150}}}, // 7.5e-11 s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Speed);
        Install(script);
        script.Speed = c.Speed;
        const int steps = static_cast<int>(1.6e-6 / (c.Speed * 2.5e-12)); // 3.2 periods
        const std::vector<int64_t> injected = RunSteps(steps);
        ASSERT_EQ(injected.size(), static_cast<size_t>(steps));
        const auto inWindow = [&](int step) {
            return std::any_of(std::begin(c.Windows), std::end(c.Windows),
                               [&](const TWindow& w) { return w.First <= step && step <= w.Last; });
        };
        int last = -1000, first = 0;
        for (int step = 1; step <= steps; ++step) {
            const int64_t n = injected[step - 1];
            ASSERT_LE(n, 1) << "at most one per step";
            if (n) {
                EXPECT_TRUE(inWindow(step)) << "step " << step;
                EXPECT_GE(step - last, std::max(c.Spacing, 1)) << "step " << step;
                last = step;
                if (!first)
                    first = step;
            }
            if (inWindow(step) && c.Spacing <= 1) {
                EXPECT_EQ(n, 1) << "every step of the window injects: step " << step;
            }
        }
        // The counter starts at 0 and counts before the test.
        EXPECT_EQ(first, std::max(c.Spacing, 1)) << "first injection";
        for (int w = 1; w < 4; ++w)
            EXPECT_EQ(injected[c.Windows[w].First - 1], 1) << "a later window injects at once";
    }
}

TEST_F(BunchRunTest, NoInjectionOnceThePassVisited2000) {
    const struct {
        int Count;
        int64_t Injected;
    } cases[] = {{2000, 1}, {2001, 0}};
    for (const auto& c : cases) {
        Install(script);
        FillStandingStream(c.Count);
        script.AtPump[1] = [] { StopRequested = true; };
        RunBunches();
        EXPECT_EQ(BunchTally.Injected, c.Injected) << "count " << c.Count;
        EXPECT_LE(ParticleCount, 2001);
    }
}

TEST_F(BunchRunTest, RemovalMovesTheNextEntryDownWithoutMovingItTwice) {
    script.Speed = 1; // no injection in the first step
    ParticleCount = 0;
    const Extended beyond = NextAfter(2.8L, 3);
    AppendParticle(1.25L, 0.15L, 0, 0, 458, 55);    // 1 stays
    AppendParticle(2.8L, 0.15L, 0, 0, 1025, 55);    // 2 exactly at 2.8 stays
    AppendParticle(beyond, 0.15L, 0, 0, 1025, 55);  // 3 leaves
    AppendParticle(1.25L, 0.15L, 1e6L, 0, 458, 55); // 4 moves into slot 3, unmoved this step
    AppendParticle(1.26L, 0.15L, 1e6L, 0, 461, 55); // 5 moves into slot 4 and is moved
    AppendParticle(0, 0.15L, 1e6L, 0, -1, -1);      // 6 waits at the count
    script.AtPump[1] = [] { StopRequested = true; };
    RunBunches();

    EXPECT_EQ(ParticleCount, 5);
    EXPECT_EQ(BunchTally.LeftFarEnd, 1);
    EXPECT_EQ(Particles[2].X, 2.8L);
    EXPECT_EQ(Particles[3].X, 1.25L) << "moved down, not moved again";
    EXPECT_GT(Particles[4].X, 1.26L);
    EXPECT_EQ(Particles[5].X, 0) << "the newest waits";
    EXPECT_EQ(Particles[6].X, 0) << "stale copy of the newest";
}

TEST_F(BunchRunTest, RemovingTheLastVisitedEndsThePass) {
    script.Speed = 1; // no injection in the first step
    ParticleCount = 0;
    AppendParticle(1.25L, 0.15L, 0, 0, 458, 55);
    AppendParticle(0, 0.15L, -1, 0, 5, 55); // turned back: X <= 0 after its move
    AppendParticle(0, 0.15L, 1e6L, 0, -1, -1);
    script.AtPump[1] = [] { StopRequested = true; };
    RunBunches();
    EXPECT_EQ(ParticleCount, 2);
    EXPECT_EQ(BunchTally.TurnedBack, 1);
    EXPECT_EQ(Particles[2].X, 0) << "the newest moved down to the count and still waits";
    EXPECT_EQ(script.Count("marker"), 2) << "only the turned-back particle was redrawn";
}

TEST_F(BunchRunTest, NewestParticleWaitsUntilTheNextInjection) {
    script.Speed = 30; // five steps between injections
    std::vector<Extended> newestX;
    int newestIndex = 0;
    script.OnEveryPump = [&] {
        if (script.Pumps == 1)
            newestIndex = ParticleCount;
        if (newestIndex)
            newestX.push_back(Particles[newestIndex].X);
        if (script.Pumps == 12)
            StopRequested = true;
    };
    PressBunchStart();
    // The entry at the count after step 1 waits until the injection of step 5 appends a newer
    // one; from step 6 on it moves.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(newestX[k], 0) << "pump " << k + 1;
    EXPECT_GT(newestX[5], 0);
}

TEST_F(BunchRunTest, PauseHoldsEverything) {
    PauseFor(script, 5, 40);
    std::vector<int> counts;
    script.OnEveryPump = [&] {
        counts.push_back(ParticleCount);
        if (script.Pumps == 60)
            StopRequested = true;
    };
    PressBunchStart();
    EXPECT_EQ(script.Count("blit"), 60 - 40);
    for (int k = 5; k < 45; ++k)
        EXPECT_EQ(counts[k], counts[4]);
}

TEST_F(BunchRunTest, NeuEndsAtOnceAndResetsTheView) {
    script.AtPump[50] = PressNeu;
    PressBunchStart();
    EXPECT_EQ(script.Pumps, 50);
    EXPECT_EQ(script.Count("resetview"), 2);
    EXPECT_EQ(script.Calls.back().Op, "resetview");
    EXPECT_EQ(script.FlightTime, "      ") << "the bunch run writes no results";
}

} // namespace
} // namespace velantor::test
