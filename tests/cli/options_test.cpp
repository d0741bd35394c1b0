// velantor-cli's command line as people write it: every form of the settings accepted with the
// position it gives or refused with one line, --opt=value for every option, the CSV as a
// spreadsheet's reader sees it in a German and in the C locale, a quiet stderr without a runtime
// folder, and arguments thrown at it at random.
#include "cli_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace velantor::test;

// "%" in an argument stands for the test's folder.
std::vector<std::string> InFolder(std::vector<std::string> args, const QTemporaryDir& folder) {
    // Only the first "%" in each argument is replaced, so "%/run.gif" with the folder "/tmp/abc"
    // becomes "/tmp/abc/run.gif" while a second "%" stays as written. The vector comes in by
    // value, so the caller's copy, such as a case's parameter, keeps its "%".
    for (std::string& arg : args)
        if (const size_t at = arg.find('%'); at != std::string::npos)
            arg.replace(at, 1, folder.path().toStdString());
    return args;
}

// Holds one accepted command line and the first three CSV fields it must print. Default settings
// fill the fields a case leaves out: proton, 100 and 2000. The frequency field is a position,
// megahertz times 100, so 20.5MHz gives 2050 and 11.560MHz gives 1156.
struct TAcceptedCase {
    std::vector<std::string> Args;
    const char* Species;
    const char* Voltage;
    const char* Frequency;
};

// GoogleTest calls this when it prints a failing parameter, so the report shows the command line
// and not the struct's raw bytes.
void PrintTo(const TAcceptedCase& c, std::ostream* os) {
    *os << CaseName(c.Args);
}

class CliAcceptedForms : public testing::TestWithParam<TAcceptedCase> {};

// One step is enough: the row names the settings the run was given.
TEST_P(CliAcceptedForms, GiveThePosition) {
    // Copied because GetParam() is const and the step limit has to be appended.
    std::vector<std::string> args = GetParam().Args;
    // Appended after the case's own options, so a case that also gave --max-steps would be
    // overridden by this last one.
    args.insert(args.end(), {"--max-steps", "1"});
    const TRow row = SingleCsvRow(args);
    // Each expected value is a const char*, and EXPECT_EQ compares it with the row's string by
    // content.
    EXPECT_EQ(row[0], GetParam().Species);
    EXPECT_EQ(row[1], GetParam().Voltage);
    EXPECT_EQ(row[2], GetParam().Frequency);
}

// The index prefix keeps every generated test name unique even if two command lines gave the same
// CaseName. The cases show units in any case, a space before the unit, either decimal separator,
// and a bare decimal read as megahertz ("14,15" gives 1415).
INSTANTIATE_TEST_SUITE_P(
    Cases, CliAcceptedForms,
    testing::Values(TAcceptedCase{{"--frequency", "2000"}, "proton", "100", "2000"},
                    TAcceptedCase{{"--frequency", "500"}, "proton", "100", "500"},
                    TAcceptedCase{{"--frequency", "4000"}, "proton", "100", "4000"},
                    TAcceptedCase{{"--frequency", "20MHz"}, "proton", "100", "2000"},
                    TAcceptedCase{{"--frequency", "20mhz"}, "proton", "100", "2000"},
                    TAcceptedCase{{"--frequency", "20 MHz"}, "proton", "100", "2000"},
                    TAcceptedCase{{"--frequency", "20.5MHz"}, "proton", "100", "2050"},
                    TAcceptedCase{{"--frequency", "20,5MHz"}, "proton", "100", "2050"},
                    TAcceptedCase{{"--frequency", "20.00"}, "proton", "100", "2000"},
                    TAcceptedCase{{"--frequency", "20,00"}, "proton", "100", "2000"},
                    TAcceptedCase{{"--frequency", "14,15"}, "proton", "100", "1415"},
                    TAcceptedCase{{"--frequency", "11.560MHz"}, "proton", "100", "1156"},
                    TAcceptedCase{{"--frequency", "5MHz"}, "proton", "100", "500"},
                    TAcceptedCase{{"--frequency", "40,00"}, "proton", "100", "4000"},
                    TAcceptedCase{{"--frequency=20MHz"}, "proton", "100", "2000"},
                    TAcceptedCase{{"--voltage", "100kV"}, "proton", "100", "2000"},
                    TAcceptedCase{{"--voltage", "50 kV"}, "proton", "50", "2000"},
                    TAcceptedCase{{"--voltage", "10kv"}, "proton", "10", "2000"},
                    TAcceptedCase{{"--voltage=200"}, "proton", "200", "2000"},
                    TAcceptedCase{{"--species", "Proton"}, "proton", "100", "2000"},
                    TAcceptedCase{{"--species", "PROTON"}, "proton", "100", "2000"},
                    TAcceptedCase{{"--species", "p"}, "proton", "100", "2000"},
                    TAcceptedCase{{"--species", "Protonen"}, "proton", "100", "2000"},
                    TAcceptedCase{{"--species", "Deuteron"}, "deuteron", "100", "2000"},
                    TAcceptedCase{{"--species", "D"}, "deuteron", "100", "2000"},
                    TAcceptedCase{{"--species", "Deuteriumkerne"}, "deuteron", "100", "2000"},
                    TAcceptedCase{{"--species", "triton"}, "triton", "100", "2000"},
                    TAcceptedCase{{"--species", "TRITIUMKERNE"}, "triton", "100", "2000"},
                    TAcceptedCase{{"--species=t"}, "triton", "100", "2000"},
                    // Compared as Unicode folds the case, white space of any kind at the ends.
                    TAcceptedCase{
                        {"--species", "\u2003Tritiumkerne\u00a0"}, "triton", "100", "2000"},
                    TAcceptedCase{{"--species", "Deuterium\u212aerne"}, "deuteron", "100", "2000"},
                    // Given twice, the last one counts.
                    TAcceptedCase{{"--voltage", "50", "--voltage=60kV"}, "proton", "60", "2000"}),
    [](const auto& info) { return std::to_string(info.index) + "_" + CaseName(info.param.Args); });

