// The beam as the runner reports it: bunch --stats against the tally table, the spectrum against
// the counts, the phase space against the single particle, a transmission that does not depend on
// when the run stops, the pictures as files that open and read German in any locale, scan --bunch
// whatever the number of jobs, the physics at and off resonance, the refusals that leave no file
// behind, and the figures' arithmetic on small beams worked by hand.
#include "cli_support.h"

#include "material/beam.h"
#include "material/beam_plots.h"

#include "model/start_up.h"

#include <gtest/gtest.h>

#include "tests/svg_texts.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace velantor::test;

const TRow kStatsHeader = {"injected",     "reached_end", "turned_back",  "in_line",
                           "transmission", "in_window",   "mean_kev",     "spread_kev",
                           "q10_kev",      "q90_kev",     "time_step_ps", "step_error_kev"};

struct TStats {
    int64_t Injected, ReachedEnd, TurnedBack, InLine;
    double Transmission, InWindow, MeanKeV, SpreadKeV;
};

TStats ParseStats(const std::vector<TRow>& table) {
    EXPECT_EQ(table.at(0), kStatsHeader);
    const TRow& r = table.at(1);
    const auto figure = [](const std::string& text) { return text.empty() ? NAN : Number(text); };
    return {std::stoll(r[0]), std::stoll(r[1]), std::stoll(r[2]), std::stoll(r[3]),
            figure(r[4]),     figure(r[5]),     figure(r[6]),     figure(r[7])};
}

// `bunch --stats --csv` with the arguments; its tables, the figures first.
std::vector<std::vector<TRow>> StatsTables(std::vector<std::string> args) {
    args.insert(args.begin(), {"bunch", "--seed", "5", "--stats", "--csv"});
    const TCliRun run = RunCli(args);
    EXPECT_EQ(run.Status, 0) << run.Err;
    return Tables(run.Out);
}

struct TStreamCase {
    const char* Name;
    std::vector<std::string> Settings;
};

void PrintTo(const TStreamCase& c, std::ostream* os) {
    *os << c.Name;
}

class CliBeam : public testing::TestWithParam<TStreamCase> {};

// One count of the injected in both; --stats then follows those particles until they have left,
// so that each of its counts is at least the table's at that step.
TEST_P(CliBeam, StatsAgreeWithTheTallyTableAtEveryCheckpoint) {
    std::vector<std::string> table = {"bunch", "--seed", "5", "--steps", "8000", "--every", "2000"};
    table.insert(table.end(), GetParam().Settings.begin(), GetParam().Settings.end());
    const TCliRun run = RunCli(table);
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<TRow> rows = Tables(run.Out).at(0);
    ASSERT_EQ(rows.size(), 5u);
    for (size_t k = 1; k < rows.size(); ++k) {
        std::vector<std::string> args = {"--steps", rows[k][0]};
        args.insert(args.end(), GetParam().Settings.begin(), GetParam().Settings.end());
        const TStats s = ParseStats(StatsTables(args).at(0));
        SCOPED_TRACE("step " + rows[k][0]);
        EXPECT_EQ(s.Injected, std::stoll(rows[k][2]));
        EXPECT_GE(s.ReachedEnd, std::stoll(rows[k][3]));
        EXPECT_GE(s.TurnedBack, std::stoll(rows[k][4]));
        EXPECT_LE(s.InLine, s.Injected / 100) << "nearly all have left";
        EXPECT_EQ(s.Injected, s.ReachedEnd + s.TurnedBack + s.InLine);
        EXPECT_EQ(std::stoll(rows[k][2]),
                  std::stoll(rows[k][1]) + std::stoll(rows[k][3]) + std::stoll(rows[k][4]));
    }
}

