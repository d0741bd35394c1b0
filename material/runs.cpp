// The runs with the material's hooks: the window's controls come from the settings, the result
// fields are kept as texts, and the event pump writes the frames and stops the run at its limit.
#include "runs.h"

#include "frame_sinks.h"
#include "progress.h"

#include "model/bunch_run.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "model/species.h"
#include "model/start_up.h"
#include "model/texts.h"
#include "view/accelerator_view.h"
#include "view/display.h"
#include "view/voltage_trace.h"
#include "view_qt/display_pictures.h"
#include "view_qt/images.h"

#include <QImage>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace velantor::material {

namespace {

TRunSettings Settings;  // what the hooks report as the window's controls
int64_t FrameEvery = 0; // steps between two frames; 0: the last only
int64_t BunchSteps = 0;
std::function<void()> BunchEachStep;
std::function<void()> SingleEachStep;
std::function<bool()> BunchKeepGoing;
std::function<void(const TBunchRow&)> BunchRowSink;
std::string FinalSpeedField;
std::string FlightTimeField;

bool FrameFailed = false;
std::vector<std::unique_ptr<TFrameSink>> FrameSinks; // empty: the run draws nothing
TProgress FrameProgress;                             // steps done of a drawn or bunch run

// The view as the single run's blit of a frame step showed it: the next step draws its polarity
// labels into ViewBuffer before the pump that writes the frame.
QImage BlitFrame;
int64_t BlitFrameStep = 0;

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The sinks of the frames asked for, and the view buffer they are drawn from; false, with a line
// on stderr, when the animation cannot be written.
bool OpenFrames(const TFrames& frames) {
    FrameSinks.clear();
    FrameFailed = false;
    if (!frames.Folder.empty())
        FrameSinks.push_back(PngFolderSink(frames.Folder));
    if (!frames.GifFile.empty()) {
        FrameSinks.push_back(GifSink(frames.GifFile, frames.DelayCs));
        if (!FrameSinks.back()) {
            FrameSinks.clear();
            return false;
        }
    }
    if (!FrameSinks.empty()) {
        InstallQtDisplayPictures();
        CreateViewBuffer();
        AttachDisplay(nullptr, nullptr);
    }
    return true;
}

bool CloseFrames() {
    for (const std::unique_ptr<TFrameSink>& sink : FrameSinks)
        if (!FrameFailed && !sink->Finish())
            FrameFailed = true;
    FrameSinks.clear();
    return !FrameFailed;
}

// The view as given and the trace as it is now, after the step's last drawing; a failed write
// ends the run.
void WriteFrame(int64_t step, const QImage& view) {
    const QImage trace = ToImage(ShownTrace());
    for (const std::unique_ptr<TFrameSink>& sink : FrameSinks)
        if (!FrameFailed && !sink->Take(step, view, trace))
            FrameFailed = true;
    if (FrameFailed)
        StopRequested = true;
}

void SingleFrameBlit() {
    BlitView();
    if (FrameEvery != 0 && SingleTally.Steps % FrameEvery == 0) {
        BlitFrame = ToImage(ShownView());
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
    if (SingleEachStep)
        SingleEachStep();
    if (step >= Settings.MaxSteps)
        StopRequested = true;
}

// The bunch run pumps at the end of each step.
void BunchStepPump() {
    const int64_t step = BunchTally.Steps;
    ReportProgress(FrameProgress, std::min(step, BunchSteps));
    if (BunchEachStep)
        BunchEachStep();
    if (step <= BunchSteps && (step % FrameEvery == 0 || step == BunchSteps)) {
        BunchRowSink({step, ParticleCount, BunchTally.Injected, BunchTally.LeftFarEnd,
                      BunchTally.TurnedBack});
        if (!FrameSinks.empty())
            WriteFrame(step, ToImage(ShownView())); // the step's blit and trace point are done
    }
    if (step >= BunchSteps && !(BunchKeepGoing && BunchKeepGoing()))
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
        WriteFrame(SingleTally.Steps,
                   ToImage(ShownView())); // no labels are drawn after the last blit
    const int kept = std::min<int>(SingleTally.CrossingCount, kMaxCrossings);
    const std::span crossings(SingleTally.Crossings, kept);
    return {Trimmed(FinalSpeedField),
            Trimmed(FlightTimeField),
            SingleTally.Steps,
            OutcomeName(SingleTally.Outcome),
            Particles[0].VX,
            SingleTally.RunTime,
            {crossings.begin(), crossings.end()}};
}

} // namespace

TSingleResult RunSingleAt(const TRunSettings& settings, const std::function<void()>& eachStep) {
    Settings = settings;
    FrameEvery = 0;
    SingleEachStep = eachStep;
    TSingleResult result = RunOneParticle(false);
    SingleEachStep = nullptr;
    return result;
}

bool RunSingle(const TRunSettings& settings, const TFrames& frames, TSingleResult& result) {
    Settings = settings;
    FrameEvery = frames.Every;
    result = TSingleResult{};
    if (!OpenFrames(frames))
        return false;
    if (!FrameSinks.empty()) {
        // A run that draws nothing first, which is quick: its step count is the progress total
        // and spaces an animation's frames.
        const int64_t expected = RunOneParticle(false).Steps;
        if (FrameEvery == 0 && !frames.GifFile.empty())
            FrameEvery = TenSecondSpacing(expected, frames.DelayCs);
        FrameProgress = BeginProgress(expected, "steps", settings.Progress);
    }
    result = RunOneParticle(!FrameSinks.empty());
    EndProgress(FrameProgress);
    return CloseFrames();
}

bool RunBunch(const TRunSettings& settings, const TBunchSettings& bunch, const TFrames& frames,
              const std::function<void(const TBunchRow&)>& row) {
    Settings = settings;
    BunchSteps = bunch.Steps;
    FrameEvery = bunch.Every != 0 ? bunch.Every : bunch.Steps;
    BunchEachStep = bunch.EachStep;
    BunchKeepGoing = bunch.KeepGoing;
    BunchRowSink = row;
    if (!OpenFrames(frames))
        return false;
    if (bunch.Seed)
        SeedRandom(*bunch.Seed);
    InstallHooks(BunchStepPump, !FrameSinks.empty());
    RunHooks.Records = bunch.Records;
    // A bunch run of many steps is long work whether it draws or not.
    FrameProgress = BeginProgress(bunch.Steps, "steps", settings.Progress);
    SelectSpecies(Settings.SpeciesChoice);
    UpdateFrequency(Settings.Frequency);
    Paused = false;
    StartBunchRun();
    EndProgress(FrameProgress);
    return CloseFrames();
}

} // namespace velantor::material
