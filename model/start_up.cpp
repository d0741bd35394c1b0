// Program start of the model.
#include "model/start_up.h"

#include "model/line.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "model/species.h"

namespace velantor {

void StartUpModel(int frequencyPosition) {
    SelectSpecies(Species::Proton);
    InitTubeLengths();
    StopRequested = false;
    Paused = false;
    ResetRequested = false;
    SingleMode = false;
    ClearParticleTable();
    ParticleCount = 0;
    SeedRandomFromClock();
    // Frequency becomes 1000 Hz times the position, so the window's start value 2000 gives 2 000
    // 000 model Hz; TimeStep and InjectionSpeed stay unset here.
    UpdateFrequency(frequencyPosition);
}

} // namespace velantor
