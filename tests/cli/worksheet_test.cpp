// worksheet as a process: the PDF read back with poppler (pages and text), the ODT's content.xml
// with unzip, every number of the answer sheet compared with what single and single --gaps print
// for the same setting, and the physics of the answers checked against the formulas' limits.
#include "cli_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace velantor::test;

// The setting of one group's task pages, as the runner's options, and the frequency position at
// which the built tubes fit its voltage: 2000 x sqrt(U / 100 kV) x sqrt(m_p / m), rounded.
struct TGroup {
    std::string Species;
    int Voltage;
    int Frequency;
    int Resonance;
};

struct TSheetCase {
    const char* Name;
    std::vector<std::string> Args;            // after "worksheet --out FILE"
    std::vector<TGroup> Groups;               // the pages' settings, in order
    std::vector<std::string> Present, Absent; // sentences the sheet must and must not hold
    // What the single run of the first group does at speed 1 and at the window's speed, as
    // single --csv names it: the sentences above are chosen for these outcomes.
    const char* FineOutcome = "end";
    const char* WindowOutcome = "end";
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

// The text of the whole file with every run of white space one space, so that a sentence broken
// over lines is found.
std::string FlatText(const QString& pdf) {
    return QString::fromStdString(Tool("pdftotext", {pdf, "-"})).simplified().toStdString();
}

// The numbers with a decimal comma in a line of the sheet, a true minus sign taken.
std::vector<double> CommaNumbers(const std::string& line) {
    std::vector<double> numbers;
    const QRegularExpression number(QStringLiteral("(\u2212)?(\\d+),(\\d+)"));
    for (const QRegularExpressionMatch& m : number.globalMatch(QString::fromStdString(line))) {
        const double value = (m.captured(2) + "." + m.captured(3)).toDouble();
        numbers.push_back(m.captured(1).isEmpty() ? value : -value);
    }
    return numbers;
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

// What the runner's other commands print for one group's setting: the single run at speed 1 and
// at the window's speed, and the first losing gap at speed 1 and 5 % above the resonance.
struct TExpected {
    std::string FinalSpeed, FlightTime;
    std::string WindowSpeed;
    std::string LossGap, LossGain;
    double LossEntryPhase = 0;
};

TExpected Expected(const TGroup& g) {
    TExpected e;
    const TRow single = SingleCsvRow(With({"--speed", "1"}, g));
    e.FinalSpeed = Sheet(single.at(4));
    e.FlightTime = Sheet(single.at(5));
    e.WindowSpeed = Sheet(SingleCsvRow(SettingArgs(g)).at(4));

    TGroup off = g;
    off.Frequency = std::min(4000, (g.Resonance * 105 + 50) / 100);
    const TCliRun gaps = RunCli(With({"single", "--gaps", "--csv", "--speed", "1"}, off));
    EXPECT_EQ(gaps.Status, 0) << gaps.Err;
    e.LossGap = "keiner";
    const auto tables = Tables(gaps.Out);
    for (const TRow& row : tables.at(1))
        if (row.at(0) != "gap" && Number(row.at(3)) < 0) {
            e.LossGap = row.at(0);
            e.LossEntryPhase = Number(row.at(2));
            e.LossGain = Sheet(row.at(3));
            break;
        }
    return e;
}

class CliWorksheet : public testing::TestWithParam<TSheetCase> {
protected:
    // The sheet of this case in the format of the ending, written once for all its tests: the
    // runs at speed 1 take a while.
    static QString Written(const char* ending) {
        static QTemporaryDir dir;
        static std::map<std::string, QString> files;
        const std::string key = std::string(GetParam().Name) + "." + ending;
        if (!files.count(key))
            files[key] = WriteInto(dir, key.c_str());
        return files[key];
    }

    QString Write(const char* name) { return WriteInto(Dir, name); }

    // The case's ODT as LibreOffice lays it out, converted to a PDF once for all its tests, with
    // a profile of its own in the scratch folder; empty when the conversion fails.
    static QString Converted() {
        static QTemporaryDir dir;
        static std::map<std::string, QString> files;
        const std::string key = GetParam().Name;
        if (files.count(key))
            return files[key];
        QProcess office;
        office.start(
            "soffice",
            {"-env:UserInstallation=" + QUrl::fromLocalFile(dir.filePath("profile")).toString(),
             "--headless", "--convert-to", "pdf", "--outdir", dir.path(), Written("odt")});
        const bool done = office.waitForFinished(120000) && office.exitCode() == 0;
        EXPECT_TRUE(done) << office.readAllStandardError().toStdString();
        return files[key] = done ? dir.filePath(GetParam().Name + QString(".pdf")) : QString();
    }

    static QString WriteInto(const QTemporaryDir& dir, const char* name) {
        const QString file = dir.filePath(name);
        std::vector<std::string> args = {"worksheet", "--out", file.toStdString()};
        args.insert(args.end(), GetParam().Args.begin(), GetParam().Args.end());
        const TCliRun run = RunCli(args);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, "");
        return file;
    }
    QTemporaryDir Dir;

    // The answer sheet's text: the pages after the two task pages of each group.
    static std::string Answers(const QString& pdf) {
        return PdfText(pdf, 2 * static_cast<int>(GetParam().Groups.size()) + 1, PdfPages(pdf));
    }
};

const std::vector<std::string> kTitles = {"Arbeitsblatt: Der Driftröhren-Linearbeschleuniger",
                                          "Aufgabe 1",
                                          "Aufgabe 2",
                                          "Aufgabe 3",
                                          "Aufgabe 4",
                                          "Aufgabe 5",
                                          "Aufgabe 6",
                                          "Aufgabe 7",
                                          "Aufgabe 8",
                                          "Aufgabe 9 für Experten"};

TEST_P(CliWorksheet, PdfHasTwoTaskPagesPerGroupAndTheAnswerSheet) {
    const QString pdf = Written("pdf");
    const std::vector<TGroup>& groups = GetParam().Groups;
    const int answerPage = 2 * static_cast<int>(groups.size()) + 1;
    ASSERT_GE(PdfPages(pdf), answerPage);
    ASSERT_LE(PdfPages(pdf), answerPage + 1);
    for (size_t g = 0; g < groups.size(); ++g) {
        const int page = 2 * static_cast<int>(g) + 1;
        const std::string text = PdfText(pdf, page, page + 1);
        for (const std::string& title : kTitles)
            EXPECT_NE(text.find(title), std::string::npos) << "page " << page << ": " << title;
        EXPECT_NE(text.find("U = " + std::to_string(groups[g].Voltage) + " kV"), std::string::npos)
            << "page " << page;
    }
    const std::string answers = PdfText(pdf, answerPage, answerPage);
    EXPECT_EQ(answers.rfind("Lösungen", answers.find_first_not_of(" \n")),
              answers.find_first_not_of(" \n"));
}

TEST_P(CliWorksheet, AnswersAreWhatTheOtherCommandsPrint) {
    const QString pdf = Written("pdf");
    const std::string answers = Answers(pdf);
    std::vector<TExpected> expected;
    for (const TGroup& g : GetParam().Groups)
        expected.push_back(Expected(g));
    const auto all = [&](auto field) {
        std::vector<std::string> values;
        for (const TExpected& e : expected)
            values.push_back(e.*field);
        return values;
    };
    EXPECT_TRUE(InOrder(LineWith(answers, "„Endgeschwindigkeit“ in"), all(&TExpected::FinalSpeed)));
    EXPECT_TRUE(InOrder(LineWith(answers, "„Beschleunigungszeit“"), all(&TExpected::FlightTime)));
    EXPECT_TRUE(InOrder(LineWith(answers, "im Programm bei"), all(&TExpected::WindowSpeed)));
    EXPECT_TRUE(
        InOrder(LineWith(answers, "erster Spalt mit Energieverlust"), all(&TExpected::LossGap)));
    EXPECT_TRUE(InOrder(LineWith(answers, "Energiegewinn dort"), all(&TExpected::LossGain)))
        << answers;

    // The speed stated at the maximum is that of a run at speed 1 there.
    const std::vector<double> best = CommaNumbers(LineWith(answers, "Maximum der Resonanzkurve"));
    ASSERT_EQ(best.size(), GetParam().Groups.size()) << answers;
    std::vector<std::string> speeds;
    for (size_t g = 0; g < best.size(); ++g) {
        TGroup at = GetParam().Groups[g];
        at.Frequency = static_cast<int>(std::lround(best[g] * 100));
        speeds.push_back(Sheet(SingleCsvRow(With({"--speed", "1"}, at)).at(4)));
    }
    EXPECT_TRUE(InOrder(LineWith(answers, "Endgeschwindigkeit dort"), speeds)) << answers;
}

// The maximum a fine scan at speed 1 finds lies at the formula's resonance, and no energy the
// sheet states lies above what the pre-acceleration and the nine gaps can give at their crests:
// U x (1 + 2 x 1,002 + 7 x 1,001) = 10,011 x U.
TEST_P(CliWorksheet, AnswersAreTheFormulasPhysics) {
    const std::string answers = Answers(Written("pdf"));
    const std::vector<TGroup>& groups = GetParam().Groups;
    const std::vector<double> best = CommaNumbers(LineWith(answers, "Maximum der Resonanzkurve"));
    const std::vector<double> formula = CommaNumbers(LineWith(answers, "Formel: f"));
    const std::vector<double> reached =
        CommaNumbers(LineWith(answers, "kinetische Energie daraus"));
    const std::vector<double> formulaEnergy = CommaNumbers(LineWith(answers, "E in keV"));
    const std::vector<double> stated = CommaNumbers(LineWith(answers, "höchstens möglich"));
    ASSERT_EQ(best.size(), groups.size()) << answers;
    ASSERT_EQ(formula.size(), groups.size()) << answers;
    // A particle that turns back has no final energy: a dash.
    ASSERT_EQ(reached.size(), GetParam().FineOutcome == std::string("end") ? groups.size() : 0)
        << answers;
    ASSERT_EQ(formulaEnergy.size(), groups.size()) << answers;
    ASSERT_EQ(stated.size(), groups.size() + 1) << "10,011 in the label: " << answers;
    for (size_t g = 0; g < groups.size(); ++g) {
        const double limit = 10.011 * groups[g].Voltage;
        EXPECT_NEAR(best[g], formula[g], 0.02) << "group " << g + 1;
        if (g < reached.size()) {
            EXPECT_LE(reached[g], limit) << "group " << g + 1;
        }
        EXPECT_LE(formulaEnergy[g], limit) << "group " << g + 1;
        // Rounded half up from the exact product, as by hand.
        EXPECT_DOUBLE_EQ(stated[g + 1], std::floor(limit * 10 + 0.5 + 1e-9) / 10)
            << "group " << g + 1;
    }
}

// The phase is taken where the particle passes a gap's centre: later than the runner's phase
// of the gap's first step, by less than the few degrees a centimetre's flight takes, and every
// gap up to the first loss lies below the stated braking threshold of 90°, that one above it.
TEST_P(CliWorksheet, PhasesAreAtTheGapCentreAndMeetTheBrakingThreshold) {
    const std::string answers = Answers(Written("pdf"));
    const std::vector<double> phases = CommaNumbers(LineWith(answers, "seine Phase φ"));
    ASSERT_EQ(phases.size(), GetParam().Groups.size()) << answers;
    for (size_t g = 0; g < phases.size(); ++g) {
        const TExpected e = Expected(GetParam().Groups[g]);
        EXPECT_GT(phases[g], 90) << "group " << g + 1;
        EXPECT_GT(phases[g], e.LossEntryPhase) << "group " << g + 1;
        EXPECT_LT(phases[g], e.LossEntryPhase + 10) << "group " << g + 1;
    }
    const std::string text = FlatText(Written("pdf"));
    const size_t at = text.find("φ wächst (");
    ASSERT_NE(at, std::string::npos);
    const std::string slip = text.substr(at, text.find(')', at) - at);
    std::vector<int> degrees;
    for (const QRegularExpressionMatch& m :
         QRegularExpression("(\u2212?)(\\d+)°").globalMatch(QString::fromStdString(slip)))
        degrees.push_back((m.captured(1).isEmpty() ? 1 : -1) * m.captured(2).toInt());
    ASSERT_GE(degrees.size(), 2u) << slip;
    for (size_t i = 0; i + 1 < degrees.size(); ++i)
        EXPECT_LT(degrees[i], 90) << slip;
    EXPECT_GT(degrees.back(), 90) << slip;
}

// The sentences of a case are those of its runs' outcomes; that they are the outcomes the runner
// reports keeps the table honest when the model changes.
TEST_P(CliWorksheet, CaseOutcomesAreTheRunnersOutcomes) {
    const TGroup& g = GetParam().Groups.front();
    EXPECT_EQ(SingleCsvRow(With({"--speed", "1"}, g)).at(7), GetParam().FineOutcome);
    EXPECT_EQ(SingleCsvRow(SettingArgs(g)).at(7), GetParam().WindowOutcome);
}

// Poppler takes U+202F for a word break, so the text shows it as a space; the words' boxes
// keep its width: a narrow no-break space is about 0.2 em, an ordinary space 0.28 em, in boxes
// as high as the standard font's ascender and descender, 0.925 em. Every
// number of the running text stands on the line of its unit, a narrow space from it, and so do
// the parts of "φ = 0°". The plots' captions, drawn at a smaller size, do not count.
TEST_P(CliWorksheet, NumbersAreJoinedToTheirUnitsByANarrowSpace) {
    const QString html = QDir(Dir.path()).filePath("words.html");
    Tool("pdftotext", {"-bbox-layout", Written("pdf"), html});
    QFile file(html);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString layout = QString::fromUtf8(file.readAll());
    struct TWord {
        double Left, Top, Right, Bottom;
        QString Text;
    };
    const QRegularExpression number(QStringLiteral("^\\(?\u2212?(\\d+,)?\\d+$"));
    const QRegularExpression unit(
        QStringLiteral("^(kV|MHz|keV|mm|µs|m/s|%|P|J|C|kg|Zusatzpunkte)[.,;:)]*$"));
    const auto joined = [&](const QString& a, const QString& b) {
        // In 10^6 m/s the exponent stands between the two words.
        if (a == "10" && b.startsWith("m/s"))
            return false;
        return (number.match(a).hasMatch() && unit.match(b).hasMatch()) || (a == "φ" && b == "=") ||
               (a == "=" && b.startsWith("0°"));
    };
    const QRegularExpression wordTag(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int pairs = 0;
    std::vector<TWord> previousLine;
    for (const QRegularExpressionMatch& line :
         QRegularExpression(QStringLiteral("<line[^>]*>(.*?)</line>"),
                            QRegularExpression::DotMatchesEverythingOption)
             .globalMatch(layout)) {
        std::vector<TWord> words;
        // Words set smaller are a plot's captions, or indices and exponents, which no unit
        // follows.
        for (const QRegularExpressionMatch& w : wordTag.globalMatch(line.captured(1)))
            if (w.captured(4).toDouble() - w.captured(2).toDouble() >= 7)
                words.push_back({w.captured(1).toDouble(), w.captured(2).toDouble(),
                                 w.captured(3).toDouble(), w.captured(4).toDouble(),
                                 w.captured(5).replace("&amp;", "&")});
        if (words.empty())
            continue;
        if (!previousLine.empty())
            EXPECT_FALSE(joined(previousLine.back().Text, words.front().Text))
                << "broken between lines: " << previousLine.back().Text.toStdString() << " | "
                << words.front().Text.toStdString();
        for (size_t i = 0; i + 1 < words.size(); ++i) {
            if (!joined(words[i].Text, words[i + 1].Text))
                continue;
            ++pairs;
            const double unitHeight = words[i + 1].Bottom - words[i + 1].Top;
            EXPECT_LT((words[i + 1].Left - words[i].Right) / unitHeight, 0.25)
                << "an ordinary space: " << words[i].Text.toStdString() << " "
                << words[i + 1].Text.toStdString();
        }
        previousLine = words;
    }
    EXPECT_GT(pairs, 50);
}

TEST_P(CliWorksheet, TextsFitTheSetting) {
    const std::string text = FlatText(Written("pdf"));
    for (const std::string& sentence : GetParam().Present)
        EXPECT_NE(text.find(sentence), std::string::npos) << sentence;
    for (const std::string& sentence : GetParam().Absent)
        EXPECT_EQ(text.find(sentence), std::string::npos) << sentence;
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
    const QString odt = Written("odt");
    EXPECT_EQ(Tool("unzip", {"-p", odt, "mimetype"}), "application/vnd.oasis.opendocument.text");
    const QString text = OdtText(odt);
    ASSERT_FALSE(text.isEmpty()) << "content.xml is not well-formed";
    for (const std::string& title : kTitles)
        EXPECT_GE(text.count(QString::fromStdString(title)),
                  static_cast<qsizetype>(GetParam().Groups.size()))
            << title;
    EXPECT_EQ(text.count("Aufgabe 7"), static_cast<qsizetype>(GetParam().Groups.size()));
    EXPECT_TRUE(text.contains("Lösungen"));
    EXPECT_TRUE(text.contains(QString::fromStdString(
        Sheet(SingleCsvRow(With({"--speed", "1"}, GetParam().Groups.front())).at(4)))));
    EXPECT_TRUE(text.contains(QStringLiteral("φ\u202F=\u202F0°")));
    const QRegularExpression spaced(QStringLiteral("\\d (kV|MHz|keV|mm|µs|P\\.)"));
    EXPECT_FALSE(text.contains(spaced)) << text.toStdString();
    const std::string xml = Tool("unzip", {"-p", odt, "content.xml"});
    EXPECT_NE(xml.find("style:text-position=\"sub\""), std::string::npos) << "v with index k";
    EXPECT_NE(xml.find("style:text-position=\"super\""), std::string::npos) << "10 to the 6";
}

// An office program lays the ODT out as the PDF: LibreOffice converts it to a PDF of the same
// pages or at most one more.
TEST_P(CliWorksheet, OdtConvertedByLibreOfficeHasThePdfsPages) {
    const QString converted = Converted();
    ASSERT_FALSE(converted.isEmpty());
    const int pages = PdfPages(Written("pdf"));
    EXPECT_GE(PdfPages(converted), pages);
    EXPECT_LE(PdfPages(converted), pages + 1);
}

// The non-empty lines of each page of the text laid out as on the page.
std::vector<std::vector<std::string>> PageLines(const QString& pdf) {
    std::vector<std::vector<std::string>> pages;
    for (int page = 1, count = PdfPages(pdf); page <= count; ++page) {
        pages.emplace_back();
        for (const QString& line : QString::fromStdString(PdfText(pdf, page, page)).split('\n'))
            if (!line.trimmed().isEmpty())
                pages.back().push_back(line.toStdString());
    }
    return pages;
}

// No table is split across pages, so that no header row stands alone at a page's foot, in the
// PDF or in the ODT as LibreOffice lays it out: laid out as on the page, a table's row has two
// cells apart by a wide gap, and no page that ends with such a row is followed by one that begins
// with one. In the ODT, whose ruled lines are underscores, no page that begins with ruled lines
// follows one that ends with the task's text.
TEST_P(CliWorksheet, NoTableOrTaskSplitAtAPagesFoot) {
    const QRegularExpression row(QStringLiteral("\\S {3,}\\S"));
    const QRegularExpression ruled(QStringLiteral("^\\s*_{20,}\\s*$"));
    const QString converted = Converted();
    ASSERT_FALSE(converted.isEmpty());
    for (const QString& pdf : {Written("pdf"), converted}) {
        SCOPED_TRACE(pdf.toStdString());
        const auto pages = PageLines(pdf);
        int rows = 0;
        for (const auto& lines : pages)
            for (const std::string& line : lines)
                rows += row.match(QString::fromStdString(line)).hasMatch();
        EXPECT_GT(rows, 10) << "the tables' rows are told apart from the text";
        for (size_t p = 0; p + 1 < pages.size(); ++p) {
            if (pages[p].empty() || pages[p + 1].empty())
                continue;
            const QString last = QString::fromStdString(pages[p].back());
            const QString next = QString::fromStdString(pages[p + 1].front());
            EXPECT_FALSE(row.match(last).hasMatch() && row.match(next).hasMatch())
                << "a table split after page " << p + 1 << ": " << pages[p].back() << " | "
                << pages[p + 1].front();
            if (ruled.match(next).hasMatch()) {
                EXPECT_TRUE(ruled.match(last).hasMatch())
                    << "page " << p + 1 << " ends with " << pages[p].back();
            }
        }
    }
}

// Every table lies inside the ruled width: no ink of the PDF or of the ODT as LibreOffice lays
// it out lies outside the side margins, between which the PDF rules its lines, and the ODT's
// ruled lines across the page reach the right margin (rows of underscores that fall short by
// more than 0,6 mm, as 9,5-pt ones did by 1,1 mm, fail).
TEST_P(CliWorksheet, TablesLieInsideTheRuledWidth) {
    constexpr double kPointsPerMm = 72 / 25.4;
    const double left = 15 * kPointsPerMm, right = 195 * kPointsPerMm;
    const QString converted = Converted();
    ASSERT_FALSE(converted.isEmpty());
    for (const QString& pdf : {Written("pdf"), converted}) {
        SCOPED_TRACE(pdf.toStdString());
        // At 72 dpi a pixel is a point; pdftoppm writes PGM, which QImage reads.
        const QString prefix = QDir(Dir.path()).filePath(QFileInfo(pdf).baseName());
        Tool("pdftoppm", {"-r", "72", "-gray", pdf, prefix});
        const QStringList pages =
            QDir(Dir.path()).entryList({QFileInfo(prefix).fileName() + "-*.pgm"}, QDir::Files);
        ASSERT_EQ(pages.size(), PdfPages(pdf));
        for (const QString& name : pages) {
            const QImage page(QDir(Dir.path()).filePath(name));
            ASSERT_FALSE(page.isNull()) << name.toStdString();
            int inkLeft = page.width(), inkRight = -1;
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x)
                    if (qGray(page.pixel(x, y)) < 200) {
                        inkLeft = std::min(inkLeft, x);
                        inkRight = std::max(inkRight, x);
                    }
            EXPECT_GE(inkLeft, std::floor(left) - 1) << name.toStdString();
            EXPECT_LE(inkRight + 1, std::ceil(right) + 1) << name.toStdString();
        }
    }
    const QString html = QDir(Dir.path()).filePath("converted.html");
    Tool("pdftotext", {"-bbox", converted, html});
    QFile file(html);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QRegularExpression underscores(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\"[^>]*>_{20,}</word>"));
    int across = 0;
    for (const QRegularExpressionMatch& m :
         underscores.globalMatch(QString::fromUtf8(file.readAll())))
        // From the left margin and longer than a column's: across the page.
        if (m.captured(1).toDouble() < left + kPointsPerMm &&
            m.captured(2).toDouble() > left + 0.75 * (right - left)) {
            ++across;
            EXPECT_GT(m.captured(2).toDouble(), right - 0.6 * kPointsPerMm)
                << m.captured(0).toStdString();
        }
    EXPECT_GT(across, 10);
}

