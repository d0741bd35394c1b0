// Output text of the runner.
#include "csv.h"

#include <cerrno>
#include <charconv>
#include <cstdio>

namespace velantor::cli {

// The separator CsvRow puts between fields and the one whose presence in a field makes CsvField
// quote it.
char CsvSeparator = ',';

namespace {

int FirstOutputError = 0; // a later write may fail for another reason, or clear errno

// Records only the first failure; if errno is 0 at that point, EIO stands in so that a failure is
// never reported as 0.
void Failed(bool failed) {
    if (failed && FirstOutputError == 0)
        FirstOutputError = errno != 0 ? errno : EIO;
}

// A field is quoted only if it holds the separator, a quote, CR or LF; for example a"b becomes
// "a""b", while plain text passes unchanged.
std::string CsvField(const std::string& field) {
    if (field.find(CsvSeparator) == std::string::npos &&
        field.find_first_of("\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (char c : field)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

} // namespace

void Print(const std::string& text) {
    Failed(std::fwrite(text.data(), 1, text.size(), stdout) != text.size());
}

void FlushOutput() {
    Failed(std::fflush(stdout) != 0);
}

int OutputError() {
    FlushOutput();
    // ferror also catches an error the stream flagged during an earlier buffered write that
    // reported no short count.
    Failed(std::ferror(stdout) != 0);
    return FirstOutputError;
}

std::string Whole(int64_t value) {
    // 24 characters hold any int64_t in decimal; the most negative value takes 20.
    char buf[24];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

std::string CsvRow(const std::vector<std::string>& fields) {
    std::string row;
    for (const std::string& field : fields) {
        // Comparing addresses tells the first field apart even when fields repeat; an empty vector
        // gives just "\n".
        if (&field != &fields.front())
            row += CsvSeparator;
        row += CsvField(field);
    }
    return row + "\n";
}

void PrintCsvRow(std::initializer_list<std::string> fields) {
    Print(CsvRow(fields));
}

} // namespace velantor::cli
