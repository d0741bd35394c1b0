// Bunch run. The step pumps events at its end, after the injection.
#include "model/bunch_run.h"

#include "model/line.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "model/run_step.h"
#include "model/species.h"

namespace velantor {

int32_t InjectionCounter = 0;

void StartBunchRun() {
    PrepareBunchRun();
    RunBunches();
}

void PrepareBunchRun() {
    ClearRunFlags(false);
    ResetDisplayForStart();
    ClearParticles();
    InjectInitialBunch();
}

namespace {

// One step's pass over the bunch; returns the number of entries it visited. The field quantities
// are stored for the entries in a gap only, and after the pass zeroed if the last entry was in
// none: nothing inside the pass reads them, and they end as the last evaluation left them.
template <class THooks, bool Records> int32_t Pass(double runTime) {
    // The pass leaves the newest entry, at ParticleCount, waiting at the entrance; an entry that
    // moves down into a freed slot is not moved again in this step.
    int32_t i = 1;
    int32_t visitedCount = 0;
    BunchExitCount = 0;
    BunchPassageCount = 0;
    THooks::SetNotXorPen();
    const int voltagePosition = THooks::VoltagePosition();
    const Extended dt = StepTime; // nothing in the pass changes it
    bool lastInGap = false;
    do {
        ++visitedCount;
        TParticle& p = Particles[i];
        TPosition at;
        if constexpr (VELANTOR_SOFT_EXTENDED) {
            // The field in a gap and the integration outside apart, so that outside nothing of
            // a field is made (the software type's field is a call).
            const bool inGap = InGapAt(p.X);
            lastInGap = inGap;
            if constexpr (Records)
                TallyGapPassage(i, inGap, runTime);
            if (inGap) [[unlikely]] {
                const TGapField field = FieldAfterGapTest(runTime, voltagePosition);
                KeepGapField(field);
                at = Integrate(p, field, dt);
            } else {
                at = Integrate(p, TGapField{false, 0, 0, 0}, dt);
            }
        } else {
            const TGapField field = GapField(p.X, runTime, voltagePosition);
            if (field.In)
                KeepGapField(field);
            lastInGap = field.In;
            if constexpr (Records)
                TallyGapPassage(i, field.In, runTime);
            at = Integrate(p, field, dt);
        }
        MoveMarker<THooks>(p, at, 1, RowMemos[i]);
        if (!AboveZeroAtMost(p.X, BunchRunEnd)) { // 0 < X <= 2.8, the X that at holds
            if constexpr (Records)
                TallyExit(i, RunTimeAfterStep(runTime));
            else
                CountExit(i);
            RemoveParticle(i);
        }
        ++i;
    } while (i < ParticleCount);
    if (!lastInGap)
        KeepGapField(TGapField{});
    return visitedCount;
}

template <class THooks, bool Records> void BunchSteps() {
    int32_t polaritySign = +1;
    BeginRun();
    InjectionCounter = 0;
    RfClock = 0;
    double sweepStart = 0;
    double runTime = 0;
    double traceValue = 0;
    ResetBunchTally();

    const Extended entrance = LineEntrance(); // compared with in bits, once converted
    for (;;) {
        FlipPolarityIfDue<THooks>(polaritySign);
        const int32_t visitedCount = Pass<THooks, Records>(runTime);
        THooks::BlitView();
        if (!Above(Particles[1].X, entrance))
            RfClock = 0;
        PlotTrace<THooks>(false, sweepStart, traceValue);
        ++InjectionCounter;
        AdvanceClocks(runTime);

        if (InjectionCounter >= StepsPerInjection && visitedCount < 2000 &&
            CachedPhaseCos(line_tables::RunTimeCos, runTime) > kInjectionCosine) {
            ComputeInjectionSpeed(THooks::VoltagePosition());
            MakeFreshParticle();
            AppendInjectedParticle(runTime);
            InjectionCounter = 0;
            ++BunchTally.Injected;
        }

        ++BunchTally.Steps;
        BunchTally.RunTime = runTime;
        PumpEvents<THooks>();
        if (SingleMode)
            StopRequested = true;
        if (StopRequested)
            break;
    }

    if (ResetRequested)
        THooks::ResetView();
}

} // namespace

void RunBunches() {
    if (RunHooks.Headless)
        RunHooks.Records ? BunchSteps<THeadlessHooks, true>() : BunchSteps<THeadlessHooks, false>();
    else
        RunHooks.Records ? BunchSteps<TTableHooks, true>() : BunchSteps<TTableHooks, false>();
}

} // namespace velantor
