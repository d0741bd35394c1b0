// The complete hook-call streams of both runs, every call with its arguments and every query with
// its answer, and the end state, as digests recorded before the runs shared their cosines: a change
// of how the model computes may not change a single call or bit.
#include "model/bunch_run.h"
#include "model/line.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "model/single_run.h"
#include "model/species.h"
#include "model/start_up.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <ostream>
#include <string_view>

namespace velantor::test {
namespace {

// FNV-1a over the bytes of every call; the digest of a stream of millions of calls.
struct TDigest {
    uint64_t Hash = 14695981039346656037ull;
    int64_t Calls = 0;

    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            Hash = (Hash ^ p[i]) * 1099511628211ull;
    }
    void Int(int64_t v) { Bytes(&v, sizeof v); }
    void Real(double v) { Int(std::bit_cast<int64_t>(v)); }
    void Extended(velantor::Extended v) { // the 80 bits as the x87 stores them
        const TExtendedBits bits = BitsOf(v);
        Bytes(&bits.Significand, 8);
        Bytes(&bits.SignExponent, 2);
    }
    void Text(std::string_view s) {
        Int(static_cast<int64_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    void Op(char op) {
        ++Calls;
        Bytes(&op, 1);
    }
};

// What a row changes inside the pumps, and the settings its hooks report.
struct TStream {
    TDigest Digest;
    int Pumps = 0;
    int Voltage = 100;
    int Speed = 120;
    bool Constant = true;
    bool Variable = false;
    int StopAtPump = 0; // 0: the run ends by itself
    std::map<int, std::function<void(TStream&)>> AtPump;
};
TStream* Current = nullptr;

// A control's query, recorded with its name; the answer is the row's setting.
template <char Name, auto Setting> auto Answer() {
    Current->Digest.Op(Name);
    return Current->*Setting;
}

void InstallRecordingHooks(TStream& stream) {
    Current = &stream;
    RunHooks = TRunHooks{
        .ProcessEvents =
            [] {
                TStream& s = *Current;
                ++s.Pumps;
                s.Digest.Op('p');
                if (auto it = s.AtPump.find(s.Pumps); it != s.AtPump.end())
                    it->second(s);
                if (s.StopAtPump != 0 && s.Pumps >= s.StopAtPump)
                    StopRequested = true;
            },
        .ShowPolarity =
            [](int32_t sign) {
                Current->Digest.Op('s');
                Current->Digest.Int(sign);
            },
        .SetNotXorPen = [] { Current->Digest.Op('n'); },
        .DrawParticleMarker =
            [](int32_t x, int32_t y, int w) {
                Current->Digest.Op('m');
                Current->Digest.Int(x);
                Current->Digest.Int(y);
                Current->Digest.Int(w);
            },
        .BlitView = [] { Current->Digest.Op('b'); },
        .ResetViewBuffer = [] { Current->Digest.Op('r'); },
        .PlotTracePoint =
            [](int32_t tx, double v) {
                Current->Digest.Op('t');
                Current->Digest.Int(tx);
                Current->Digest.Real(v);
            },
        .DrawGapMarker =
            [](int32_t tx) {
                Current->Digest.Op('g');
                Current->Digest.Int(tx);
            },
        .RestartSweep = [] { Current->Digest.Op('w'); },
        .ResetView = [] { Current->Digest.Op('v'); },
        .VoltagePosition = Answer<'U', &TStream::Voltage>,
        .SpeedPosition = Answer<'S', &TStream::Speed>,
        .TraceConstant = Answer<'K', &TStream::Constant>,
        .TraceVariable = Answer<'V', &TStream::Variable>,
        .SetFinalSpeedField =
            [](std::string_view text) {
                Current->Digest.Op('1');
                Current->Digest.Text(text);
            },
        .SetFlightTimeField =
            [](std::string_view text) {
                Current->Digest.Op('4');
                Current->Digest.Text(text);
            },
    };
}

// The state a run leaves for the next one and for observers.
void DigestEndState(TDigest& d) {
    d.Int(ParticleCount);
    for (int i = 0; i <= ParticleCount + 1; ++i) {
        const TParticle& p = Particles[i];
        d.Extended(p.X);
        d.Extended(p.Y);
        d.Extended(p.VX);
        d.Extended(p.VY);
        d.Int(p.PixelX);
        d.Int(p.PixelY);
    }
    d.Extended(RfClock);
    d.Extended(StepTime);
    d.Extended(GapVoltage);
    d.Extended(Acceleration);
    d.Real(Frequency);
    d.Real(InjectionSpeed);
    d.Int(InjectionCounter);
    d.Int(SingleTally.Steps);
    d.Real(SingleTally.RunTime);
    d.Int(static_cast<int>(SingleTally.Outcome));
    d.Int(SingleTally.CrossingCount);
    for (int k = 0; k < SingleTally.CrossingCount && k < kMaxCrossings; ++k) {
        const TGapCrossing& c = SingleTally.Crossings[k];
        d.Int(c.Gap);
        d.Real(c.RunTime);
        d.Extended(c.PhaseDegrees);
        d.Extended(c.EntryKeV);
        d.Extended(c.GainKeV);
    }
    d.Int(BunchTally.Steps);
    d.Int(BunchTally.Injected);
    d.Int(BunchTally.LeftFarEnd);
    d.Int(BunchTally.TurnedBack);
}

void SingleStart() {
    Paused = false;
    StartSingleParticleRun();
}

void BunchStart() {
    Paused = false;
    StartBunchRun();
}

struct TRow {
    const char* Name;
    bool Bunch;
    void (*Prepare)(TStream&);
    uint64_t Hash; // recorded with the model before the shared cosines
    int64_t Calls;
    // With the software extended type, where its correctly rounded cosine and glibc's differ in
    // a call's result; 0: the same as Hash.
    uint64_t SoftHash = 0;
};

void Frequency(TStream&, int position) {
    UpdateFrequency(position);
}

void PrintTo(const TRow& row, std::ostream* os) {
    *os << row.Name;
}

const TRow kRows[] = {
    {"single at the design point", false, [](TStream&) {}, 0x78def5441a6d1941ull, 74317},
    // glibc's cosine is a unit in the last place off at the trace point of step 2237: its double
    // is 0x1.7e6651b4445e6p+5 there, 0x1.7e6651b4445e5p+5 with the correctly rounded one. Its
    // row, 55 - round(0.04 x 47.8), is the same; every other call and the end state are too.
    {"single turned back at 14.15 MHz, the display clock held again after its polarity test", false,
     [](TStream&) { UpdateFrequency(1415); }, 0x6d8b678a9f14b2b6ull, 844904, 0x70af21384ca36823ull},
    {"single with frequency, voltage, speed, species and trace changed inside pumps", false,
     [](TStream& s) {
         s.AtPump[300] = [](TStream& t) { Frequency(t, 2100); };
         s.AtPump[301] = [](TStream& t) { Frequency(t, 2000); };
         s.AtPump[1200] = [](TStream& t) { t.Voltage = 150; };
         s.AtPump[2500] = [](TStream& t) { t.Speed = 60; };
         s.AtPump[3200] = [](TStream&) { SelectSpecies(Species::Deuteron); };
         s.AtPump[3900] = [](TStream& t) {
             t.Constant = false;
             t.Variable = true;
         };
         s.AtPump[4400] = [](TStream& t) { Frequency(t, 1415); };
         s.AtPump[5000] = [](TStream& t) { t.Voltage = 40; };
         s.AtPump[5600] = [](TStream& t) { t.Speed = 400; };
         s.AtPump[6000] = [](TStream& t) {
             t.Constant = true;
             SelectSpecies(Species::Triton);
             UpdateFrequency(1156);
         };
     },
     0xa33af1ca667f333eull, 90474},
    {"single with both trace options reported checked", false,
     [](TStream& s) {
         s.Variable = true;
         s.Voltage = 170;
     },
     0xb09bdd11ef2d5530ull, 81049},
    {"single with a frequency change in every pump", false,
     [](TStream& s) {
         for (int k = 1; k < 20000; k += 7)
             s.AtPump[k] = [](TStream& t) { Frequency(t, 1990 + t.Pumps % 20); };
     },
     0x2a752b7fb60feebeull, 74384},
    {"single with a nested single and a nested bunch start", false,
     [](TStream& s) {
         s.AtPump[2000] = [](TStream&) { SingleStart(); };
         s.AtPump[6000] = [](TStream&) { BunchStart(); };
         s.AtPump[6400] = [](TStream&) { StopRequested = true; };
     },
     0x83851fdc08c0fd38ull, 50989},
    {"single with neither trace option reported checked", false,
     [](TStream& s) {
         s.Constant = false;
         s.AtPump[4000] = [](TStream& t) { Frequency(t, 2010); };
     },
     0x1bab3dbfa2ff013ull, 74311},
    {"bunch, 3000 steps", true, [](TStream& s) { s.StopAtPump = 3000; }, 0x9e41c1131c172a6cull,
     72655},
    {"bunch with frequency, voltage, speed, species and trace changed inside pumps", true,
     [](TStream& s) {
         s.StopAtPump = 4000;
         s.AtPump[200] = [](TStream& t) { Frequency(t, 2050); };
         s.AtPump[600] = [](TStream& t) { t.Voltage = 180; };
         s.AtPump[900] = [](TStream& t) { t.Speed = 64; };
         s.AtPump[1300] = [](TStream&) { SelectSpecies(Species::Deuteron); };
         s.AtPump[1700] = [](TStream& t) {
             t.Constant = false;
             t.Variable = true;
         };
         s.AtPump[2100] = [](TStream& t) { t.Speed = 400; };
         s.AtPump[2500] = [](TStream& t) {
             Frequency(t, 1415);
             t.Constant = true;
         };
         s.AtPump[3000] = [](TStream& t) {
             t.Speed = 7;
             t.Voltage = 20;
         };
         s.AtPump[3500] = [](TStream& t) { Frequency(t, 4000); };
     },
     0x17ac326ae192d55cull, 98105},
    {"bunch with a frequency change in every pump and both traces", true,
     [](TStream& s) {
         s.StopAtPump = 2500;
         s.Variable = true;
         for (int k = 1; k < 2500; k += 3)
             s.AtPump[k] = [](TStream& t) { Frequency(t, 1995 + t.Pumps % 10); };
     },
     0xbeda84247b7808ffull, 58730},
    {"bunch with neither trace option reported checked", true,
     [](TStream& s) {
         s.StopAtPump = 3000;
         s.Constant = false;
         s.AtPump[1000] = [](TStream& t) { Frequency(t, 1990); };
     },
     0xae4b500560894f24ull, 72589},
    {"bunch with a nested single start", true,
     [](TStream& s) { s.AtPump[1500] = [](TStream&) { SingleStart(); }; }, 0x9a8de7212f840727ull,
     104513},
    // Recorded later, on a model that matches every row above: "variabel" at a voltage position
    // where the order of the amplitude (position x 0.7) x 10 decides the double of a trace point
    // (step 2007 here).
    {"bunch with \"variabel\" at voltage position 144", true,
     [](TStream& s) {
         s.StopAtPump = 3000;
         s.Voltage = 144;
         s.Constant = false;
         s.Variable = true;
     },
     0x6df3629115f9a391ull, 82829},
};

class HookStreamTest : public ::testing::TestWithParam<TRow> {};

TEST_P(HookStreamTest, StreamAndEndStateAsRecordedBeforeTheSharedCosines) {
    const TRow& row = GetParam();
    TStream stream;
    StartUpModel(2000);
    SeedRandom(12345);
    SingleTally = {}; // the tallies are digested too, and a bunch run leaves the single one
    BunchTally = {};
    InjectionCounter = 0;
    InstallRecordingHooks(stream);
    row.Prepare(stream);
    if (row.Bunch)
        BunchStart();
    else
        SingleStart();
    DigestEndState(stream.Digest);
    EXPECT_EQ(stream.Digest.Calls, row.Calls) << row.Name;
    const uint64_t expected = VELANTOR_SOFT_EXTENDED && row.SoftHash != 0 ? row.SoftHash : row.Hash;
    EXPECT_EQ(stream.Digest.Hash, expected) << row.Name << ": 0x" << std::hex << stream.Digest.Hash;
    RunHooks = TRunHooks{};
}

INSTANTIATE_TEST_SUITE_P(Rows, HookStreamTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return "Row" + std::to_string(info.index); });

} // namespace
} // namespace velantor::test
