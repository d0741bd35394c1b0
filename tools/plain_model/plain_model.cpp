// velantor-plain-model: a developer's yardstick for the runner, not part of the program. The same
// model written straightforwardly, one plain loop per concept in long double
// (settings, the line and its gap field, the particle table, the single run and
// the bunch run), with glibc's cosl and no display: what the runner's headless runs are measured
// against. It prints what `velantor-model` prints for the same settings, so the two can be
// compared, and the CPU time it took on stderr.
//
//   velantor-plain-model single [--species p|d|t] [--voltage V] [--frequency F] [--speed S]
//   velantor-plain-model bunch --steps N [--seed K] [the same settings]
//   velantor-plain-model scan --from F1 --to F2 [--step N] [the same settings]: a single run per
//   frequency position, one after the other in one loop, as `velantor-cli scan` varies it
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>

namespace {

// Species, settings and model units.
struct TSettings {
    int Species = 0; // proton, deuteron, triton
    int Voltage = 100;
    int Frequency = 2000;
    int Speed = 120;
    int64_t Steps = 0;
    uint32_t Seed = 1;
    int From = 0, To = -1, Step = 1; // scan: the frequency positions
};

const long double kMass[3] = {1.67262158e-27L, 3.34358348e-27L, 5.0073563e-27L};
const long double kCharge = 1.6021764e-19L;
const long double kTwoPi = 6.283185307179586477L;

long double Mass, Charge, TimeStep;
int32_t StepsPerInjection;
double Frequency, InjectionSpeed, GapWidth = 0.01;

void Settle(const TSettings& s) {
    Mass = kMass[s.Species];
    Charge = kCharge;
    Frequency = s.Frequency * 1000.0;
    TimeStep = s.Speed * 2.5e-12L;
    StepsPerInjection = static_cast<int32_t>(std::nearbyint(4e-10L / TimeStep));
}

void ComputeInjectionSpeed(int voltage) {
    InjectionSpeed = static_cast<double>(std::sqrt(((Charge / Mass) * 2 * voltage) * 10));
}

// The drift-tube line and the gap field.
double TubeLength[11], Gap[10];
const double kFactor[10] = {0, 1.002, -1.002, 1.001, -1.001, 1.001, -1.001, 1.001, -1.001, 1.001};
long double Acceleration;

void InitTubeLengths() {
    TubeLength[1] = 0.10942368;
    for (int k = 2; k <= 10; ++k)
        TubeLength[k] = static_cast<double>(std::sqrt(static_cast<long double>(k)) * TubeLength[1]);
    Gap[1] = static_cast<double>(3.0L * TubeLength[1]);
    for (int k = 2; k <= 9; ++k)
        Gap[k] = static_cast<double>(static_cast<long double>(Gap[k - 1]) + TubeLength[k]);
}

// Every gap tested in turn; the factor of the one that holds x.
bool InGap(double x, double& factor) {
    bool in = false;
    for (int k = 1; k <= 9; ++k)
        if (Gap[k] - 0.005L < x && x <= Gap[k] + 0.005L) {
            factor = kFactor[k];
            in = true;
        }
    return in;
}

bool EvaluateGapField(long double x, double t, int p) {
    double factor = 0;
    if (!InGap(static_cast<double>(x), factor)) {
        Acceleration = 0;
        return false;
    }
    const long double voltage =
        std::cos((kTwoPi * Frequency) * t) * ((-static_cast<long double>(factor) * p) * 10);
    Acceleration = (Charge * voltage) / GapWidth / Mass;
    return true;
}

// The particle table.
struct TParticle {
    long double X, Y, VX, VY;
    int32_t PixelX, PixelY;
};
TParticle Particles[20001];
int32_t ParticleCount;
std::mt19937 Random;

int RandomInt(int n) { // uniform on 0..n-1, as the model draws it
    const uint32_t range = static_cast<uint32_t>(n);
    uint64_t product = uint64_t{static_cast<uint32_t>(Random())} * range;
    if (static_cast<uint32_t>(product) < range) {
        const uint32_t threshold = (0u - range) % range;
        while (static_cast<uint32_t>(product) < threshold)
            product = uint64_t{static_cast<uint32_t>(Random())} * range;
    }
    return static_cast<int>(product >> 32);
}

void AppendFresh() {
    ++ParticleCount;
    Particles[ParticleCount] = {0, RandomInt(1038) / 10000.0L + 0.1284L, InjectionSpeed, 0, -1, -1};
}

void RemoveParticle(int32_t i) {
    for (int32_t j = i; j < ParticleCount; ++j)
        Particles[j] = Particles[j + 1];
    --ParticleCount;
}

// The integration and the marker pixels of one particle.
void Move(TParticle& p, long double dt) {
    p.VX = p.VX + Acceleration * dt;
    p.X = p.X + p.VX * dt;
    p.Y = p.Y + p.VY * dt;
    const int32_t px = static_cast<int32_t>(std::lrint(366 * p.X));
    const int32_t py = static_cast<int32_t>(std::lrint(366 * p.Y));
    if (px != p.PixelX || py != p.PixelY) {
        p.PixelX = px;
        p.PixelY = py;
    }
}

struct TSingleResult {
    int64_t Steps;
    bool End; // else backwards
    long double VX;
    double RunTime;
};

// The single run, until the particle passes 2.79 m or leaves backwards.
TSingleResult RunSingle(const TSettings& s) {
    ComputeInjectionSpeed(s.Voltage);
    TParticle& p = Particles[0];
    p = {0, 0.1803L, InjectionSpeed, 0, -2, -2};
    double runTime = 0;
    long double rfClock = 0;
    int64_t steps = 0;
    for (;;) {
        ++steps;
        EvaluateGapField(p.X, runTime, s.Voltage);
        Move(p, TimeStep);
        if (!(p.X > 2 * TubeLength[1]))
            rfClock = 0;
        rfClock = rfClock + TimeStep;
        runTime = static_cast<double>(runTime + TimeStep);
        if (p.X > 2.79L || p.X < 0)
            break;
    }
    return {steps, p.X > 2.79L, p.VX, runTime};
}

void PrintSingle(const TSingleResult& r) {
    std::printf("%lld,%s,%.21Lg,%.17g\n", static_cast<long long>(r.Steps),
                r.End ? "end" : "backwards", r.VX, r.RunTime);
}

void RunScan(TSettings s) {
    std::puts("frequency,steps,outcome,vx,run_time");
    for (int f = s.From; f <= s.To; f += s.Step) {
        s.Frequency = f;
        Settle(s);
        std::printf("%d,", f);
        PrintSingle(RunSingle(s));
    }
}

// The bunch run for a number of steps.
void RunBunch(const TSettings& s) {
    Random.seed(s.Seed);
    std::memset(static_cast<void*>(Particles + 1), 0, sizeof(TParticle) * 10000);
    ComputeInjectionSpeed(s.Voltage);
    for (int32_t k = 1; k <= 100; ++k) {
        ParticleCount = k;
        AppendFresh();
    }
    ParticleCount = 100;
    double runTime = 0;
    long double rfClock = 0;
    int32_t injectionCounter = 0;
    int64_t injected = 0, leftFarEnd = 0, turnedBack = 0;
    for (int64_t step = 1; step <= s.Steps; ++step) {
        int32_t i = 1, visited = 0;
        do {
            ++visited;
            TParticle& p = Particles[i];
            EvaluateGapField(p.X, runTime, s.Voltage);
            Move(p, TimeStep);
            if (!(0 < p.X && p.X <= 2.8L)) {
                ++(p.X > 0 ? leftFarEnd : turnedBack);
                RemoveParticle(i);
            }
            ++i;
        } while (i < ParticleCount);
        if (!(Particles[1].X > 2 * TubeLength[1]))
            rfClock = 0;
        ++injectionCounter;
        rfClock = rfClock + TimeStep;
        runTime = static_cast<double>(runTime + TimeStep);
        if (injectionCounter >= StepsPerInjection && visited < 2000 &&
            std::cos((kTwoPi * Frequency) * runTime) > 0.99L) {
            ComputeInjectionSpeed(s.Voltage);
            AppendFresh();
            injectionCounter = 0;
            ++injected;
        }
    }
    // As velantor-model counts them: the first bunch in, the empty entry the first step removes
    // out.
    std::printf("step,particle_count,injected,left_far_end,turned_back\n%lld,%d,%lld,%lld,%lld\n",
                static_cast<long long>(s.Steps), ParticleCount,
                static_cast<long long>(ParticleCount + leftFarEnd + turnedBack - 1),
                static_cast<long long>(leftFarEnd), static_cast<long long>(turnedBack - 1));
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

} // namespace

int main(int argc, char** argv) {
    TSettings s;
    const std::string command = argc > 1 ? argv[1] : "";
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--species")
            s.Species = value[0] == 'd' ? 1 : value[0] == 't' ? 2 : 0;
        else if (name == "--voltage")
            s.Voltage = std::atoi(value.c_str());
        else if (name == "--frequency")
            s.Frequency = std::atoi(value.c_str());
        else if (name == "--speed")
            s.Speed = std::atoi(value.c_str());
        else if (name == "--steps")
            s.Steps = std::atoll(value.c_str());
        else if (name == "--seed")
            s.Seed = static_cast<uint32_t>(std::atoll(value.c_str()));
        else if (name == "--from")
            s.From = std::atoi(value.c_str());
        else if (name == "--to")
            s.To = std::atoi(value.c_str());
        else if (name == "--step")
            s.Step = std::max(1, std::atoi(value.c_str()));
    }
    if (command != "single" && command != "bunch" && command != "scan") {
        std::fputs("usage: velantor-plain-model single|bunch|scan [--species p|d|t] [--voltage V] "
                   "[--frequency F] [--speed S] [--steps N] [--seed K] [--from F1 --to F2 "
                   "--step N]\n",
                   stderr);
        return 2;
    }
    const double start = CpuSeconds();
    InitTubeLengths();
    Settle(s);
    if (command == "single") {
        std::puts("steps,outcome,vx,run_time");
        PrintSingle(RunSingle(s));
    } else if (command == "scan") {
        RunScan(s);
    } else {
        RunBunch(s);
    }
    std::fprintf(stderr, "%.3f s CPU\n", CpuSeconds() - start);
    return 0;
}
