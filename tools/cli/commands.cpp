// single, scan and bunch: the material's runs, printed as the text or the CSV form.
#include "commands.h"

#include "csv.h"
#include "values.h"

#include "tools/material/plots.h"
#include "tools/material/runs.h"
#include "tools/material/scan.h"

#include "model/species.h"
#include "model/texts.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace velantor::cli {

namespace {

// printf's %.<precision>g (or %.<precision>Lg), always with a point.
template <typename TFloat> std::string General(TFloat value, int precision) {
    // to_chars writes no terminator, so the text is taken from the start of the buffer up to the
    // end pointer it returns.
    char buf[64];
    return std::string(
        buf,
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision).ptr);
}

// Runs one particle through material::RunSingle, which also writes any frames, then prints the
// result as text or CSV. The exit status is 1 when a frame or the plot could not be written, even
// though the results are still printed.
int RunSingle(const TOptions& options) {
    material::TSingleResult r;
    const bool written = material::RunSingle(options.Run, options.Frames, r);
    // When the frames failed after the run had stepped, the results below are still printed and
    // only the status reports the failure.
    if (!written && r.Steps == 0)
        return 1; // the frames could not be opened, so nothing ran
    const material::TRunSettings& s = options.Run;
    if (options.Csv) {
        PrintCsvRow({"species", "voltage", "frequency", "speed", "final_speed", "flight_time",
                     "steps", "outcome", "vx", "run_time"});
        // The settings go out as their whole-number positions; vx and run_time are written with 21
        // and 17 significant digits so that the model values keep their precision.
        PrintCsvRow({SpeciesName(s.SpeciesChoice), Whole(s.Voltage), Whole(s.Frequency),
                     Whole(s.Speed), r.FinalSpeed, r.FlightTime, Whole(r.Steps), r.Outcome,
                     General(r.VX, 21), General(r.RunTime, 17)});
    } else {
        Print("final_speed: " + r.FinalSpeed + "\nflight_time: " + r.FlightTime +
              "\nsteps: " + Whole(r.Steps) + "\noutcome: " + r.Outcome + "\n");
    }
    int status = written ? 0 : 1;
    if (!options.Gaps)
        return status;
    // In CSV the gap crossings form a second table with its own header, after an empty line.
    if (options.Csv) {
        Print("\n");
        PrintCsvRow({"gap", "run_time", "phase_deg", "gain_kev"});
    }
    for (const TGapCrossing& c : r.Crossings) {
        // Phase and gain are formatted once and used by both the CSV row and the labelled line.
        const std::string phase(FixedText(c.PhaseDegrees, 2, 6));
        const std::string gain(FixedText(c.GainKeV, 3, 7));
        if (options.Csv)
            PrintCsvRow({Whole(c.Gap), General(c.RunTime, 17), phase, gain});
        else
            Print("gap " + Whole(c.Gap) + "  run_time " + General(c.RunTime, 17) + "  phase_deg " +
                  phase + "  gain_kev " + gain + "\n");
    }
    // The table is flushed before the plot is written, so it is already on stdout whatever the
    // plot's outcome.
    std::fflush(stdout);
    if (!options.PlotFile.empty() && !material::WriteGapsPlot(options.PlotFile, r.Crossings, s))
        status = 1;
    return status;
}

// UpdateFrequency sets the model's global Frequency from the position, so calling this changes
// that global as a side effect; the text is the megahertz as the window shows them.
std::string FrequencyShown(int position) {
    UpdateFrequency(position);
    return std::string(FrequencyText(Frequency));
}

// Prints the resonance curve, or the curve over voltage or speed, one CSV row per result as
// RunCurveScan hands it over. The frequency table has an extra mhz column, which is filled per row
// through FrequencyShown.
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
    std::fflush(stdout);
    // A scan that did not finish returns 1 without drawing the plot.
    if (!done)
        return 1;
    if (options.PlotFile.empty())
        return 0;
    return material::WriteCurvePlot(options.PlotFile, curve) ? 0 : 1;
}

// The header is the word voltage followed by every frequency position of the range; each row then
// starts with its voltage position.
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
    std::fflush(stdout);
    if (!done)
        return 1;
    if (options.PlotFile.empty())
        return 0;
    return material::WriteMapPlot(options.PlotFile, map) ? 0 : 1;
}

// The header is printed just before the first row, so a run that reports no row prints no header.
int RunBunch(const TOptions& options) {
    bool headed = false;
    const bool written = material::RunBunch(
        options.Run, options.Bunch, options.Frames, [&](const material::TBunchRow& r) {
            if (!headed)
                PrintCsvRow({"step", "particle_count", "injected", "left_far_end", "turned_back"});
            headed = true;
            PrintCsvRow({Whole(r.Step), Whole(r.ParticleCount), Whole(r.Injected),
                         Whole(r.LeftFarEnd), Whole(r.TurnedBack)});
        });
    return written ? 0 : 1;
}

} // namespace

// The global separator is set before any row is printed, since every CsvRow call reads it.
int RunCommand(const TOptions& options) {
    CsvSeparator = options.CsvSeparator;
    int status = 0;
    switch (options.Command) {
    case TCommand::Single:
        status = RunSingle(options);
        break;
    case TCommand::Scan:
        // A scan with --map fills the voltage x frequency table; otherwise it prints a single
        // curve.
        status = options.Scan.Map ? RunMap(options) : RunCurve(options);
        break;
    case TCommand::Bunch:
        status = RunBunch(options);
        break;
    }
    std::fflush(stdout);
    return status;
}

} // namespace velantor::cli
