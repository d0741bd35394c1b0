// The scan's runs go to forked worker processes, each with the model's globals of its own: the
// model is single-threaded by design (the window relies on its globals), and a process per core
// needs no change to it. Worker w runs the pieces w, w + jobs, w + 2 jobs, ... and sends one line
// per finished run through its pipe; the parent puts the rows back in order.
#include "scan.h"

#include "failure.h"
#include "interruption.h"
#include "progress.h"
#include "runs.h"

#include "model/species.h"
#include "model/texts.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velantor::material {

namespace {

struct TPoint {
    int Voltage;
    int Frequency;
    int Speed;
};

// A map runs its frequencies for the first voltage, then for the next one.
std::vector<TPoint> Points(const TRunSettings& s, const TScan& o) {
    // Points are listed with the voltage as the outer loop, so point i of a map lies in row i /
    // frequencies and column i % frequencies. For example, voltages 10..30 in steps of 10 with
    // frequencies 2000..2002 give 9 points, and index 4 is voltage 20, frequency 2001.
    std::vector<TPoint> points;
    const TPoint fixed{s.Voltage, s.Frequency, s.Speed};
    if (o.Map) {
        for (int v : Positions(o.VoltageFrom, o.VoltageTo, o.VoltageStep))
            for (int f : Positions(o.From, o.To, o.Step))
                points.push_back({v, f, s.Speed});
        return points;
    }
    // A curve starts each point from the run's own settings and replaces only the setting being
    // scanned.
    for (int p : Positions(o.From, o.To, o.Step)) {
        TPoint point = fixed;
        SettingOf(point, o.Over) = p;
        points.push_back(point);
    }
    return points;
}

// The fixed settings carry the species and the step limit; only the three positions come from the
// point, and only the three shown texts of the single run are kept.
TScanResult RunPoint(const TRunSettings& fixed, const TPoint& point) {
    TRunSettings settings = fixed;
    settings.Voltage = point.Voltage;
    settings.Frequency = point.Frequency;
    settings.Speed = point.Speed;
    const TSingleResult r = RunSingleAt(settings);
    return {r.FinalSpeed, r.FlightTime, r.Outcome};
}

// A worker's line: the three texts separated by tabs, which no text of the window holds.
std::string Encode(const TScanResult& r) {
    // RunWorker adds the line break, so a text that held a newline or a tab would split or shift
    // the row in the parent.
    return r.FinalSpeed + "\t" + r.FlightTime + "\t" + r.Outcome;
}

// Decode expects exactly two tabs. For example, "1,23\t4,5\tbackwards" gives a = 4 and b = 8, and
// so the fields "1,23", "4,5" and "backwards".
TScanResult Decode(const std::string& line) {
    const size_t a = line.find('\t');
    const size_t b = line.find('\t', a + 1);
    return {line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)};
}

// Hands the results on in the order of the positions, however they arrive.
class TInOrder {
public:
    using TSink = std::function<void(size_t, const std::string&)>;
    // Sink is held by reference, so the caller's function must outlive this object.
    TInOrder(size_t count, const TSink& sink) : Results(count), Sink(sink) {}
    // A result waits in its slot until every earlier index has arrived. With 3 results arriving as
    // 2 and then 0, index 0 goes out at once and Next becomes 1; when 1 arrives, 1 and 2 go out
    // and Next becomes 3. Each slot is reset once delivered, which frees its text.
    void Arrived(size_t index, std::string result) {
        Results[index] = std::move(result);
        while (Next < Results.size() && Results[Next]) {
            Sink(Next, *Results[Next]);
            Results[Next].reset();
            ++Next;
        }
    }
    // This is the length of the delivered prefix, used as the progress count, so it can lag behind
    // the runs already finished.
    size_t Delivered() const { return Next; }

private:
    std::vector<std::optional<std::string>> Results;
    const TSink& Sink;
    size_t Next = 0;
};

