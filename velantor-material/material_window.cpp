// The window's layout, its job and its results. A result is made into a temporary folder of its
// own and shown from there; saving copies it into the chosen folder through a temporary file
// that is renamed when complete, or, for another format, runs the runner again into a hidden
// temporary folder inside the chosen one, renamed into place. The runner's own temporary files
// go into the job's folder too. A cancelled or failed job removes its folder, so it leaves no
// file anywhere. A result whose settings are no longer those of its page is out of date: shown,
// but neither saved nor copied, so that what is saved is always what the command shows.
#include "material_window.h"

#include "animation_page.h"
#include "beam_page.h"
#include "curve_page.h"
#include "failure_text.h"
#include "gaps_page.h"
#include "left_folders.h"
#include "map_page.h"
#include "material/file_output.h"
#include "number_field.h"
#include "preview.h"
#include "preview_controls.h"
#include "reader_support.h"
#include "shell_command.h"
#include "termination.h"
#include "time_left.h"
#include "worksheet_page.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cerrno>
#include <cstdio>
#include <optional>

namespace velantor::material_window {

namespace {

// QSettings key under which closeEvent stores the window geometry and the constructor restores it.
const char* const kGeometryKey = "window/geometry";
// QSettings key for the folder of the last successful save; LastFolder reads it and both ways of
// saving write it.
const char* const kFolderKey = "folders/last";
const char* const kTableFile = "table.csv"; ///< the runner's table, beside the result

// Turns the unit named in the runner's progress lines into the German word used in "%1 von %2 %3";
// a unit not listed is shown as it came.
QString UnitWord(const QString& unit) {
    if (unit == "runs")
        return QObject::tr("Läufen");
    if (unit == "steps")
        return QObject::tr("Schritten");
    if (unit == "frames")
        return QObject::tr("Bildern");
    if (unit == "pages")
        return QObject::tr("Seiten");
    return unit;
}

// "PNG-Bild (*.png)" -> "png"
QString FilterSuffix(const QString& filter) {
    // The last "*." counts and chopped(1) drops the closing parenthesis: in "PNG-Bild (*.png)" it
    // is found at 10, mid(12) gives "png)", then "png"; a filter without "*." gives an empty
    // suffix.
    const qsizetype at = filter.lastIndexOf("*.");
    return at < 0 ? QString() : filter.mid(at + 2).chopped(1);
}

// The source copied to target by the runner's own writer; the reason when it failed.
std::optional<TFailure> CopyAtomically(const QString& source, const QString& target) {
    // The whole source is read into memory before writing, so the target is written in one piece;
    // a source that cannot be opened yields the errno reason.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return FailureOfErrno(errno);
    // encodeName gives the file name in the platform's own bytes, which the std::string writer
    // expects.
    if (const std::optional<material::TWriteError> error = material::WriteFileAtomically(
            QFile::encodeName(target).toStdString(), in.readAll().toStdString()))
        return FailureOf(error->Failure);
    return std::nullopt;
}

// The object name lets the button be found by name; the accessible name drops the '&' mnemonic
// marker, so "&Erstellen" is spoken as "Erstellen".
QPushButton* NewButton(const QString& text, const char* name, const QString& description) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setAutoDefault(true); // Enter presses the button that has the focus
    button->setAccessibleName(QString(text).remove('&'));
    button->setAccessibleDescription(description);
    return button;
}

} // namespace

