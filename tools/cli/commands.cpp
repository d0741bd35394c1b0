// single, scan and bunch. The runs keep their step count and RunTime to themselves, so the event
// pump hook, called once per step, counts the steps and mirrors RunTime the way a run adds it up;
// with --frames the display hooks draw as in the window and the pump writes the frames.
#include "commands.h"

#include "model/bunch_run.h"
#include "model/line.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "model/single_run.h"
#include "model/species.h"
#include "model/texts.h"
#include "view/accelerator_view.h"
#include "view/display.h"
#include "view/voltage_trace.h"

#include <QImage>
#include <QString>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace velantor::cli {

namespace {

TOptions Settings; // what the hooks report as the window's controls
std::string FinalSpeedField;
std::string FlightTimeField;

int64_t StepCount = 0;
double RunTime = 0;              // the single run's RunTime during the current step
long double PendingStepTime = 0; // StepTime of the current step, added when it has completed

struct TGapCrossing {
    int Gap;
    double RunTime;           ///< model s at the first step inside the gap
    long double PhaseDegrees; ///< gap voltage phase from its accelerating crest
    long double EntryKeV;     ///< kinetic energy before the first step inside the gap
    long double GainKeV;
};
std::vector<TGapCrossing> Crossings;
int CurrentGap = 0; // gap of the current step's position, 0 outside the gaps

int ExitStatus = 0;

// The view as the single run's blit of a frame step showed it: the next step draws its polarity
// labels into ViewBuffer before the pump that writes the frame.
QImage BlitFrame;
int64_t BlitFrameStep = 0;

void Print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

std::string Whole(int64_t value) {
    char buf[24];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

// printf's %.<precision>g (or %.<precision>Lg), always with a point.
template <typename TFloat> std::string General(TFloat value, int precision) {
    char buf[64];
    return std::string(
        buf,
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision).ptr);
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// RFC 4180: a field with a comma, quote or line break is quoted, its quotes doubled.
std::string CsvField(const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (char c : field)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

void PrintCsvRow(std::initializer_list<std::string> fields) {
    std::string row;
    const char* separator = "";
    for (const std::string& field : fields) {
        row += separator + CsvField(field);
        separator = ",";
    }
    Print(row + "\n");
}

std::string FramePath(const char* name, int64_t step) {
    std::string number = Whole(step);
    number.insert(0, number.size() < 6 ? 6 - number.size() : 0, '0');
    return Settings.FramesFolder + "/" + name + "-" + number + ".png";
}

bool SaveFrame(const QImage& image, const char* name, int64_t step) {
    const std::string path = FramePath(name, step);
    if (image.save(QString::fromStdString(path), "PNG"))
        return true;
    std::fputs(("velantor-cli: cannot write " + path + "\n").c_str(), stderr);
    return false;
}

// The view as given and the trace as it is now, after the step's last drawing; a failed write
// ends the run.
void WriteFrame(int64_t step, const QImage& view) {
    if (ExitStatus == 0 &&
        !(SaveFrame(view, "view", step) && SaveFrame(ShownTrace(), "trace", step)))
        ExitStatus = 1;
    if (ExitStatus != 0)
        StopRequested = true;
}

void SingleFrameBlit() {
    BlitView();
    if (Settings.Every != 0 && StepCount % Settings.Every == 0) {
        BlitFrame = ShownView();
        BlitFrameStep = StepCount;
    }
}

// The model runs at a hundredth of the voltage, so its energies are a hundredth of the machine's.
long double KineticEnergyKeV(long double vx) {
    const long double modelElectronVolts = 0.5L * Mass * vx * vx / Charge;
    return modelElectronVolts * 100.0L / 1000.0L;
}

// Gap voltage is -GapFactor x UAmplitude x cos(2 pi f t): its crest lies at a phase of pi for a
// positive factor and of 0 for a negative one.
long double CrestPhaseDegrees(double t) {
    const long double crest = GapFactor > 0 ? TwoPi / 2 : 0.0L;
    long double phase = std::fmod((TwoPi * Frequency) * t - crest, TwoPi);
    if (phase > TwoPi / 2)
        phase -= TwoPi;
    else if (phase <= -TwoPi / 2)
        phase += TwoPi;
    return phase * 360.0L / TwoPi;
}

int NearestGap(double x) {
    int nearest = 1;
    for (int k = 2; k <= 9; ++k)
        if (std::fabs(x - GapPosition(k)) < std::fabs(x - GapPosition(nearest)))
            nearest = k;
    return nearest;
}

void CloseCrossing(long double vx) {
    if (CurrentGap != 0)
        Crossings.back().GainKeV = KineticEnergyKeV(vx) - Crossings.back().EntryKeV;
}

// Called before the step's own gap test, on the same position: InGap sets GapFactor to the value
// the run is about to set anyway.
void TrackGap(const TParticle& p) {
    const double x = static_cast<double>(p.X);
    const int gap = InGap(x) ? NearestGap(x) : 0;
    if (gap == CurrentGap)
        return;
    CloseCrossing(p.VX);
    if (gap != 0)
        Crossings.push_back({gap, RunTime, CrestPhaseDegrees(RunTime), KineticEnergyKeV(p.VX), 0});
    CurrentGap = gap;
}

// The single run pumps at the start of each step, before it moves the particle.
void SingleStepPump() {
    if (StepCount > 0 && BlitFrameStep == StepCount)
        WriteFrame(StepCount, BlitFrame);
    if (StepCount > 0)
        RunTime = static_cast<double>(RunTime + PendingStepTime);
    PendingStepTime = StepTime;
    ++StepCount;
    if (Settings.Gaps)
        TrackGap(Particles[0]);
    if (StepCount >= Settings.MaxSteps)
        StopRequested = true;
}

// The bunch run pumps at the end of each step.
void BunchStepPump() {
    ++StepCount;
    if (StepCount % Settings.Every == 0 || StepCount == Settings.Steps) {
        PrintCsvRow({Whole(StepCount), Whole(ParticleCount), Whole(BunchTally.Injected),
                     Whole(BunchTally.LeftFarEnd), Whole(BunchTally.TurnedBack)});
        if (!Settings.FramesFolder.empty())
            WriteFrame(StepCount, ShownView()); // the step's blit and trace point are done
    }
    if (StepCount >= Settings.Steps)
        StopRequested = true;
}

void InstallHooks(void (*processEvents)()) {
    RunHooks = EmptyRunHooks();
    RunHooks.ProcessEvents = processEvents;
    RunHooks.VoltagePosition = [] { return Settings.Voltage; };
    RunHooks.SpeedPosition = [] { return Settings.Speed; };
    RunHooks.SetFinalSpeedField = [](const std::string& text) { FinalSpeedField = text; };
    RunHooks.SetFlightTimeField = [](const std::string& text) { FlightTimeField = text; };
    if (!Settings.FramesFolder.empty())
        InstallDisplayHooks(RunHooks);
}

struct TSingleResult {
    std::string FinalSpeed;
    std::string FlightTime;
    int64_t Steps;
    const char* Outcome;
};

TSingleResult RunOneParticle() {
    StepCount = 0;
    RunTime = 0;
    Crossings.clear();
    CurrentGap = 0;
    BlitFrameStep = 0;
    InstallHooks(SingleStepPump);
    if (!Settings.FramesFolder.empty())
        RunHooks.BlitView = SingleFrameBlit;
    SelectSpecies(Settings.SpeciesChoice);
    UpdateFrequency(Settings.Frequency);
    Paused = false;
    StartSingleParticleRun();

    RunTime = static_cast<double>(RunTime + PendingStepTime);
    if (!Settings.FramesFolder.empty())
        WriteFrame(StepCount, ShownView()); // no labels are drawn after the last blit
    const TParticle& p = Particles[0];
    CloseCrossing(p.VX);
    const char* outcome = p.X > 2.79L ? "end" : p.X < 0 ? "backwards" : "stopped";
    return {Trimmed(FinalSpeedField), Trimmed(FlightTimeField), StepCount, outcome};
}

void RunSingle() {
    const TSingleResult r = RunOneParticle();
    const TParticle& p = Particles[0];
    if (Settings.Csv) {
        PrintCsvRow({"species", "voltage", "frequency", "speed", "final_speed", "flight_time",
                     "steps", "outcome", "vx", "run_time"});
        PrintCsvRow({SpeciesName(Settings.SpeciesChoice), Whole(Settings.Voltage),
                     Whole(Settings.Frequency), Whole(Settings.Speed), r.FinalSpeed, r.FlightTime,
                     Whole(r.Steps), r.Outcome, General(p.VX, 21), General(RunTime, 17)});
    } else {
        Print("final_speed: " + r.FinalSpeed + "\nflight_time: " + r.FlightTime +
              "\nsteps: " + Whole(r.Steps) + "\noutcome: " + r.Outcome + "\n");
    }
    if (!Settings.Gaps)
        return;
    if (Settings.Csv) {
        Print("\n");
        PrintCsvRow({"gap", "run_time", "phase_deg", "gain_kev"});
    }
    for (const TGapCrossing& c : Crossings) {
        const std::string phase = FixedText(c.PhaseDegrees, 2, 6);
        const std::string gain = FixedText(c.GainKeV, 3, 7);
        if (Settings.Csv)
            PrintCsvRow({Whole(c.Gap), General(c.RunTime, 17), phase, gain});
        else
            Print("gap " + Whole(c.Gap) + "  run_time " + General(c.RunTime, 17) + "  phase_deg " +
                  phase + "  gain_kev " + gain + "\n");
    }
}

void RunScan() {
    PrintCsvRow({"frequency", "mhz", "final_speed", "flight_time", "outcome"});
    for (int position = Settings.From; position <= Settings.To; position += Settings.Step) {
        Settings.Frequency = position;
        const TSingleResult r = RunOneParticle();
        PrintCsvRow(
            {Whole(position), FrequencyText(Frequency), r.FinalSpeed, r.FlightTime, r.Outcome});
    }
}

void RunBunch() {
    if (Settings.Every == 0)
        Settings.Every = Settings.Steps;
    if (Settings.Seeded)
        SeedRandom(Settings.Seed);
    StepCount = 0;
    InstallHooks(BunchStepPump);
    SelectSpecies(Settings.SpeciesChoice);
    UpdateFrequency(Settings.Frequency);
    PrintCsvRow({"step", "particle_count", "injected", "left_far_end", "turned_back"});
    Paused = false;
    StartBunchRun();
}

} // namespace

void InitialiseModel() {
    SelectSpecies(Species::Proton);
    InitTubeLengths();
    UpdateFrequency(2000);
    SeedRandomFromClock();
}

int RunCommand(const TOptions& options) {
    Settings = options;
    ExitStatus = 0;
    if (!Settings.FramesFolder.empty()) {
        CreateViewBuffer();
        AttachDisplay(nullptr, nullptr);
    }
    switch (options.Command) {
    case TCommand::Help:
        Print(UsageText);
        break;
    case TCommand::Single:
        RunSingle();
        break;
    case TCommand::Scan:
        RunScan();
        break;
    case TCommand::Bunch:
        RunBunch();
        break;
    }
    std::fflush(stdout);
    return ExitStatus;
}

} // namespace velantor::cli
