// The fixture's helpers: real clicks and keys through QTest, processes from /proc.
#include "window_fixture.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace velantor::material_window::test {

namespace {

// The fields read from /proc/<pid>/stat: the command name, the state letter, the parent and the
// process group.
struct TProcessStat {
    pid_t Pid;
    QByteArray Comm;
    char State;
    pid_t Parent;
    pid_t Group;
};

// Walks the numeric entries of /proc; each one is a process at the moment of listing.
std::vector<TProcessStat> Processes() {
    std::vector<TProcessStat> all;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool numeric = false;
        const pid_t pid = entry.toInt(&numeric);
        if (!numeric)
            continue;
        QFile stat("/proc/" + entry + "/stat");
        // A process that ended between the listing and the open is skipped.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The name is taken between the first '(' and the last ')', so a name holding spaces or
        // parentheses does not shift the fields after it.
        const qsizetype open = text.indexOf('('), close = text.lastIndexOf(')');
        if (open < 0 || close < 0)
            continue;
        // After ") " come the state, the parent and the group, in that order; a shorter line is
        // skipped.
        const QList<QByteArray> rest = text.mid(close + 2).split(' ');
        if (rest.size() < 3)
            continue;
        all.push_back({pid, text.mid(open + 1, close - open - 1), rest[0].at(0),
                       static_cast<pid_t>(rest[1].toInt()), static_cast<pid_t>(rest[2].toInt())});
    }
    return all;
}

} // namespace

// Without root, only Reason is set and nothing is mounted, so callers check Mounted or Reason
// before relying on a full disk.
TFullFileSystem::TFullFileSystem(const QString& path) : Path(path) {
    if (geteuid() != 0) {
        Reason = "a tmpfs can be mounted as root only";
        return;
    }
    if (!QDir().mkpath(path) ||
        ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, "size=64k") != 0) {
        Reason = QString("cannot mount a tmpfs on %1: %2").arg(path, std::strerror(errno));
        return;
    }
    // Mounted is set before filling, so the destructor unmounts even when the filling fails.
    Mounted = true;
    QFile fill(QDir(path).filePath("fill"));
    if (fill.open(QIODevice::WriteOnly)) {
        const QByteArray block(4096, 'x');
        // 4096-byte blocks are written until a write or flush comes up short; a 64k tmpfs takes at
        // most 16 of them.
        while (fill.write(block) == block.size() && fill.flush()) {
        }
    }
}

TFullFileSystem::~TFullFileSystem() {
    // MNT_DETACH unmounts even while files on it are still open.
    if (Mounted)
        ::umount2(QFile::encodeName(Path).constData(), MNT_DETACH);
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

std::vector<pid_t> RunnerChildren() {
    std::vector<pid_t> found;
    for (const TProcessStat& p : Processes())
        // A runner that draws has become velantor-cli-pictures (same process; the kernel keeps
        // 15 characters of its name).
        if (p.Parent == getpid() && (p.Comm == "velantor-cli" || p.Comm == "velantor-cli-pi") &&
            p.State != 'Z')
            found.push_back(p.Pid);
    // Zombies are left out, so an ended runner not yet reaped by the window is not counted.
    return found;
}

std::vector<pid_t> LiveInGroup(pid_t group) {
    std::vector<pid_t> found;
    for (const TProcessStat& p : Processes())
        if (p.Group == group && p.State != 'Z' && p.State != 'X')
            found.push_back(p.Pid);
    return found;
}

QStringList ResultFolders() {
    // QDir::tempPath follows the TMPDIR that main sets to a folder of this process, so only this
    // test's results are listed.
    return QDir(QDir::tempPath()).entryList({"velantor-material-*"}, QDir::Dirs | QDir::Hidden);
}

QImage RunnerPicture(const QStringList& arguments, const QString& file) {
    QStringList withFile = arguments;
    // Only an argument that is exactly "OUT" is replaced; one merely containing OUT stays as it
    // is.
    withFile.replaceInStrings(QRegularExpression("^OUT$"), file);
    QProcess runner;
    runner.setStandardOutputFile(QProcess::nullDevice());
    runner.start(VELANTOR_CLI, withFile);
    // A runner that fails or outlasts 120 s is reported, but the file is read anyway and the image
    // may be null.
    if (!runner.waitForFinished(120000) || runner.exitCode() != 0)
        ADD_FAILURE() << "velantor-cli " << withFile.join(' ').toStdString() << ": "
                      << runner.readAllStandardError().toStdString();
    return QImage(file);
}

void WindowFixture::SetUp() {
    ASSERT_TRUE(Folder.isValid());
    // Settings are cleared and the last folder set before Open, so the new window finds Folder and
    // nothing from a previous test.
    QSettings().clear();
    QSettings().setValue("folders/last", Folder.path());
    Open();
}

void WindowFixture::TearDown() {
    // The window is destroyed before the settings are cleared, so the next test's SetUp starts
    // from none of this test's.
    Window.reset();
    QSettings().clear();
}

void WindowFixture::Open(const QString& runner) {
    // The old window is destroyed before the new one exists, so no two windows share the settings
    // at once.
    Window.reset();
    Window = std::make_unique<TMaterialWindow>(runner);
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    Window->activateWindow();
    // Activation lets QTest's key events reach the window's focus widget on the offscreen
    // platform.
    QApplication::setActiveWindow(Window.get());
}

void WindowFixture::ChoosePage(const QString& title) {
    auto* list = Find<QListWidget>("pageList");
    const QList<QListWidgetItem*> items = list->findItems(title, Qt::MatchExactly);
    // The title must match exactly one entry, and the click lands on that entry's centre in
    // viewport coordinates.
    ASSERT_EQ(items.size(), 1) << title.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items.first()).center());
    ASSERT_EQ(list->currentItem(), items.first());
}

