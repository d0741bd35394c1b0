// The runs with the material's hooks: the window's controls come from the settings, the result
// fields are kept as texts, and the event pump writes the frames and stops the run at its limit.
// Built twice: with the frames (VELANTOR_MATERIAL_FRAMES) for the material, and without them for
// the runner's headless build, which needs no GUI.
#include "runs.h"

#include "failure.h"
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

// The frames need Qt's GUI; the headless build of the runs has none.
#if VELANTOR_MATERIAL_FRAMES
#include "frame_sinks.h"
#include "view_qt/display_pictures.h"
#endif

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

TProgress FrameProgress; // steps done of a drawn or bunch run

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

#if VELANTOR_MATERIAL_FRAMES

bool FrameFailed = false;
std::vector<std::unique_ptr<TFrameSink>> FrameSinks; // empty: the run draws nothing

// The view as the single run's blit of a frame step showed it: the next step draws its polarity
// labels into ViewBuffer before the pump that writes the frame.
TPixels BlitFrame;
int64_t BlitFrameStep = 0;

// The sinks of the frames asked for, and the view buffer they are drawn from; false, with a line
// on stderr, when the animation cannot be written.
bool OpenFrames(const TFrames& frames) {
    FrameSinks.clear();
    FrameFailed = false;
    BlitFrameStep = 0;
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

bool FramesOn() {
    return !FrameSinks.empty();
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
void WriteFrame(int64_t step, const TPixels& view) {
    const TPixels& trace = ShownTrace();
    for (const std::unique_ptr<TFrameSink>& sink : FrameSinks)
        if (!FrameFailed && !sink->Take(step, view, trace))
            FrameFailed = true;
    if (FrameFailed)
        StopRequested = true;
}

// The view as it is now.
void WriteViewFrame(int64_t step) {
    WriteFrame(step, ShownView());
}

void SingleFrameBlit() {
    BlitView();
    if (FrameEvery != 0 && SingleTally.Steps % FrameEvery == 0) {
        BlitFrame = ShownView();
        BlitFrameStep = SingleTally.Steps;
    }
}

// The frame the single run's blit kept for the step before this one, if it kept one.
void WriteKeptFrame(int64_t step) {
    if (step > 1 && BlitFrameStep == step - 1)
        WriteFrame(step - 1, BlitFrame);
}

#else

// A build without pictures (the runner's without Qt's GUI) has no frames to draw: the runner
// hands every command that draws to the one with pictures before it runs anything.
bool OpenFrames(const TFrames& frames) {
    if (frames.Drawn())
        ReportFailure(TFailure::Io, "", "this build draws no frames");
    return !frames.Drawn();
}
bool FramesOn() {
    return false;
}
bool CloseFrames() {
    return true;
}
void WriteViewFrame(int64_t) {}
void SingleFrameBlit() {}
void WriteKeptFrame(int64_t) {}

#endif

// The single run pumps at the start of each step, before it moves the particle; the frame of the
// step before is complete then.
void SingleStepPump() {
    const int64_t step = SingleTally.Steps;
    if (FrameProgress.Mode != TProgressMode::None)
        ReportProgress(FrameProgress, step);
    if (FramesOn())
        WriteKeptFrame(step);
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
        if (FramesOn())
            WriteViewFrame(step); // the step's blit and trace point are done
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
    InstallHooks(SingleStepPump, drawn);
    if (drawn)
        RunHooks.BlitView = SingleFrameBlit;
    SelectSpecies(Settings.SpeciesChoice);
    UpdateFrequency(Settings.Frequency);
    Paused = false;
    StartSingleParticleRun();

    if (drawn)
        WriteViewFrame(SingleTally.Steps); // no labels are drawn after the last blit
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

int64_t TenSecondSpacing(int64_t steps, int delayCs) {
    constexpr int64_t kTenSecondsCs = 1000;
    return std::max<int64_t>(1, (steps * delayCs + kTenSecondsCs - 1) / kTenSecondsCs);
}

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
    if (FramesOn()) {
        // A run that draws nothing first, which is quick: its step count is the progress total
        // and spaces an animation's frames.
        const int64_t expected = RunOneParticle(false).Steps;
        if (FrameEvery == 0 && !frames.GifFile.empty())
            FrameEvery = TenSecondSpacing(expected, frames.DelayCs);
        FrameProgress = BeginProgress(expected, "steps", settings.Progress);
    }
    result = RunOneParticle(FramesOn());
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
    InstallHooks(BunchStepPump, FramesOn());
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
