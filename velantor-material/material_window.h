// The window "Velantor – Unterrichtsmaterial": a page per kind of material, a job that runs
// velantor-cli as a child process, the preview, and saving or copying the result.
#pragma once

#include "runner_job.h"
#include "time_left.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTemporaryDir;

namespace velantor::material_window {

class TLiveMessage;
class TMaterialPage;
class TPreview;

class TMaterialWindow : public QMainWindow {
    Q_OBJECT
public:
    /// runner: the velantor-cli to start; the program passes the one beside its own binary.
    explicit TMaterialWindow(const QString& runner, QWidget* parent = nullptr);
    ~TMaterialWindow() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct TResult {
        std::shared_ptr<QTemporaryDir> Folder; ///< holds File until the window closes
        QString File;
        QStringList Arguments; ///< the runner's, writing File
        QString Description;
    };

    TMaterialPage* CurrentPage() const;
    void PageChanged();
    void UpdateCommand();
    void Make();
    void SaveAs();
    void SaveTo(const QString& target);
    void CopyToClipboard();
    void StartJob(const QStringList& arguments);
    void JobProgress(qint64 done, qint64 total, const QString& unit);
    void JobFinished(TJobOutcome outcome, const TFailure& failure);
    void SetRunning(bool running);
    void ShowMessage(const QString& text, bool error);
    /// The first field of the page whose value is out of its range, with the range; empty if
    /// none.
    QString WrongValue() const;
    /// Asks before a job that the notice is about; true to make it.
    bool Confirmed(const QString& notice);
    void ShowResult();
    /// Whether the page's result was made with the page's settings as they are now.
    bool ResultIsCurrent() const;
    /// The preview's notice and whether the result can be saved or copied.
    void UpdateResultState();
    QString LastFolder() const;

    QString Runner;
    std::vector<TMaterialPage*> PageWidgets;
    std::vector<TResult> Results; ///< one per page, empty until made

    QListWidget* PageList;
    QStackedWidget* Pages;
    QPushButton* MakeButton;
    QPushButton* CancelButton;
    QProgressBar* ProgressBar;
    QLabel* TimeLeft;
    TLiveMessage* Message;
    TPreview* Preview;
    QPushButton* SaveButton;
    QPushButton* CopyButton;
    QLineEdit* CommandField;

    // The job in progress: a result to make for a page, or a saved file in another format.
    TRunnerJob Job;
    bool Busy = false;
    int JobPage = -1;
    QString SaveTarget; ///< empty while a result is made
    std::unique_ptr<QTemporaryDir> JobFolder;
    QString JobFile;
    QStringList JobArguments;
    QElapsedTimer JobClock;
    TTimeLeft Left;
    bool ShowingWrongValue = false; ///< the message is WrongValue()
};

} // namespace velantor::material_window