TEST_P(CliWorksheet, SameOptionsGiveTheSameBytes) {
    for (const char* ending : {"pdf", "odt"}) {
        QFile a(Written(ending));
        QFile b(Write((std::string("again.") + ending).c_str()));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_TRUE(a.readAll() == b.readAll()) << ending;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, CliWorksheet,
    testing::Values(
        TSheetCase{"window_start",
                   {},
                   {{"proton", 100, 2000, 2000}},
                   {"Berechne, welche Frequenz Deuteriumkerne und Tritiumkerne bei derselben "
                    "Spannung U brauchen.",
                    "Prüfe mit „optimale Frequenz bei 100kV“",
                    "Nach der Wahl der Teilchenart stellt „optimale Frequenz bei 100kV“ 100 kV und "
                    "14,15 MHz (Deuteriumkerne) bzw. 11,56 MHz (Tritiumkerne) ein.",
                    "5 % über der Resonanzfrequenz 20,00 MHz", "optimale Frequenz bei 100 kV",
                    "stimmen sie mit den gebauten Röhren überein",
                    "Die Simulation erreicht fast 10·q·U.",
                    "Insgesamt gibt es 26 P., dazu bis zu 3",
                    "Ein echter Beschleuniger legt seine Sollphase deshalb vor den Scheitel"},
                   {"Vergleiche deine Längen", "Die Simulation erreicht nur", "kehrt das Teilchen",
                    "bremsen es", "bremst es", "Im Programm bei Simulationsgeschwindigkeit 120 ",
                    "unter der Genauigkeit der Rechnung"}},
        // 40 kV need 20 MHz x sqrt(0,4) = 12,65 MHz: at 20 MHz the particle crawls through, ending
        // with less than it entered with; the window's coarse steps turn it back.
        TSheetCase{"protons_40kV_20MHz",
                   {"--voltage", "40", "--frequency", "2000"},
                   {{"proton", 40, 2000, 1265}},
                   {"Die Simulation erreicht nur 8 % von 10·q·U (31,0 keV), weniger als die q·U = "
                    "40 keV, mit denen das Teilchen in Röhre 1 eintritt",
                    "die Spalte 4, 5, 6 und 8 bremsen es.",
                    "Im Programm bei Simulationsgeschwindigkeit 120 kehrt das Teilchen dagegen um "
                    "(–, 2,562 µs)",
                    "Resonanzfrequenz bei 40 kV", "hilft nur bei U = 100 kV", "8,95 MHz",
                    "ΣLk der gebauten Röhren in mm 2458,6", "Insgesamt gibt es 28 P."},
                   {"optimale Frequenz bei 40 kV",
                    "stellt „optimale Frequenz bei 100kV“ 100 kV und",
                    "Die Simulation erreicht fast"},
                   "end",
                   "backwards"},
        // 30 MHz: gap 2 and 3 brake the particle back out through the entrance; the window's run
        // reaches the end.
        TSheetCase{"protons_100kV_30MHz",
                   {"--frequency", "3000"},
                   {{"proton", 100, 3000, 2000}},
                   {"In der Simulation kehrt das Teilchen um",
                    "bis es nach 0,672 µs die Strecke "
                    "durch den Eingang verlässt",
                    "Im Programm bei Simulationsgeschwindigkeit 120 erreicht das Teilchen dagegen "
                    "das Ende (4,2701·106 m/s nach 0,732 µs)",
                    "Das Teilchen kehrt hier um: seine „Beschleunigungszeit“ ist die Zeit, bis es "
                    "die Strecke durch den Eingang wieder verlässt."},
                   {"Die Simulation erreicht", "erreicht das Ende nicht"},
                   "backwards",
                   "end"},
        // 18 MHz: every gain positive, the phases far from the crest.
        TSheetCase{"protons_100kV_18MHz",
                   {"--frequency", "1800"},
                   {{"proton", 100, 1800, 2000}},
                   {"Die Simulation erreicht nur 84 % von 10·q·U (835,9 keV)",
                    "trotzdem beschleunigt jeder der neun Spalte"},
                   {"bremsen es", "bremst es", "manche Spalte",
                    "Im Programm bei "
                    "Simulationsgeschwindigkeit 120 "}},
        // 2000 x sqrt(0,8) x sqrt(1,67262158 / 3,34358348) = 1265: 13 MHz is off resonance.
        TSheetCase{"deuteron_off_resonance",
                   {"--species", "deuteron", "--voltage", "80", "--frequency", "1300"},
                   {{"deuteron", 80, 1300, 1265}},
                   {"Berechne, welche Frequenz Protonen und Tritiumkerne bei derselben Spannung U "
                    "brauchen.",
                    "stelle U = 80 kV und deine Frequenz ein",
                    "Vergleiche deine Längen mit den gebauten Röhren",
                    "5 % über der Resonanzfrequenz 12,65 MHz", "Resonanzfrequenz bei 80 kV",
                    "Sie liegen um 2,7 % unter den gebauten Röhren",
                    "Die Simulation erreicht nur 38 % von 10·q·U (307,9 keV)",
                    "die Spalte 7, 8 und 9 bremsen es.", "hilft nur bei U = 100 kV", "17,89 MHz"},
                   {"Deuteriumkerne und Tritiumkerne", "Prüfe mit „optimale Frequenz",
                    "erreicht fast 10·q·U", "stimmen sie mit den gebauten Röhren überein",
                    "optimale Frequenz bei 80 kV"}},
        // Six groups: 50 to 150 kV in steps of 20, each at 20 MHz x sqrt(U / 100 kV). Group 6's
        // limit is 150 x 10,011 = 1501,65, rounded up; its relativity 3/4 beta^2 = 0,24 %.
        TSheetCase{"six_groups",
                   {"--groups", "6"},
                   {{"proton", 50, 1414, 1414},
                    {"proton", 70, 1673, 1673},
                    {"proton", 90, 1897, 1897},
                    {"proton", 110, 2098, 2098},
                    {"proton", 130, 2280, 2280},
                    {"proton", 150, 2449, 2449}},
                   {"Gruppe 6", "Resonanzfrequenz bei 110 kV", "Resonanzfrequenz bei 150 kV",
                    "1501,7", "0,24; 3,6", "hilft nur bei U = 100 kV",
                    "Die Simulation erreicht fast 10·q·U."},
                   {"Vergleiche deine Längen", "1501,6", "optimale Frequenz bei 150 kV",
                    "Gruppe 1: Die Simulation"}}),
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
