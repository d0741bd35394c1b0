// The particle table: entry 0 is the single particle, entries 1..ParticleCount the bunch stream
// oldest first; beside it, who each bunch entry is; plus the template for new bunch particles and
// the random source of injection.
#pragma once

#include "model/extended.h"

#include <cstdint>

namespace velantor {

struct TParticle {
    Extended X;     ///< m along the line from the injection point
    Extended Y;     ///< m across it, downward in the view
    Extended VX;    ///< m/s
    Extended VY;    ///< m/s
    int32_t PixelX; ///< view pixel of the marker last drawn
    int32_t PixelY;
};

struct TNewParticle {
    Extended X, Y, VX, VY;
};

/// When and at which phase a bunch particle was injected, and which gap it is crossing. It lies
/// beside the particle's record in ParticleOrigins, at the same index, and every routine that moves
/// a record moves it too.
struct TParticleOrigin {
    int64_t Serial;        ///< 1, 2, ... in order of injection since the bunch start; 0: no
                           ///< injected particle (a cleared entry, or one appended by hand)
    double InjectionTime;  ///< RunTime in model s at injection; 0 for the first bunch
    double InjectionPhase; ///< phase of the generator then, degrees from its maximum, (-180, 180]
    double GapEntryTime;   ///< RunTime in model s of its first step in a gap's window
    int64_t Gap;           ///< the gap whose window it is crossing, 0 outside (wide: no padding)
};

inline constexpr int kParticleTableTop = 20000;

extern TParticle Particles[kParticleTableTop + 1];
extern TParticleOrigin ParticleOrigins[kParticleTableTop + 1];
extern int32_t ParticleCount; ///< index of the most recently appended bunch entry
extern TNewParticle NewParticle;

/// Zeroes all fields of every entry, 0..kParticleTableTop; the origins and ParticleCount stay.
void ClearParticleTable();

/// Zeroes all fields of entries 1..10000 and their origins; entry 0 and ParticleCount stay.
void ClearParticles();

/// ParticleCount + 1, then that entry receives the six values and an origin with serial 0.
void AppendParticle(Extended x, Extended y, Extended vx, Extended vy, int32_t pixelX,
                    int32_t pixelY);

/// Appends NewParticle with pixels -1, -1 as the next injected particle: the next serial, and the
/// injection time and the generator's phase at model time `runTime`.
void AppendInjectedParticle(double runTime);

/// Order-preserving removal of entry i (1 <= i <= ParticleCount), its origin with it; the old last
/// slot keeps a copy of both.
void RemoveParticle(int32_t i);

/// Fills NewParticle with a fresh particle at the entrance: X = 0, Y = r / 10000 + 0.1284 m with
/// r uniform in 0..1037, VX = InjectionSpeed, VY = 0.
void MakeFreshParticle();

/// The first bunch of 100 fresh particles, right after ClearParticles.
void InjectInitialBunch();

/// Uniform integer in 0..n-1.
int RandomInt(int n);
void SeedRandom(uint32_t seed);
void SeedRandomFromClock();

} // namespace velantor
