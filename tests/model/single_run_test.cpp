// The single-particle run: order of a step, the display clock, markers, end and stop.
#include "script.h"
#include "model/texts.h"

#include <gtest/gtest.h>

#include <cmath>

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
    long double xAtPump = -1;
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
    std::vector<long double> xAtPump;
    script.OnEveryPump = [&] { xAtPump.push_back(Particles[0].X); };
    PressSingleStart();
    const long double entrance = 2.0L * TubeLength[1];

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
        } else if (c.Op == "plot" && (i + 1 == script.Calls.size() ||
                                      script.Calls[i + 1].Op != "gap")) {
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
    long double xAtPump = 0;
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
    std::vector<long double> xs;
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
    Particles[0] = TParticle{std::nextafter(2.79L, 3.0L), 0.1803L, 0, 0, 1021, 66};
    RunSingleParticle();
    EXPECT_EQ(again.Pumps, 1);
    EXPECT_EQ(again.FinalSpeed, "0.0000");
}

TEST_F(SingleRunTest, SpeedChangeAppliesFromTheNextStep) {
    std::vector<long double> xs;
    script.OnEveryPump = [&] { xs.push_back(Particles[0].X); };
    script.AtPump[20] = [&] {
        script.Speed = 240;
        UpdateTimeStep(240); // what ScrollBar2Change does
    };
    script.AtPump[23] = [] { StopRequested = true; };
    PressSingleStart();
    const long double v = InjectionSpeed;
    EXPECT_NEAR(static_cast<double>((xs[20] - xs[19]) / v), 3e-10, 1e-22) << "step 20 old step";
    EXPECT_NEAR(static_cast<double>((xs[21] - xs[20]) / v), 6e-10, 1e-22) << "step 21 new step";
}

TEST_F(SingleRunTest, VariableTraceFollowsTheVoltage) {
    script.Constant = false;
    script.Voltage = 100;
    script.AtPump[2] = [] { StopRequested = true; };
    PressSingleStart();
    const auto plots = script.Only("plot");
    EXPECT_NEAR(plots[0].Value, 700, 1e-12) << "0.7 x 10 x position at the held crest";
}

} // namespace
} // namespace velantor::test