// The reference scan steps through positions 1990, 2000 and 2010. The second command writes the
// same range in megahertz: 19,9MHz is 1990, the bare decimal 20.10 is 2010, and a 0,1MHz step is
// 10 positions. Its stdout must therefore match byte for byte.
TEST(CliAcceptedForms, ScanTakesMegahertzAndKilovoltsForItsRange) {
    const TCliRun byPosition = RunCli({"scan", "--from", "1990", "--to", "2010", "--step", "10"});
    // ASSERT stops here, so a failed reference run cannot make two empty outputs look equal.
    ASSERT_EQ(byPosition.Status, 0) << byPosition.Err;
    EXPECT_EQ(RunCli({"scan", "--from", "19,9MHz", "--to=20.10", "--step", "0,1MHz"}).Out,
              byPosition.Out);
    // "Spannung" is taken for --over voltage, and 90kV to 100 in 10kV steps gives the voltages 90
    // and 100.
    const TCliRun overVoltage =
        RunCli({"scan", "--over", "Spannung", "--from", "90kV", "--to", "100", "--step", "10kV"});
    ASSERT_EQ(overVoltage.Status, 0) << overVoltage.Err;
    // --over=VOLTAGE in capitals must give the same table as the German word above, so the --over
    // value is matched regardless of case.
    EXPECT_EQ(
        overVoltage.Out,
        RunCli({"scan", "--over=VOLTAGE", "--from", "90", "--to", "100", "--step", "10"}).Out);
    // Only the header line is compared: a scan over voltage puts voltage in the first column,
    // where a frequency scan has frequency and mhz.
    EXPECT_EQ(overVoltage.Out.substr(0, overVoltage.Out.find('\n')),
              "voltage,final_speed,flight_time,outcome");
}

// A decimal written without its unit is megahertz, as the window shows the frequency: the
// frequency of every command, the range a scan steps through and its step, in either locale.
struct TDecimalCase {
    std::vector<std::string> Args;
    const char* Locale;
    // Each Shown text that starts with "\n" matches the start of a data row, never the header.
    const char* Shown; // printed where the positions read from the decimals appear
};

void PrintTo(const TDecimalCase& c, std::ostream* os) {
    *os << c.Locale << " " << CaseName(c.Args);
}

class CliDecimalWithoutUnit : public testing::TestWithParam<TDecimalCase> {};

// One step is enough: the settings are read before the run, which stops at once.
TEST_P(CliDecimalWithoutUnit, IsMegahertz) {
    std::vector<std::string> args = GetParam().Args;
    args.insert(args.end(), {"--max-steps", "1"});
    // The second argument picks the locale the child process runs in, and the expected separators
    // depend on it.
    const TCliRun run = RunCli(args, GetParam().Locale);
    ASSERT_EQ(run.Status, 0) << run.Err;
    // A substring search, so the lines around the expected ones don't matter. In German, from
    // "19,5" to "20.0" in "0,25" steps gives 1950, 1975 and 2000. Both separators are read in
    // either locale, but the mhz column is printed with the locale's own separator.
    EXPECT_NE(run.Out.find(GetParam().Shown), std::string::npos) << run.Out;
}