// Builds a left column (page list, settings, make and cancel, progress, message) and a right
// column (preview, save and copy, command), then wires the job's signals;
// RemoveFoldersOfEndedWindows runs before this window makes any folder of its own.
TMaterialWindow::TMaterialWindow(const QString& runner, QWidget* parent)
    : QMainWindow(parent), Runner(runner) {
    RemoveFoldersOfEndedWindows();
    InstallAccessibleInterfaces();
    setWindowTitle(tr("Velantor – Unterrichtsmaterial"));
    auto* central = new QWidget;
    setCentralWidget(central);
    auto* columns = new QHBoxLayout(central);

    auto* left = new QVBoxLayout;
    columns->addLayout(left, 0);
    auto* listLabel = new QLabel(tr("&Material:"));
    left->addWidget(listLabel);
    PageList = new QListWidget;
    PageList->setObjectName("pageList");
    PageList->setAccessibleName(tr("Material"));
    listLabel->setBuddy(PageList);
    left->addWidget(PageList);

    auto* settingsBox = new QGroupBox(tr("Einstellungen"));
    auto* settingsLayout = new QVBoxLayout(settingsBox);
    Pages = new QStackedWidget;
    Pages->setObjectName("pages");
    settingsLayout->addWidget(Pages);
    left->addWidget(settingsBox);
    // Every page goes into the stack and the list in the same order, so a list row, a stack index
    // and an index into PageWidgets and Results all name the same page.
    for (TMaterialPage* page : std::initializer_list<TMaterialPage*>{
             new TCurvePage, new TMapPage, new TGapsPage, new TAnimationPage, new TBeamPage,
             new TWorksheetPage}) {
        PageWidgets.push_back(page);
        Pages->addWidget(page);
        PageList->addItem(page->Title());
        connect(page, &TMaterialPage::Changed, this, &TMaterialWindow::UpdateCommand);
    }
    // One empty result per page, indexed like the stack; an empty File means nothing made yet.
    Results.resize(PageWidgets.size());
    // Tall enough for every row without scrolling: six rows of 20 pixels with a frame of 1 give
    // 120 + 2 + 4 = 126.
    PageList->setFixedHeight(PageList->sizeHintForRow(0) * PageList->count() +
                             2 * PageList->frameWidth() + 4);

    auto* buttons = new QHBoxLayout;
    MakeButton = NewButton(tr("&Erstellen"), "makeButton",
                           tr("erstellt das Material mit diesen Einstellungen (Eingabetaste)"));
    CancelButton = NewButton(tr("Abbre&chen"), "cancelButton",
                             tr("bricht das Erstellen ab; es bleibt keine Datei zurück (Esc)"));
    buttons->addWidget(MakeButton);
    buttons->addWidget(CancelButton);
    left->addLayout(buttons);
    ProgressBar = new QProgressBar;
    ProgressBar->setObjectName("progressBar");
    ProgressBar->setAccessibleName(tr("Fortschritt"));
    ProgressBar->setAccessibleDescription(tr("wie weit das Erstellen ist"));
    left->addWidget(ProgressBar);
    TimeLeft = new QLabel;
    TimeLeft->setObjectName("timeLeft");
    TimeLeft->setAccessibleDescription(tr("verbleibende Zeit"));
    left->addWidget(TimeLeft);
    Message = new TLiveMessage;
    Message->setObjectName("message");
    Message->setWordWrap(true);
    Message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Message->setAccessibleDescription(tr("was das letzte Erstellen oder Speichern ergab"));
    left->addWidget(new TMessageBar(Message));
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    columns->addLayout(right, 1);
    Preview = new TPreview;
    Preview->setObjectName("preview");
    Preview->setAccessibleName(tr("Vorschau"));
    auto* scroller = new QScrollArea; // a zoomed page grows larger than the room
    scroller->setObjectName("previewScroller");
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidgetResizable(true);
    scroller->setWidget(Preview);
    right->addWidget(scroller, 1);
    right->addWidget(new TPreviewControls(Preview));
    auto* resultButtons = new QHBoxLayout;
    SaveButton = NewButton(tr("Speichern &unter …"), "saveButton",
                           tr("speichert das Ergebnis in eine Datei; das Format folgt der Endung"));
    CopyButton = NewButton(tr("In die Zwischenablage &kopieren"), "copyButton",
                           tr("legt das Bild in die Zwischenablage, zum Einfügen in Folien"));
    resultButtons->addWidget(SaveButton);
    resultButtons->addWidget(CopyButton);
    resultButtons->addStretch(1);
    right->addLayout(resultButtons);
    auto* commandRow = new QHBoxLayout;
    auto* commandLabel = new QLabel(tr("Befeh&l:"));
    CommandField = new QLineEdit;
    CommandField->setObjectName("commandField");
    CommandField->setReadOnly(true);
    CommandField->setAccessibleName(tr("Befehl"));
    CommandField->setAccessibleDescription(
        tr("derselbe Auftrag als velantor-cli-Befehl für die Kommandozeile, zum Kopieren"));
    commandLabel->setBuddy(CommandField);
    commandRow->addWidget(commandLabel);
    commandRow->addWidget(CommandField, 1);
    right->addLayout(commandRow);

    connect(PageList, &QListWidget::currentRowChanged, this, &TMaterialWindow::PageChanged);
    connect(MakeButton, &QPushButton::clicked, this, &TMaterialWindow::Make);
    // Cancel goes straight to the job; the window learns the outcome only through Finished.
    connect(CancelButton, &QPushButton::clicked, &Job, &TRunnerJob::Cancel);
    connect(SaveButton, &QPushButton::clicked, this, &TMaterialWindow::SaveAs);
    connect(CopyButton, &QPushButton::clicked, this, &TMaterialWindow::CopyToClipboard);
    connect(&Job, &TRunnerJob::Progress, this, &TMaterialWindow::JobProgress);
    connect(&Job, &TRunnerJob::Finished, this, &TMaterialWindow::JobFinished);
    new TTerminationWatch(this);

    auto* quit = new QAction(tr("Beenden"), this);
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    addAction(quit);

    // Choosing row 0 emits currentRowChanged, so PageChanged shows the first page, its command and
    // its result; SetRunning(false) then sets the idle bar and the buttons.
    PageList->setCurrentRow(0);
    SetRunning(false);
    PageList->setFocus();

    const QSettings settings;
    // restoreGeometry fails on the empty value of a first start; the window is then at most 1200 ×
    // 720 and 40 pixels smaller than the screen's free area in each direction.
    if (!restoreGeometry(settings.value(kGeometryKey).toByteArray())) {
        const QSize available = screen()->availableGeometry().size();
        resize(std::min(1200, available.width() - 40), std::min(720, available.height() - 40));
    }
}

