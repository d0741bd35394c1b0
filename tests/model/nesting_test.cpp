// A start pressed inside a run's event pump nests a new run; how each older run ends.
#include "model/texts.h"
#include "script.h"

#include <gtest/gtest.h>

namespace velantor::test {
namespace {

class NestingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Install(script);
        DecimalSeparator = ".";
    }
    // Index of the last call of an op, or -1.
    int LastIndex(const std::string& op) const {
        for (int i = static_cast<int>(script.Calls.size()) - 1; i >= 0; --i)
            if (script.Calls[i].Op == op)
                return i;
        return -1;
    }
    TScript script;
};

TEST_F(NestingTest, SingleInsideBunchEndsTheBunchRunWithoutAnotherStep) {
    int innerEnd = 0;
    script.AtPump[40] = [&] {
        PressSingleStart();
        innerEnd = static_cast<int>(script.Calls.size());
    };
    PressBunchStart();
    EXPECT_TRUE(SingleMode);
    EXPECT_TRUE(StopRequested) << "set by the bunch run when it found SingleMode";
    EXPECT_EQ(static_cast<int>(script.Calls.size()), innerEnd) << "no further step";
    EXPECT_EQ(script.FinalSpeed, "13.8326") << "the single run ran to its end";
    EXPECT_EQ(script.Pumps, 40 + 10275);
}

TEST_F(NestingTest, BunchInsideBunchEndsBothAtTheStop) {
    script.AtPump[30] = PressBunchStart;
    script.AtPump[90] = PressNeu;
    PressBunchStart();
    EXPECT_EQ(script.Pumps, 90);
    EXPECT_EQ(script.Count("resetview"), 3) << "Neu, then each level on its way out";
    EXPECT_EQ(script.Calls.back().Op, "resetview");
    EXPECT_EQ(script.Count("resetbuffer"), 2);
}

TEST_F(NestingTest, BunchInsideSingleLetsTheSingleCompleteItsStep) {
    Extended xAtPump = 0;
    script.AtPump[500] = [&] {
        xAtPump = Particles[0].X;
        PressBunchStart();
    };
    script.AtPump[600] = PressNeu;
    PressSingleStart();
    EXPECT_EQ(script.Pumps, 600);
    EXPECT_GT(Particles[0].X, xAtPump) << "the outer single completed its step";
    EXPECT_EQ(script.FlightTime, FlightTimeText(RunTimeAfter(500)));
    EXPECT_EQ(script.Count("edit4"), 3) << "two blanks, then only the single run's result";
    EXPECT_EQ(script.Count("resetview"), 3);
}

TEST_F(NestingTest, SingleInsideSingleWritesTheOuterResultsLast) {
    script.AtPump[200] = PressSingleStart;
    PressSingleStart();
    // The inner run carried entry 0 to the end; the outer completes step 200 with it, ends at
    // its end test and overwrites the inner run's results with its own.
    EXPECT_EQ(script.Pumps, 200 + 10275);
    EXPECT_EQ(script.Count("edit4"), 4);
    EXPECT_EQ(script.FlightTime, FlightTimeText(RunTimeAfter(200)));
    EXPECT_NE(script.FinalSpeed, "      ");
    EXPECT_EQ(script.FinalSpeed, FinalSpeedText(Particles[0].VX));
    EXPECT_GT(LastIndex("edit4"), LastIndex("blit"));
}

TEST_F(NestingTest, SeveralLevelsAllEndAfterNeu) {
    script.AtPump[10] = PressBunchStart;
    script.AtPump[20] = PressBunchStart;
    script.AtPump[30] = PressSingleStart; // ends the two bunch runs when it returns
    script.AtPump[40] = PressBunchStart;
    script.AtPump[50] = PressNeu;
    PressSingleStart();
    EXPECT_EQ(script.Pumps, 50);
    EXPECT_EQ(script.Count("resetview"), 1 + 5) << "Neu, then every level";
}

} // namespace
} // namespace velantor::test