// The map case lists the frequency positions along the header and one row for each voltage, here
// just 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliDecimalWithoutUnit,
    testing::Values(
        TDecimalCase{{"single", "--csv", "--frequency", "20.5"}, "C", "\nproton,100,2050,120,"},
        TDecimalCase{
            {"single", "--csv", "--frequency", "20,5"}, "de_DE.UTF-8", "\nproton;100;2050;120;"},
        TDecimalCase{{"scan", "--from", "19.5", "--to", "20,5", "--step", "0.5"},
                     "C",
                     "frequency,mhz,final_speed,flight_time,outcome\n"
                     "1950,19.50,,0.000,stopped\n"
                     "2000,20.00,,0.000,stopped\n"
                     "2050,20.50,,0.000,stopped\n"},
        TDecimalCase{{"scan", "--from", "19,5", "--to", "20.0", "--step", "0,25"},
                     "de_DE.UTF-8",
                     "frequency;mhz;final_speed;flight_time;outcome\n"
                     "1950;19,50;;0,000;stopped\n"
                     "1975;19,75;;0,000;stopped\n"
                     "2000;20,00;;0,000;stopped\n"},
        TDecimalCase{{"scan", "--map", "--from", "19.5", "--to", "20,5", "--step", "0,5",
                      "--voltage-from", "100", "--voltage-to", "100"},
                     "C",
                     "voltage,1950,2000,2050\n100,stopped,stopped,stopped\n"}),
    [](const auto& info) { return std::to_string(info.index) + "_" + CaseName(info.param.Args); });

struct TRefusedCase {
    // A "%" in these arguments is replaced with the test's temporary folder, so path messages can
    // be compared exactly.
    std::vector<std::string> Args; // "%": the test's folder
    const char* Locale;
    // The expected message has no newline; the test adds the "velantor-cli: " prefix and the
    // trailing "\n" itself.
    const char* Message; // the whole of stderr after "velantor-cli: ", "%" again the folder
};

void PrintTo(const TRefusedCase& c, std::ostream* os) {
    *os << c.Locale << " " << CaseName(c.Args);
}

class CliRefusedForms : public testing::TestWithParam<TRefusedCase> {};

TEST_P(CliRefusedForms, SayWhatToWriteInstead) {
    // QTemporaryDir removes the folder and its contents when it goes out of scope at the end of
    // the test.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const TCliRun run = RunCli(InFolder(GetParam().Args, folder), GetParam().Locale);
    // A refusal exits with 2, which keeps it apart from 1, the status CliUnwritablePlot expects
    // when a file cannot be written.
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    // InFolder gets a one-element vector so the same "%" replacement works on the message, and [0]
    // takes it back out. stderr must be exactly this one line.
    EXPECT_EQ(run.Err, "velantor-cli: " + InFolder({GetParam().Message}, folder)[0] + "\n");
    // Hidden entries are listed too, without "." and "..", so even a hidden temporary file written
    // before the refusal would fail the test. Cases that never name the folder leave it empty
    // anyway.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{})
        << "refused before any work";
}

