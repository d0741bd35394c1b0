// The static particle table and its four routines.
#include "model/particles.h"

#include "model/run_state.h"
#include "model/species.h"

#include <chrono>
#include <random>

namespace velantor {

TParticle Particles[kParticleTableTop + 1] = {};
int32_t ParticleCount = 0;
TNewParticle NewParticle = {};

namespace {
std::mt19937 RandomSource;
}

void ClearParticles() {
    for (int i = 1; i <= 10000; ++i)
        Particles[i] = TParticle{};
}

void AppendParticle(long double x, long double y, long double vx, long double vy, int32_t pixelX,
                    int32_t pixelY) {
    ++ParticleCount;
    Particles[ParticleCount] = TParticle{x, y, vx, vy, pixelX, pixelY};
}

void RemoveParticle(int32_t i) {
    for (int32_t j = i; j < ParticleCount; ++j)
        Particles[j] = Particles[j + 1];
    --ParticleCount;
}

void MakeFreshParticle() {
    NewParticle.VY = 0;
    NewParticle.VX = InjectionSpeed;
    NewParticle.X = 0;
    NewParticle.Y = RandomInt(1038) / 10000.0L + 0.1284L;
}

void InjectInitialBunch() {
    ComputeInjectionSpeed(RunHooks.VoltagePosition());
    for (int32_t k = 1; k <= 100; ++k) {
        ParticleCount = k;
        MakeFreshParticle();
        AppendParticle(NewParticle.X, NewParticle.Y, NewParticle.VX, NewParticle.VY, -1, -1);
    }
    ParticleCount = 100;
}

int RandomInt(int n) { return std::uniform_int_distribution<int>(0, n - 1)(RandomSource); }

void SeedRandom(uint32_t seed) { RandomSource.seed(seed); }

void SeedRandomFromClock() {
    SeedRandom(static_cast<uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

} // namespace velantor