// Disconnecting first keeps the Finished signal of this cancellation from reaching a window that
// is being destroyed.
TMaterialWindow::~TMaterialWindow() {
    Job.disconnect(this);
    Job.Cancel();
}

TMaterialPage* TMaterialWindow::CurrentPage() const {
    // Pages and PageWidgets were filled in the same order, so the stack index is also the vector
    // index.
    return PageWidgets[static_cast<size_t>(Pages->currentIndex())];
}

void TMaterialWindow::PageChanged() {
    // currentRow() is -1 when no row is current; max keeps the stack index valid.
    Pages->setCurrentIndex(std::max(0, PageList->currentRow()));
    // A reader entering the list hears the list, not its entry: the description names it.
    PageList->setAccessibleDescription(
        tr("gewählt: %1; was erstellt werden soll, jede Art hat ihre Seite")
            .arg(CurrentPage()->Title()));
    // Clearing the message also clears any wrong-value message shown for the page left behind.
    ShowMessage(QString(), false); // it spoke of the page before
    UpdateCommand();
    ShowResult();
}

// The last save folder while it still exists, otherwise the pictures folder, otherwise the home
// folder.
QString TMaterialWindow::LastFolder() const {
    const QString last = QSettings().value(kFolderKey).toString();
    if (!last.isEmpty() && QDir(last).exists())
        return last;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath();
}

// The command names the output as LastFolder plus the page's default file name, quoted by
// ShellCommand; it runs on each page change and each setting change.
void TMaterialWindow::UpdateCommand() {
    TMaterialPage* page = CurrentPage();
    CommandField->setText(
        ShellCommand(QStringList{"velantor-cli"} +
                     page->Arguments(QDir(LastFolder()).filePath(page->DefaultFileName()))));
    // Puts the cursor at the start so a long command shows its beginning.
    CommandField->setCursorPosition(0);
    // A value out of range is said at once, and said no more once it is right.
    const QString wrong = WrongValue();
    // The message is changed only when a value is wrong or one was reported before, so an
    // unrelated message such as a save's stays.
    if (!wrong.isEmpty() || ShowingWrongValue)
        ShowMessage(wrong, true);
    ShowingWrongValue = !wrong.isEmpty();
    UpdateResultState();
}