// A bare whole number is only a position, so "20" is refused with a hint that prints the megahertz
// in the locale's separator. "100" fits neither range and gets no hint. "20.005MHz" is not rounded
// to a neighbour; the message names the two positions it falls between. VELANTOR_CLI is a string
// literal joined at compile time into the path of an existing file. Options given before the
// command are refused, and the last case shows the full list accepted for single.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliRefusedForms,
    testing::Values(
        TRefusedCase{{"single", "--frequency", "20"},
                     "C",
                     "--frequency: 20 is not a frequency position (500 to 4000); for 20.00 MHz "
                     "write 2000 or 20MHz"},
        TRefusedCase{{"single", "--frequency", "20"},
                     "de_DE.UTF-8",
                     "--frequency: 20 is not a frequency position (500 to 4000); for 20,00 MHz "
                     "write 2000 or 20MHz"},
        TRefusedCase{{"scan", "--from", "19", "--to", "21"},
                     "de_DE.UTF-8",
                     "--from: 19 is not a frequency position (500 to 4000); for 19,00 MHz write "
                     "1900 or 19MHz"},
        TRefusedCase{{"scan", "--map", "--from", "19MHz", "--to", "21"},
                     "C",
                     "--to: 21 is not a frequency position (500 to 4000); for 21.00 MHz write 2100 "
                     "or 21MHz"},
        // The two options that conflict, not the value read for the wrong one.
        TRefusedCase{{"scan", "--map", "--from", "1900", "--to", "2100", "--over", "voltage"},
                     "C",
                     "scan --map varies voltage and frequency; it takes no --over voltage"},
        TRefusedCase{{"single", "--frequency", "100"},
                     "C",
                     "--frequency: 100 is not a frequency position (500 to 4000) nor a frequency "
                     "from 5 to 40 MHz"},
        TRefusedCase{{"single", "--frequency=20.005MHz"},
                     "C",
                     "--frequency: '20.005MHz' lies between the frequency positions 2000 (20.00 "
                     "MHz) and 2001 (20.01 MHz)"},
        TRefusedCase{{"single", "--frequency", "14,155"},
                     "de_DE.UTF-8",
                     "--frequency: '14,155' lies between the frequency positions 1415 (14,15 MHz) "
                     "and 1416 (14,16 MHz)"},
        TRefusedCase{{"single", "--frequency", "40.01MHz"},
                     "C",
                     "--frequency: '40.01MHz' lies outside the frequencies from 5 to 40 MHz "
                     "(positions 500 to 4000)"},
        TRefusedCase{{"single", "--frequency", "4,99"},
                     "C",
                     "--frequency: '4,99' lies outside the frequencies from 5 to 40 MHz "
                     "(positions 500 to 4000)"},
        TRefusedCase{{"single", "--frequency", "4001"},
                     "C",
                     "--frequency: 4001 is not a frequency position (500 to 4000)"},
        TRefusedCase{{"single", "--frequency", "20kHz"},
                     "C",
                     "--frequency: a frequency position from 500 to 4000 or megahertz from 5 to 40 "
                     "(2000, 20MHz, 20.5MHz or 20,5MHz), not '20kHz'"},
        TRefusedCase{{"scan", "--from", "19MHz", "--to", "21MHz", "--step", "0.005MHz"},
                     "C",
                     "--step: a step of 1 to 3500 frequency positions or in megahertz (20, 0.2MHz "
                     "or 0,2), not '0.005MHz'"},
        TRefusedCase{{"single", "--voltage", "100.5kV"},
                     "C",
                     "--voltage: a voltage in whole kV from 10 to 200 (100 or 100kV), not "
                     "'100.5kV'"},
        // Voltages are whole kilovolts: a German decimal is not cut to its whole part.
        TRefusedCase{{"single", "--voltage", "100,5"},
                     "de_DE.UTF-8",
                     "--voltage: a voltage in whole kV from 10 to 200 (100 or 100kV), not "
                     "'100,5'"},
        TRefusedCase{{"single", "--voltage", "0x64"},
                     "C",
                     "--voltage: a voltage in whole kV from 10 to 200 (100 or 100kV), not '0x64'"},
        TRefusedCase{{"single", "--species", "Helium"},
                     "C",
                     "--species: proton, deuteron or triton (in any case, also p, d, t or "
                     "Protonen, Deuteriumkerne, Tritiumkerne), not 'Helium'"},
        TRefusedCase{{"single", "--frequency"},
                     "C",
                     "--frequency needs a value: a frequency position from 500 to 4000 or "
                     "megahertz from 5 to 40 (2000, 20MHz, 20.5MHz or 20,5MHz)"},
        TRefusedCase{{"single", "--frames", "/proc"},
                     "C",
                     "--frames: the folder '/proc' exists but cannot be written to"},
        TRefusedCase{{"single", "--frames", "%/none"},
                     "C",
                     "--frames: there is no folder '%/none'; it takes an existing folder to write "
                     "to"},
        TRefusedCase{{"bunch", "--steps", "10", "--frames=" VELANTOR_CLI},
                     "C",
                     "--frames: '" VELANTOR_CLI "' is a file; it takes an existing folder to "
                     "write to"},
        TRefusedCase{{"single", "--gif", "%/run.png"},
                     "C",
                     "--gif: the animation needs a file name ending in .gif, not '%/run.png'"},
        TRefusedCase{{"bunch", "--steps", "10", "--gif=%/run"},
                     "C",
                     "--gif: the animation needs a file name ending in .gif, not '%/run'"},
        TRefusedCase{{"scan", "--from", "500", "--to", "510", "--plot", "%/curve.gif"},
                     "C",
                     "--plot: the picture needs a file name ending in .png or .svg, not "
                     "'%/curve.gif'"},
        TRefusedCase{{"single", "--gaps", "--plot=%/.png"},
                     "C",
                     "--plot: the picture needs a file name ending in .png or .svg, not "
                     "'%/.png'"},
        TRefusedCase{{"scan", "--progress", "sometimes", "--from", "500", "--to", "510"},
                     "C",
                     "--progress: auto, lines or none, not 'sometimes'"},
        TRefusedCase{{"single", "--csv", "--csv-separator", ":"},
                     "C",
                     "--csv-separator: one of , ; | or tab, not ':'"},
        TRefusedCase{{"help", "beam"},
                     "C",
                     "help takes single, scan, bunch or worksheet, not 'beam'"},
        TRefusedCase{{"--voltage", "100", "single"},
                     "C",
                     "unknown option '--voltage'; options come after the command: single, scan, "
                     "bunch or worksheet (or --help, --version)"},
        TRefusedCase{{"single", "--colour=red"},
                     "C",
                     "unknown option '--colour' for single; accepted: --species, --voltage, "
                     "--frequency, --speed, --max-steps, --csv, --gaps, --plot, --frames, --gif, "
                     "--delay, --every, --csv-separator, --progress, --help"}),
    [](const auto& info) { return std::to_string(info.index) + "_" + CaseName(info.param.Args); });

