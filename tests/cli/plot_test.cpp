// --plot as a process: the PNG opens at worksheet size and is the same bytes every time, the SVG
// is XML with the window's axis titles and the locale's separator in its ticks, and a file that
// cannot be written leaves nothing behind.
#include "cli_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <string>
#include <vector>

namespace {

using namespace velantor::test;

struct TPlotCase {
    const char* Name;
    std::vector<std::string> Args;
    std::vector<QString> Texts; // axis titles the SVG must hold as text
};

void PrintTo(const TPlotCase& c, std::ostream* os) {
    *os << c.Name;
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text of every element of the SVG, or an empty list when it is not well-formed XML.
QStringList SvgTexts(const QByteArray& svg) {
    QXmlStreamReader xml(svg);
    QStringList texts;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::Characters && !xml.isWhitespace())
            texts << xml.text().toString().trimmed();
    return xml.hasError() ? QStringList() : texts;
}

class CliPlot : public testing::TestWithParam<TPlotCase> {
protected:
    TCliRun Plot(const std::string& file, const char* locale = "C") {
        std::vector<std::string> args = GetParam().Args;
        args.insert(args.end(), {"--plot", file});
        return RunCli(args, locale);
    }
    QTemporaryDir Dir;
};

TEST_P(CliPlot, PngOpensAtWorksheetSizeWithTheSameBytesEveryTime) {
    const std::string png = Dir.filePath("plot.png").toStdString();
    const TCliRun run = Plot(png);
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_FALSE(run.Out.empty()) << "the table is still printed";
    const QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1200, 800));

    const std::string again = Dir.filePath("again.PNG").toStdString();
    ASSERT_EQ(Plot(again).Status, 0);
    EXPECT_EQ(Contents(QString::fromStdString(again)), Contents(QString::fromStdString(png)));
}

TEST_P(CliPlot, SvgHoldsTheAxisTitlesAsText) {
    const QString svg = Dir.filePath("plot.svg");
    const TCliRun run = Plot(svg.toStdString());
    ASSERT_EQ(run.Status, 0) << run.Err;
    const QStringList texts = SvgTexts(Contents(svg));
    ASSERT_FALSE(texts.isEmpty()) << "not well-formed XML";
    for (const QString& title : GetParam().Texts)
        EXPECT_TRUE(texts.contains(title)) << title.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CliPlot,
    testing::Values(
        TPlotCase{"curve",
                  {"scan", "--from", "1900", "--to", "2100", "--step", "20"},
                  {"Frequenz (MHz)", "Endgeschwindigkeit (10⁶ m/s)"}},
        TPlotCase{"voltage_curve",
                  {"scan", "--over", "voltage", "--from", "60", "--to", "140", "--step", "20"},
                  {"Spannung an den Driftröhren (kV)", "Endgeschwindigkeit (10⁶ m/s)"}},
        TPlotCase{"speed_curve",
                  {"scan", "--over", "speed", "--from", "100", "--to", "140", "--step", "20"},
                  {"Simulationsgeschwindigkeit", "Endgeschwindigkeit (10⁶ m/s)"}},
        TPlotCase{"map",
                  {"scan", "--map", "--from", "1900", "--to", "2100", "--step", "100",
                   "--voltage-from", "90", "--voltage-to", "110"},
                  {"Frequenz (MHz)", "Spannung an den Driftröhren (kV)",
                   "Endgeschwindigkeit (10⁶ m/s)", "Protonen"}},
        TPlotCase{"gaps",
                  {"single", "--gaps"},
                  {"Spalt", "Energiegewinn (keV)", "Phase zum Scheitel (Grad)"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The pictures are German whatever the locale the runner was started in.
TEST(CliPlotTicks, DecimalCommaInEveryLocale) {
    QTemporaryDir dir;
    const QString svg = dir.filePath("curve.svg");
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        const TCliRun run =
            RunCli({"scan", "--from", "1900", "--to", "2100", "--step", "50", "--plot",
                    svg.toStdString()},
                   locale);
        ASSERT_EQ(run.Status, 0) << run.Err;
        const QStringList texts = SvgTexts(Contents(svg));
        EXPECT_TRUE(texts.contains("19,5")) << locale;
        EXPECT_FALSE(texts.contains("19.5")) << locale;
    }
}

// Bad names are rejected before any run, as every bad value is; a folder that does not exist
// fails at the write, after the table, with one line on stderr.
TEST(CliPlotFile, NothingIsLeftWhereNoPictureCouldBeWritten) {
    QTemporaryDir dir;
    for (const char* name : {"plot.jpg", "plot", "plot.png.txt"}) {
        const TCliRun run = RunCli({"scan", "--from", "2000", "--to", "2000", "--plot",
                                    dir.filePath(name).toStdString()});
        EXPECT_EQ(run.Status, 2) << name;
        EXPECT_EQ(run.Out, "");
    }
    const std::string missing = dir.filePath("no-such-folder/plot.png").toStdString();
    const TCliRun run = RunCli({"single", "--gaps", "--plot", missing});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("velantor-cli: cannot write " + missing), std::string::npos) << run.Err;
    EXPECT_EQ(run.Err.back(), '\n');
    EXPECT_TRUE(QDir(dir.path()).isEmpty()) << "no file, no temporary file";
}

} // namespace
