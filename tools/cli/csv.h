// The runner's output: text on stdout, whole numbers, and CSV rows.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace velantor::cli {

/// Writes the text to stdout as it is.
void Print(const std::string& text);

/// A whole number in decimal, without any locale.
std::string Whole(int64_t value);

/// The fields as one CSV line with its line break; a field with a comma, quote or line break is
/// quoted, its quotes doubled (RFC 4180).
std::string CsvRow(const std::vector<std::string>& fields);

void PrintCsvRow(std::initializer_list<std::string> fields);

} // namespace velantor::cli
