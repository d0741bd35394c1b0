// The particle table: clear, append, order-preserving removal, the first bunch.
#include "model/line.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "model/species.h"

#include <gtest/gtest.h>

#include <random>

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>

namespace velantor {
namespace {

// SetUp puts back every global the table tests touch: the hooks, the proton, a fixed seed, an
// empty count and every record of the table, entry 0 included.
class ParticlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunHooks = TRunHooks{};
        SelectSpecies(Species::Proton);
        SeedRandom(7);
        ParticleCount = 0;
        for (auto& p : Particles)
            p = TParticle{};
    }
    // Entries 1..n, told apart by X = 10 x index.
    void Fill(int n) {
        // Fill sets X to 10 x i and both pixels to i, so a moved record can be followed by its
        // pixels as well as by its X.
        for (int i = 1; i <= n; ++i)
            AppendParticle(10.0L * i, 0, 0, 0, i, i);
    }
};

TEST_F(ParticlesTest, RemovingTheLastOnlyLowersTheCount) {
    Fill(5);
    // Removing entry 5 of 5 leaves nothing to shift, so only the count falls.
    RemoveParticle(5);
    EXPECT_EQ(ParticleCount, 4);
    EXPECT_EQ(Particles[5].X, 50) << "the removed record stays beyond the count";
}

TEST_F(ParticlesTest, RemovalKeepsOrderAndLeavesAStaleCopy) {
    Fill(5);
    // Removing 3 of 5 shifts entries 4 and 5 down to slots 3 and 4, and slot 5 keeps its old copy,
    // which gives X 10, 20, 40, 50, 50 in slots 1 to 5.
    RemoveParticle(3);
    EXPECT_EQ(ParticleCount, 4);
    const Extended expected[] = {0, 10, 20, 40, 50, 50};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(Particles[i].X, expected[i]) << "slot " << i;
    EXPECT_EQ(Particles[3].PixelX, 4) << "whole records move";
}

TEST_F(ParticlesTest, AppendAfterRemovalOverwritesTheStaleSlot) {
    Fill(5);
    RemoveParticle(1);
    // The append goes to slot count + 1 = 5 and overwrites the stale copy there (X 50) with the
    // new record.
    AppendParticle(99, 1, 2, 3, -1, -1);
    EXPECT_EQ(ParticleCount, 5);
    EXPECT_EQ(Particles[5].X, 99);
    EXPECT_EQ(Particles[5].PixelY, -1);
    // Slot 1 now holds what entry 2 held before the removal.
    EXPECT_EQ(Particles[1].X, 20);
}

// A removal that moved records without their origins would hand a particle another one's
// injection: the origins must compact exactly like the records, stale copy included.
TEST_F(ParticlesTest, OriginsMoveWithTheirRecords) {
    UpdateFrequency(2000);
    InjectInitialBunch(); // restarts the serials: entries 2..101 are serials 1..100
    // The count is reset so the five particles injected next fill slots 1 to 5 with serials 101 to
    // 105, after the bunch's 100, and X = 10 x (serial - 100).
    ParticleCount = 0;
    for (int i = 1; i <= 5; ++i) {
        MakeFreshParticle();
        NewParticle.X = 10.0L * i;
        // Entry i is injected at i x 1e-7 s, so entry 4, which moves into slot 3 on removal,
        // carries 4e-7 s.
        AppendInjectedParticle(1e-7 * i);
    }
    RemoveParticle(3);
    const int64_t serials[] = {0, 101, 102, 104, 105, 105};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(ParticleOrigins[i].Serial, serials[i]) << "slot " << i;
        EXPECT_EQ(Particles[i].X, 10.0L * (serials[i] - 100)) << "slot " << i;
    }
    // 1e-7 s is a fifth of the 2 MHz period: 72 degrees past the maximum.
    EXPECT_EQ(ParticleOrigins[3].InjectionTime, 4e-7);
    // 4 x 72 = 288 degrees is expected back as 288 - 360 = -72, so the phase comes wrapped.
    EXPECT_NEAR(ParticleOrigins[3].InjectionPhase, 4 * 72.0 - 360, 1e-9);

    // A particle placed by hand at slot 5 gets serial 0, even over the stale origin left there.
    AppendParticle(99, 1, 2, 3, -1, -1);
    EXPECT_EQ(ParticleOrigins[5].Serial, 0) << "a particle placed by hand was not injected";
    // Clearing zeroes the origins as well as the records.
    ClearParticles();
    EXPECT_EQ(ParticleOrigins[2].Serial, 0);
    EXPECT_EQ(ParticleOrigins[2].InjectionPhase, 0);
}

