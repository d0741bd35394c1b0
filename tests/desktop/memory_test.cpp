// The memory of the runs with the real window offscreen: what a step allocates, by the model and
// each display operation apart from the event pump, and that a long bunch run at the particle cap
// keeps its memory. Every allocation of the process goes through the counting malloc below.
#include "form_fixture.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

#include "model/particles.h"
#include "model/run_state.h"
#include "model/single_run.h"

// The sanitizers bring their own allocator and their own leak check.
#ifndef __SANITIZE_ADDRESS__
#define VELANTOR_COUNTING_MALLOC 1
#endif

namespace velantor::test {
namespace {

// Where the main thread is while it allocates.
enum TPlace { kStep, kMarkers, kBlitView, kTrace, kPolarity, kSweep, kPump, kFields, kPlaces };
const char* const kPlaceName[kPlaces] = {"model and run loop", "DrawParticleMarker, SetNotXorPen",
                                         "BlitView",           "PlotTracePoint, DrawGapMarker",
                                         "ShowPolarity",       "RestartSweep",
                                         "event pump",         "Edit1, Edit4 (QLineEdit::setText)"};

thread_local int Place = -1; // not counting
int64_t Allocations[kPlaces];
size_t Largest[kPlaces]; // bytes
int64_t Calls[kPlaces];  // of the display operations

// A picture allocated in a step would be at least one row of ViewBuffer.
constexpr size_t kViewRowBytes = 1000 * 4;

} // namespace
} // namespace velantor::test

#ifdef VELANTOR_COUNTING_MALLOC
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

// operator new, Qt's containers and images, fontconfig: all come here.
static void Count(size_t size) {
    using namespace velantor::test;
    if (Place >= 0) {
        ++Allocations[Place];
        Largest[Place] = std::max(Largest[Place], size);
    }
}

void* malloc(size_t size) {
    Count(size);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    Count(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size) {
    Count(size);
    return __libc_realloc(block, size);
}
void* memalign(size_t alignment, size_t size) {
    Count(size);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    Count(size);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** block, size_t alignment, size_t size) {
    Count(size);
    *block = __libc_memalign(alignment, size);
    return *block != nullptr || size == 0 ? 0 : ENOMEM;
}
}
#endif

namespace velantor::test {
namespace {

// A display hook counted apart: the window's operation, run with Place set to P.
template <int P, typename... A> void (*&WindowHook())(A...) {
    static void (*hook)(A...) = nullptr;
    return hook;
}

template <int P, typename... A> void CountedHook(A... arguments) {
    const int outer = Place;
    if (outer >= 0) {
        Place = P;
        ++Calls[P];
    }
    WindowHook<P, A...>()(arguments...);
    Place = outer;
}

template <int P, typename... A> void CountApart(void (*&hook)(A...)) {
    WindowHook<P, A...>() = hook;
    hook = CountedHook<P, A...>;
}

// Counts pump calls First to Last and the steps that follow each of them, then stops the run.
int First = 0;
int Last = 0;
int Pumps = 0;
size_t InUseAtFirst = 0;
size_t InUseAtLast = 0;
int LargestParticleCount = 0;

size_t BytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void MeasuringPump() {
    const int call = ++Pumps;
    const bool measured = call >= First && call <= Last;
    LargestParticleCount = std::max<int>(LargestParticleCount, ParticleCount);
    Place = measured ? kPump : -1;
    QCoreApplication::processEvents();
    if (call == First)
        InUseAtFirst = BytesInUse();
    if (call == Last + 1) {
        InUseAtLast = BytesInUse();
        StopRequested = true;
    }
    Place = measured ? kStep : -1;
}

class RunMemory : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        EnterSimulation(); // the view and the trace are shown, not covered by the info panel
        std::fill(std::begin(Allocations), std::end(Allocations), 0);
        std::fill(std::begin(Largest), std::end(Largest), 0);
        std::fill(std::begin(Calls), std::end(Calls), 0);
        Pumps = 0;
        LargestParticleCount = 0;
        RunHooks.ProcessEvents = MeasuringPump;
        CountApart<kMarkers>(RunHooks.DrawParticleMarker);
        CountApart<kMarkers>(RunHooks.SetNotXorPen);
        CountApart<kBlitView>(RunHooks.BlitView);
        CountApart<kTrace>(RunHooks.PlotTracePoint);
        CountApart<kTrace>(RunHooks.DrawGapMarker);
        CountApart<kPolarity>(RunHooks.ShowPolarity);
        CountApart<kSweep>(RunHooks.RestartSweep);
    }

