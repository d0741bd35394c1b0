// The beam as the runner reports it: bunch --stats against the tally table, the spectrum against
// the counts, the phase space against the single particle, a transmission that does not depend on
// when the run stops, the pictures as files that open and read German in any locale, scan --bunch
// whatever the number of jobs, the physics at and off resonance, the refusals that leave no file
// behind, and the figures' arithmetic on small beams worked by hand.
#include "cli_support.h"

#include "tools/material/beam.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QXmlStreamReader>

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

TEST(CliBeamText, LabelledLinesWithTheLocalesSeparator) {
    const TCliRun run =
        RunCli({"bunch", "--steps", "5000", "--speed", "400", "--stats"}, "de_DE.UTF-8");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("\ntransmission: 1,0000\n"), std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.rfind("injected: ", 0), 0u) << run.Out;
    EXPECT_NE(run.Out.find("\nq90_kev: "), std::string::npos) << run.Out;
}

QStringList SvgTexts(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(file.readAll());
    QStringList texts;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::Characters && !xml.isWhitespace())
            texts << xml.text().toString().trimmed();
    return xml.hasError() ? QStringList() : texts;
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
          "Protonen, 100 kV, 20,00 MHz, Simulationsgeschwindigkeit 400, 12\u202F000 Schritte"}},
        {phase,
         {"Phase der Spaltspannung beim Eintritt, relativ zum Bezugsteilchen (Grad)",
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

// The energy along the line after every M steps; the phase space as it builds up then, and once
// more when the counted particles have all passed.
TEST(CliBeamPictures, AnimationsHaveAFrameEveryMSteps) {
    QTemporaryDir dir;
    const QString phase = dir.filePath("phase.gif"), along = dir.filePath("along.gif");
    const TCliRun run = RunCli({"bunch", "--steps", "3000", "--every", "500", "--speed", "400",
                                "--phase-space", phase.toStdString(), "--at-gap", "1",
                                "--energy-along", along.toStdString(), "--delay", "10"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Tables(run.Out).at(0).size(), 7u) << "the tally rows at the same steps";
    for (const auto& [file, frames] : {std::pair{along, 6}, std::pair{phase, 7}}) {
        QImageReader reader(file);
        EXPECT_EQ(reader.imageCount(), frames) << file.toStdString();
        EXPECT_EQ(reader.size(), QSize(1200, 800));
        EXPECT_EQ(reader.nextImageDelay(), 100);
    }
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

} // namespace