TEST_P(CliBeam, SpectrumCountsSumToTheParticlesThatReachedTheEnd) {
    QTemporaryDir dir;
    const QString png = dir.filePath("spectrum.png");
    std::vector<std::string> args = {"--steps", "8000", "--spectrum", png.toStdString()};
    args.insert(args.end(), GetParam().Settings.begin(), GetParam().Settings.end());
    const auto tables = StatsTables(args);
    ASSERT_EQ(tables.size(), 2u);
    const TStats s = ParseStats(tables[0]);
    ASSERT_GT(s.ReachedEnd, 0);
    const std::vector<TRow>& bins = tables[1];
    ASSERT_EQ(bins.at(0), (TRow{"low_kev", "high_kev", "count"}));
    int64_t sum = 0;
    for (size_t k = 1; k < bins.size(); ++k) {
        sum += std::stoll(bins[k][2]);
        if (k + 1 < bins.size()) {
            EXPECT_EQ(bins[k][1], bins[k + 1][0]) << "bins follow each other";
        }
        EXPECT_LE(Number(bins[k][0]), s.MeanKeV + 50 * s.SpreadKeV);
    }
    EXPECT_EQ(sum, s.ReachedEnd);
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1200, 800));
}

INSTANTIATE_TEST_SUITE_P(Streams, CliBeam,
                         testing::Values(TStreamCase{"design_point", {"--speed", "400"}},
                                         TStreamCase{"off_resonance",
                                                     {"--frequency", "22MHz", "--speed", "400"}},
                                         TStreamCase{"deuterons_at_their_preset",
                                                     {"--species", "deuteron", "--frequency",
                                                      "1415", "--speed", "400"}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The single particle's kinetic energy from its speed, 1/2 m v^2, in keV of the real machine.
double SingleRunKeV(const std::vector<std::string>& settings) {
    std::vector<std::string> args = {"single", "--csv"};
    args.insert(args.end(), settings.begin(), settings.end());
    const TCliRun run = RunCli(args);
    const double vx = Number(Tables(run.Out).at(0).at(1).at(8));
    return 0.5 * 1.67262158e-27 * vx * vx / 1.6021764e-19 / 10;
}

TEST(CliBeamPhysics, AtThePresetTheWholeBeamArrivesNarrowAroundTheSingleParticle) {
    const TStats s = ParseStats(StatsTables({"--steps", "8000", "--speed", "400"}).at(0));
    const double single = SingleRunKeV({"--speed", "400"});
    EXPECT_NEAR(single, 1002.8, 0.1); // 100 keV at the entrance and nine gaps near their crest
    EXPECT_EQ(s.TurnedBack, 0);
    EXPECT_EQ(s.Transmission, 1);
    EXPECT_NEAR(s.MeanKeV, single, 10);
    EXPECT_LT(s.SpreadKeV, 0.02 * s.MeanKeV);
}

TEST(CliBeamPhysics, At22MHzMostTurnBackAndTheSpectrumWidens) {
    const TStats s = ParseStats(
        StatsTables({"--steps", "40000", "--speed", "400", "--frequency", "2200"}).at(0));
    EXPECT_GT(s.TurnedBack, s.ReachedEnd);
    EXPECT_GT(s.Transmission, 0.2);
    EXPECT_LT(s.Transmission, 0.5);
    EXPECT_LT(s.MeanKeV, 300) << "off resonance the gaps brake as often as they push";
    EXPECT_GT(s.SpreadKeV, 30);
}

// The figures count the particles injected in the --steps steps and follow them until they have
// left, so a run three times as long gives the same shares. Counted among those that left, as
// before, 22 MHz gave 30 % after 60 000 steps and 61 % after 100 000. Speed 400 keeps the runs
// short: 18 000 and 60 000 of its steps span what 60 000 and 200 000 span at speed 120.
TEST(CliBeamPhysics, TransmissionDoesNotDependOnWhenTheRunStops) {
    for (const char* frequency : {"2100", "2200", "2275"}) {
        SCOPED_TRACE(frequency);
        const auto at = [&](const char* steps) {
            return ParseStats(
                StatsTables({"--steps", steps, "--speed", "400", "--frequency", frequency}).at(0));
        };
        const TStats shorter = at("18000"), longer = at("60000");
        EXPECT_GT(longer.Injected, 3 * shorter.Injected - 100);
        EXPECT_NEAR(shorter.Transmission, longer.Transmission, 0.04);
    }
}

// At 21 MHz nearly all arrive, but with a quarter of the design energy: none in the window.
TEST(CliBeamPhysics, At21MHzTheEnergyWindowHoldsNone) {
    const TStats s = ParseStats(
        StatsTables({"--steps", "12000", "--speed", "400", "--frequency", "2100"}).at(0));
    EXPECT_GT(s.Transmission, 0.9);
    EXPECT_LT(s.InWindow, 0.05);
    EXPECT_LT(s.MeanKeV, 300);
    const TStats preset = ParseStats(StatsTables({"--steps", "12000", "--speed", "400"}).at(0));
    EXPECT_GT(preset.InWindow, 0.5);
}

// The first bunch's particles start together at RunTime 0 with the injection speed, as the single
// particle does, and all but the oldest (one step behind) move from the first step on: the first
// passage through gap 1 is the single particle's. By hand: 100 keV gives 437 695 model m/s; gap
// 1's window opens at 3 L1 - 5 mm = 0.323271 m, reached after 738.6 ns, so the first step inside
// is at 739 ns, with a step of 1 ns at speed 400; 360° x 2 MHz (model) x 739 ns = 532.08°, less
// the crest at 180°: -7.92°. The gap adds about 100 keV near its crest.
TEST(BeamPhaseSpace, TheFirstPassageThroughGap1IsTheSingleParticles) {
    using namespace velantor::material;
    velantor::StartUpModel(2000);
    TRunSettings settings;
    settings.Speed = 400;
    settings.Progress = TProgressMode::None;
    const TSingleResult single = RunSingleAt(settings);
    ASSERT_FALSE(single.Crossings.empty());
    const velantor::TGapCrossing& gap1 = single.Crossings.front();
    ASSERT_EQ(gap1.Gap, 1);
    const TReference reference = ReferenceParticle(settings);
    TBunchSettings bunch;
    bunch.Steps = 800;
    bunch.Seed = 1;
    TBeam beam;
    ASSERT_TRUE(RunBeam(settings, bunch, TFrames{}, beam, nullptr));
    const TPhaseSpace space = PhaseSpaceAt(settings, beam, reference, 1, {});
    ASSERT_FALSE(space.Points.empty());
    const TPassagePoint& first = space.Points.front();
    EXPECT_NEAR(first.PhaseDegrees, -7.92, 1e-9);
    EXPECT_EQ(first.PhaseDegrees, static_cast<double>(gap1.PhaseDegrees));
    EXPECT_EQ(first.EnergyKeV, static_cast<double>(gap1.EntryKeV + gap1.GainKeV));
    EXPECT_NEAR(first.EnergyKeV, 200, 1);
    EXPECT_FALSE(first.Backward);
    EXPECT_EQ(first.InjectedAt, 0);
    EXPECT_EQ(space.ReferencePhase, first.PhaseDegrees) << "the run is at the preset";
    EXPECT_EQ(space.ReferenceKeV, first.EnergyKeV);
}

// At 22 MHz particles come back through the gaps, and the phase space knows which (how they are
// drawn apart is a test of the plots).
TEST(BeamPhaseSpace, TurnedBackPassagesAreKeptApart) {
    using namespace velantor::material;
    velantor::StartUpModel(2000);
    TRunSettings settings;
    settings.Speed = 400;
    settings.Frequency = 2200;
    settings.Progress = TProgressMode::None;
    TBunchSettings bunch;
    bunch.Steps = 6000;
    bunch.Seed = 1;
    TBeam beam;
    ASSERT_TRUE(RunBeam(settings, bunch, TFrames{}, beam, nullptr));
    const TPhaseSpace at22 = PhaseSpaceAt(settings, beam, ReferenceParticle(settings), 2, {});
    const auto backward = std::count_if(at22.Points.begin(), at22.Points.end(),
                                        [](const TPassagePoint& q) { return q.Backward; });
    EXPECT_GT(backward, 0);
    EXPECT_LT(backward, static_cast<long>(at22.Points.size()));
}

TEST(CliBeamText, LabelledLinesWithTheLocalesSeparator) {
    const TCliRun run =
        RunCli({"bunch", "--steps", "5000", "--speed", "400", "--stats"}, "de_DE.UTF-8");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("\ntransmission: 1,0000\n"), std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.rfind("injected: ", 0), 0u) << run.Out;
    EXPECT_NE(run.Out.find("\nq90_kev: "), std::string::npos) << run.Out;
}

// A count as the pictures write it: groups of three digits apart by a narrow no-break space.
QString Grouped(int64_t n) {
    QString digits = QString::number(n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QChar(0x202F));
    return digits;
}

// The picture shows the counted particles' passages and no others: particles injected after
// --steps pass gap 1 while the run waits for the counted ones to leave. A hand-made beam with one
// passage of each kind, and the run at the preset, where every counted particle passes gap 1
// forward exactly once.
TEST(BeamPhaseSpace, ShowsExactlyTheCountedParticlesPassages) {
    using namespace velantor::material;
    TBeam beam;
    beam.CountedUntil = 1e-6;
    beam.Passages = {{1, -3, 200, false, 0},
                     {1, 4, 199, false, 1e-6},
                     {1, 2, 200, false, 2e-6},
                     {2, 1, 300, false, 0}};
    const TPhaseSpace hand = PhaseSpaceAt(TRunSettings{}, beam, TReference{}, 1, {});
    ASSERT_EQ(hand.Points.size(), 2u);
    EXPECT_EQ(hand.Points[0].InjectedAt, 0);
    EXPECT_EQ(hand.Points[1].InjectedAt, 1e-6);

    QTemporaryDir dir;
    const QString svg = dir.filePath("gap1.svg");
    const TStats s = ParseStats(StatsTables({"--steps", "6000", "--speed", "400", "--at-gap", "1",
                                             "--phase-space", svg.toStdString()})
                                    .at(0));
    const QStringList texts = SvgTexts(svg);
    EXPECT_TRUE(texts.contains("vorwärts durch den Spalt: " + Grouped(s.Injected)))
        << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("umgekehrt, rückwärts durch den Spalt: 0"));
}

// Made in the C locale, every picture still reads German: decimal comma, grouped digits, a true
// minus sign on the phase axis.
TEST(CliBeamPictures, SvgsHoldTheirTitlesInGermanInTheCLocale) {
    QTemporaryDir dir;
    const QString spectrum = dir.filePath("s.svg"), phase = dir.filePath("p.svg");
    const QString along = dir.filePath("a.svg"), curve = dir.filePath("t.svg");
    ASSERT_EQ(
        RunCli({"bunch", "--steps", "12000", "--speed", "400", "--spectrum", spectrum.toStdString(),
                "--phase-space", phase.toStdString(), "--energy-along", along.toStdString()},
               "C")
            .Status,
        0);
    ASSERT_EQ(RunCli({"scan", "--bunch", "--steps", "2000", "--speed", "400", "--from", "1900",
                      "--to", "2000", "--step", "50", "--plot", curve.toStdString()},
                     "C")
                  .Status,
              0);
    const struct {
        QString File;
        QStringList Titles;
    } pictures[] = {
        {spectrum,
         {"kinetische Energie (keV)",
          "Protonen, 100 kV, 20,00 MHz, Simulationsgeschwindigkeit 400, 12\u202F000 Schritte + "
          "3\u202F103 Schritte Auslauf"}},
        {phase,
         {"Phase beim Eintritt in den Spalt (nicht in seiner Mitte), relativ zum Bezugsteilchen "
          "(Grad)",
          "kinetische Energie nach dem Spalt (keV)", "\u221210"}},
        {along,
         {"Ort entlang der Strecke (m)", "kinetische Energie (keV)",
          "Phase beim Einschuss (Grad)"}},
        {curve, {"Frequenz (MHz)", "mittlere Endenergie (keV)", "19,0"}},
    };
    for (const auto& picture : pictures) {
        const QStringList texts = SvgTexts(picture.File);
        ASSERT_FALSE(texts.isEmpty()) << picture.File.toStdString() << " is no well-formed SVG";
        for (const QString& title : picture.Titles)
            EXPECT_TRUE(texts.contains(title)) << title.toStdString();
    }
}

// The energy along the line after every M steps; the phase space gap by gap, a second each
// unless --delay says otherwise.
TEST(CliBeamPictures, AnimationsHaveAFrameEveryMStepsAndOneForEachGap) {
    QTemporaryDir dir;
    const QString phase = dir.filePath("phase.gif"), along = dir.filePath("along.gif");
    const TCliRun run =
        RunCli({"bunch", "--steps", "3000", "--every", "500", "--speed", "400", "--phase-space",
                phase.toStdString(), "--energy-along", along.toStdString(), "--delay", "10"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Tables(run.Out).at(0).size(), 7u) << "the tally rows at the same steps";
    for (const auto& [file, frames] : {std::pair{along, 6}, std::pair{phase, 9}}) {
        QImageReader reader(file);
        EXPECT_EQ(reader.imageCount(), frames) << file.toStdString();
        EXPECT_EQ(reader.size(), QSize(1200, 800));
        EXPECT_EQ(reader.nextImageDelay(), 100);
    }
    ASSERT_EQ(
        RunCli({"bunch", "--steps", "3000", "--speed", "400", "--phase-space", phase.toStdString()})
            .Status,
        0);
    // The first frame's graphic control block: its delay in hundredths of a second.
    QFile file(phase);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const qsizetype control = bytes.indexOf(QByteArray("\x21\xF9\x04", 3));
    ASSERT_GE(control, 0);
    EXPECT_EQ(static_cast<uint8_t>(bytes[control + 4]) +
                  256 * static_cast<uint8_t>(bytes[control + 5]),
              100);
}

TEST(CliBeamScan, SameTableWithOneJobAndWithMany) {
    const std::vector<std::string> args = {"scan",   "--bunch", "--steps", "3000", "--speed",
                                           "400",    "--from",  "1900",    "--to", "2100",
                                           "--step", "50",      "--seed",  "9"};
    std::vector<std::string> one = args, many = args;
    one.insert(one.end(), {"--jobs", "1"});
    many.insert(many.end(), {"--jobs", "3"});
    const TCliRun a = RunCli(one), b = RunCli(many);
    ASSERT_EQ(a.Status, 0) << a.Err;
    EXPECT_EQ(a.Out, b.Out);
    const std::vector<TRow> rows = Tables(a.Out).at(0);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], (TRow{"frequency", "mhz", "transmission", "in_window", "mean_kev",
                             "spread_kev", "injected", "reached_end", "turned_back"}));
    EXPECT_EQ(rows[3][0], "2000");
    EXPECT_EQ(rows[3][1], "20.00");
    // The seed draws only the transverse positions: a bunch run of its own at 2000 agrees.
    const TStats alone = ParseStats(StatsTables({"--steps", "3000", "--speed", "400"}).at(0));
    EXPECT_EQ(std::stoll(rows[3][6]), alone.Injected);
}

