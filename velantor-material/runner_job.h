// One velantor-cli child process: started from an argument list in a process group of its own,
// so that a cancel ends the scan's worker processes with it, and its progress and error lines
// read as they come.
#pragma once

#include "failure_text.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace velantor::material_window {

struct TProgressLine {
    qint64 Done = 0;
    qint64 Total = 0;
    QString Unit; ///< "runs", "steps", "frames", ...
};

/// "progress DONE TOTAL UNIT", one of the lines the runner writes to stderr with
/// --progress=lines; nothing for any other line.
std::optional<TProgressLine> ParseProgressLine(const QByteArray& line);

enum class TJobOutcome { Done, Failed, Cancelled };

class TRunnerJob : public QObject {
    Q_OBJECT
public:
    explicit TRunnerJob(QObject* parent = nullptr);
    ~TRunnerJob() override; ///< ends a job that still runs

    /// temporaryFolder: the runner's TMPDIR, so that whatever it leaves there goes with the folder;
    /// table: the file that keeps the runner's standard output, its table; none when empty.
    void Start(const QString& program, const QStringList& arguments,
               const QString& temporaryFolder, const QString& table = QString());
    /// Kills the whole process group and waits for the runner; Finished comes before it returns.
    void Cancel();
    bool Running() const;

signals:
    void Progress(qint64 done, qint64 total, const QString& unit);
    /// failure: why it failed, when it did.
    void Finished(velantor::material_window::TJobOutcome outcome,
                  const velantor::material_window::TFailure& failure);

private:
    void ReadErrors();
    void Ended(int exitCode, QProcess::ExitStatus status);
    void Errored(QProcess::ProcessError error);

    QProcess Process;
    QByteArray Pending;               ///< the start of a stderr line not yet complete
    std::optional<TFailure> Reported; ///< the runner's error line
    bool Cancelled = false;
};

} // namespace velantor::material_window
