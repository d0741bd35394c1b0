// The bunch run's counters and exit records.
#include "model/bunch_tally.h"

#include "model/line.h"
#include "model/species.h"

namespace velantor {

TBunchTally BunchTally = {};
TParticleExit BunchExits[kParticleTableTop] = {};
int32_t BunchExitCount = 0;
TGapPassage BunchPassages[kParticleTableTop] = {};
int32_t BunchPassageCount = 0;

TParticleSample SampleBunchEntry(int32_t i) {
    const TParticle& p = Particles[i];
    return TParticleSample{ParticleOrigins[i], p.X, ShownKineticEnergyKeV(p.VX)};
}

void TallyExit(int32_t i, double leftAt) {
    const TParticle& p = Particles[i];
    const bool farEnd = p.X > 0;
    ++(farEnd ? BunchTally.LeftFarEnd : BunchTally.TurnedBack);
    BunchExits[BunchExitCount++] =
        TParticleExit{ParticleOrigins[i], farEnd, leftAt, ShownKineticEnergyKeV(p.VX)};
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
    o.Gap = 0;
}

void ResetBunchTally() {
    BunchTally = {};
    BunchExitCount = 0;
    BunchPassageCount = 0;
}

} // namespace velantor