struct TRefusedCase {
    std::vector<std::string> Args; // "@" stands for a file in the test's empty folder
    const char* Names;             // what the message must name
    int Status = 2;
};

void PrintTo(const TRefusedCase& c, std::ostream* os) {
    for (const std::string& a : c.Args)
        *os << a << ' ';
}

class CliBeamRefused : public testing::TestWithParam<TRefusedCase> {};

TEST_P(CliBeamRefused, OneLineAndNoFileLeft) {
    QTemporaryDir dir;
    std::vector<std::string> args = GetParam().Args;
    for (std::string& a : args)
        if (a.front() == '@')
            a = dir.filePath(QString::fromStdString(a.substr(1))).toStdString();
    const TCliRun run = RunCli(args);
    EXPECT_EQ(run.Status, GetParam().Status);
    if (GetParam().Status == 2) {
        EXPECT_EQ(run.Out, "");
    }
    ASSERT_FALSE(run.Err.empty());
    EXPECT_EQ(run.Err.find('\n'), run.Err.size() - 1) << run.Err;
    EXPECT_NE(run.Err.find(GetParam().Names), std::string::npos) << run.Err;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliBeamRefused,
    testing::Values(
        TRefusedCase{{"bunch", "--steps", "100", "--phase-space", "@p.bmp"}, ".png, .svg or .gif"},
        TRefusedCase{{"bunch", "--steps", "100", "--spectrum", "@s.gif"}, ".png or .svg"},
        TRefusedCase{{"bunch", "--steps", "100", "--spectrum"}, ".png or .svg"},
        TRefusedCase{{"bunch", "--phase-space", "@p.png"}, "--steps"},
        TRefusedCase{{"bunch", "--steps", "100", "--at-gap", "3"}, "--phase-space FILE.png"},
        TRefusedCase{{"bunch", "--steps", "100", "--phase-space", "@p.gif", "--at-gap", "3"},
                     "every gap"},
        TRefusedCase{{"bunch", "--steps", "100", "--at-gap", "10", "--phase-space", "@p.png"},
                     "--at-gap"},
        TRefusedCase{{"scan", "--from", "1900", "--to", "2000", "--window", "5"},
                     "only with --bunch"},
        TRefusedCase{{"bunch", "--steps", "100", "--csv"}, "--stats or --spectrum"},
        TRefusedCase{{"bunch", "--steps", "100", "--spectrum", "@s.png", "--delay", "5"},
                     "--phase-space FILE.gif"},
        TRefusedCase{{"scan", "--bunch", "--from", "1900", "--to", "2000", "--plot", "@t.png"},
                     "--steps"},
        TRefusedCase{
            {"scan", "--bunch", "--map", "--steps", "10", "--from", "1900", "--to", "2000"},
            "no --map"},
        TRefusedCase{{"scan", "--steps", "100", "--from", "1900", "--to", "2000"},
                     "only with --bunch"},
        TRefusedCase{{"scan", "--bunch", "--steps", "10", "--from", "1900", "--to", "2000",
                      "--max-steps", "5"},
                     "no --max-steps"},
        TRefusedCase{{"scan", "--bunch", "--steps", "0", "--from", "1900", "--to", "2000"},
                     "from 1 to"},
        // A picture that cannot be written: the run's output stands, the picture does not.
        TRefusedCase{{"bunch", "--steps", "100", "--phase-space", "@missing/p.gif"}, "p.gif", 1}),
    [](const auto& info) { return std::to_string(info.index); });

