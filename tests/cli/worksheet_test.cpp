// worksheet as a process: the PDF read back with poppler (pages and text), the ODT's content.xml
// with unzip, and every number of the answer sheet compared with what single, scan and
// single --gaps print for the same setting.
#include "cli_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace velantor::test;

// The setting of one task page, as the runner's options.
struct TGroup {
    std::string Species;
    int Voltage;
    int Frequency;
};

struct TSheetCase {
    const char* Name;
    std::vector<std::string> Args; // after "worksheet --out FILE"
    std::vector<TGroup> Groups;    // the pages' settings, in order
};

void PrintTo(const TSheetCase& c, std::ostream* os) {
    *os << c.Name;
}

std::string Tool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 0)
        << program.toStdString() << " " << args.join(' ').toStdString();
    return process.readAllStandardOutput().toStdString();
}

int PdfPages(const QString& pdf) {
    const QString info = QString::fromStdString(Tool("pdfinfo", {pdf}));
    const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of pages first..last, laid out as on the page, so that a table row is one line.
std::string PdfText(const QString& pdf, int first, int last) {
    return Tool("pdftotext",
                {"-layout", "-f", QString::number(first), "-l", QString::number(last), pdf, "-"});
}

// The sheet writes numbers with a decimal comma and a true minus sign.
std::string Sheet(std::string number) {
    std::replace(number.begin(), number.end(), '.', ',');
    if (!number.empty() && number[0] == '-')
        number.replace(0, 1, "\u2212");
    return number;
}

// The line of the text that begins with the label (after spaces).
std::string LineWith(const std::string& text, const std::string& label) {
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        const size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos && line.compare(first, label.size(), label) == 0)
            return line;
        start = end + 1;
    }
    return "";
}

// Whether the values stand in the line in this order, each as a word of its own.
bool InOrder(const std::string& line, const std::vector<std::string>& values) {
    size_t at = 0;
    for (const std::string& v : values) {
        at = line.find(" " + v, at);
        if (at == std::string::npos)
            return false;
        at += v.size() + 1;
    }
    return true;
}

std::vector<std::string> SettingArgs(const TGroup& g) {
    return {"--species",   g.Species,
            "--voltage",   std::to_string(g.Voltage),
            "--frequency", std::to_string(g.Frequency)};
}

std::vector<std::string> With(std::vector<std::string> args, const TGroup& g) {
    const std::vector<std::string> setting = SettingArgs(g);
    args.insert(args.end(), setting.begin(), setting.end());
    return args;
}

// What the runner's other commands print for one group's setting: the single run, the best
// run of the scan from 85 % to 115 % of the frequency, and the first losing gap at +5 %.
struct TExpected {
    std::string FinalSpeed, FlightTime;
    std::string BestMHz, BestSpeed;
    std::string LossGap, LossPhase, LossGain;
};

TExpected Expected(const TGroup& g) {
    TExpected e;
    const TRow single = SingleCsvRow(SettingArgs(g));
    e.FinalSpeed = Sheet(single.at(4));
    e.FlightTime = Sheet(single.at(5));

    const TCliRun scan =
        RunCli({"scan", "--species", g.Species, "--voltage", std::to_string(g.Voltage), "--from",
                std::to_string((g.Frequency * 85 + 50) / 100), "--to",
                std::to_string((g.Frequency * 115 + 50) / 100)});
    EXPECT_EQ(scan.Status, 0) << scan.Err;
    double best = -1;
    const auto curve = Tables(scan.Out);
    for (const TRow& row : curve.at(0))
        if (row.at(4) == "end" && Number(row.at(2)) > best) {
            best = Number(row.at(2));
            e.BestMHz = Sheet(row.at(1));
            e.BestSpeed = Sheet(row.at(2));
        }

    TGroup off = g;
    off.Frequency = std::min(4000, (g.Frequency * 105 + 50) / 100);
    const TCliRun gaps = RunCli(With({"single", "--gaps", "--csv"}, off));
    EXPECT_EQ(gaps.Status, 0) << gaps.Err;
    e.LossGap = "keiner";
    const auto tables = Tables(gaps.Out);
    for (const TRow& row : tables.at(1))
        if (row.at(0) != "gap" && Number(row.at(3)) < 0) {
            e.LossGap = row.at(0);
            e.LossPhase = Sheet(row.at(2)) + "°";
            e.LossGain = Sheet(row.at(3));
            break;
        }
    return e;
}

