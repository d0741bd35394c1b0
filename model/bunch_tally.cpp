// The bunch run's counters and exit records.
#include "model/bunch_tally.h"

#include "model/line.h"
#include "model/species.h"

namespace velantor {

// Holds the bunch run's counters and its per-step exit and gap-passage records in global arrays.
// CountExit and TallyExit sort a removal by the sign of X. ChangeGapPassage opens a passage in the
// entry's origin and completes it by appending a record. ResetBunchTally clears everything at a
// run's start.
TBunchTally BunchTally = {};
TParticleExit BunchExits[kParticleTableTop] = {};
int32_t BunchExitCount = 0;
TGapPassage BunchPassages[kParticleTableTop] = {};
int32_t BunchPassageCount = 0;

TParticleSample SampleBunchEntry(int32_t i) {
    const TParticle& p = Particles[i];
    return TParticleSample{ParticleOrigins[i], p.X, ShownKineticEnergyKeV(p.VX)};
}

void CountExit(int32_t i) {
    // Removed entries with X above zero left beyond the far end; zero or below counts as turned
    // back.
    ++(Particles[i].X > 0 ? BunchTally.LeftFarEnd : BunchTally.TurnedBack);
    BunchTally.RemovedEmpty += ParticleOrigins[i].Serial == 0 ? 1 : 0;
}

void TallyExit(int32_t i, double leftAt) {
    CountExit(i);
    const TParticle& p = Particles[i];
    BunchExits[BunchExitCount++] =
        TParticleExit{ParticleOrigins[i], p.X > 0, leftAt, ShownKineticEnergyKeV(p.VX)};
}

void ChangeGapPassage(int32_t i, bool inGap, double runTime) {
    TParticleOrigin& o = ParticleOrigins[i];
    const TParticle& p = Particles[i];
    if (inGap) {
        o.Gap = GapAt(static_cast<double>(p.X));
        o.GapEntryTime = runTime;
        return;
    }
    BunchPassages[BunchPassageCount++] = TGapPassage{o, PhaseToCrestDegrees(o.Gap, o.GapEntryTime),
                                                     ShownKineticEnergyKeV(p.VX), p.VX < 0};
    // Gap 0 marks no open passage, which is what TallyGapPassage compares against.
    o.Gap = 0;
}

void ResetBunchTally() {
    BunchTally = {};
    BunchExitCount = 0;
    BunchPassageCount = 0;
}

} // namespace velantor
