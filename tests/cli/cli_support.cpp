// The runner as a process, and its CSV read back.
#include "cli_support.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <cctype>

namespace velantor::test {

// Starts the runner as a child process under a chosen locale, with the named environment variables
// removed, and parses its stdout into CSV tables for the tests. RunCli's output goes to Tables,
// which splits it into tables at blank lines and passes each line to SplitCsv. SingleCsvRow chains
// these for a `single ... --csv` run and checks the exit status and header. A run that does not
// exit normally reports status -1.
TCliRun RunCli(const std::vector<std::string>& args, const char* locale, const QStringList& unset) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", locale);
    env.insert("LANG", locale);
    for (const QString& name : unset)
        env.remove(name);
    QProcess process;
    process.setProcessEnvironment(env);
    QStringList arguments;
    for (const std::string& arg : args)
        arguments << QString::fromStdString(arg);
    process.start(VELANTOR_CLI, arguments);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

TRow SplitCsv(const std::string& line, char separator) {
    // Starts with one empty field, so an empty line gives one empty field. Inside quotes a doubled
    // quote adds one quote and skips the second, so a,"b,""c" gives {a, b,"c}.
    TRow fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            fields.back() += line[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (c == separator && !quoted)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

std::vector<std::vector<TRow>> Tables(const std::string& out, char separator) {
    std::vector<std::vector<TRow>> tables(1);
    size_t start = 0;
    // Text after the last line break is dropped. Each empty line starts a new table, so output
    // ending in a blank line leaves an empty last table.
    for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = out.substr(start, end - start);
        if (line.empty())
            tables.emplace_back();
        else
            tables.back().push_back(SplitCsv(line, separator));
    }
    return tables;
}

std::string CaseName(const std::vector<std::string>& args) {
    std::string name;
    for (const std::string& arg : args) {
        // {"--voltage", "100"} gives "voltage_100".
        name += name.empty() ? "" : "_";
        for (char c : arg)
            if (std::isalnum(static_cast<unsigned char>(c)))
                name += c;
    }
    return name.empty() ? "none" : name;
}

double Number(const std::string& text) {
    // std::stod throws on text without a leading number, including an empty field.
    return std::stod(text);
}

const TRow kSingleHeader = {"species",     "voltage", "frequency", "speed", "final_speed",
                            "flight_time", "steps",   "outcome",   "vx",    "run_time"};

TRow SingleCsvRow(std::vector<std::string> args) {
    args.insert(args.begin(), "single");
    args.push_back("--csv");
    const TCliRun run = RunCli(args);
    EXPECT_EQ(run.Status, 0) << run.Err;
    const auto tables = Tables(run.Out);
    EXPECT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].size(), 2u);
    EXPECT_EQ(tables[0][0], kSingleHeader);
    // at(1) throws instead of reading past a table whose row count check failed.
    return tables[0].at(1);
}

} // namespace velantor::test
