// single, scan and bunch: the material's runs, printed as the text or the CSV form, and the beam's
// pictures; worksheet: the material's worksheet, written as a file.
#include "commands.h"

#include "csv.h"
#include "values.h"

#include "pictures.h"

#include "material/beam.h"
#include "material/file_output.h"
#include "material/runs.h"
#include "material/scan.h"

#include "model/bunch_tally.h"
#include "model/species.h"
#include "model/texts.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace velantor::cli {

namespace {

// material::RunSingle reports whether the frames were written; with zero steps as well nothing
// ran, so it returns 1 without printing. A run whose frames failed still prints its results and
// ends with status 1.
int RunSingle(const TOptions& options) {
    material::TSingleResult r;
    const bool written = material::RunSingle(options.Run, options.Frames, r);
    if (!written && r.Steps == 0)
        return 1; // the frames could not be opened, so nothing ran
    const material::TRunSettings& s = options.Run;
    if (options.Csv) {
        PrintCsvRow({"species", "voltage", "frequency", "speed", "final_speed", "flight_time",
                     "steps", "outcome", "vx", "run_time"});
        // VX and RunTime use 21 and 17 significant digits, as velantor-plain-model prints its
        // single run, so the two outputs can be compared.
        PrintCsvRow({SpeciesName(s.SpeciesChoice), Whole(s.Voltage), Whole(s.Frequency),
                     Whole(s.Speed), r.FinalSpeed, r.FlightTime, Whole(r.Steps), r.Outcome,
                     std::string(GeneralText(r.VX, 21)), std::string(GeneralText(r.RunTime, 17))});
    } else {
        Print("final_speed: " + r.FinalSpeed + "\nflight_time: " + r.FlightTime +
              "\nsteps: " + Whole(r.Steps) + "\noutcome: " + r.Outcome + "\n");
    }
    int status = written ? 0 : 1;
    if (!options.Gaps)
        return status;
    // In CSV a blank line separates the gap table from the run's row.
    if (options.Csv) {
        Print("\n");
        PrintCsvRow({"gap", "run_time", "phase_deg", "gain_kev"});
    }
    for (const TGapCrossing& c : r.Crossings) {
        const std::string phase(FixedText(c.PhaseDegrees, 2, 6));
        const std::string gain(FixedText(c.GainKeV, 3, 7));
        if (options.Csv)
            PrintCsvRow({Whole(c.Gap), std::string(GeneralText(c.RunTime, 17)), phase, gain});
        else
            Print("gap " + Whole(c.Gap) + "  time_us " + std::string(FlightTimeText(c.RunTime)) +
                  "  phase_deg " + phase + "  gain_kev " + gain + "\n");
    }
    // The printed table is flushed before the plot is written; a failed plot only turns the status
    // to 1.
    FlushOutput();
    if (!options.PlotFile.empty() && !pictures::WriteGapsPlot(options.PlotFile, r.Crossings, s))
        status = 1;
    return status;
}

// Sets the frequency position through UpdateFrequency and reads the global Frequency back, so it
// leaves Frequency at that position.
std::string FrequencyShown(int position) {
    UpdateFrequency(position);
    return std::string(FrequencyText(Frequency));
}

// Rows are printed from the callback as each position finishes, while `curve` collects what the
// plot needs; a failing scan returns 1 after the rows printed so far, without a plot.
int RunCurve(const TOptions& options) {
    const TSetting over = options.Scan.Over;
    if (over == TSetting::Frequency)
        PrintCsvRow({"frequency", "mhz", "final_speed", "flight_time", "outcome"});
    else
        PrintCsvRow({SettingName(over), "final_speed", "flight_time", "outcome"});
    material::TCurve curve;
    const bool done = material::RunCurveScan(
        options.Run, options.Scan,
        [&](int position, const material::TScanResult& r) {
            std::vector<std::string> row = {Whole(position)};
            if (over == TSetting::Frequency)
                row.push_back(FrequencyShown(position));
            row.insert(row.end(), {r.FinalSpeed, r.FlightTime, r.Outcome});
            Print(CsvRow(row));
        },
        curve);
    FlushOutput();
    if (!done)
        return 1;
    if (options.PlotFile.empty())
        return 0;
    return pictures::WriteCurvePlot(options.PlotFile, curve) ? 0 : 1;
}

// The columns are the frequency positions from Positions(From, To, Step) and each row is one
// voltage; a cell shows the final speed, or the outcome where there is no speed.
int RunMap(const TOptions& options) {
    std::vector<std::string> header = {"voltage"};
    for (int f : material::Positions(options.Scan.From, options.Scan.To, options.Scan.Step))
        header.push_back(Whole(f));
    Print(CsvRow(header));
    material::TMap map;
    const bool done = material::RunMapScan(
        options.Run, options.Scan,
        [&](int voltage, const std::vector<material::TScanResult>& results) {
            std::vector<std::string> row = {Whole(voltage)};
            for (const material::TScanResult& r : results)
                row.push_back(r.FinalSpeed.empty() ? r.Outcome : r.FinalSpeed);
            Print(CsvRow(row));
        },
        map);
    FlushOutput();
    if (!done)
        return 1;
    if (options.PlotFile.empty())
        return 0;
    return pictures::WriteMapPlot(options.PlotFile, map) ? 0 : 1;
}

// A figure of the beam with the locale's separator; empty where there is none.
std::string Figure(double value, int decimals, int digits) {
    return std::isnan(value) ? std::string() : std::string(FixedText(value, decimals, digits));
}

// One list of name and value pairs feeds both the text and the CSV form, so both keep the same
// order. The time step is Speed * 2.5 ps: speed 120 gives 300.0.
std::vector<std::pair<std::string, std::string>> StatsFields(const material::TBeamStats& s,
                                                             const material::TStepEffect& step) {
    return {{"injected", Whole(s.Injected)},
            {"reached_end", Whole(s.ReachedEnd)},
            {"turned_back", Whole(s.TurnedBack)},
            {"in_line", Whole(s.InLine)},
            {"transmission", Figure(s.Transmission, 4, 5)},
            {"in_window", Figure(s.InWindow, 4, 5)},
            {"mean_kev", Figure(s.MeanKeV, 3, 9)},
            {"spread_kev", Figure(s.SpreadKeV, 3, 9)},
            {"q10_kev", Figure(s.Q10KeV, 3, 9)},
            {"q90_kev", Figure(s.Q90KeV, 3, 9)},
            {"time_step_ps", Figure(step.Speed * 2.5, 1, 5)},
            {"step_error_kev", Figure(step.ErrorKeV, 3, 6)}};
}

// Text prints one "name: value" line per field; CSV prints the names as a header and the values as
// one row.
void PrintStats(const material::TBeamStats& stats, const material::TStepEffect& step, bool csv) {
    std::vector<std::string> names, values;
    for (const auto& [name, value] : StatsFields(stats, step)) {
        names.push_back(name);
        values.push_back(value);
        if (!csv)
            Print(name + ": " + value + "\n");
    }
    if (csv)
        Print(CsvRow(names) + CsvRow(values));
}

// Bin k spans Low + k * Width to that plus Width: Low 100 and Width 5 make bin 2 run from 110 to
// 115.
void PrintSpectrum(const material::TSpectrum& spectrum) {
    PrintCsvRow({"low_kev", "high_kev", "count"});
    for (size_t k = 0; k < spectrum.Counts.size(); ++k) {
        const double low = spectrum.Low + spectrum.Width * static_cast<double>(k);
        PrintCsvRow(
            {Figure(low, 3, 9), Figure(low + spectrum.Width, 3, 9), Whole(spectrum.Counts[k])});
    }
}

// Only the last four characters are compared, through SameWord; shorter names never count.
bool EndsWithGif(const std::string& file) {
    return file.size() >= 4 && SameWord(std::string_view(file).substr(file.size() - 4), ".gif");
}

// The single particle's final energy at the same settings, or none when it does not pass the end.
double SingleRunKeV(const material::TRunSettings& settings) {
    const material::TSingleResult single = material::RunSingleAt(settings);
    if (std::string(single.Outcome) != "end")
        return material::kNoValue;
    return static_cast<double>(ShownKineticEnergyKeV(single.VX));
}

// The counters of a bunch run's rows from the model's tally alone, as --stats counts the
// particles: the first bunch counted, the empty entry that the first step removes not.
void PrintBunchRow(const material::TBunchRow& r, bool& headed) {
    if (!headed)
        PrintCsvRow({"step", "particle_count", "injected", "left_far_end", "turned_back"});
    headed = true;
    const int64_t turnedBack = r.TurnedBack - BunchTally.RemovedEmpty;
    PrintCsvRow({Whole(r.Step), Whole(r.ParticleCount),
                 Whole(r.ParticleCount + r.LeftFarEnd + turnedBack), Whole(r.LeftFarEnd),
                 Whole(turnedBack)});
}

// A bunch run that only prints its rows (and draws its frames): no reference particle, no
// records of exits and passages, no run-out beyond --steps.
int RunBunchRows(const TOptions& options) {
    // Records off: no reference particle and no records of exits and passages are kept.
    material::TBunchSettings bunch = options.Bunch;
    bunch.Records = false;
    bool headed = false;
    return material::RunBunch(options.Run, bunch, options.Frames,
                              [&](const material::TBunchRow& r) { PrintBunchRow(r, headed); })
               ? 0
               : 1;
}

int RunBunch(const TOptions& options) {
    // The beam's records and the run-out that lets every counted particle leave are there for
    // the figures and pictures of the beam; the rows alone need neither.
    if (!options.Stats && options.SpectrumFile.empty() && options.PhaseSpaceFile.empty() &&
        options.EnergyAlongFile.empty())
        return RunBunchRows(options);
    material::TBunchSettings bunch = options.Bunch;
    const bool alongGif = EndsWithGif(options.EnergyAlongFile);
    // A GIF of the energy along the line without a chosen spacing gets its frame spacing from
    // TenSecondSpacing of the step count and the frame delay.
    if (alongGif && bunch.Every == 0)
        bunch.Every = material::TenSecondSpacing(bunch.Steps, options.Frames.DelayCs);
    // The reference particle is run first: the step effect is derived from it, and the energy
    // window is centred on its final energy, with the percentage turned into a fraction.
    const material::TReference reference = material::ReferenceParticle(options.Run);
    const material::TStepEffect step = material::StepEffect(options.Run, reference);
    const material::TEnergyWindow window{reference.FinalKeV, options.WindowPercent / 100.0};
    std::vector<material::TEnergyAlongFrame> alongFrames;
    bool headed = false;
    material::TBeam beam;
    bool written = material::RunBeam(
        options.Run, bunch, options.Frames, beam, [&](const material::TBunchRow& r) {
            // Every row adds a frame with the beam's in-line state at that step; with --stats the
            // rows stop there and only the summary prints after the run.
            if (alongGif)
                alongFrames.push_back({r.Step, beam.InLine});
            if (options.Stats)
                return;
            if (!headed)
                PrintCsvRow({"step", "particle_count", "injected", "left_far_end", "turned_back"});
            headed = true;
            // The particles, counted as --stats counts them: no empty entry, no first bunch left
            // out.
            const material::TBeamStats s = material::BeamStats(beam, window);
            PrintCsvRow({Whole(r.Step), Whole(r.ParticleCount), Whole(s.Injected),
                         Whole(s.ReachedEnd), Whole(s.TurnedBack)});
        });
    // Computed after RunBeam returns, so the figures include the run-out that lets every counted
    // particle leave.
    const material::TBeamStats stats = material::BeamStats(beam, window);
    if (options.Stats)
        PrintStats(stats, step, options.Csv);
    if (!options.SpectrumFile.empty()) {
        const material::TSpectrum spectrum =
            material::EnergySpectrum(material::CountedFinalKeV(beam));
        if (options.Csv) {
            Print("\n");
            PrintSpectrum(spectrum);
        }
        FlushOutput();
        const material::TSpectrumPlot plot{options.Run, options.Bunch.Steps,           spectrum,
                                           stats,       SingleRunKeV(options.Run),     window,
                                           step,        beam.Steps - beam.CountedSteps};
        // The write is placed before `&& written`, so it still happens after an earlier failure;
        // the same holds for every picture below.
        written = pictures::WriteSpectrumPlot(options.SpectrumFile, plot) && written;
    }
    FlushOutput();
    // A GIF gets one frame for each of the gaps 1 to 9; any other file gets one plot at --at-gap.
    if (EndsWithGif(options.PhaseSpaceFile)) {
        std::vector<material::TPhaseSpace> gaps;
        for (int k = 1; k <= 9; ++k)
            gaps.push_back(material::PhaseSpaceAt(options.Run, beam, reference, k, step));
        written = pictures::WritePhaseSpaceAnimation(options.PhaseSpaceFile, gaps,
                                                     options.PhaseSpaceDelayCs) &&
                  written;
    } else if (!options.PhaseSpaceFile.empty()) {
        written = pictures::WritePhaseSpacePlot(
                      options.PhaseSpaceFile,
                      material::PhaseSpaceAt(options.Run, beam, reference, options.AtGap, step)) &&
                  written;
    }
    if (alongGif)
        written = pictures::WriteEnergyAlongAnimation(options.EnergyAlongFile, options.Run, step,
                                                      alongFrames, options.Frames.DelayCs) &&
                  written;
    else if (!options.EnergyAlongFile.empty())
        written = pictures::WriteEnergyAlongPlot(options.EnergyAlongFile, options.Run, step,
                                                 {options.Bunch.Steps, beam.InLine}) &&
                  written;
    return written ? 0 : 1;
}

int RunBeamScan(const TOptions& options) {
    const TSetting over = options.Scan.Over;
    std::vector<std::string> header = {SettingName(over)};
    if (over == TSetting::Frequency)
        header.push_back("mhz");
    for (const char* name : {"transmission", "in_window", "mean_kev", "spread_kev", "injected",
                             "reached_end", "turned_back"})
        header.push_back(name);
    Print(CsvRow(header));
    // Without --seed the clock gives the seed, and that one seed serves every position of the
    // scan.
    const uint32_t seed = options.Bunch.Seed.value_or(static_cast<uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    material::TTransmissionCurve curve{
        over,
        options.Run,
        material::PresetPosition(over, options.Run.SpeciesChoice),
        options.Bunch.Steps,
        {},
        options.WindowPercent,
        material::StepEffect(options.Run, material::ReferenceParticle(options.Run))};
    const bool done = material::RunBeamScan(
        options.Run, options.Scan, options.Bunch.Steps, seed, options.WindowPercent / 100.0,
        [&](const material::TBeamScanRow& r) {
            std::vector<std::string> row = {Whole(r.Position)};
            if (over == TSetting::Frequency)
                row.push_back(FrequencyShown(r.Position));
            const material::TBeamStats& s = r.Stats;
            row.insert(row.end(), {Figure(s.Transmission, 4, 5), Figure(s.InWindow, 4, 5),
                                   Figure(s.MeanKeV, 3, 9), Figure(s.SpreadKeV, 3, 9),
                                   Whole(s.Injected), Whole(s.ReachedEnd), Whole(s.TurnedBack)});
            Print(CsvRow(row));
            // Each row is kept for the transmission plot, drawn only once the whole scan has
            // succeeded.
            curve.Rows.push_back(r);
        });
    FlushOutput();
    if (!done)
        return 1;
    if (options.PlotFile.empty())
        return 0;
    return pictures::WriteTransmissionPlot(options.PlotFile, curve) ? 0 : 1;
}

} // namespace

bool Draws(const TOptions& options) {
    return options.Frames.Drawn() || !options.PlotFile.empty() || !options.SpectrumFile.empty() ||
           !options.PhaseSpaceFile.empty() || !options.EnergyAlongFile.empty() ||
           options.Command == TCommand::Worksheet;
}

int RunCommand(const TOptions& options) {
    // Set before anything is printed, so every row of the command uses the chosen separator.
    CsvSeparator = options.CsvSeparator;
    // A picture that cannot be written fails before the runs, not after them.
    for (const std::string* file : {&options.PlotFile, &options.SpectrumFile,
                                    &options.PhaseSpaceFile, &options.EnergyAlongFile})
        if (!file->empty())
            if (const auto error = material::CheckWritable(*file)) {
                material::ReportFailure(error->Failure, "", error->Message());
                return 1;
            }
    int status = 0;
    switch (options.Command) {
    case TCommand::Single:
        status = RunSingle(options);
        break;
    case TCommand::Scan:
        // A beam scan takes precedence over a map, and a map over the single-particle curve.
        status = options.BeamScan   ? RunBeamScan(options)
                 : options.Scan.Map ? RunMap(options)
                                    : RunCurve(options);
        break;
    case TCommand::Bunch:
        status = RunBunch(options);
        break;
    case TCommand::Worksheet:
        // The worksheet file is not among those checked before the runs; its failure shows only in
        // the status.
        status =
            pictures::WriteWorksheet(options.WorksheetFile, options.Run, options.Groups) ? 0 : 1;
        break;
    }
    return status;
}

} // namespace velantor::cli
