// Running velantor-cli as a process and reading its CSV tables, for the runner's tests.
#pragma once

#include <QStringList>

#include <string>
#include <vector>

namespace velantor::test {

struct TCliRun {
    int Status;
    std::string Out;
    std::string Err;
};

/// Runs the runner with the arguments under the locale, without the environment variables
/// named in `unset`; waits up to two minutes.
TCliRun RunCli(const std::vector<std::string>& args, const char* locale = "C",
               const QStringList& unset = {});

using TRow = std::vector<std::string>;

/// RFC 4180 fields of one line: quoted fields may hold the separator, "" stands for a quote.
TRow SplitCsv(const std::string& line, char separator = ',');

/// The CSV tables of an output, split at empty lines; each table's first row is its header.
std::vector<std::vector<TRow>> Tables(const std::string& out, char separator = ',');

double Number(const std::string& text);

/// A readable test name: the arguments joined with "_", anything but letters and digits dropped.
std::string CaseName(const std::vector<std::string>& args);

extern const TRow kSingleHeader;

/// The one row of `single ... --csv`, with the header and the exit status checked.
TRow SingleCsvRow(std::vector<std::string> args);

} // namespace velantor::test