// Each option written as --opt=value does what --opt value does.
class CliEqualsForm : public testing::TestWithParam<std::vector<std::string>> {};

// Builds the spaced form of each command line and runs both forms, each in its own folder. Both
// the printed output and the names of the files written must match.
TEST_P(CliEqualsForm, IsTheSpacedForm) {
    // Two folders, because both runs write files with the same names and each must be listed
    // separately.
    QTemporaryDir joinedFolder, spacedFolder;
    ASSERT_TRUE(joinedFolder.isValid() && spacedFolder.isValid());
    std::vector<std::string> spaced;
    for (const std::string& arg : GetParam()) {
        // Only the first "=" splits, so "--csv-separator=;" becomes "--csv-separator" and ";" and
        // any later "=" stays inside the value.
        const size_t at = arg.find('=');
        // rfind with start 0 is a prefix test: only arguments that begin with "--" and contain "="
        // are split. Bare words such as "single" pass through unchanged.
        if (arg.rfind("--", 0) == 0 && at != std::string::npos) {
            spaced.push_back(arg.substr(0, at));
            spaced.push_back(arg.substr(at + 1));
        } else {
            spaced.push_back(arg);
        }
    }
    // Each run gets its own copy with "%" replaced by its own folder. The printed outputs must
    // still match, so they must not print the folder's path.
    const TCliRun joined = RunCli(InFolder(GetParam(), joinedFolder));
    const TCliRun apart = RunCli(InFolder(spaced, spacedFolder));
    // Only the joined run is asserted, so a failing spaced run still reports its stdout and file
    // list as differences.
    ASSERT_EQ(joined.Status, 0) << joined.Err;
    EXPECT_EQ(apart.Status, 0) << apart.Err;
    EXPECT_EQ(joined.Out, apart.Out);
    // Only file names are compared, not their contents.
    EXPECT_EQ(QDir(joinedFolder.path()).entryList(), QDir(spacedFolder.path()).entryList());
}

// The last case puts --progress=lines before the command and must succeed, while --voltage before
// the command is refused among the CliRefusedForms cases.
INSTANTIATE_TEST_SUITE_P(
    Options, CliEqualsForm,
    testing::Values(
        std::vector<std::string>{"single", "--species=deuteron", "--voltage=50", "--frequency=1415",
                                 "--speed=200", "--max-steps=3000", "--csv", "--csv-separator=;"},
        std::vector<std::string>{"single", "--gaps", "--plot=%/gaps.svg", "--progress=none"},
        std::vector<std::string>{"single", "--frames=%", "--every=2500", "--max-steps=6000"},
        std::vector<std::string>{"single", "--gif=%/run.gif", "--delay=10", "--every=3000"},
        std::vector<std::string>{"scan", "--over=voltage", "--from=90", "--to=94", "--step=2",
                                 "--jobs=1", "--plot=%/curve.png"},
        std::vector<std::string>{"scan", "--map", "--from=19MHz", "--to=20MHz", "--step=50",
                                 "--voltage-from=90kV", "--voltage-to=100", "--voltage-step=10"},
        std::vector<std::string>{"bunch", "--steps=300", "--every=100", "--seed=7", "--frames=%"},
        std::vector<std::string>{"--progress=lines", "scan", "--from=2000", "--to=2002"}),
    [](const auto& info) { return std::to_string(info.index) + "_" + CaseName(info.param); });

