// Single-particle run. The step pumps events at its start, after the polarity labels.
#include "model/single_run.h"

#include "model/extended_constants.h"
#include "model/line.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "model/run_step.h"
#include "model/species.h"
#include "model/texts.h"

namespace velantor {

TSingleTally SingleTally = {};

namespace {

// Closes the open crossing: its gain is the shown energy at vx less its entry energy. The record
// is written only if it was stored, since the count keeps rising past kMaxCrossings; with no
// crossing open, only CurrentGap is cleared.
void CloseCrossing(Extended vx) {
    TSingleTally& t = SingleTally;
    if (t.CurrentGap != 0 && t.CrossingCount <= kMaxCrossings) {
        // TallyGap counts a crossing after storing it, so the open one is the last counted.
        TGapCrossing& c = t.Crossings[t.CrossingCount - 1];
        c.GainKeV = ShownKineticEnergyKeV(vx) - c.EntryKeV;
    }
    t.CurrentGap = 0;
}

// Called with the step's position and speed before the step moves the particle; the gaps are
// centimetres apart, so a crossing always ends before the next one begins.
void TallyGap(bool inGap, const TParticle& p, double runTime) {
    TSingleTally& t = SingleTally;
    // Nothing changes while the particle stays inside an open crossing, or stays outside with none
    // open.
    if (inGap == (t.CurrentGap != 0))
        return;
    if (!inGap) {
        CloseCrossing(p.VX);
        return;
    }
    t.CurrentGap = GapAt(static_cast<double>(p.X));
    // Past kMaxCrossings, crossings are still counted but no longer recorded.
    if (t.CrossingCount < kMaxCrossings)
        t.Crossings[t.CrossingCount] =
            TGapCrossing{t.CurrentGap, runTime, PhaseToCrestDegrees(t.CurrentGap, runTime),
                         ShownKineticEnergyKeV(p.VX), 0};
    ++t.CrossingCount;
}

} // namespace

const char* OutcomeName(TOutcome outcome) {
    switch (outcome) {
    case TOutcome::End:
        return "end";
    case TOutcome::Backwards:
        return "backwards";
    case TOutcome::Stopped:
    // Running shares the stopped name with Stopped.
    case TOutcome::Running:
        break;
    }
    return "stopped";
}

void StartSingleParticleRun() {
    ClearRunFlags(true);
    ComputeInjectionSpeed(RunHooks.VoltagePosition());
    Particles[0] = TParticle{0, kSingleRow, InjectionSpeed, 0, -2, -2};
    ResetDisplayForStart();
    // ClearParticles leaves entry 0, so the particle just placed there survives.
    ClearParticles();
    RunSingleParticle();
}

namespace {

template <class THooks> void SingleParticleSteps() {
    int32_t polaritySign = +1;
    BeginRun();
    RfClock = 0;
    double sweepStart = 0;
    double runTime = 0;
    double traceValue = 0;
    SingleTally.Steps = 0;
    SingleTally.RunTime = 0;
    SingleTally.Outcome = TOutcome::Running;
    SingleTally.CurrentGap = 0;
    SingleTally.CrossingCount = 0;

    TParticle& p = Particles[0];
    const Extended entrance = LineEntrance(); // compared with in bits, once converted
    for (;;) {
        // The polarity labels change only once the particle has passed the line entrance.
        if (Above(p.X, entrance))
            FlipPolarityIfDue<THooks>(polaritySign);
        ++SingleTally.Steps;
        PumpEvents<THooks>();
        THooks::SetNotXorPen();
        const TGapField field = GapField(p.X, runTime, THooks::VoltagePosition());
        KeepGapField(field);
        const bool inGapFlag = field.In;
        // TallyGap sees the position and speed before Integrate moves the particle, so a
        // crossing's entry energy is the speed with which it reached the window.
        TallyGap(inGapFlag, p, runTime);
        MoveMarker<THooks>(p, Integrate(p, field, StepTime), 3, RowMemos[0]);
        THooks::BlitView();
        // Until the entrance is passed, RfClock is reset here each step, so after AdvanceClocks it
        // stands at one step and the display clock counts from the entrance on.
        if (!Above(p.X, entrance))
            RfClock = 0;
        PlotTrace<THooks>(inGapFlag, sweepStart, traceValue);
        AdvanceClocks(runTime);
        SingleTally.RunTime = runTime;
        if (StopRequested || Above(p.X, SingleRunEnd) || BelowZero(p.X))
            break;
    }

    CloseCrossing(p.VX);
    // The outcome follows the final position: past SingleRunEnd, below zero, or otherwise a stop
    // request.
    SingleTally.Outcome = p.X > SingleRunEnd ? TOutcome::End
                          : p.X < 0          ? TOutcome::Backwards
                                             : TOutcome::Stopped;
    if (p.X > SingleRunEnd)
        RunHooks.SetFinalSpeedField(FinalSpeedText(p.VX));
    RunHooks.SetFlightTimeField(FlightTimeText(runTime));
    if (ResetRequested)
        THooks::ResetView();
}

} // namespace

void RunSingleParticle() {
    // Headless is read once here and picks the step instantiation for the whole run.
    if (RunHooks.Headless)
        SingleParticleSteps<THeadlessHooks>();
    else
        SingleParticleSteps<TTableHooks>();
}

} // namespace velantor