// Only enabled fields count, and the first one found in findChildren order is reported.
QString TMaterialWindow::WrongValue() const {
    for (const TNumberField* field : CurrentPage()->findChildren<TNumberField*>())
        if (field->isEnabled() && !field->InRange())
            return tr("%1: bitte einen Wert von %2 eingeben.")
                .arg(field->accessibleName(), field->RangeText());
    return {};
}

// The make button is the default, so Enter confirms; Esc or closing the box leaves clickedButton
// different from make and returns false.
bool TMaterialWindow::Confirmed(const QString& notice) {
    QMessageBox box(QMessageBox::Question, tr("Erstellen"), notice, QMessageBox::NoButton, this);
    box.setObjectName("noticeBox");
    QPushButton* make = box.addButton(tr("&Erstellen"), QMessageBox::AcceptRole);
    box.addButton(tr("Abbre&chen"), QMessageBox::RejectRole);
    box.setDefaultButton(make);
    box.exec();
    return box.clickedButton() == make;
}

bool TMaterialWindow::ResultIsCurrent() const {
    const TResult& result = Results[static_cast<size_t>(Pages->currentIndex())];
    // The page's arguments for the same file now are compared with those the result was made with,
    // so any setting changed since then makes the result out of date.
    return !result.File.isEmpty() && CurrentPage()->Arguments(result.File) == result.Arguments;
}

void TMaterialWindow::ShowResult() {
    const TResult& result = Results[static_cast<size_t>(Pages->currentIndex())];
    // A file the preview cannot show is treated like no result at all.
    if (result.File.isEmpty() || !Preview->ShowFile(result.File)) {
        Preview->Clear();
        Preview->setAccessibleDescription(tr("noch kein Ergebnis"));
    } else {
        Preview->setAccessibleDescription(result.Description);
    }
    UpdateResultState();
}

void TMaterialWindow::UpdateResultState() {
    const bool current = ResultIsCurrent();
    // While busy, an empty SaveTarget tells making from saving; when idle, only an out-of-date
    // result that is still on screen gets a notice.
    Preview->SetNotice(Busy && SaveTarget.isEmpty() ? tr("Ein neues Ergebnis wird erstellt …")
                       : Busy                       ? tr("Das Ergebnis wird gespeichert …")
                       : !current && !Preview->CurrentImage().isNull()
                           ? tr("Vorschau passt nicht mehr zu den Einstellungen")
                           : QString());
    // Make also needs every enabled value in range; Copy is enabled exactly when Save is.
    MakeButton->setEnabled(!Busy && WrongValue().isEmpty());
    SaveButton->setEnabled(!Busy && current);
    CopyButton->setEnabled(SaveButton->isEnabled());
}

// An empty text clears the message; a non-error message takes the application's text colour,
// undoing an earlier error red.
void TMaterialWindow::ShowMessage(const QString& text, bool error) {
    Message->Say(text);
    QPalette palette = Message->palette();
    palette.setColor(QPalette::WindowText,
                     error ? QColor(176, 0, 32)
                           : QApplication::palette().color(QPalette::WindowText));
    Message->setPalette(palette);
}

void TMaterialWindow::SetRunning(bool running) {
    Busy = running;
    CancelButton->setEnabled(running);
    PageList->setEnabled(!running);
    Pages->setEnabled(!running);
    TimeLeft->clear();
    if (running) {
        // A range of 0 to 0 makes QProgressBar show a busy indicator instead of a percentage.
        ProgressBar->setRange(0, 0); // busy until the runner's first progress line
        CancelButton->setFocus();
    } else {
        ProgressBar->setRange(0, 1);
        ProgressBar->setValue(0); // idle: 0, never the -100 % of a reset bar
    }
    UpdateResultState();
}

