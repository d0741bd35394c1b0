// single, scan and bunch: the runs of the model with a hook table of the runner's, read back
// through the runs' tallies; with --frames or --gif the display hooks draw as in the window and the
// event pump hands the frames to their sinks.
#include "commands.h"

#include "csv.h"
#include "frame_sinks.h"
#include "plots.h"
#include "progress.h"
#include "scan.h"

#include "model/bunch_run.h"
#include "model/line.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "model/single_run.h"
#include "model/species.h"
#include "model/start_up.h"
#include "model/texts.h"
#include "view/accelerator_view.h"
#include "view/display.h"
#include "view/voltage_trace.h"

#include <QImage>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace velantor::cli {

namespace {

TOptions Settings; // what the hooks report as the window's controls
std::string FinalSpeedField;
std::string FlightTimeField;

int ExitStatus = 0;

std::vector<std::unique_ptr<TFrameSink>> FrameSinks; // empty: the run draws nothing
TProgress FrameProgress;                             // steps done while frames are drawn

// The view as the single run's blit of a frame step showed it: the next step draws its polarity
// labels into ViewBuffer before the pump that writes the frame.
QImage BlitFrame;
int64_t BlitFrameStep = 0;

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

// The view as given and the trace as it is now, after the step's last drawing; a failed write
// ends the run.
void WriteFrame(int64_t step, const QImage& view) {
    const QImage trace = ShownTrace();
    for (const std::unique_ptr<TFrameSink>& sink : FrameSinks)
        if (ExitStatus == 0 && !sink->Take(step, view, trace))
            ExitStatus = 1;
    if (ExitStatus != 0)
        StopRequested = true;
}

void SingleFrameBlit() {
    BlitView();
    if (Settings.Every != 0 && SingleTally.Steps % Settings.Every == 0) {
        BlitFrame = ShownView();
        BlitFrameStep = SingleTally.Steps;
    }
}

// The single run pumps at the start of each step, before it moves the particle; the frame of the
// step before is complete then.
void SingleStepPump() {
    const int64_t step = SingleTally.Steps;
    ReportProgress(FrameProgress, step);
    if (step > 1 && BlitFrameStep == step - 1)
        WriteFrame(step - 1, BlitFrame);
    if (step >= Settings.MaxSteps)
        StopRequested = true;
}

// The bunch run pumps at the end of each step.
void BunchStepPump() {
    const int64_t step = BunchTally.Steps;
    ReportProgress(FrameProgress, step);
    if (step % Settings.Every == 0 || step == Settings.Steps) {
        PrintCsvRow({Whole(step), Whole(ParticleCount), Whole(BunchTally.Injected),
                     Whole(BunchTally.LeftFarEnd), Whole(BunchTally.TurnedBack)});
        if (!FrameSinks.empty())
            WriteFrame(step, ShownView()); // the step's blit and trace point are done
    }
    if (step >= Settings.Steps)
        StopRequested = true;
}

void InstallHooks(void (*processEvents)(), bool drawn) {
    RunHooks = TRunHooks{};
    RunHooks.ProcessEvents = processEvents;
    RunHooks.VoltagePosition = [] { return Settings.Voltage; };
    RunHooks.SpeedPosition = [] { return Settings.Speed; };
    RunHooks.SetFinalSpeedField = [](std::string_view text) { FinalSpeedField = text; };
    RunHooks.SetFlightTimeField = [](std::string_view text) { FlightTimeField = text; };
    if (drawn)
        InstallDisplayHooks(RunHooks);
    RunHooks.Headless = !drawn; // nothing drawn: the runs' steps without the display
}

const char* OutcomeName(TOutcome outcome) {
    switch (outcome) {
    case TOutcome::End:
        return "end";
    case TOutcome::Backwards:
        return "backwards";
    case TOutcome::Stopped:
    case TOutcome::Running:
        break;
    }
    return "stopped";
}

// drawn: with the display hooks and the frames.
TSingleResult RunOneParticle(bool drawn) {
    BlitFrameStep = 0;
    InstallHooks(SingleStepPump, drawn);
    if (drawn)
        RunHooks.BlitView = SingleFrameBlit;
    SelectSpecies(Settings.SpeciesChoice);
    UpdateFrequency(Settings.Frequency);
    Paused = false;
    StartSingleParticleRun();

    if (drawn)
        WriteFrame(SingleTally.Steps, ShownView()); // no labels are drawn after the last blit
    return {Trimmed(FinalSpeedField), Trimmed(FlightTimeField), SingleTally.Steps,
            OutcomeName(SingleTally.Outcome)};
}

void RunSingle() {
    if (!FrameSinks.empty()) {
        // A run that draws nothing first, which is quick: its step count is the progress total
        // and spaces an animation's frames.
        const int64_t expected = RunOneParticle(false).Steps;
        if (Settings.Every == 0 && !Settings.GifFile.empty())
            Settings.Every = TenSecondSpacing(expected, Settings.DelayCs);
        FrameProgress = BeginProgress(expected, "steps");
    }
    const TSingleResult r = RunOneParticle(!FrameSinks.empty());
    EndProgress(FrameProgress);
    const TParticle& p = Particles[0];
    if (Settings.Csv) {
        PrintCsvRow({"species", "voltage", "frequency", "speed", "final_speed", "flight_time",
                     "steps", "outcome", "vx", "run_time"});
        PrintCsvRow({SpeciesName(Settings.SpeciesChoice), Whole(Settings.Voltage),
                     Whole(Settings.Frequency), Whole(Settings.Speed), r.FinalSpeed, r.FlightTime,
                     Whole(r.Steps), r.Outcome, General(p.VX, 21),
                     General(SingleTally.RunTime, 17)});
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
    const int kept = std::min<int>(SingleTally.CrossingCount, kMaxCrossings);
    const std::span crossings(SingleTally.Crossings, kept);
    for (const TGapCrossing& c : crossings) {
        const std::string phase(FixedText(c.PhaseDegrees, 2, 6));
        const std::string gain(FixedText(c.GainKeV, 3, 7));
        if (Settings.Csv)
            PrintCsvRow({Whole(c.Gap), General(c.RunTime, 17), phase, gain});
        else
            Print("gap " + Whole(c.Gap) + "  run_time " + General(c.RunTime, 17) + "  phase_deg " +
                  phase + "  gain_kev " + gain + "\n");
    }
    std::fflush(stdout);
    if (!Settings.PlotFile.empty() && !WriteGapsPlot(Settings.PlotFile, crossings, Settings))
        ExitStatus = 1;
}

void RunBunch() {
    if (Settings.Every == 0)
        Settings.Every = Settings.Steps;
    if (Settings.Seeded)
        SeedRandom(Settings.Seed);
    InstallHooks(BunchStepPump, !FrameSinks.empty());
    if (!FrameSinks.empty())
        FrameProgress = BeginProgress(Settings.Steps, "steps");
    SelectSpecies(Settings.SpeciesChoice);
    UpdateFrequency(Settings.Frequency);
    PrintCsvRow({"step", "particle_count", "injected", "left_far_end", "turned_back"});
    Paused = false;
    StartBunchRun();
    EndProgress(FrameProgress);
}

} // namespace

TSingleResult RunSingleAt(const TOptions& settings) {
    Settings = settings;
    return RunOneParticle(false);
}

int RunCommand(const TOptions& options) {
    Settings = options;
    ExitStatus = 0;
    FrameSinks.clear();
    if (!Settings.FramesFolder.empty())
        FrameSinks.push_back(PngFolderSink(Settings.FramesFolder));
    if (!Settings.GifFile.empty()) {
        FrameSinks.push_back(GifSink(Settings.GifFile, Settings.DelayCs));
        if (!FrameSinks.back())
            return 1;
    }
    if (!FrameSinks.empty()) {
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
        ExitStatus = RunScan(options); // not Settings, which every run of the scan sets
        break;
    case TCommand::Bunch:
        RunBunch();
        break;
    }
    for (const std::unique_ptr<TFrameSink>& sink : FrameSinks)
        if (ExitStatus == 0 && !sink->Finish())
            ExitStatus = 1;
    std::fflush(stdout);
    return ExitStatus;
}

} // namespace velantor::cli
