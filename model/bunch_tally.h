// What the bunch run tells its observers: counters since its start, the particles that left the
// line in the latest step, and what a particle still in the line looks like.
#pragma once

#include "model/particles.h"

#include <cstdint>

namespace velantor {

/// What the run has done since it started, for observers such as the command-line runner.
struct TBunchTally {
    int64_t Steps;      ///< steps completed, counted before the step's event pump
    int64_t Injected;   ///< particles appended by the run (the first bunch not counted)
    int64_t LeftFarEnd; ///< removed beyond 2.8 m
    int64_t TurnedBack; ///< removed at or before the entrance
    double RunTime;     ///< model s after the steps completed
    /// Of the removals counted in LeftFarEnd and TurnedBack, those of entries never injected
    /// (serial 0): the empty entry that the first bunch leaves and the first step removes.
    int64_t RemovedEmpty;
};
extern TBunchTally BunchTally;

/// One removal from the line: who left, where, when and with which energy.
struct TParticleExit {
    TParticleOrigin Origin; ///< serial 0 for an entry that was never injected (the first step
                            ///< removes the empty entry 1 the first bunch leaves)
    bool FarEnd;            ///< beyond 2.8 m; otherwise at or before the entrance
    double LeftAt;          ///< RunTime in model s at the end of the step in which it left
    Extended EnergyKeV;     ///< kinetic energy then, keV of the real machine
};

/// The removals of the latest step's pass in the order it made them, every one counted in
/// BunchTally; an observer reads them in that step's event pump.
extern TParticleExit BunchExits[kParticleTableTop];
extern int32_t BunchExitCount;

/// One passage of a bunch particle through a gap, complete at its first step outside the window.
struct TGapPassage {
    TParticleOrigin Origin; ///< Gap and GapEntryTime as they were during the passage
    Extended PhaseDegrees;  ///< the gap voltage's phase from its accelerating crest at entry
    Extended EnergyKeV;     ///< kinetic energy after the passage, keV of the real machine
    bool Backward;          ///< left the window towards the entrance
};

/// The passages completed in the latest step's pass, in the order it visited the particles; an
/// observer reads them in that step's event pump.
extern TGapPassage BunchPassages[kParticleTableTop];
extern int32_t BunchPassageCount;

/// Opens (inGap) or completes the passage of entry i at the step's RunTime, before the step moves
/// it.
void ChangeGapPassage(int32_t i, bool inGap, double runTime);

/// The pass calls it for every entry with the step's gap test; inside a window or outside all of
/// them, as nearly always, it is one compare.
[[gnu::always_inline]] inline void TallyGapPassage(int32_t i, bool inGap, double runTime) {
    if (inGap != (ParticleOrigins[i].Gap != 0))
        ChangeGapPassage(i, inGap, runTime);
}

/// A bunch entry as an observer sees it between steps.
struct TParticleSample {
    TParticleOrigin Origin;
    Extended X;         ///< m along the line
    Extended EnergyKeV; ///< kinetic energy, keV of the real machine
};

/// Entry i, 1 <= i <= ParticleCount; the entry at ParticleCount waits at the entrance.
TParticleSample SampleBunchEntry(int32_t i);

/// Counts entry i as leaving and keeps its exit; the pass calls it just before RemoveParticle(i),
/// with the RunTime that the step's clock advance will reach.
void TallyExit(int32_t i, double leftAt);

/// Counts entry i as leaving and keeps no record: the pass of a run without records.
void CountExit(int32_t i);

/// A fresh tally and no exits, at the start of a run.
void ResetBunchTally();

} // namespace velantor