// Callers must have set a valid JobFolder. JobArguments keeps the arguments without the progress
// option, so ResultIsCurrent later compares them with what the page itself produces.
void TMaterialWindow::StartJob(const QStringList& arguments) {
    JobArguments = arguments;
    ShowMessage(QString(), false);
    SetRunning(true);
    JobClock.start();
    Left.Start();
    QStringList withProgress = arguments; // the window's own plumbing, not in the shown command
    // The progress option goes right after the first argument; the job works in the job's folder
    // and writes its table there.
    withProgress.insert(1, "--progress=lines");
    Job.Start(Runner, withProgress, JobFolder->path(), JobFolder->filePath(kTableFile));
}

// Checks run in order: busy, a wrong value, the page's notice, then a confirmation for jobs
// estimated above 60 seconds; only then is a folder made.
void TMaterialWindow::Make() {
    if (Busy)
        return;
    TMaterialPage* page = CurrentPage();
    if (const QString wrong = WrongValue(); !wrong.isEmpty()) {
        ShowMessage(wrong, true);
        return;
    }
    if (const QString notice = page->Notice();
        !notice.isEmpty() && !Confirmed(notice + tr("\n\nTrotzdem erstellen?")))
        return;
    if (const double seconds = page->Seconds();
        seconds > 60 &&
        !Confirmed(tr("Das dauert etwa %1. Trotzdem erstellen?").arg(RoughDuration(seconds))))
        return;
    JobPage = Pages->currentIndex();
    // An empty SaveTarget marks this job as making a result, not saving one.
    SaveTarget.clear();
    JobFolder = NewOwnFolder(QDir::tempPath(), false);
    // On failure the errno reason is reported and no job starts.
    if (!JobFolder->isValid()) {
        ShowMessage(tr("Das Material konnte im temporären Ordner nicht erstellt werden: %1")
                        .arg(FailureText(FailureOfErrno(errno))),
                    true);
        JobFolder.reset();
        return;
    }
    // The result is written inside the job's folder under the page's default name.
    JobFile = JobFolder->filePath(page->DefaultFileName());
    StartJob(page->Arguments(JobFile));
}

// A total of zero or less is ignored, so the bar stays busy until a usable line arrives.
void TMaterialWindow::JobProgress(qint64 done, qint64 total, const QString& unit) {
    if (total <= 0)
        return;
    // QProgressBar counts in int; a bunch run may take more steps than that.
    const double scale = total > 1'000'000'000 ? 1e9 / static_cast<double>(total) : 1.0;
    ProgressBar->setRange(0, static_cast<int>(static_cast<double>(total) * scale));
    ProgressBar->setValue(static_cast<int>(static_cast<double>(done) * scale));
    // The text shows the real counts, not the scaled ones.
    QString text = tr("%1 von %2 %3").arg(done).arg(total).arg(UnitWord(unit));
    // Without an estimate from Left only the counts are shown.
    if (const std::optional<double> left =
            Left.Update(done, total, static_cast<double>(JobClock.elapsed()) / 1000.0))
        text += ", " + TimeLeftText(*left);
    TimeLeft->setText(text);
}