    void Measure(QPushButton* start, int first, int last) {
        First = first;
        Last = last;
        Click(start);
        Place = -1;
        ASSERT_EQ(Pumps, last + 1) << "the run ended before it was measured";
    }

    void Report(const char* run) {
        const int steps = Last - First + 1;
        std::printf("%s, steps %d to %d: allocations per step (per call), largest\n", run, First,
                    Last);
        for (int p = 0; p < kPlaces; ++p)
            std::printf("  %-34s %6.2f (%6.1f) %5zu bytes\n", kPlaceName[p],
                        static_cast<double>(Allocations[p]) / steps,
                        Calls[p] > 0 ? static_cast<double>(Allocations[p]) / Calls[p] : 0.0,
                        Largest[p]);
    }
};

class StepAllocations : public RunMemory, public ::testing::WithParamInterface<bool> {};

TEST_P(StepAllocations, TheModelAndTheViewBufferAllocateNothingDeepInTheRun) {
#ifndef VELANTOR_COUNTING_MALLOC
    GTEST_SKIP() << "the sanitizers replace the allocator";
#endif
    const bool bunch = GetParam();
    Measure(bunch ? form->Button4 : form->Button5, 2001, 4000);
    Report(bunch ? "bunch run" : "single-particle run");
    EXPECT_EQ(Allocations[kStep], 0);
    EXPECT_EQ(Allocations[kMarkers], 0);
    // Qt's painting allocates its bookkeeping on every repaint, but no picture is copied.
    for (int p = 0; p < kPlaces; ++p)
        EXPECT_LT(Largest[p], kViewRowBytes) << kPlaceName[p];
}

INSTANTIATE_TEST_SUITE_P(, StepAllocations, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Bunch" : "Single"; });

// The whole single run, from the start handler's first write into the result fields (it blanks
// them before anything else of the run) to its last (the acceleration time, after the final
// speed was formatted): everything but the window's own field and display code.
void (*WindowFinalSpeed)(std::string_view);
void (*WindowFlightTime)(std::string_view);
int FieldWrites = 0;

void CountedField(void (*window)(std::string_view), std::string_view text) {
    Place = kFields;
    window(text);
    ++FieldWrites;
    // The fourth write is the run's last act.
    Place = FieldWrites < 4 ? kStep : -1;
}

TEST_F(RunMemory, TheWholeSingleRunAllocatesNothingOutsideTheWindowsOwnCode) {
#ifndef VELANTOR_COUNTING_MALLOC
    GTEST_SKIP() << "the sanitizers replace the allocator";
#endif
    WindowFinalSpeed = RunHooks.SetFinalSpeedField;
    WindowFlightTime = RunHooks.SetFlightTimeField;
    RunHooks.SetFinalSpeedField = [](std::string_view t) { CountedField(WindowFinalSpeed, t); };
    RunHooks.SetFlightTimeField = [](std::string_view t) { CountedField(WindowFlightTime, t); };
    RunHooks.ProcessEvents = [] {
        const int outer = Place;
        Place = kPump;
        QCoreApplication::processEvents();
        Place = outer;
    };
    FieldWrites = 0;
    Click(form->Button5);
    Place = -1;
    ASSERT_EQ(FieldWrites, 4) << "two blanks, the final speed and the acceleration time";
    EXPECT_EQ(Text(form->Edit1), "13.8326");
    First = 1;
    Last = static_cast<int>(SingleTally.Steps);
    Report("the whole single-particle run");
    // Qt's painting and its line edit fill caches on first use; that is the window's own.
    EXPECT_EQ(Allocations[kStep], 0);
    EXPECT_EQ(Allocations[kMarkers], 0);
}

// Slow heavy particles at the lowest voltage fill the line up to the cap of the table; at this
// speed one particle is injected in every step of the injection window.
TEST_F(RunMemory, ALongBunchRunAtTheParticleCapKeepsItsMemory) {
    Click(form->RadioButton5);
    QTest::keyClick(form->ScrollBar1, Qt::Key_Home);
    form->ScrollBar2->setValue(150);
    Measure(form->Button4, 50001, 80000);
    Report("bunch run at the particle cap");
    std::printf("  bytes in use at step %d: %zu, at step %d: %zu\n", First, InUseAtFirst, Last,
                InUseAtLast);
    EXPECT_EQ(LargestParticleCount, 2001);
    // Under the sanitizers LeakSanitizer checks the whole process at its exit instead.
#ifdef VELANTOR_COUNTING_MALLOC
    EXPECT_EQ(Allocations[kStep], 0);
    EXPECT_EQ(InUseAtLast, InUseAtFirst);
#endif
}

} // namespace
} // namespace velantor::test
