// No run step allocates: counted with a replaced global operator new around steps of both runs.
#include "model/bunch_run.h"
#include "model/line.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "model/single_run.h"
#include "model/species.h"
#include "model/start_up.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> Allocations{0};
}

void* operator new(std::size_t size) {
    ++Allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace velantor {
namespace {

long AtFirstPump = 0, AtLastPump = 0;
int Pumps = 0, StopAt = 0;

void CountingPump() {
    ++Pumps;
    if (Pumps == 2)
        AtFirstPump = Allocations;
    if (Pumps == StopAt) {
        AtLastPump = Allocations;
        StopRequested = true;
    }
}

class AllocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartUpModel(2000);
        SeedRandom(1);
        RunHooks = TRunHooks{};
        RunHooks.ProcessEvents = CountingPump;
        Pumps = 0;
        Paused = false;
    }
};

TEST_F(AllocationTest, SingleRunStepsAllocateNothing) {
    StopAt = 5000;
    StartSingleParticleRun();
    ASSERT_EQ(Pumps, StopAt);
    EXPECT_EQ(AtLastPump - AtFirstPump, 0);
}

TEST_F(AllocationTest, BunchRunStepsAllocateNothing) {
    StopAt = 20000; // long enough for injections, removals and sweep restarts
    StartBunchRun();
    ASSERT_EQ(Pumps, StopAt);
    EXPECT_GT(BunchTally.Injected, 100);
    EXPECT_GT(BunchTally.LeftFarEnd, 0);
    EXPECT_EQ(AtLastPump - AtFirstPump, 0);
}

} // namespace
} // namespace velantor