// The figures' arithmetic, worked by hand.
TEST(BeamFigures, QuantilesInterpolateBetweenRanks) {
    const std::vector<double> sorted = {1, 2, 3, 4, 5};
    EXPECT_DOUBLE_EQ(velantor::material::Quantile(sorted, 0.1), 1.4);
    EXPECT_DOUBLE_EQ(velantor::material::Quantile(sorted, 0.5), 3);
    EXPECT_DOUBLE_EQ(velantor::material::Quantile(sorted, 0.9), 4.6);
}

TEST(BeamFigures, SpectrumBinsFromTheData) {
    using velantor::material::EnergySpectrum;
    // 0..99: IQR 49.5, 2 x 49.5 / cbrt(100) = 21.3 keV, nearest round width 20: five bins of 20.
    std::vector<double> spread;
    for (int k = 0; k < 100; ++k)
        spread.push_back(k);
    const auto s = EnergySpectrum(spread);
    EXPECT_EQ(s.Low, 0);
    EXPECT_EQ(s.Width, 20);
    EXPECT_EQ(s.Counts, (std::vector<int64_t>{20, 20, 20, 20, 20}));
    // All alike: one bin of a thousandth of their energy, rounded to 1 keV.
    const auto same = EnergySpectrum(std::vector<double>{998.5, 998.5, 998.5});
    EXPECT_EQ(same.Low, 998);
    EXPECT_EQ(same.Width, 1);
    EXPECT_EQ(same.Counts, (std::vector<int64_t>{3}));
    EXPECT_TRUE(EnergySpectrum(std::vector<double>{}).Counts.empty());
}