// A write may send only part of the text, so the loop resumes at `done`. An interrupted write is
// retried, and any other error or a zero write gives false.
bool WriteAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Worker w runs every stride-th index. With 7 pieces and 3 jobs, worker 1 runs 1 and 4. A failed
// write ends the worker with status 1, which the parent reports as a lost worker.
[[noreturn]] void RunWorker(const TRunLine& run, size_t count, size_t first, size_t stride,
                            int fd) {
    for (size_t i = first; i < count; i += stride)
        if (!WriteAll(fd, run(i) + "\n"))
            _exit(1);
    _exit(0); // the parent's stdio buffers and exit handlers are not the worker's
}

// A Pid or Fd of -1 marks a worker already reaped or a pipe already closed; EndWorkers and the
// poll loop both test for this.
struct TWorker {
    pid_t Pid = -1;
    int Fd = -1;
    std::string Pending; ///< the start of a line not yet complete
    // Because the parent follows the worker's own order (w, then w + jobs, and so on), a line
    // needs no index of its own.
    size_t NextIndex;    ///< the position whose row this worker sends next
};

// Why the workers could not finish, reported once the progress line is cleared.
struct TScanFailure {
    TFailure Failure;
    std::string Detail;
    std::string Message;
};

// Kills the workers still running and reaps them all; none outlives a failed scan.
void EndWorkers(std::vector<TWorker>& workers) {
    // Workers already reaped are skipped. Each remaining one is killed, and waitpid is retried
    // through interruptions so that no zombie is left.
    for (TWorker& worker : workers) {
        if (worker.Pid <= 0)
            continue;
        kill(worker.Pid, SIGKILL);
        while (waitpid(worker.Pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        ForgetOnSignal(worker.Pid);
        worker.Pid = -1;
        if (worker.Fd >= 0)
            close(worker.Fd);
        worker.Fd = -1;
    }
}

// How a worker ended, for the message: "Killed", "exit status 1".
std::string HowItEnded(int status) {
    // A signal is named through strsignal; otherwise the exit code is shown, so _exit(1) gives
    // "exit status 1".
    if (WIFSIGNALED(status))
        return strsignal(WTERMSIG(status));
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

// Every worker is forked first, then the parent polls all open pipes until each reaches end of
// file or one worker fails.
std::optional<TScanFailure> RunInWorkers(const TRunLine& run, const TRunPlace& place, size_t count,
                                         size_t jobs, TInOrder& results, TProgress& progress) {
    std::vector<TWorker> workers(jobs);
    // The pid is taken before the fork so that the child can hand its parent's pid to
    // BecomeWorker.
    const pid_t parent = getpid();
    for (size_t w = 0; w < jobs; ++w) {
        int fds[2];
        if (pipe(fds) != 0) {
            EndWorkers(workers);
            return TScanFailure{FailureOfErrno(errno), "", "cannot start the scan's workers"};
        }
        const TSignalsHeld held; // forked and registered as one
        const pid_t pid = fork();
        if (pid < 0) {
            close(fds[0]);
            close(fds[1]);
            EndWorkers(workers);
            return TScanFailure{TFailure::Io, "", "cannot start the scan's workers"};
        }
        // The child keeps only its own write end, closing its read end and the read ends it
        // inherited from earlier workers' pipes.
        if (pid == 0) {
            BecomeWorker(parent);
            close(fds[0]);
            for (size_t k = 0; k < w; ++k)
                close(workers[k].Fd);
            RunWorker(run, count, w, jobs, fds[1]);
        }
        KillOnSignal(pid);
        // The write end is closed here, before the next fork, so that later workers never inherit
        // it. Only this worker then holds it, and its exit brings the parent end of file.
        close(fds[1]);
        workers[w].Pid = pid;
        workers[w].Fd = fds[0];
        workers[w].NextIndex = w;
    }

    // This counts the pipes not yet at end of file.
    size_t open = jobs;
    while (open > 0) {
        // The poll set is rebuilt each round because closed pipes drop out; `owners` maps each
        // entry back to its worker.
        std::vector<pollfd> polled;
        std::vector<TWorker*> owners;
        for (TWorker& worker : workers)
            if (worker.Fd >= 0) {
                polled.push_back({worker.Fd, POLLIN, 0});
                owners.push_back(&worker);
            }
        // A timeout of -1 waits without limit; an interrupted poll simply starts the round again.
        if (poll(polled.data(), polled.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            EndWorkers(workers);
            return TScanFailure{TFailure::Io, "", "lost the scan's workers"};
        }
        for (size_t k = 0; k < polled.size(); ++k) {
            if (polled[k].revents == 0)
                continue;
            TWorker& worker = *owners[k];
            char buf[4096];
            const ssize_t n = read(worker.Fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            // End of file means the worker is gone. It counts as success only if it sent all its
            // lines and exited with status 0. With 7 pieces and 3 jobs, worker 1 must reach
            // NextIndex 7, and worker 2 must reach 8.
            if (n <= 0) {
                close(worker.Fd);
                worker.Fd = -1;
                --open;
                int status = 0;
                while (waitpid(worker.Pid, &status, 0) < 0 && errno == EINTR) {
                }
                ForgetOnSignal(worker.Pid);
                worker.Pid = -1;
                if (worker.NextIndex < count || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                    // A worker killed or crashed: the others stop too, the table cannot be whole.
                    EndWorkers(workers);
                    // NextIndex can pass the last index when a worker sent every line but then
                    // exited badly; for example, 8 is clamped to 6 when there are 7 pieces.
                    const std::string at = place(std::min(worker.NextIndex, count - 1));
                    return TScanFailure{TFailure::LostWorker, at,
                                        "the scan lost its worker at " + at + " (" +
                                            HowItEnded(status) + "); the table is incomplete"};
                }
                continue;
            }
            // A read can end in the middle of a line, so the unfinished tail stays in Pending
            // until its line break arrives.
            worker.Pending.append(buf, static_cast<size_t>(n));
            for (size_t end; (end = worker.Pending.find('\n')) != std::string::npos;) {
                results.Arrived(worker.NextIndex, worker.Pending.substr(0, end));
                worker.Pending.erase(0, end + 1);
                worker.NextIndex += jobs;
            }
            ReportProgress(progress, static_cast<int64_t>(results.Delivered()));
        }
    }
    return std::nullopt;
}

// A request of 0 takes the cores online, and the result is kept between 1 and the number of runs.
// With 8 cores and 5 runs this gives 5. A failed sysconf, a negative request or zero runs gives 1.
size_t JobCount(int requested, size_t runs) {
    long jobs = requested;
    if (jobs == 0)
        jobs = sysconf(_SC_NPROCESSORS_ONLN);
    return std::max<size_t>(1, std::min<size_t>(runs, static_cast<size_t>(std::max(jobs, 1L))));
}

bool RunPoints(const TRunSettings& options, const TScan& scan, const std::vector<TPoint>& points,
               const std::function<void(size_t, const TScanResult&)>& sink) {
    return RunInOrder(
        points.size(), scan.Jobs, options.Progress,
        [&](size_t i) { return Encode(RunPoint(options, points[i])); },
        [&](size_t i, const std::string& line) { sink(i, Decode(line)); },
        [&](size_t i) {
            // The point is copied because SettingOf needs a reference it can change.
            TPoint point = points[i];
            if (scan.Map)
                return "voltage=" + std::to_string(point.Voltage) +
                       ",frequency=" + std::to_string(point.Frequency);
            return std::string(SettingName(scan.Over)) + "=" +
                   std::to_string(SettingOf(point, scan.Over));
        });
}

// The final speed as a number, NaN where the field stays blank.
double ShownNumber(const std::string& text) {
    // Only the first separator is replaced, so with "," as the separator "1,23" becomes "1.23" and
    // gives 1.23.
    const size_t at = text.find(DecimalSeparator);
    const std::string plain =
        at == std::string::npos
            ? text
            : text.substr(0, at) + "." + text.substr(at + DecimalSeparator.size());
    if (plain.empty())
        return std::numeric_limits<double>::quiet_NaN();
    return std::strtod(plain.c_str(), nullptr); // the runner keeps the C locale's point
}

} // namespace

// This runner is empty unless it has been set; RunInOrder takes it and clears it.
TPieceRunner ScanPieces;

bool RunInOrder(size_t count, int jobs, TProgressMode mode, const TRunLine& run,
                const std::function<void(size_t, const std::string&)>& sink,
                const TRunPlace& place) {
    TInOrder results(count, sink);
    TProgress progress = BeginProgress(static_cast<int64_t>(count), "runs", mode);
    ReportProgress(progress, 0);
    const size_t workers = JobCount(jobs, count);
    std::optional<TScanFailure> failure;
    if (ScanPieces) {
        // The runner is cleared before it is called, so a scan started while it runs goes to
        // processes or runs in place.
        const TPieceRunner pieces = std::exchange(ScanPieces, nullptr);
        pieces(count, run, [&](size_t i, std::string line) {
            results.Arrived(i, std::move(line));
            ReportProgress(progress, static_cast<int64_t>(results.Delivered()));
        });
    } else if (workers == 1) {
        for (size_t i = 0; i < count; ++i) {
            results.Arrived(i, run(i));
            ReportProgress(progress, static_cast<int64_t>(i + 1));
        }
    } else {
        failure = RunInWorkers(run, place, count, workers, results, progress);
    }
    // The progress line is ended first so that the failure message is not drawn over.
    EndProgress(progress);
    if (failure)
        ReportFailure(failure->Failure, failure->Detail, failure->Message);
    return !failure;
}

// Every setting other than frequency and voltage falls back to the default start speed, 120.
int PresetPosition(TSetting over, Species species) {
    return over == TSetting::Frequency ? OptimalPreset(species).Frequency
           : over == TSetting::Voltage ? OptimalPreset(species).Voltage
                                       : TRunSettings{}.Speed;
}

// The range includes `to` only when a step lands on it: 10..35 in steps of 10 gives 10, 20, 30,
// and `from` greater than `to` gives nothing.
std::vector<int> Positions(int from, int to, int step) {
    std::vector<int> positions;
    for (int p = from; p <= to; p += step)
        positions.push_back(p);
    return positions;
}

bool RunCurveScan(const TRunSettings& settings, const TScan& scan,
                  const std::function<void(int position, const TScanResult&)>& row, TCurve& curve) {
    const std::vector<TPoint> points = Points(settings, scan);
    // The curve is reset before the runs, so after a failure it holds only the rows delivered in
    // order.
    curve = TCurve{};
    curve.Over = scan.Over;
    curve.Fixed = settings;
    curve.Preset = PresetPosition(scan.Over, settings.SpeciesChoice);
    return RunPoints(settings, scan, points, [&](size_t i, const TScanResult& r) {
        TPoint point = points[i];
        const int position = SettingOf(point, scan.Over);
        row(position, r);
        // The outcome text "backwards" marks a point where the particle turned back.
        curve.Points.push_back({position, ShownNumber(r.FinalSpeed), r.Outcome == "backwards"});
    });
}

bool RunMapScan(const TRunSettings& settings, const TScan& scan,
                const std::function<void(int voltage, const std::vector<TScanResult>&)>& row,
                TMap& map) {
    const std::vector<TPoint> points = Points(settings, scan);
    map = TMap{};
    map.SpeciesChoice = settings.SpeciesChoice;
    map.Speed = settings.Speed;
    // These use the same Positions calls as Points, so the grid's row and column counts match the
    // order of the runs.
    map.Voltages = Positions(scan.VoltageFrom, scan.VoltageTo, scan.VoltageStep);
    map.Frequencies = Positions(scan.From, scan.To, scan.Step);
    for (Species s : {Species::Proton, Species::Deuteron, Species::Triton})
        map.Presets.push_back(OptimalPreset(s));
    // Results arrive in index order, so a voltage's row is complete once it holds as many results
    // as there are frequencies. With 3 frequencies, indices 0..2 make the row of
    // points[2].Voltage.
    std::vector<TScanResult> results;
    return RunPoints(settings, scan, points, [&](size_t i, const TScanResult& r) {
        results.push_back(r);
        // Final speeds are appended in delivery order, which makes them row by row as TMap
        // expects.
        map.FinalSpeeds.push_back(ShownNumber(r.FinalSpeed));
        if (results.size() == map.Frequencies.size()) {
            row(points[i].Voltage, results);
            results.clear();
        }
    });
}

} // namespace velantor::material
