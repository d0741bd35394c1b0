// velantor-cli as a process: design point results, outcomes, gap rows, the resonance scan, the
// bunch tallies, the German locale's CSV, the frames, and every kind of bad argument.
#include "cli_support.h"

#include "view_qt/pictures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace velantor::test;

// A proton's kinetic energy at the model's speed vx, in keV of the real machine.
double ProtonKeV(double vx) {
    return 0.5 * 1.67262158e-27 * vx * vx / 1.6021764e-19 * 100 / 1000;
}

TEST(CliSingle, DesignPointMatchesTheWindowsResults) {
    const TRow row = SingleCsvRow({});
    EXPECT_EQ(row, SingleCsvRow({"--species", "proton", "--voltage", "100", "--frequency", "2000",
                                 "--speed", "120"}));
    EXPECT_EQ(TRow(row.begin(), row.begin() + 4), (TRow{"proton", "100", "2000", "120"}));
    EXPECT_EQ(row[4], "13.8326");
    EXPECT_EQ(row[5], "0.308");
    EXPECT_EQ(row[7], "end");

    // The exact columns agree with the texts and with the step count at 3e-10 s per step.
    const double steps = Number(row[6]);
    const double vx = Number(row[8]);
    const double runTime = Number(row[9]);
    EXPECT_NEAR(vx / 100000, 13.8326, 0.00005);
    EXPECT_NEAR(runTime * 100000, 0.308, 0.0005);
    EXPECT_NEAR(runTime, steps * 3e-10, 1e-15);
    EXPECT_GE(row[8].size(), 20u) << "vx has 21 significant digits";
}