void WindowFixture::Type(const char* field, const QString& text) {
    auto* box = Find<QAbstractSpinBox>(field);
    box->setFocus();
    // Selecting everything makes the typed text replace the old value instead of adding to it.
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab); // leaving the field takes the text
}

void WindowFixture::Press(Qt::Key key) {
    QWidget* target = QApplication::focusWidget();
    // With nothing focused, the key goes to the window itself.
    QTest::keyClick(target ? target : Window.get(), key);
}

bool WindowFixture::Make() {
    QTest::mouseClick(Find<QPushButton>("makeButton"), Qt::LeftButton);
    return WaitForJob();
}

bool WindowFixture::WaitForJob(int timeoutMs) {
    auto* make = Find<QPushButton>("makeButton");
    // Returns false if "Erstellen" is still disabled after timeoutMs.
    return QTest::qWaitFor([&] { return make->isEnabled(); }, timeoutMs);
}

void WindowFixture::AnswerSaveDialog(const QString& path) {
    // Polls every 20 ms until a modal file dialog is active; parented to the window, the timer
    // goes with it if no dialog ever comes.
    auto* timer = new QTimer(Window.get());
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"); // Qt's own dialog
        if (!name) {
            ADD_FAILURE() << "the save dialog has no name field";
            dialog->reject();
            return;
        }
        // Set rather than typed: typing a path opens the name completion, which takes the keys.
        name->setFocus();
        name->setText(path);
        // A name that exists is answered "Ja" when the dialog asks whether to replace it.
        auto* replace = new QTimer(dialog);
        replace->setInterval(20);
        QObject::connect(replace, &QTimer::timeout, replace, [replace] {
            if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                replace->stop();
                question->button(QMessageBox::Yes)->click();
            }
        });
        replace->start();
        // Return runs the dialog's accept, and any replace question inside it; a dialog still
        // modal afterwards did not take the path.
        QTest::keyClick(name, Qt::Key_Return);
        if (QApplication::activeModalWidget() == dialog) {
            ADD_FAILURE() << "the save dialog did not take " << path.toStdString();
            dialog->reject();
        }
    });
    timer->start();
}

void WindowFixture::AnswerNotice(bool make, QString* text) {
    // Same polling as the save dialog. text must stay alive until the box appears: tests pass a
    // local that lives across the click opening it.
    auto* timer = new QTimer(Window.get());
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, make, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        timer->stop();
        timer->deleteLater();
        *text = box->text();
        for (QAbstractButton* button : box->buttons())
            if (button->text() == (make ? "&Erstellen" : "Abbre&chen"))
                QTest::mouseClick(button, Qt::LeftButton);
    });
    timer->start();
}

QString WindowFixture::MessageText() const {
    // The text of the window's message line, empty when there is nothing to report.
    return Find<QLabel>("message")->text();
}

} // namespace velantor::material_window::test
