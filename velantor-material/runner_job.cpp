// The child process and its group: the runner forks its scan workers, which share its process
// group; killing the group ends them with it, wherever they are in a run.
#include "runner_job.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace velantor::material_window {

std::optional<TProgressLine> ParseProgressLine(const QByteArray& line) {
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (words.size() != 4 || words[0] != "progress")
        return std::nullopt;
    bool doneOk = false, totalOk = false;
    TProgressLine progress{words[1].toLongLong(&doneOk), words[2].toLongLong(&totalOk),
                           QString::fromUtf8(words[3])};
    if (!doneOk || !totalOk || progress.Done < 0 || progress.Total < 0)
        return std::nullopt;
    return progress;
}

TRunnerJob::TRunnerJob(QObject* parent) : QObject(parent) {
    Process.setStandardOutputFile(QProcess::nullDevice()); // the tables are not needed here
    Process.setChildProcessModifier([] {
        setpgid(0, 0);
        // Should this window die without a cancel, the runner dies too; its workers then end at
        // their next write into the closed pipe.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    connect(&Process, &QProcess::readyReadStandardError, this, &TRunnerJob::ReadErrors);
    connect(&Process, &QProcess::finished, this, &TRunnerJob::Ended);
    connect(&Process, &QProcess::errorOccurred, this, &TRunnerJob::Errored);
}

TRunnerJob::~TRunnerJob() {
    const QSignalBlocker quiet(this);
    Cancel();
}

bool TRunnerJob::Running() const {
    return Process.state() != QProcess::NotRunning;
}

void TRunnerJob::Start(const QString& program, const QStringList& arguments,
                       const QString& temporaryFolder, const QString& table) {
    Process.setStandardOutputFile(table.isEmpty() ? QProcess::nullDevice() : table);
    Pending.clear();
    Reported.reset();
    Cancelled = false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", temporaryFolder);
    Process.setProcessEnvironment(environment);
    Process.start(program, arguments, QIODevice::ReadOnly);
}

void TRunnerJob::Cancel() {
    if (!Running())
        return;
    Cancelled = true;
    if (Process.processId() > 0)
        ::kill(-static_cast<pid_t>(Process.processId()), SIGKILL);
    Process.waitForFinished(10000);
}

void TRunnerJob::ReadErrors() {
    Pending += Process.readAllStandardError();
    for (qsizetype end; (end = Pending.indexOf('\n')) >= 0;) {
        const QByteArray line = Pending.left(end);
        Pending.remove(0, end + 1);
        if (const std::optional<TProgressLine> progress = ParseProgressLine(line))
            emit Progress(progress->Done, progress->Total, progress->Unit);
        else if (std::optional<TFailure> failure = ParseErrorLine(line); failure && !Reported)
            Reported = std::move(failure); // the first reason; the lines after it explain it
    }
}

void TRunnerJob::Ended(int exitCode, QProcess::ExitStatus status) {
    Pending += Process.readAllStandardError() + '\n'; // a last line without its end too
    ReadErrors();
    Pending.clear();
    if (Cancelled) {
        emit Finished(TJobOutcome::Cancelled, {});
        return;
    }
    if (status == QProcess::NormalExit && exitCode == 0) {
        emit Finished(TJobOutcome::Done, {});
        return;
    }
    emit Finished(TJobOutcome::Failed, Reported ? *Reported
                                       : status == QProcess::CrashExit
                                           ? TFailure{"crashed", {}}
                                           : TFailure{"status", QString::number(exitCode)});
}

void TRunnerJob::Errored(QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart)
        emit Finished(TJobOutcome::Failed, {"not-started", Process.program()});
}

} // namespace velantor::material_window