// Every job ends here, for making and for saving alike; the folder is taken over at once, so no
// later job can reuse it.
void TMaterialWindow::JobFinished(TJobOutcome outcome, const TFailure& failure) {
    std::unique_ptr<QTemporaryDir> folder = std::move(JobFolder); // removed unless kept
    // SaveTarget is read and cleared before SetRunning, so UpdateResultState already sees the idle
    // state.
    const QString target = SaveTarget;
    SaveTarget.clear();
    // A save's hidden folder goes first, then its note.
    const auto forget = qScopeGuard([&] {
        if (target.isEmpty())
            return;
        const QString parent = QFileInfo(folder->path()).absolutePath();
        folder.reset();
        ForgetSaveFolders(parent);
    });
    SetRunning(false);
    // Nothing of a cancelled job is kept; focus returns to Make.
    if (outcome == TJobOutcome::Cancelled) {
        ShowMessage(tr("Abgebrochen; es wurde keine Datei geschrieben."), false);
        MakeButton->setFocus();
        return;
    }
    if (outcome == TJobOutcome::Failed) {
        // Making and saving fail with different messages; only a save names its target.
        ShowMessage((target.isEmpty() ? tr("Das Material konnte nicht erstellt werden: %1")
                                      : tr("%1 konnte nicht gespeichert werden: %2").arg(target))
                        .arg(FailureText(failure)),
                    true);
        MakeButton->setFocus();
        return;
    }
    // The runner's file is renamed from the hidden folder onto the file behind any links, so a
    // link at the target keeps pointing to the new file.
    if (!target.isEmpty()) {
        const std::string file = material::FileBehindLinks(QFile::encodeName(target).toStdString());
        if (std::rename(QFile::encodeName(JobFile).constData(), file.c_str()) != 0) {
            ShowMessage(tr("%1 konnte nicht gespeichert werden: %2")
                            .arg(target, FailureText(FailureOfErrno(errno))),
                        true);
            // Even here the guard removes the hidden folder together with the runner's file.
            return;
        }
        // UpdateCommand follows so the command names the folder just saved to.
        QSettings().setValue(kFolderKey, QFileInfo(target).absolutePath());
        ShowMessage(tr("Gespeichert: %1").arg(target), false);
        UpdateCommand();
        SaveButton->setFocus();
        return;
    }
    // The runner reported success but left no file; nothing is kept.
    if (!QFileInfo::exists(JobFile)) {
        ShowMessage(tr("velantor-cli hat kein Ergebnis geschrieben."), true);
        return;
    }
    // JobPage, recorded when the job started, picks the page; the list is disabled while a job
    // runs.
    TResult& result = Results[static_cast<size_t>(JobPage)];
    const TMaterialPage* page = PageWidgets[static_cast<size_t>(JobPage)];
    // The runner's table, if it can be read, adds its summary to the spoken description; without
    // it the description stands alone.
    QFile table(folder->filePath(kTableFile));
    const QString shown = table.open(QIODevice::ReadOnly)
                              ? page->TableSummary(QString::fromUtf8(table.readAll()))
                              : QString();
    // The folder moves into a shared_ptr so the result keeps its directory; this replaces the
    // page's previous result and releases that one's folder.
    result = {std::shared_ptr<QTemporaryDir>(std::move(folder)), JobFile, JobArguments,
              shown.isEmpty() ? page->ResultDescription()
                              : page->ResultDescription() + QStringLiteral(". ") + shown};
    ShowResult();
    ShowMessage(
        tr("Fertig nach %1.").arg(DurationText(static_cast<double>(JobClock.elapsed()) / 1000)),
        false);
    SaveButton->setFocus();
}

// Returns when busy or out of date, the same conditions that disable the button.
void TMaterialWindow::SaveAs() {
    const TResult& result = Results[static_cast<size_t>(Pages->currentIndex())];
    if (Busy || !ResultIsCurrent())
        return;
    QFileDialog dialog(this, tr("Speichern unter"));
    dialog.setObjectName("saveDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(CurrentPage()->SaveFilters());
    dialog.setDirectory(LastFolder());
    dialog.setDefaultSuffix(QFileInfo(result.File).suffix());
    dialog.selectFile(QFileInfo(result.File).fileName());
    // Choosing another filter changes the default suffix: after "PNG-Bild (*.png)" a name typed
    // without an ending gets ".png".
    connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog](const QString& filter) { dialog.setDefaultSuffix(FilterSuffix(filter)); });
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        SaveTo(dialog.selectedFiles().constFirst());
}

