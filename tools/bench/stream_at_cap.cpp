// The bunch stream held at the table's cap.
#include "stream_at_cap.h"

#include "model/bunch_run.h"
#include "model/particles.h"
#include "model/species.h"
#include "model/start_up.h"

namespace velantor::bench {

void PrepareStreamAtCap() {
    StartUpModel(500);
    SelectSpecies(Species::Triton);
    PrepareBunchRun();
    ComputeInjectionSpeed(kCapVoltage);
    ClearParticles();
    ParticleCount = 0;
    for (int i = 0; i < 2000; ++i)
        AppendParticle(2.8L * (2000 - i) / 2001, 0.18L, InjectionSpeed, 0, -1, -1);
}

} // namespace velantor::bench
