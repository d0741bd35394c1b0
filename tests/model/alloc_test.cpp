// No run allocates, from its start handler's work to its return, the result texts included:
// counted with a replaced global operator new and malloc around whole runs.
#include "model/bunch_run.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "model/single_run.h"
#include "model/start_up.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

// The sanitizers bring their own allocator.
#ifndef __SANITIZE_ADDRESS__
namespace {
std::atomic<long> Allocations{0};
}

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);

// The C library's own allocations (printf's buffers, say) come here too.
void* malloc(size_t size) {
    ++Allocations;
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    ++Allocations;
    return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size) {
    ++Allocations;
    return __libc_realloc(block, size);
}
}

void* operator new(std::size_t size) {
    ++Allocations;
    if (void* p = __libc_malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace velantor {
namespace {

int Pumps = 0, StopAt = 0;
int FieldWrites = 0;

void CountingPump() {
    if (++Pumps == StopAt)
        StopRequested = true;
}

class AllocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartUpModel(2000);
        SeedRandom(1);
        RunHooks = TRunHooks{};
        RunHooks.ProcessEvents = CountingPump;
        RunHooks.SetFinalSpeedField = [](std::string_view) { ++FieldWrites; };
        RunHooks.SetFlightTimeField = [](std::string_view) { ++FieldWrites; };
        Pumps = 0;
        StopAt = 0;
        FieldWrites = 0;
        Paused = false;
    }
};

TEST_F(AllocationTest, WholeSingleRunToTheFarEndAllocatesNothing) {
    const long before = Allocations;
    StartSingleParticleRun();
    const long during = Allocations - before;
    ASSERT_EQ(SingleTally.Outcome, TOutcome::End);
    EXPECT_EQ(FieldWrites, 4) << "two blanks at the start, final speed and time at the end";
    EXPECT_EQ(during, 0);
}

TEST_F(AllocationTest, WholeBunchRunAllocatesNothing) {
    StopAt = 20000; // long enough for injections, removals and sweep restarts
    const long before = Allocations;
    StartBunchRun();
    const long during = Allocations - before;
    ASSERT_EQ(Pumps, StopAt);
    EXPECT_GT(BunchTally.Injected, 100);
    EXPECT_GT(BunchTally.LeftFarEnd, 0);
    EXPECT_EQ(during, 0);
}

// The counter must see what it is meant to catch.
TEST_F(AllocationTest, CounterSeesAnAllocation) {
    const long before = Allocations;
    int* volatile p = new int(1);
    delete p;
    EXPECT_EQ(Allocations - before, 1);
}

} // namespace
} // namespace velantor
#endif