// The delimiter Python's csv.Sniffer detects and the rows its reader gives.
struct TSniffed {
    // An empty string when Python's output could not be parsed.
    std::string Delimiter;
    std::vector<TRow> Rows;
};

// Starts /usr/bin/python3 with an inline script, writes the CSV to its stdin and parses the JSON
// it prints. The sniffer may choose only from comma, semicolon, tab and bar. If Python is missing,
// fails or takes longer than 30 seconds, stdout is empty or not JSON. Then object() is empty, the
// delimiter comes back as "" and there are no rows, so the delimiter checks fail rather than
// crash.
TSniffed Sniffed(const std::string& csv) {
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c", "import csv, json, sys\n"
                        "text = sys.stdin.read()\n"
                        "dialect = csv.Sniffer().sniff(text, delimiters=',;\\t|')\n"
                        "rows = list(csv.reader(text.splitlines(), dialect))\n"
                        "print(json.dumps({'delimiter': dialect.delimiter, 'rows': rows}))\n"});
    python.write(QByteArray::fromStdString(csv));
    // Closing the write channel sends end of file. Without it sys.stdin.read() would not return,
    // and the wait would run into its timeout.
    python.closeWriteChannel();
    python.waitForFinished(30000);
    // QJsonDocument::fromJson gives a null document for bad input, and its object() is then empty.
    const QJsonObject result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    TSniffed sniffed{result["delimiter"].toString().toStdString(), {}};
    // Every field arrives as a JSON string, because csv.reader gives strings only, so toString()
    // loses nothing.
    for (const QJsonValue& row : result["rows"].toArray()) {
        sniffed.Rows.emplace_back();
        for (const QJsonValue& field : row.toArray())
            sniffed.Rows.back().push_back(field.toString().toStdString());
    }
    return sniffed;
}

// Replaces every dot, so the C value "13.8326" becomes "13,8326", the way the German run writes
// it.
std::string WithComma(std::string text) {
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

struct TSpreadsheetCase {
    std::vector<std::string> Args;
    // Zero-based column indices that hold decimals. The header row never counts, and every other
    // column must be identical in both locales.
    std::vector<int> ShownColumns; // numbers in the window's texts: a comma in German
};

void PrintTo(const TSpreadsheetCase& c, std::ostream* os) {
    *os << CaseName(c.Args);
}

class CliSpreadsheet : public testing::TestWithParam<TSpreadsheetCase> {};

// A spreadsheet's reader finds the columns in either locale: a semicolon where the decimal
// separator is a comma, a comma in C.UTF-8, and the same numbers in both.
TEST_P(CliSpreadsheet, ReaderDetectsTheSeparatorAndTheColumns) {
    // C.UTF-8 here and not "C", the locale that CliRefusedForms and CliQuietStderr use.
    const TCliRun c = RunCli(GetParam().Args, "C.UTF-8");
    const TCliRun german = RunCli(GetParam().Args, "de_DE.UTF-8");
    ASSERT_EQ(c.Status, 0) << c.Err;
    ASSERT_EQ(german.Status, 0) << german.Err;
    const TSniffed inC = Sniffed(c.Out);
    const TSniffed inGerman = Sniffed(german.Out);
    // A comma delimiter in C and a semicolon in German: with the semicolon, German decimal commas
    // need no quoting.
    EXPECT_EQ(inC.Delimiter, ",");
    EXPECT_EQ(inGerman.Delimiter, ";");
    // The sniffed rows must equal the first table that the test support's Tables reads from the
    // same output, so both parsers agree on the C run.
    EXPECT_EQ(inC.Rows, Tables(c.Out)[0]);
    // Asserted first, so the loops below never index past the end of the shorter table.
    ASSERT_EQ(inGerman.Rows.size(), inC.Rows.size());
    for (size_t r = 0; r < inC.Rows.size(); ++r) {
        ASSERT_EQ(inGerman.Rows[r].size(), inC.Rows[r].size()) << "row " << r;
        for (size_t k = 0; k < inC.Rows[r].size(); ++k) {
            // Counting k in the list of int indices works as a membership test; row 0, the header,
            // is always compared as is.
            const bool shown = r > 0 && std::count(GetParam().ShownColumns.begin(),
                                                   GetParam().ShownColumns.end(), k) > 0;
            // In the scan case, columns 1 to 3 are mhz, final_speed and flight_time, so "20.00"
            // must read "20,00" in German.
            EXPECT_EQ(inGerman.Rows[r][k], shown ? WithComma(inC.Rows[r][k]) : inC.Rows[r][k])
                << "row " << r << ", column " << k;
        }
    }
    // With a semicolon separator, no German field holds the separator, so the output carries no
    // quote characters at all.
    EXPECT_EQ(german.Out.find('"'), std::string::npos) << "nothing needs quotes";
}

// single --csv has decimals only in columns 4 and 5. The bunch rows have no column that changes
// with the locale.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliSpreadsheet,
    testing::Values(
        TSpreadsheetCase{{"scan", "--from", "1990", "--to", "2010", "--step", "5"}, {1, 2, 3}},
        TSpreadsheetCase{{"single", "--csv"}, {4, 5}},
        TSpreadsheetCase{{"bunch", "--steps", "400", "--every", "100", "--seed", "3"}, {}}),
    [](const auto& info) { return std::to_string(info.index) + "_" + CaseName(info.param.Args); });