TEST_F(ParticlesTest, ClearLeavesEntryZeroAndTheCount) {
    // Entry 0 and the count lie outside what ClearParticles touches.
    Particles[0] = TParticle{1, 2, 3, 4, 5, 6};
    Fill(3);
    // Entry 10001 is just past the cleared range of 1..10000.
    Particles[10001].X = 5;
    ClearParticles();
    EXPECT_EQ(ParticleCount, 3);
    EXPECT_EQ(Particles[0].X, 1);
    EXPECT_EQ(Particles[0].PixelY, 6);
    EXPECT_EQ(Particles[2].X, 0);
    EXPECT_EQ(Particles[2].PixelX, 0);
    EXPECT_EQ(Particles[10001].X, 5) << "only entries 1..10000 are cleared";
}

TEST_F(ParticlesTest, ClearFindsASingleSetBitAtEitherEndOfTheTable) {
    // A table already clear is left unwritten; one bit anywhere, a -0 included, is not clear.
    const std::function<void()> marks[] = {
        [] { Particles[1].X = -0.0L; },
        [] { Particles[10000].PixelY = 1; },
        [] { ParticleOrigins[1].GapEntryTime = -0.0; },
        [] { ParticleOrigins[10000].Gap = 1; },
    };
    // A -0 compares equal to 0, so the checks read the sign bit, and each mark sets one bit in the
    // first or last cleared entry of one of the two tables.
    for (size_t k = 0; k < std::size(marks); ++k) {
        marks[k]();
        ClearParticles();
        for (const int i : {1, 10000}) {
            EXPECT_FALSE(SignBit(Particles[i].X)) << "mark " << k;
            EXPECT_EQ(Particles[i].PixelY, 0) << "mark " << k;
            EXPECT_FALSE(std::signbit(ParticleOrigins[i].GapEntryTime)) << "mark " << k;
            EXPECT_EQ(ParticleOrigins[i].Gap, 0) << "mark " << k;
        }
    }
    // ClearParticleTable also covers entry 0 and kParticleTableTop, which ClearParticles leaves
    // alone.
    for (const int i : {0, kParticleTableTop}) {
        Particles[i].VY = -0.0L;
        ClearParticleTable();
        EXPECT_FALSE(SignBit(Particles[i].VY)) << "entry " << i;
    }
}

TEST_F(ParticlesTest, FirstBunchAfterClear) {
    // The 200 entries filled before clearing make the check on entry 102 meaningful.
    Fill(200);
    ClearParticles();
    InjectInitialBunch();
    // InjectionSpeed is computed again here so that each injected VX can be compared with it.
    ComputeInjectionSpeed(100);
    // The count is 100, yet entries 2 to 101 hold the bunch and entry 1 stays all zero.
    EXPECT_EQ(ParticleCount, 100);
    EXPECT_EQ(Particles[1].X, 0);
    EXPECT_EQ(Particles[1].VX, 0);
    EXPECT_EQ(Particles[1].PixelX, 0) << "entry 1 is the all-zero entry";
    for (int i = 2; i <= 101; ++i) {
        const TParticle& p = Particles[i];
        EXPECT_EQ(p.X, 0);
        EXPECT_EQ(p.VX, static_cast<Extended>(InjectionSpeed));
        EXPECT_EQ(p.VY, 0);
        EXPECT_EQ(p.PixelX, -1);
        EXPECT_EQ(p.PixelY, -1);
    }
    EXPECT_EQ(Particles[102].X, 0) << "nothing beyond entry 101";
}

