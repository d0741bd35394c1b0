// The runner's scans in the page: the browser's workers take the place of the runner's worker
// processes. Each worker runs the same command line with a share of the scan's pieces and hands
// their lines to the page; the last run of the command gets all the lines in a file and writes
// the outputs from them, exactly as the runner writes them from its workers' lines.
#include "material/scan.h"

#include <emscripten.h>

#include <cstdlib>
#include <fstream>
#include <string>

using namespace velantor::material;

// The page answers with the number of workers that share the scan (never more than its pieces).
EM_JS(int, velantor_scan_starts, (size_t count), { return Module.scanStarts(count); });
EM_JS(void, velantor_piece_done, (size_t index, const char* line),
      { Module.pieceDone(index, UTF8ToString(line)); });
EM_JS(void, velantor_scan_read, (), { Module.scanRead(); });

extern "C" {

/// The next scan runs the pieces first, first + workers, ... and ends the program: what it would
/// write after the scan is the last run's.
EMSCRIPTEN_KEEPALIVE void velantor_scan_share(int first) {
    ScanPieces = [first](size_t count, const TRunLine& run, const auto&) {
        const size_t workers = static_cast<size_t>(velantor_scan_starts(count));
        for (size_t i = static_cast<size_t>(first); i < count; i += workers)
            velantor_piece_done(i, run(i).c_str());
        std::exit(0);
    };
}

/// The next scan takes its pieces' lines from the file, one line per piece in their order.
EMSCRIPTEN_KEEPALIVE void velantor_scan_lines(const char* file) {
    ScanPieces = [path = std::string(file)](size_t count, const TRunLine&, const auto& arrived) {
        std::ifstream lines(path);
        std::string line;
        for (size_t i = 0; i < count && std::getline(lines, line); ++i)
            arrived(i, line);
        velantor_scan_read();
    };
}

} // extern "C"