// A comma forced in the German locale collides with the decimal commas, so those fields are
// quoted, as in "20,00", while the whole-number position 2000 and the word "end" are not.
TEST(CliSpreadsheet, SeparatorGivenOverridesTheLocale) {
    const TCliRun run =
        RunCli({"scan", "--from", "2000", "--to", "2000", "--csv-separator", ","}, "de_DE.UTF-8");
    EXPECT_EQ(run.Out, "frequency,mhz,final_speed,flight_time,outcome\n"
                       "2000,\"20,00\",\"13,8326\",\"0,308\",end\n");
    // No locale is given here; the expected fields show dots and no quotes, since a tab does not
    // collide with them.
    const TCliRun tab = RunCli({"scan", "--from", "2000", "--to", "2000", "--csv-separator=tab"});
    EXPECT_EQ(tab.Out, "frequency\tmhz\tfinal_speed\tflight_time\toutcome\n"
                       "2000\t20.00\t13.8326\t0.308\tend\n");
}

TEST(CliText, GapTimesInMicrosecondsWithTheLocalesSeparator) {
    // No --csv here: --gaps prints text lines whose decimals follow the locale.
    const TCliRun run = RunCli({"single", "--gaps"}, "de_DE.UTF-8");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("flight_time: 0,308\n"), std::string::npos) << run.Out;
    // The leading "\n" anchors the match at the start of a line, and the two spaces between fields
    // are part of the format checked.
    EXPECT_NE(run.Out.find("\ngap 1  time_us 0,074  phase_deg -8,21  gain_kev 99,751\n"),
              std::string::npos)
        << run.Out;
    // Checks only that a ninth gap is printed and where its time field starts, not its values.
    EXPECT_NE(run.Out.find("\ngap 9  time_us 0,275  "), std::string::npos) << run.Out;
}

class CliQuietStderr : public testing::TestWithParam<std::vector<std::string>> {};

// As in a cron job or a container: no runtime folder, and with or without a display variable.
TEST_P(CliQuietStderr, NoPlatformWarningsWithoutARuntimeFolder) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The first run unsets only the runtime folder. The second also removes every display
    // variable, so both a desktop session and one without any display are covered.
    for (const QStringList& unset :
         {QStringList{"XDG_RUNTIME_DIR"},
          QStringList{"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}}) {
        // The third argument names the variables removed from the child's environment.
        const TCliRun run = RunCli(InFolder(GetParam(), folder), "C", unset);
        EXPECT_EQ(run.Status, 0);
        // The list of unset variables is printed so a failure shows which of the two environments
        // wrote to stderr.
        EXPECT_EQ(run.Err, "") << unset.join(' ').toStdString();
    }
    // Both runs write the same file name into the one folder, so exactly one file must remain, and
    // a second name would show up here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliQuietStderr,
    testing::Values(std::vector<std::string>{"single", "--gif", "%/run.gif", "--every", "2000"},
                    std::vector<std::string>{"scan", "--from", "1990", "--to", "2000", "--plot",
                                             "%/curve.png"},
                    std::vector<std::string>{"single", "--gaps", "--plot", "%/gaps.svg"}),
    [](const auto& info) { return std::to_string(info.index) + "_" + CaseName(info.param); });

// The scan over the full range 500 to 4000 would be long, and the expected empty stdout shows that
// writing the plot is checked before even the CSV header.
TEST(CliUnwritablePlot, FailsBeforeTheRuns) {
    const TCliRun run = RunCli({"scan", "--from", "500", "--to", "4000", "--plot", "/proc/x.png"});
    // Status 1 marks a failed write, as opposed to 2 for a refused command line.
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "") << "not even the header";
    EXPECT_NE(run.Err.find("cannot write /proc/x.png"), std::string::npos) << run.Err;
}