TEST_F(ParticlesTest, FreshParticlesEnterOnTheTransverseGrid) {
    bool sawLow = false, sawHigh = false;
    // Y must lie on a 1e-4 grid from 0.1284 m, with r running 0 to 1037, which is 1038 values, and
    // 0.1284 + 1037 x 1e-4 = 0.2321 m. Both ends must appear within 20000 draws.
    for (int n = 0; n < 20000; ++n) {
        MakeFreshParticle();
        const Extended y = NewParticle.Y;
        EXPECT_GE(y, 0.1284L);
        // The 1e-15 margin allows for rounding at the top row.
        EXPECT_LE(y, 0.2321L + 1e-15L);
        const Extended r = (y - 0.1284L) * 10000;
        EXPECT_NEAR(static_cast<double>(r), std::nearbyint(static_cast<double>(r)), 1e-9);
        sawLow |= y == 0.1284L;
        sawHigh |= std::nearbyint(static_cast<double>(r)) == 1037;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh) << "r reaches 1037";
}

TEST_F(ParticlesTest, RandomSourceCoversItsRangeAndRepeatsWithTheSeed) {
    // The same seed must give the same five draws again.
    SeedRandom(3);
    int first[5];
    for (int& v : first)
        v = RandomInt(1038);
    SeedRandom(3);
    for (int v : first)
        EXPECT_EQ(RandomInt(1038), v);
    int seen[3] = {};
    // 3000 draws over 3 values average 1000 each, and 800 is the floor for each.
    for (int n = 0; n < 3000; ++n) {
        const int v = RandomInt(3);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 2);
        ++seen[v];
    }
    for (int c : seen)
        EXPECT_GT(c, 800);
}

struct TRandomCase {
    int N;
    int Draws;
    int First[4];
    uint64_t Digest; ///< FNV-1a of all the draws' values
};

// Stored draws of seed 2026 on every platform. The ranges include ones where the low products
// are rejected often (2^32 mod n far from 0): without the rejection, 1038 leaves this sequence at
// draw 1 061 790 and 1 500 000 000 at the first.
TEST_F(ParticlesTest, RandomSourceGivesTheStoredSequence) {
    // Each case gives the range, the number of draws, the first four values and the digest of them
    // all.
    const TRandomCase cases[] = {
        {1038, 1'100'000, {227, 795, 428, 997}, 0xe7164fa32b222012},
        {1'500'000'000, 1000, {1149913566, 619517603, 1441782806, 133348534}, 0x37f1dccdfc20f069},
        {1'431'655'766, 1000, {1097520258, 591290632, 1376091112, 1398205807}, 0x927786b5a5215d15},
        {2147483647, 1000, {471041152, 1646280386, 886935948, 2064136667}, 0x3eef40db8acf3090},
        {1 << 30, 1000, {235520576, 823140193, 443467974, 1032068334}, 0x90c31f45d3fffa0b},
        {3, 1000, {0, 2, 1, 2}, 0x01fe68a84601eb07},
    };
    for (const TRandomCase& c : cases) {
        SeedRandom(2026);
        // The digest is FNV-1a over every draw, so a difference anywhere in a long sequence shows
        // up, not only in the first four values.
        uint64_t digest = 14695981039346656037u;
        for (int k = 0; k < c.Draws; ++k) {
            const int value = RandomInt(c.N);
            if (k < 4) {
                EXPECT_EQ(value, c.First[k]) << "n " << c.N << " draw " << k;
            }
            digest = (digest ^ static_cast<uint32_t>(value)) * 1099511628211u;
        }
        EXPECT_EQ(digest, c.Digest) << "n " << c.N;
    }
}

// The positions of a seed as libstdc++'s distribution gave them, where that is the library.
#if defined(__GLIBCXX__)
TEST_F(ParticlesTest, RandomSourceGivesLibstdcxxSequence) {
    // The ranges run from n = 1, where only 0 can come, to the largest int. Each n is drawn
    // against std::mt19937 fed to std::uniform_int_distribution with the same seed.
    for (int n : {1, 2, 3, 7, 1038, 1 << 20, 2147483647}) {
        SeedRandom(static_cast<uint32_t>(n) * 2654435761u);
        std::mt19937 engine(static_cast<uint32_t>(n) * 2654435761u);
        std::uniform_int_distribution<int> library(0, n - 1);
        for (int k = 0; k < 200000; ++k)
            ASSERT_EQ(RandomInt(n), library(engine)) << n << " draw " << k;
    }
}
#endif

} // namespace
} // namespace velantor
