// The particle table: entry 0 is the single particle, entries 1..ParticleCount the bunch stream
// oldest first; plus the template for new bunch particles and the random source of injection.
#pragma once

#include <cstdint>

namespace velantor {

struct TParticle {
    long double X;  ///< m along the line from the injection point
    long double Y;  ///< m across it, downward in the view
    long double VX; ///< m/s
    long double VY; ///< m/s
    int32_t PixelX; ///< view pixel of the marker last drawn
    int32_t PixelY;
};

struct TNewParticle {
    long double X, Y, VX, VY;
};

inline constexpr int kParticleTableTop = 20000;

extern TParticle Particles[kParticleTableTop + 1];
extern int32_t ParticleCount; ///< index of the most recently appended bunch entry
extern TNewParticle NewParticle;

/// Zeroes all fields of entries 1..10000; entry 0 and ParticleCount stay.
void ClearParticles();

/// ParticleCount + 1, then that entry receives the six values.
void AppendParticle(long double x, long double y, long double vx, long double vy, int32_t pixelX,
                    int32_t pixelY);

/// Order-preserving removal of entry i (1 <= i <= ParticleCount); the old last slot keeps a copy.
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