class CliWorksheet : public testing::TestWithParam<TSheetCase> {
protected:
    QString Write(const char* name) {
        const QString file = Dir.filePath(name);
        std::vector<std::string> args = {"worksheet", "--out", file.toStdString()};
        args.insert(args.end(), GetParam().Args.begin(), GetParam().Args.end());
        const TCliRun run = RunCli(args);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, "");
        return file;
    }
    QTemporaryDir Dir;
};

const std::vector<std::string> kTitles = {"Arbeitsblatt: Der Driftröhren-Linearbeschleuniger",
                                          "Aufgabe 1",
                                          "Aufgabe 2",
                                          "Aufgabe 3",
                                          "Aufgabe 4",
                                          "Aufgabe 5",
                                          "Aufgabe 6",
                                          "Aufgabe 7"};

TEST_P(CliWorksheet, PdfHasATaskPagePerGroupAndOneAnswerSheet) {
    const QString pdf = Write("sheet.pdf");
    const std::vector<TGroup>& groups = GetParam().Groups;
    ASSERT_EQ(PdfPages(pdf), static_cast<int>(groups.size()) + 1);
    for (size_t g = 0; g < groups.size(); ++g) {
        const int page = static_cast<int>(g) + 1;
        const std::string text = PdfText(pdf, page, page);
        for (const std::string& title : kTitles)
            EXPECT_NE(text.find(title), std::string::npos) << "page " << page << ": " << title;
        EXPECT_NE(text.find("U = " + std::to_string(groups[g].Voltage) + " kV"), std::string::npos)
            << "page " << page;
    }
    const std::string answers = PdfText(pdf, PdfPages(pdf), PdfPages(pdf));
    EXPECT_EQ(answers.rfind("Lösungen", answers.find_first_not_of(" \n")),
              answers.find_first_not_of(" \n"));
    std::vector<std::string> speeds;
    for (const TGroup& g : groups)
        speeds.push_back(Sheet(SingleCsvRow(SettingArgs(g)).at(4)));
    EXPECT_TRUE(InOrder(LineWith(answers, "„Endgeschwindigkeit“ im Fenster"), speeds)) << answers;
}

TEST_P(CliWorksheet, AnswersAreWhatTheOtherCommandsPrint) {
    const QString pdf = Write("sheet.pdf");
    const std::string answers = PdfText(pdf, PdfPages(pdf), PdfPages(pdf));
    std::vector<TExpected> expected;
    for (const TGroup& g : GetParam().Groups)
        expected.push_back(Expected(g));
    const auto all = [&](auto field) {
        std::vector<std::string> values;
        for (const TExpected& e : expected)
            values.push_back(e.*field);
        return values;
    };
    EXPECT_TRUE(InOrder(LineWith(answers, "„Beschleunigungszeit“"), all(&TExpected::FlightTime)));
    EXPECT_TRUE(InOrder(LineWith(answers, "Maximum der Resonanzkurve"), all(&TExpected::BestMHz)));
    EXPECT_TRUE(InOrder(LineWith(answers, "Endgeschwindigkeit dort"), all(&TExpected::BestSpeed)));
    EXPECT_TRUE(
        InOrder(LineWith(answers, "erster Spalt mit Energieverlust"), all(&TExpected::LossGap)));
    EXPECT_TRUE(InOrder(LineWith(answers, "seine Phase zum Scheitel"), all(&TExpected::LossPhase)));
    EXPECT_TRUE(InOrder(LineWith(answers, "Energiegewinn dort"), all(&TExpected::LossGain)))
        << answers;
}

// The character data of content.xml, or empty when it is not well-formed.
QString OdtText(const QString& odt) {
    const QByteArray xml = QByteArray::fromStdString(Tool("unzip", {"-p", odt, "content.xml"}));
    QXmlStreamReader reader(xml);
    QString text;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::Characters)
            text += reader.text();
    return reader.hasError() ? QString() : text;
}