// 0, a, 2a, ..., 99a: the raw width is 21.33 a; the nearest of 1, 2, 2.5 and 5 times a power of
// ten on a log scale (the geometric midpoints lie at 1.41, 2.24, 3.54 and 7.07).
TEST(BeamFigures, SpectrumWidthTakesEachRoundStep) {
    const struct {
        double Spacing;
        double Raw; // 2 IQR / cbrt(100), by hand
        double Width;
    } cases[] = {
        {0.05, 1.066, 1}, {0.1, 2.133, 2},  {0.12, 2.560, 2.5},
        {0.25, 5.333, 5}, {1.2, 25.60, 25}, {0.0012, 0.02560, 0.025},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("spacing " + std::to_string(c.Spacing) + ", raw " + std::to_string(c.Raw));
        std::vector<double> energies;
        for (int k = 0; k < 100; ++k)
            energies.push_back(k * c.Spacing);
        const auto s = velantor::material::EnergySpectrum(energies);
        EXPECT_NEAR(s.Width, c.Width, 1e-12 * c.Width);
        EXPECT_EQ(s.Low, 0);
        int64_t sum = 0;
        for (int64_t n : s.Counts)
            sum += n;
        EXPECT_EQ(sum, 100);
    }
}

// Four arrivals with fractions of a keV, one turned back, one still in the line. By hand: mean
// 4022 / 4 = 1005.5; deviations -15, -5.25, 5.25, 15, squares 505.125, over n = 4: 126.28125,
// spread 11.237494; q10 at rank 0.3: 990.5 + 0.3 x 9.75 = 993.425; q90 at rank 2.7:
// 1010.75 + 0.7 x 9.75 = 1017.575; the window 1000 +- 1 % holds 990.5 and 1000.25: 2 of 6.
TEST(BeamFigures, StatsOfAHandMadeBeam) {
    using namespace velantor::material;
    TBeam beam;
    beam.FinalKeV = {1000.25, 990.5, 1020.5, 1010.75};
    beam.ReachedAt = {0, 0, 0, 0};
    beam.TurnedBackAt = {0};
    beam.InLine = {{1.5, 400, 0, 0}};
    const TBeamStats s = BeamStats(beam, TEnergyWindow{1000, 0.01});
    EXPECT_EQ(s.Injected, 6);
    EXPECT_EQ(s.ReachedEnd, 4);
    EXPECT_EQ(s.TurnedBack, 1);
    EXPECT_EQ(s.InLine, 1);
    EXPECT_DOUBLE_EQ(s.Transmission, 4.0 / 6);
    EXPECT_DOUBLE_EQ(s.InWindow, 2.0 / 6);
    EXPECT_DOUBLE_EQ(s.MeanKeV, 1005.5);
    EXPECT_NEAR(s.SpreadKeV, 11.237494, 1e-6) << "over n, not n - 1 (12.975939)";
    EXPECT_DOUBLE_EQ(s.Q10KeV, 993.425);
    EXPECT_DOUBLE_EQ(s.Q90KeV, 1017.575);
}

// Only those injected until CountedUntil count; when none of them reached the end, the
// transmission is 0, not empty, and the energies are none.
TEST(BeamFigures, NoneReachedIsATransmissionOfZero) {
    using namespace velantor::material;
    TBeam beam;
    beam.FinalKeV = {1000};
    beam.ReachedAt = {2e-6}; // injected after the last counted one
    beam.TurnedBackAt = {0, 1e-6};
    beam.CountedUntil = 1e-6;
    const TBeamStats s = BeamStats(beam, TEnergyWindow{1000});
    EXPECT_EQ(s.Injected, 2);
    EXPECT_EQ(s.ReachedEnd, 0);
    EXPECT_EQ(s.Transmission, 0);
    EXPECT_EQ(s.InWindow, 0);
    EXPECT_TRUE(std::isnan(s.MeanKeV));
    EXPECT_TRUE(std::isnan(s.SpreadKeV));
    EXPECT_TRUE(std::isnan(BeamStats(TBeam{}, TEnergyWindow{1000}).Transmission))
        << "none injected";
}

} // namespace
