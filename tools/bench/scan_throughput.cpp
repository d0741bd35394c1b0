// The scan as a user runs it: the runner as a process, its table discarded.
#include "scan_throughput.h"

#include <QProcess>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace velantor::bench {

namespace {

constexpr int kFrom = 1500, kTo = 2499; // 1000 runs around the proton's resonance

// Seconds of the scan, or a negative value when the runner failed.
double ScanSeconds(const QStringList& extra) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    const auto start = std::chrono::steady_clock::now();
    process.start(VELANTOR_CLI, QStringList{"scan", "--from", QString::number(kFrom), "--to",
                                            QString::number(kTo)} +
                                    extra);
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PrintRate(const std::string& name, double seconds) {
    char row[160];
    std::snprintf(row, sizeof row, "%-40s%8.0f runs/s  (%.2f s)", name.c_str(),
                  (kTo - kFrom + 1) / seconds, seconds);
    std::puts(seconds > 0 ? row : (name + ": the runner failed").c_str());
}

} // namespace

void MeasureScanThroughput() {
    std::puts(("Scan of " + std::to_string(kTo - kFrom + 1) +
               " frequency positions at speed 120 (velantor-cli as a process):")
                  .c_str());
    PrintRate("--jobs 1", ScanSeconds({"--jobs", "1"}));
    PrintRate("default, " + std::to_string(std::thread::hardware_concurrency()) + " jobs",
              ScanSeconds({}));
    std::puts("");
    std::fflush(stdout);
}

} // namespace velantor::bench