// Random command lines from the runner's own words, broken values and noise: each ends with 0
// (it ran), 1 (it could not write) or 2 (refused, one line on stderr), never with a signal.
TEST(CliFuzz, RandomCommandLinesExitCleanly) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string dir = folder.path().toStdString();
    // The empty string stands for no command at all and is skipped below. "Single" tests the case
    // of the command word.
    const std::vector<std::string> commands = {
        "single", "scan", "bunch", "help", "--help", "--version", "", "Single", "--progress=lines"};
    // Real options mixed with malformed ones such as "--", "--=" and "--frequency==" that the
    // parser must refuse.
    const std::vector<std::string> options = {"--species",
                                              "--voltage",
                                              "--frequency",
                                              "--speed",
                                              "--max-steps",
                                              "--csv",
                                              "--gaps",
                                              "--plot",
                                              "--frames",
                                              "--gif",
                                              "--every",
                                              "--delay",
                                              "--over",
                                              "--from",
                                              "--to",
                                              "--step",
                                              "--map",
                                              "--voltage-from",
                                              "--voltage-to",
                                              "--voltage-step",
                                              "--jobs",
                                              "--steps",
                                              "--seed",
                                              "--progress",
                                              "--csv-separator",
                                              "--help",
                                              "--version",
                                              "-h",
                                              "--",
                                              "-",
                                              "--=",
                                              "-x",
                                              "--voltage-",
                                              "--frequency=="};
    // Mixes valid values with empty, white space, overlong numbers, other bases, paths that can
    // and cannot be written, non-ASCII bytes and printf directives.
    const std::vector<std::string> values = {"0",
                                             "-1",
                                             "10",
                                             "100kV",
                                             "2000",
                                             "4000",
                                             "4001",
                                             "20",
                                             "20MHz",
                                             "20,5",
                                             "20.005",
                                             "1e3",
                                             "0x10",
                                             "+5",
                                             "99999999999999999999",
                                             "nan",
                                             "",
                                             " ",
                                             "\t",
                                             "kV",
                                             "MHz",
                                             "Protonen",
                                             "T",
                                             "voltage",
                                             "Spannung",
                                             "lines",
                                             ";",
                                             "tab",
                                             dir + "/none",
                                             dir + "/x.png",
                                             dir + "/x.svg",
                                             "/proc",
                                             "/proc/x.gif",
                                             "\xc3\x84",
                                             "\xff\xfe",
                                             std::string(300, '9'),
                                             "%s%n"};
    // No value opens a folder for frames or an animation that can be written, and no number
    // gives thousands of frames or hundreds of workers: the parse is under test, not the drawing.
    std::mt19937 random(20261217);
    // Both bounds of uniform_int_distribution are inclusive, so the last index is size() - 1.
    // Every list here has entries, so that never underflows.
    const auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
    };
    // The fixed seed gives the same 150 command lines on every run, so a failure can be
    // reproduced.
    for (int n = 0; n < 150; ++n) {
        std::vector<std::string> args;
        if (const std::string command = pick(commands); !command.empty())
            args.push_back(command);
        // Up to six random words. Each is an option, a value, an option joined to a value by "=",
        // or an option followed by a value as two arguments.
        const int words = std::uniform_int_distribution<int>(0, 6)(random);
        for (int w = 0; w < words; ++w) {
            switch (std::uniform_int_distribution<int>(0, 3)(random)) {
            case 0:
                args.push_back(pick(options));
                break;
            case 1:
                args.push_back(pick(values));
                break;
            case 2:
                args.push_back(pick(options) + "=" + pick(values));
                break;
            default:
                args.push_back(pick(options));
                args.push_back(pick(values));
            }
        }
        // Long work is not what is looked for: every run that takes a step limit ends soon.
        if (!args.empty() && (args[0] == "single" || args[0] == "scan"))
            args.insert(args.end(), {"--max-steps", "20000"});
        const TCliRun run = RunCli(args);
        // SCOPED_TRACE adds the command line to every failure reported in this iteration.
        SCOPED_TRACE(CaseName(args));
        // ASSERT ends the loop at the first bad status, with the message from stderr.
        ASSERT_TRUE(run.Status == 0 || run.Status == 1 || run.Status == 2)
            << "status " << run.Status << ": " << run.Err;
        if (run.Status == 2) {
            EXPECT_EQ(run.Out, "");
            // A refusal must print exactly one newline: one line of message and nothing else.
            EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        }
    }
}

} // namespace
