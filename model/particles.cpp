// The static particle table with the origins beside it, and its routines.
#include "model/particles.h"

#include "model/extended_constants.h"
#include "model/line.h"
#include "model/run_state.h"
#include "model/species.h"

#include <algorithm>
#include <chrono>
#include <random> // std::mt19937, whose sequence the standard fixes

namespace velantor {

TParticle Particles[kParticleTableTop + 1] = {};
TParticleOrigin ParticleOrigins[kParticleTableTop + 1] = {};
int32_t ParticleCount = 0;
TNewParticle NewParticle = {};

namespace {
std::mt19937 RandomSource;
int64_t LastSerial = 0;

// Whether entries first..last hold only zero bytes, in one pass without an early exit, which the
// compiler makes a vector loop of.
template <class TEntry> bool AllZero(const TEntry* entries, int first, int last) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(entries + first);
    const size_t size = sizeof(TEntry) * static_cast<size_t>(last - first + 1);
    unsigned char any = 0;
    for (size_t k = 0; k < size; ++k)
        any |= bytes[k];
    return any == 0;
}

} // namespace

// A table that is clear already is not written again: in a fresh process it lies in the system's
// zero pages, which writes would fault in one by one, and reading it is as quick as writing.
void ClearParticleTable() {
    if (AllZero(Particles, 0, kParticleTableTop))
        return;
    for (TParticle& p : Particles)
        p = TParticle{};
}

void ClearParticles() {
    if (AllZero(Particles, 1, 10000) && AllZero(ParticleOrigins, 1, 10000))
        return;
    for (int i = 1; i <= 10000; ++i) {
        Particles[i] = TParticle{};
        ParticleOrigins[i] = TParticleOrigin{};
    }
}

void AppendParticle(Extended x, Extended y, Extended vx, Extended vy, int32_t pixelX,
                    int32_t pixelY) {
    ++ParticleCount;
    Particles[ParticleCount] = TParticle{x, y, vx, vy, pixelX, pixelY};
    ParticleOrigins[ParticleCount] = TParticleOrigin{};
}

void AppendInjectedParticle(double runTime) {
    AppendParticle(NewParticle.X, NewParticle.Y, NewParticle.VX, NewParticle.VY, -1, -1);
    ParticleOrigins[ParticleCount] = TParticleOrigin{
        ++LastSerial, runTime, static_cast<double>(GeneratorPhaseDegrees(runTime)), 0, 0};
}

void RemoveParticle(int32_t i) {
    // Ascending copies one place down: the compaction of records, and of origins alike.
    std::copy(Particles + i + 1, Particles + ParticleCount + 1, Particles + i);
    std::copy(ParticleOrigins + i + 1, ParticleOrigins + ParticleCount + 1, ParticleOrigins + i);
    --ParticleCount;
}

void MakeFreshParticle() {
    NewParticle.VY = 0;
    NewParticle.VX = InjectionSpeed;
    NewParticle.X = 0;
    NewParticle.Y = Extended(RandomInt(1038)) / 10000 + kFreshRowTop;
}

void InjectInitialBunch() {
    ComputeInjectionSpeed(RunHooks.VoltagePosition());
    LastSerial = 0;
    for (int32_t k = 1; k <= 100; ++k) {
        ParticleCount = k;
        MakeFreshParticle();
        AppendInjectedParticle(0);
    }
    ParticleCount = 100;
}

// The multiply-and-reject method (Lemire) on the engine's 32 bits, as libstdc++'s
// uniform_int_distribution does it for a 32-bit engine: the same positions from a seed on every
// platform, and the same as with libstdc++ before.
int RandomInt(int n) {
    const uint32_t range = static_cast<uint32_t>(n);
    uint64_t product = uint64_t{static_cast<uint32_t>(RandomSource())} * range;
    if (static_cast<uint32_t>(product) < range) {
        const uint32_t threshold = (0u - range) % range;
        while (static_cast<uint32_t>(product) < threshold)
            product = uint64_t{static_cast<uint32_t>(RandomSource())} * range;
    }
    return static_cast<int>(product >> 32);
}

void SeedRandom(uint32_t seed) {
    RandomSource.seed(seed);
}

void SeedRandomFromClock() {
    SeedRandom(static_cast<uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

} // namespace velantor
