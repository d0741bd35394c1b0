// The runner's output: text on stdout, whole numbers, and CSV rows.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace velantor::cli {

/// Between the fields of a CSV row; a comma unless the command line says otherwise.
extern char CsvSeparator;

/// Writes the text to stdout as it is.
void Print(const std::string& text);

/// Flushes stdout, so that what is written stands before what follows on stderr.
void FlushOutput();

/// Flushes stdout; the system's error number of the first write to it that failed, or 0.
int OutputError();

/// A whole number in decimal, without any locale.
std::string Whole(int64_t value);

/// The fields as one CSV line with its line break; a field with the separator, a quote or a line
/// break is quoted, its quotes doubled (RFC 4180).
std::string CsvRow(const std::vector<std::string>& fields);

void PrintCsvRow(std::initializer_list<std::string> fields);

} // namespace velantor::cli