TEST(CliSingle, PlainOutputIsLabelled) {
    const TCliRun run = RunCli({"single"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out.rfind("final_speed: 13.8326\nflight_time: 0.308\nsteps: ", 0), 0u);
    EXPECT_NE(run.Out.find("\noutcome: end\n"), std::string::npos);
}

struct TOutcomeCase {
    std::vector<std::string> Args;
    const char* FinalSpeed;
    const char* FlightTime;
    const char* Steps; // nullptr: not fixed by the case
    const char* Outcome;
};

void PrintTo(const TOutcomeCase& c, std::ostream* os) {
    *os << CaseName(c.Args);
}

class CliSingleOutcome : public testing::TestWithParam<TOutcomeCase> {};

TEST_P(CliSingleOutcome, EndsAsTheParticleDoes) {
    const TOutcomeCase& c = GetParam();
    const TRow row = SingleCsvRow(c.Args);
    EXPECT_EQ(row[4], c.FinalSpeed);
    EXPECT_EQ(row[5], c.FlightTime);
    if (c.Steps) {
        EXPECT_EQ(row[6], c.Steps);
    }
    EXPECT_EQ(row[7], c.Outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliSingleOutcome,
    testing::Values(
        // Off resonance the particle is braked in a gap and leaves through the entrance.
        TOutcomeCase{{"--frequency", "2140"}, "", "1.558", nullptr, "backwards"},
        // Stopped after 100 steps of 3e-10 s: the time is shown, the speed is not.
        TOutcomeCase{{"--max-steps", "100"}, "", "0.003", "100", "stopped"},
        // The limit falling on the last step still counts as reaching the end.
        TOutcomeCase{{"--max-steps", "10275"}, "13.8326", "0.308", "10275", "end"},
        TOutcomeCase{
            {"--species", "deuteron", "--frequency", "1415"}, "9.7953", "0.435", nullptr, "end"}),
    [](const auto& info) { return CaseName(info.param.Args); });

TEST(CliSingle, GapRowsFollowTheParticleThroughAllNineGaps) {
    const TCliRun run = RunCli({"single", "--csv", "--gaps"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto tables = Tables(run.Out);
    ASSERT_EQ(tables.size(), 2u);
    const std::vector<TRow>& gaps = tables[1];
    ASSERT_EQ(gaps.size(), 10u);
    EXPECT_EQ(gaps[0], (TRow{"gap", "run_time", "phase_deg", "gain_kev"}));

    // The particle enters gap 1 at (G1 - 5 mm) / v0, before the crest at 1.5 periods.
    const double v0 = 437694.72752591426;
    const double entry1 = (0.32827103999999996 - 0.005) / v0;
    EXPECT_NEAR(Number(gaps[1][1]), entry1, 3e-10);
    EXPECT_NEAR(Number(gaps[1][2]), (entry1 * 2e6 - 1.5) * 360, 0.25);

    double previous = 0;
    double gained = 0;
    for (int k = 1; k <= 9; ++k) {
        EXPECT_EQ(gaps[k][0], std::to_string(k));
        const double t = Number(gaps[k][1]);
        EXPECT_GT(t, previous);
        previous = t;
        // Near the crest every gap gives close to its 100.1 to 100.2 kV.
        EXPECT_LT(Number(gaps[k][2]), 0) << "gap " << k << " is crossed just before its crest";
        EXPECT_GT(Number(gaps[k][2]), -10);
        EXPECT_NEAR(Number(gaps[k][3]), 100, 3);
        gained += Number(gaps[k][3]);
    }
    // 100 keV at the entrance plus the gains give the final kinetic energy.
    EXPECT_NEAR(100 + gained, ProtonKeV(Number(tables[0][1][8])), 0.01);
}

// Gap 1 begins 5 mm before 0.32827 m: (0.32327 m) / (4.3769e5 m/s) = 7.386e-7 s, after 2462 steps
// of 3e-10 s, and the 10 mm take some 60 steps more. Stopped at step 2500 the crossing is closed
// with the speed the run ends with: 1/2 m vx^2 = 156.024 keV less the 100 keV it entered with.
TEST(CliSingle, RunStoppedInsideAGapClosesItsCrossing) {
    const TCliRun run = RunCli({"single", "--gaps", "--max-steps", "2500"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "final_speed: \n"
                       "flight_time: 0.075\n"
                       "steps: 2500\n"
                       "outcome: stopped\n"
                       "gap 1  time_us 0.074  phase_deg -8.21  gain_kev 56.024\n");
    const auto tables = Tables(RunCli({"single", "--gaps", "--max-steps", "2500", "--csv"}).Out);
    ASSERT_EQ(tables.size(), 2u);
    ASSERT_EQ(tables[1].size(), 2u);
    EXPECT_NEAR(ProtonKeV(Number(tables[0][1][8])), 156.024, 0.0005);
    EXPECT_EQ(tables[1][1][3], "56.024");
}

// At 12.13 MHz gap 2 is entered at 1.6488e-6 s: 360 x 1.213e6 x 1.6488e-6 = 719.998 degrees,
// 0.002 before the crest at 720, so the phase rounds to zero and is written without a sign.
TEST(CliSingle, PhaseRoundedToZeroHasNoSign) {
    const TCliRun run = RunCli({"single", "--gaps", "--frequency", "1213"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("\ngap 2  time_us 0.165  phase_deg 0.00  gain_kev 98.413\n"),
              std::string::npos)
        << run.Out;
    const auto tables = Tables(RunCli({"single", "--gaps", "--frequency", "1213", "--csv"}).Out);
    ASSERT_EQ(tables.size(), 2u);
    ASSERT_GE(tables[1].size(), 3u);
    const double before = 720 - 360 * 1.213e6 * Number(tables[1][2][1]);
    EXPECT_GT(before, 0.0015) << "the crossing begins before the crest";
    EXPECT_LT(before, 0.0025);
    EXPECT_EQ(tables[1][2][2], "0.00");
}

TEST(CliSingle, GapPhaseFarFromTheCrestBrakes) {
    // Off resonance the crossings drift through all phases; at these frequencies the particle
    // still crosses the nine gaps forward, once each, so the sign of the gain follows the phase.
    int braking = 0;
    for (const char* frequency : {"1500", "1700", "2050", "2100"}) {
        const TCliRun run = RunCli({"single", "--csv", "--gaps", "--frequency", frequency});
        ASSERT_EQ(run.Status, 0);
        const auto tables = Tables(run.Out);
        ASSERT_EQ(tables.size(), 2u);
        ASSERT_EQ(tables[1].size(), 10u) << frequency;
        for (size_t r = 1; r < tables[1].size(); ++r) {
            EXPECT_EQ(tables[1][r][0], std::to_string(r));
            const double phase = Number(tables[1][r][2]);
            const double gain = Number(tables[1][r][3]);
            EXPECT_GT(phase, -180);
            EXPECT_LE(phase, 180);
            if (std::fabs(phase) < 60) {
                EXPECT_GT(gain, 0) << frequency << " gap " << r;
            }
            if (std::fabs(phase) > 120) {
                EXPECT_LT(gain, 0) << frequency << " gap " << r;
                ++braking;
            }
        }
    }
    EXPECT_GE(braking, 5);
}

struct TPresetCase {
    const char* Species;
    int Preset;
};

class CliScan : public testing::TestWithParam<TPresetCase> {};

// Positions one apart differ by the step's discretisation more than by the resonance, so the
// curve is sampled every 10 positions (0.1 MHz).
TEST_P(CliScan, PresetFrequencyIsTheTopOfTheResonanceCurve) {
    const TPresetCase& c = GetParam();
    const TCliRun run =
        RunCli({"scan", "--species", c.Species, "--from", std::to_string(c.Preset - 100), "--to",
                std::to_string(c.Preset + 100), "--step", "10"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto tables = Tables(run.Out);
    ASSERT_EQ(tables.size(), 1u);
    const std::vector<TRow>& rows = tables[0];
    ASSERT_EQ(rows.size(), 22u);
    EXPECT_EQ(rows[0], (TRow{"frequency", "mhz", "final_speed", "flight_time", "outcome"}));

    int top = 0;
    double best = 0;
    for (size_t r = 1; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r][0], std::to_string(c.Preset - 100 + 10 * int(r - 1)));
        if (rows[r][4] == "end" && Number(rows[r][2]) > best) {
            best = Number(rows[r][2]);
            top = std::stoi(rows[r][0]);
        }
    }
    EXPECT_EQ(top, c.Preset);

    // The scan's row is the single run's result at that position.
    const TRow single = SingleCsvRow({"--species", c.Species, "--frequency", std::to_string(top)});
    const TRow& scanned = rows[11];
    EXPECT_EQ(TRow(scanned.begin() + 2, scanned.end()), (TRow{single[4], single[5], single[7]}));
}

INSTANTIATE_TEST_SUITE_P(Species, CliScan,
                         testing::Values(TPresetCase{"proton", 2000}, TPresetCase{"deuteron", 1415},
                                         TPresetCase{"triton", 1156}),
                         [](const auto& info) { return std::string(info.param.Species); });

TEST(CliScan, ShowsTheFrequencyText) {
    const TCliRun run = RunCli({"scan", "--from", "500", "--to", "500"});
    ASSERT_EQ(run.Status, 0);
    EXPECT_EQ(Tables(run.Out)[0].at(1).at(1), "5.00");
}

std::vector<TRow> BunchRows(const std::vector<std::string>& options) {
    std::vector<std::string> args = {"bunch", "--seed", "11"};
    args.insert(args.end(), options.begin(), options.end());
    const TCliRun run = RunCli(args);
    EXPECT_EQ(run.Status, 0) << run.Err;
    const auto tables = Tables(run.Out);
    EXPECT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].at(0),
              (TRow{"step", "particle_count", "injected", "left_far_end", "turned_back"}));
    return std::vector<TRow>(tables[0].begin() + 1, tables[0].end());
}

TEST(CliBunch, FirstStepsFollowTheFixedCourse) {
    // Step 1 removes the all-zero entry, which is no particle, and injects once (the window is
    // open at RunTime 0); entry 101 of the first bunch lies beyond the count, so 99 of it and the
    // one injected make the count of 100.
    const std::vector<TRow> rows = BunchRows({"--steps", "3", "--every", "1"});
    EXPECT_EQ(rows, (std::vector<TRow>{{"1", "100", "100", "0", "0"},
                                       {"2", "101", "101", "0", "0"},
                                       {"3", "102", "102", "0", "0"}}));
}

TEST(CliBunch, RowsAfterEveryMStepsAndAfterTheLast) {
    const std::vector<TRow> rows = BunchRows({"--steps", "7", "--every", "3"});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], "3");
    EXPECT_EQ(rows[1][0], "6");
    EXPECT_EQ(rows[2][0], "7");
    EXPECT_EQ(BunchRows({"--steps", "5"}).size(), 1u);
}

TEST(CliBunch, TalliesAccountForEveryParticle) {
    // At 40 MHz and the fastest speed setting particles both pass the far end and turn back.
    const std::vector<TRow> rows =
        BunchRows({"--frequency", "4000", "--speed", "400", "--steps", "12000", "--every", "500"});
    ASSERT_EQ(rows.size(), 24u);
    int64_t lastInjected = 0;
    for (const TRow& row : rows) {
        const int64_t step = std::stoll(row[0]);
        const int64_t count = std::stoll(row[1]);
        const int64_t injected = std::stoll(row[2]);
        const int64_t left = std::stoll(row[3]);
        const int64_t turnedBack = std::stoll(row[4]);
        EXPECT_EQ(count, injected - left - turnedBack) << "step " << step;
        EXPECT_GE(injected, lastInjected);
        EXPECT_LE(injected, 99 + step);
        lastInjected = injected;
    }
    EXPECT_GT(std::stoll(rows.back()[3]), 0);
    EXPECT_GT(std::stoll(rows.back()[4]), 0);
}

// The seed draws only the transverse positions, which no tally depends on; a seeded run must
// still come out the same every time.
TEST(CliBunch, SeedReproducesTheRun) {
    const std::vector<std::string> args = {"bunch",   "--seed", "42",      "--speed", "400",
                                           "--steps", "3000",   "--every", "1000"};
    const TCliRun first = RunCli(args);
    const TCliRun second = RunCli(args);
    EXPECT_EQ(first.Status, 0);
    EXPECT_EQ(first.Out, second.Out);
    EXPECT_EQ(std::count(first.Out.begin(), first.Out.end(), '\n'), 4);
}

TEST(CliLocale, GermanCsvSeparatesWithSemicolonsAndQuotesNoNumber) {
    const TCliRun run = RunCli({"single", "--csv", "--gaps"}, "de_DE.UTF-8");
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string row = run.Out.substr(run.Out.find('\n') + 1);
    EXPECT_EQ(row.rfind("proton;100;2000;120;13,8326;0,308;", 0), 0u) << row;
    const auto tables = Tables(run.Out, ';');
    const TRow fields = tables[0].at(1);
    EXPECT_EQ(fields.size(), kSingleHeader.size());
    // The exact columns keep their point.
    EXPECT_EQ(fields[8].find(','), std::string::npos);
    EXPECT_NE(fields[8].find('.'), std::string::npos);
    EXPECT_NE(fields[9].find('.'), std::string::npos);
    EXPECT_NE(tables.at(1).at(1).at(2).find(','), std::string::npos);

    const TCliRun scan = RunCli({"scan", "--from", "2000", "--to", "2000"}, "de_DE.UTF-8");
    EXPECT_EQ(scan.Out, "frequency;mhz;final_speed;flight_time;outcome\n"
                        "2000;20,00;13,8326;0,308;end\n");
}

// A terminal without any display: the program has to pick the offscreen platform itself.
TCliRun RunCliWithoutDisplay(const std::vector<std::string>& args) {
    return RunCli(args, "C", {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
}

QStringList FrameFiles(const QTemporaryDir& folder) {
    return QDir(folder.path()).entryList(QDir::Files, QDir::Name);
}

QStringList FrameNames(const std::vector<const char*>& steps) {
    QStringList names;
    for (const char* kind : {"trace", "view"})
        for (const char* step : steps)
            names << QStringLiteral("%1-%2.png").arg(kind, step);
    return names;
}

struct TFrame {
    QImage View;
    QImage Trace;
};

TFrame ReadFrame(const QTemporaryDir& folder, const char* step) {
    const QImage view(folder.filePath(QStringLiteral("view-%1.png").arg(step)));
    const QImage trace(folder.filePath(QStringLiteral("trace-%1.png").arg(step)));
    EXPECT_EQ(view.size(), QSize(1000, 280)) << step;
    EXPECT_EQ(trace.size(), QSize(1001, 110)) << step;
    return {view.convertToFormat(QImage::Format_RGB32),
            trace.convertToFormat(QImage::Format_RGB32)};
}

// Pixels of the view that differ from the schematic below the band of the polarity labels.
std::vector<std::pair<int, int>> MarkerPixels(const QImage& view) {
    const QImage schematic = velantor::AcceleratorPicture();
    std::vector<std::pair<int, int>> points;
    for (int y = 0; y < 280; ++y)
        for (int x = 0; x < 1000; ++x)
            if ((y < 13 || y >= 39) && view.pixel(x, y) != schematic.pixel(x, y))
                points.emplace_back(x, y);
    return points;
}

bool LabelColoursAbove(const QImage& view, int tube) {
    constexpr int kLabelColumns[10] = {90, 144, 208, 281, 367, 461, 563, 674, 790, 914};
    bool red = false, blue = false;
    for (int y = 13; y < 39; ++y)
        for (int x = kLabelColumns[tube - 1]; x < kLabelColumns[tube - 1] + 40; ++x) {
            red = red || view.pixel(x, y) == qRgb(255, 0, 0);
            blue = blue || view.pixel(x, y) == qRgb(0, 0, 255);
        }
    return red != blue;
}

constexpr QRgb kTraceYellow = qRgb(255, 255, 0);

TEST(CliFrames, SingleRunWritesWhatTheWindowShows) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.path().toStdString();
    const TCliRun run = RunCliWithoutDisplay({"single", "--frames", path, "--every", "2000"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, RunCli({"single"}).Out);
    EXPECT_EQ(FrameFiles(folder),
              FrameNames({"002000", "004000", "006000", "008000", "010000", "010275"}));

    // Before the particle reaches the entrance the display clock stands still at column 8.
    const TFrame early = ReadFrame(folder, "002000");
    EXPECT_EQ(early.Trace.pixel(8, 15), kTraceYellow);
    EXPECT_EQ(early.Trace.pixel(0, 50), qRgb(255, 255, 255)) << "the frame";
    for (const char* step : {"002000", "006000"}) {
        SCOPED_TRACE(step);
        // The 4 x 4 marker on row 66 and pixel (0, 0), inverted once by the marker's first erase.
        const std::vector<std::pair<int, int>> changed = MarkerPixels(ReadFrame(folder, step).View);
        ASSERT_EQ(changed.size(), 17u);
        EXPECT_EQ(changed[0], std::make_pair(0, 0));
        const int left = changed[1].first;
        EXPECT_GT(left, 80);
        std::vector<std::pair<int, int>> block{{0, 0}};
        for (int y = 65; y <= 68; ++y)
            for (int x = left; x < left + 4; ++x)
                block.emplace_back(x, y);
        EXPECT_EQ(changed, block);
    }
    // The last frame: labels over every tube, the particle gone past the far end, and a sweep
    // that has gone on from column 8.
    const TFrame last = ReadFrame(folder, "010275");
    for (int tube = 1; tube <= 10; ++tube)
        EXPECT_TRUE(LabelColoursAbove(last.View, tube)) << "tube " << tube;
    EXPECT_EQ(MarkerPixels(last.View), (std::vector<std::pair<int, int>>{{0, 0}}));
    int yellowColumns = 0;
    for (int x = 9; x < 1000; ++x)
        for (int y = 1; y < 109; ++y)
            if (last.Trace.pixel(x, y) == kTraceYellow) {
                ++yellowColumns;
                break;
            }
    EXPECT_GT(yellowColumns, 500);
}

TEST(CliFrames, BunchRunWritesAFramePerRow) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::vector<std::string> args = {"bunch", "--seed",  "11", "--steps",
                                           "1200",  "--every", "500"};
    std::vector<std::string> withFrames = args;
    withFrames.insert(withFrames.end(), {"--frames", folder.path().toStdString()});
    const TCliRun run = RunCliWithoutDisplay(withFrames);
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, RunCli(args).Out);
    EXPECT_EQ(FrameFiles(folder), FrameNames({"000500", "001000", "001200"}));

    const TFrame frame = ReadFrame(folder, "001000");
    EXPECT_EQ(frame.Trace.pixel(8, 15), kTraceYellow);
    for (int tube = 1; tube <= 10; ++tube)
        EXPECT_TRUE(LabelColoursAbove(frame.View, tube)) << "tube " << tube;
    // The stream's markers along the beam, and pixel (0, 0) that the fresh particles invert.
    const std::vector<std::pair<int, int>> markers = MarkerPixels(frame.View);
    EXPECT_GT(markers.size(), 20u);
    for (const auto& [x, y] : markers)
        ASSERT_TRUE((x == 0 && y == 0) || (y >= 47 && y <= 86)) << x << "," << y;
}

struct TProgressCase {
    std::vector<std::string> Args; // "%": a file in the test's folder
    const char* Total;
    const char* Unit;
};

void PrintTo(const TProgressCase& c, std::ostream* os) {
    *os << CaseName(c.Args);
}

class CliProgressLines : public testing::TestWithParam<TProgressCase> {};

// What a program reading the lines relies on: nothing else on stderr, counts that only grow, the
// total once at the end, and the same stdout as without them.
TEST_P(CliProgressLines, CountUpToTheTotalAndLeaveStdoutAlone) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::vector<std::string> args = GetParam().Args;
    for (std::string& arg : args)
        if (arg == "%")
            arg = folder.filePath("run.gif").toStdString();
    const TCliRun run = RunCli(args);
    ASSERT_EQ(run.Status, 0) << run.Err;
    std::vector<std::string> quiet;
    for (const std::string& arg : args)
        if (arg.rfind("--progress", 0) != 0 && arg != "lines")
            quiet.push_back(arg);
    EXPECT_EQ(run.Out, RunCli(quiet).Out);

    const QRegularExpression line(QStringLiteral("^progress (\\d+) (\\d+) (\\w+)$"));
    const QStringList lines = QString::fromStdString(run.Err).split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.back(), "") << "every line ends with a line break";
    long long before = -1;
    for (qsizetype k = 0; k + 1 < lines.size(); ++k) {
        const QRegularExpressionMatch m = line.match(lines[k]);
        ASSERT_TRUE(m.hasMatch()) << lines[k].toStdString();
        EXPECT_EQ(m.captured(2).toStdString(), GetParam().Total);
        EXPECT_EQ(m.captured(3).toStdString(), GetParam().Unit);
        EXPECT_GT(m.captured(1).toLongLong(), before);
        before = m.captured(1).toLongLong();
    }
    EXPECT_EQ(lines[lines.size() - 2].toStdString(), std::string("progress ") + GetParam().Total +
                                                         " " + GetParam().Total + " " +
                                                         GetParam().Unit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliProgressLines,
    testing::Values(
        TProgressCase{
            {"scan", "--from", "1900", "--to", "2100", "--progress=lines"}, "201", "runs"},
        TProgressCase{
            {"--progress", "lines", "scan", "--from", "1900", "--to", "1950", "--jobs", "1"},
            "51",
            "runs"},
        TProgressCase{{"scan", "--map", "--from", "1900", "--to", "2000", "--step", "50",
                       "--voltage-from", "90", "--voltage-to", "110", "--progress", "lines"},
                      "9",
                      "runs"},
        TProgressCase{{"single", "--gif", "%", "--progress=lines"}, "10275", "steps"},
        TProgressCase{
            {"bunch", "--steps", "3000", "--gif", "%", "--progress=LINES"}, "3000", "steps"},
        TProgressCase{{"bunch", "--steps", "20000", "--every", "5000", "--progress", "lines"},
                      "20000",
                      "steps"}),
    [](const auto& info) { return std::to_string(info.index) + "_" + CaseName(info.param.Args); });

struct THelpCase {
    std::vector<std::string> Args;
    const char* Usage; // the first line
    const char* Names; // an option or a command the help must name
};

void PrintTo(const THelpCase& c, std::ostream* os) {
    *os << CaseName(c.Args);
}

class CliHelp : public testing::TestWithParam<THelpCase> {};

TEST_P(CliHelp, PrintsUsageOnStdout) {
    const TCliRun run = RunCli(GetParam().Args);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out.substr(0, run.Out.find('\n')), GetParam().Usage);
    EXPECT_NE(run.Out.find(GetParam().Names), std::string::npos) << run.Out;
    EXPECT_EQ(run.Err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliHelp,
    testing::Values(
        THelpCase{{"--help"}, "Usage: velantor-cli [OPTIONS] [COMMAND]", "single"},
        THelpCase{{"help"}, "Usage: velantor-cli [OPTIONS] [COMMAND]", "bunch"},
        THelpCase{{"-h"}, "Usage: velantor-cli [OPTIONS] [COMMAND]", "--version"},
        THelpCase{{"help", "single"}, "Usage: velantor-cli single [OPTIONS]", "--max-steps"},
        THelpCase{{"single", "--help"}, "Usage: velantor-cli single [OPTIONS]", "--gaps"},
        THelpCase{{"help", "scan"}, "Usage: velantor-cli scan [OPTIONS]", "--voltage-from"},
        THelpCase{
            {"bunch", "--steps", "10", "--help"}, "Usage: velantor-cli bunch [OPTIONS]", "--seed"}),
    [](const auto& info) { return std::to_string(info.index) + "_" + CaseName(info.param.Args); });

TEST(CliVersion, IsTheBuildsVersion) {
    const TCliRun run = RunCli({"--version"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "velantor-cli " VELANTOR_VERSION "\n");
    EXPECT_EQ(run.Err, "");
}

struct TBadCase {
    std::vector<std::string> Args;
    const char* Names; // part of the accepted values the message must name
};

void PrintTo(const TBadCase& c, std::ostream* os) {
    *os << CaseName(c.Args);
}

class CliBadArguments : public testing::TestWithParam<TBadCase> {};

TEST_P(CliBadArguments, ExitWithStatus2AndOneLineOnStderr) {
    const TCliRun run = RunCli(GetParam().Args);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    ASSERT_FALSE(run.Err.empty());
    EXPECT_EQ(run.Err.find('\n'), run.Err.size() - 1) << run.Err;
    EXPECT_NE(run.Err.find(GetParam().Names), std::string::npos) << run.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliBadArguments,
    testing::Values(
        TBadCase{{}, "single, scan, bunch, worksheet or help"},
        TBadCase{{"launch"}, "single, scan, bunch, worksheet or help"},
        TBadCase{{"help", "launch"}, "single, scan, bunch or worksheet"},
        TBadCase{{"--voltage", "100", "single"}, "after the command"},
        TBadCase{{"single", "scan"}, "--csv, --gaps"},
        TBadCase{{"single", "--colour", "red"}, "--species, --voltage"},
        TBadCase{{"single", "extra"}, "--csv, --gaps"},
        TBadCase{{"single", "--steps", "10"}, "--max-steps"},
        TBadCase{{"single", "--species", "helium"}, "proton, deuteron or triton"},
        TBadCase{{"single", "--species"}, "proton, deuteron or triton"},
        TBadCase{{"single", "--voltage", "9"}, "10 to 200"},
        TBadCase{{"single", "--voltage", "201"}, "10 to 200"},
        TBadCase{{"single", "--voltage", "1e2"}, "10 to 200"},
        TBadCase{{"single", "--voltage"}, "10 to 200"},
        TBadCase{{"single", "--frequency", "4001"}, "500 to 4000"},
        TBadCase{{"single", "--frequency", "20,001"}, "between the frequency positions 2000"},
        TBadCase{{"single", "--speed", "0"}, "1 to 400"},
        TBadCase{{"single", "--speed", "1.5"}, "1 to 400"},
        TBadCase{{"single", "--speed", "+5"}, "1 to 400"},
        TBadCase{{"single", "--max-steps", "0"}, "from 1 to"},
        TBadCase{{"scan", "--from", "1000"}, "--from and --to"},
        TBadCase{{"scan", "--from", "2000", "--to", "1000"}, "500 to 4000"},
        TBadCase{{"scan", "--from", "499", "--to", "1000"}, "500 to 4000"},
        TBadCase{{"scan", "--from", "1000", "--to", "1100", "--step", "0"}, "1 to 3500"},
        TBadCase{{"scan", "--gaps"}, "--from, --to"}, TBadCase{{"bunch"}, "--steps"},
        TBadCase{{"bunch", "--steps", "0"}, "from 1 to"},
        TBadCase{{"bunch", "--steps", "10", "--every", "x"}, "from 1 to"},
        TBadCase{{"bunch", "--steps", "10", "--seed", "-1"}, "0 to 4294967295"},
        TBadCase{{"bunch", "--steps", "10", "--seed", "4294967296"}, "0 to 4294967295"},
        TBadCase{{"bunch", "--steps", "10", "--csv"}, "--stats or --spectrum"},
        TBadCase{{"single", "--frames", "/nonexistent/frames"}, "existing folder"},
        TBadCase{{"single", "--frames"}, "existing folder"},
        TBadCase{{"bunch", "--steps", "10", "--frames", VELANTOR_CLI}, "existing folder"},
        TBadCase{{"single", "--every", "100"}, "--frames"},
        TBadCase{{"scan", "--from", "500", "--to", "600", "--frames", "."}, "--step"},
        TBadCase{{"scan", "--over", "mass", "--from", "10", "--to", "20"}, "frequency, voltage"},
        TBadCase{{"scan", "--over", "voltage", "--from", "5", "--to", "20"}, "10 to 200"},
        TBadCase{{"scan", "--from", "20", "--to", "30", "--over", "speed", "--speed", "5"},
                 "no --speed"},
        TBadCase{{"scan", "--from", "1000", "--to", "1100", "--frequency", "2000"},
                 "no --frequency"},
        TBadCase{{"scan", "--from", "1000", "--to", "1100", "--jobs", "0"}, "1 to 1024"},
        TBadCase{{"scan", "--from", "1000", "--to", "1100", "--voltage-to", "50"}, "--map"},
        TBadCase{{"scan", "--map", "--over", "speed", "--from", "10", "--to", "20"}, "--over"},
        TBadCase{{"scan", "--map", "--from", "1000", "--to", "1100", "--voltage", "50"},
                 "no --voltage"},
        TBadCase{{"scan", "--map", "--from", "1000", "--to", "1100", "--voltage-from", "150",
                  "--voltage-to", "100"},
                 "10 to 200"},
        TBadCase{{"scan", "--from", "1000", "--to", "1100", "--plot", "curve.gif"}, ".png or .svg"},
        TBadCase{{"single", "--plot", "gaps.png"}, "--gaps"},
        TBadCase{{"bunch", "--steps", "10", "--plot", "x.png"}, "--every, --seed"}),
    [](const auto& info) { return std::to_string(info.index) + "_" + CaseName(info.param.Args); });

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