// The format follows the ending, compared in lower case with the endings the page's filters offer.
void TMaterialWindow::SaveTo(const QString& target) {
    const TResult& result = Results[static_cast<size_t>(Pages->currentIndex())];
    const QFileInfo info(target);
    const QString suffix = info.suffix().toLower();
    QStringList offered;
    for (const QString& filter : CurrentPage()->SaveFilters())
        offered << FilterSuffix(filter);
    // With png and svg offered the message ends in ".png oder .svg".
    if (!offered.contains(suffix)) {
        ShowMessage(tr("%1 hat keine der Endungen .%2; das Format folgt der Endung.")
                        .arg(info.fileName(), offered.join(tr(" oder ."))),
                    true);
        return;
    }
    // A name too long or a target that is no file (a device, or a link to one) is refused before
    // anything is written or renamed over it.
    if (const std::optional<material::TWriteError> refused =
            material::CheckTargetName(QFile::encodeName(target).toStdString())) {
        ShowMessage(tr("%1 konnte nicht gespeichert werden: %2")
                        .arg(target, FailureText(FailureOf(refused->Failure))),
                    true);
        return;
    }
    // Same ending as the result: a plain copy, no new run.
    if (suffix == QFileInfo(result.File).suffix().toLower()) {
        if (const std::optional<TFailure> failure = CopyAtomically(result.File, target)) {
            ShowMessage(
                tr("%1 konnte nicht gespeichert werden: %2").arg(target, FailureText(*failure)),
                true);
            return;
        }
        QSettings().setValue(kFolderKey, info.absolutePath());
        ShowMessage(tr("Gespeichert: %1").arg(target), false);
        UpdateCommand();
        return;
    }
    // Another format: the runner draws it anew from the same settings, into a hidden folder
    // beside the file the name stands for (through a link, its target), noted until it goes.
    const QFileInfo file(QFile::decodeName(
        material::FileBehindLinks(QFile::encodeName(target).toStdString()).c_str()));
    // The note comes before the folder exists and is taken back if the folder cannot be made.
    NoteSaveFolders(file.absolutePath());
    JobFolder = NewOwnFolder(file.absolutePath(), true);
    if (!JobFolder->isValid()) {
        ForgetSaveFolders(file.absolutePath());
        ShowMessage(tr("%1 konnte nicht gespeichert werden: %2")
                        .arg(target, FailureText(FailureOfErrno(errno))),
                    true);
        JobFolder.reset();
        return;
    }
    JobPage = Pages->currentIndex();
    // A non-empty SaveTarget marks the job as a save for UpdateResultState and JobFinished.
    SaveTarget = info.absoluteFilePath();
    // The runner writes under the chosen name, so its ending selects the new format.
    JobFile = JobFolder->filePath(info.fileName());
    QStringList arguments = result.Arguments;
    // Only the output path changes; every other argument is the result's, so the same settings are
    // drawn again.
    arguments.replace(arguments.indexOf(result.File), JobFile);
    StartJob(arguments);
}

// Copies the image the preview shows; for a playing animation that is its current frame.
void TMaterialWindow::CopyToClipboard() {
    const QImage image = Preview->CurrentImage();
    if (image.isNull() || Busy || !ResultIsCurrent())
        return;
    QApplication::clipboard()->setImage(image);
    ShowMessage(Preview->Playing()
                    ? tr("Das gerade gezeigte Bild der Animation liegt in der Zwischenablage.")
                    : tr("Das Bild liegt in der Zwischenablage."),
                false);
}

// Enter in a setting makes the material, as on "Erstellen", which takes it itself; elsewhere it
// does nothing, so that a reader's where-am-I key arriving as Enter starts no job.
void TMaterialWindow::keyPressEvent(QKeyEvent* event) {
    // Only Enter with the focus inside the settings, and no job running, makes material.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !Job.Running() &&
        Pages->isAncestorOf(QApplication::focusWidget())) {
        Make();
        return;
    }
    // Escape cancels a running job; otherwise it goes to QMainWindow.
    if (event->key() == Qt::Key_Escape && Job.Running()) {
        Job.Cancel();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TMaterialWindow::closeEvent(QCloseEvent* event) {
    // Cancelling on close means no job keeps running or leaves files once the window is gone.
    Job.Cancel();
    QSettings().setValue(kGeometryKey, saveGeometry());
    event->accept();
}

} // namespace velantor::material_window