TEST_P(CliWorksheet, OdtIsAnOdfPackageWithTheSameTasks) {
    const QString odt = Write("sheet.odt");
    EXPECT_EQ(Tool("unzip", {"-p", odt, "mimetype"}), "application/vnd.oasis.opendocument.text");
    const QString text = OdtText(odt);
    ASSERT_FALSE(text.isEmpty()) << "content.xml is not well-formed";
    for (const std::string& title : kTitles)
        EXPECT_GE(text.count(QString::fromStdString(title)),
                  static_cast<qsizetype>(GetParam().Groups.size()))
            << title;
    EXPECT_EQ(text.count("Aufgabe 7"), static_cast<qsizetype>(GetParam().Groups.size()));
    EXPECT_TRUE(text.contains("Lösungen"));
    EXPECT_TRUE(text.contains(
        QString::fromStdString(Sheet(SingleCsvRow(SettingArgs(GetParam().Groups.front())).at(4)))));
    const std::string xml = Tool("unzip", {"-p", odt, "content.xml"});
    EXPECT_NE(xml.find("style:text-position=\"sub\""), std::string::npos) << "v with index k";
    EXPECT_NE(xml.find("style:text-position=\"super\""), std::string::npos) << "10 to the 6";
}

TEST_P(CliWorksheet, SameOptionsGiveTheSameBytes) {
    for (const char* ending : {"pdf", "odt"}) {
        QFile a(Write((std::string("a.") + ending).c_str()));
        QFile b(Write((std::string("b.") + ending).c_str()));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_TRUE(a.readAll() == b.readAll()) << ending;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, CliWorksheet,
    testing::Values(TSheetCase{"window_start", {}, {{"proton", 100, 2000}}},
                    TSheetCase{"deuteron_off_preset",
                               {"--species", "deuteron", "--voltage", "80", "--frequency", "1300"},
                               {{"deuteron", 80, 1300}}},
                    // Three groups: 50, 100 and 150 kV, each at 20 MHz x sqrt(U / 100 kV).
                    TSheetCase{
                        "three_groups",
                        {"--groups", "3"},
                        {{"proton", 50, 1414}, {"proton", 100, 2000}, {"proton", 150, 2449}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The scans take the time, so their runs are what the progress counts: one scan from 85 % to
// 115 % of the frequency per group.
TEST(CliWorksheetProgress, CountsTheRunsOfEveryScan) {
    QTemporaryDir dir;
    const TCliRun run = RunCli({"worksheet", "--out", dir.filePath("sheet.pdf").toStdString(),
                                "--groups", "2", "--progress", "lines"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // 50 kV: 1414 positions, from 1202 to 1626; 150 kV: 2449, from 2082 to 2816.
    EXPECT_NE(run.Err.find("progress 425 425 runs\n"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("progress 735 735 runs\n"), std::string::npos) << run.Err;
}

TEST(CliWorksheetOptions, BadValuesExitTwoAndLeaveNoFile) {
    QTemporaryDir dir;
    const std::string pdf = dir.filePath("sheet.pdf").toStdString();
    QDir(dir.path()).mkdir("folder.pdf");
    const std::vector<std::vector<std::string>> cases = {
        {"--out", pdf, "--groups", "0"},
        {"--out", pdf, "--groups", "7"},
        {"--out", pdf, "--groups", "two"},
        {"--out", dir.filePath("sheet.txt").toStdString()},
        {"--out", dir.filePath("sheet").toStdString()},
        {"--out", dir.filePath("no-such-folder/sheet.pdf").toStdString()},
        {"--out", dir.filePath("folder.pdf").toStdString()},
        {"--out", pdf, "--voltage", "5"},
        {"--out", pdf, "--groups", "2", "--voltage", "120"},
        {"--groups", "2"},
    };
    for (const std::vector<std::string>& args : cases) {
        std::vector<std::string> line = {"worksheet"};
        line.insert(line.end(), args.begin(), args.end());
        const TCliRun run = RunCli(line);
        std::string shown;
        for (const std::string& a : args)
            shown += a + " ";
        EXPECT_EQ(run.Status, 2) << shown << run.Err;
        EXPECT_NE(run.Err, "") << shown;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                  QStringList{"folder.pdf"})
            << shown;
    }
}

} // namespace

// QProcess wants an application object.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
