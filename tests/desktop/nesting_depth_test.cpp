// A start pressed again and again inside bunch runs nests one run per click. Each depth is tried
// in a child process started with the usual 8 MiB stack limit, so that a crash cannot take the
// test runner down and the child's start-up has to raise the limit itself, as the program does.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "form_fixture.h"

#include "desktop/form1.h"
#include "model/run_state.h"
#include "desktop/stack.h"

namespace velantor::test {

// Child mode: velantor_nesting_test --nest LEVELS [--keep-stack]
constexpr const char* kNestArgument = "--nest";
constexpr const char* kKeepStackArgument = "--keep-stack";

namespace {

constexpr rlim_t kDefaultStack = 8u << 20;

// The name the kernel gives a process (/proc/PID/comm), as ps, top and pgrep show it.
QByteArray ProcessName(const QByteArray& pid) {
    QFile file("/proc/" + pid + "/comm");
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// The kernel keeps the first 15 bytes of the executed file's name.
QByteArray NameOfFile(const QString& path) {
    return QFileInfo(path).fileName().toLocal8Bit().left(15);
}

// The usual stack limit for a child, so that its start-up has to raise it.
void DefaultStack() {
    rlimit limit{};
    getrlimit(RLIMIT_STACK, &limit);
    limit.rlim_cur = kDefaultStack;
    setrlimit(RLIMIT_STACK, &limit);
}

// The child: nests `Target` bunch runs by clicks on "Start: Teilchenpakete", then "Ende".

int Target = 0;
int Level = 0;          // bunch runs started so far, all still nested
int ClickedAtLevel = 0; // the level whose run already has its next click on the way
const char* FirstLevelFrame = nullptr;
void (*WindowResetViewBuffer)();

// Every bunch start fills a fresh view buffer: one call per new level.
void CountLevel() {
    ++Level;
    const char* frame = static_cast<const char*>(__builtin_frame_address(0));
    if (Level == 1)
        FirstLevelFrame = frame;
    std::printf("level %d %lld\n", Level, static_cast<long long>(FirstLevelFrame - frame));
    std::fflush(stdout);
    WindowResetViewBuffer();
}

void NestingPump() {
    QCoreApplication::processEvents();
    if (ClickedAtLevel == Level)
        return;
    ClickedAtLevel = Level;
    PostWindowClick(Level < Target ? Form1->Button4 : Form1->Button2);
}

int NestChild(int argc, char** argv, int levels) {
    QApplication application(argc, argv);
    rlimit limit{};
    getrlimit(RLIMIT_STACK, &limit);
    std::printf("stack-limit %llu\n", static_cast<unsigned long long>(limit.rlim_cur));
    std::printf("comm %s\n", ProcessName("self").constData());
    Target = levels;
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 2;
    QTest::mouseClick(form.Button1, Qt::LeftButton); // "Simulation" uncovers the start buttons
    WindowResetViewBuffer = RunHooks.ResetViewBuffer;
    RunHooks.ResetViewBuffer = CountLevel;
    RunHooks.ProcessEvents = NestingPump;
    PostWindowClick(form.Button4);
    while (form.isVisible())
        QCoreApplication::processEvents();
    std::printf("closed\n");
    return 0;
}

// The parent: what a child reported.

struct TNesting {
    QProcess::ExitStatus Status;
    int ExitCode;
    unsigned long long StackLimit; ///< bytes, soft limit after the child's start-up
    int Levels;                    ///< bunch runs nested when the child ended or died
    long long LevelBytes;          ///< stack between the first level and the deepest one
    bool Closed;                   ///< "Ende" unwound every run and the window closed
    QByteArray Name;               ///< the child's process name after its start-up
};

TNesting Nest(int levels, bool raiseAtStartUp) {
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    QStringList arguments{kNestArgument, QString::number(levels)};
    if (!raiseAtStartUp)
        arguments << kKeepStackArgument;
    child.setArguments(arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(environment);
    child.setChildProcessModifier(DefaultStack);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start();
    child.waitForFinished(600000);

    TNesting result{child.exitStatus(), child.exitCode(), 0, 0, 0, false, {}};
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words[0] == "stack-limit" && words.size() == 2)
            result.StackLimit = words[1].toULongLong();
        else if (words[0] == "level" && words.size() == 3) {
            result.Levels = words[1].toInt();
            result.LevelBytes = words[2].toLongLong();
        } else if (words[0] == "closed") {
            result.Closed = true;
        } else if (words[0] == "comm" && words.size() == 2) {
            result.Name = words[1];
        }
    }
    return result;
}

double KiBPerLevel(const TNesting& n) {
    return n.Levels > 1 ? n.LevelBytes / 1024.0 / (n.Levels - 1) : 0;
}

void Report(const char* what, const TNesting& n) {
    std::printf("%s: %d levels, %.2f KiB of stack per level, soft limit %llu KiB\n", what, n.Levels,
                KiBPerLevel(n), n.StackLimit / 1024);
}

TEST(NestedBunchRuns, TenThousandClickedLevelsFitTheStackOfTheStartUp) {
    const TNesting n = Nest(10000, true);
    Report("raised at start-up", n);
    EXPECT_EQ(n.StackLimit, kMainStackBytes);
    EXPECT_EQ(n.Status, QProcess::NormalExit) << "died at level " << n.Levels;
    EXPECT_EQ(n.ExitCode, 0);
    EXPECT_EQ(n.Levels, 10000);
    EXPECT_TRUE(n.Closed);
    // Executed again to raise the stack, and still called after its own file.
    EXPECT_EQ(n.Name, NameOfFile(QCoreApplication::applicationFilePath()));
}

// The real program, started by its bare name from PATH as a desktop or a shell starts it: after
// its start-up has raised the stack by executing itself again, it is still called "velantor"
// and runs its own file.
TEST(StartUp, TheProgramKeepsItsNameWhenItRaisesTheStack) {
    const QFileInfo program(QStringLiteral(VELANTOR_PROGRAM));
    ASSERT_TRUE(program.isExecutable()) << VELANTOR_PROGRAM;
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("PATH", program.absolutePath() + ":" + environment.value("PATH"));
    shell.setProcessEnvironment(environment);
    shell.setChildProcessModifier(DefaultStack);
    shell.start("/bin/sh", {"-c", "exec velantor"});
    ASSERT_TRUE(shell.waitForStarted(10000));
    const QByteArray pid = QByteArray::number(shell.processId());

    // The environment a program was executed with shows the marker only once the start-up has
    // executed it again; the kernel named it then.
    const auto reExecuted = [&] {
        QFile environ("/proc/" + pid + "/environ");
        return environ.open(QIODevice::ReadOnly) &&
               environ.readAll().split('\0').contains(QByteArray(kStackMarker) + "=" +
                                                      QByteArray::number(kDefaultStack));
    };
    QElapsedTimer timer;
    timer.start();
    while (!reExecuted() && timer.elapsed() < 20000 && shell.state() == QProcess::Running)
        QThread::msleep(20);
    const bool wasReExecuted = reExecuted();
    const QByteArray name = ProcessName(pid);
    const QString image = QFile::symLinkTarget("/proc/" + pid + "/exe");
    shell.kill();
    shell.waitForFinished(10000);
    EXPECT_TRUE(wasReExecuted);
    EXPECT_EQ(name, "velantor");
    EXPECT_EQ(QFileInfo(image).canonicalFilePath(), program.canonicalFilePath());
}

// A measurement, on request: how deep the same clicks go on the stack the system gives.
TEST(NestedBunchRuns, DISABLED_DefaultStackDepth) {
    const TNesting n = Nest(100000, false);
    Report("default 8 MiB stack", n);
    EXPECT_EQ(n.StackLimit, kDefaultStack);
    EXPECT_EQ(n.Status, QProcess::CrashExit);
}

} // namespace
} // namespace velantor::test

int main(int argc, char** argv) {
    using velantor::test::kKeepStackArgument;
    using velantor::test::kNestArgument;
    const bool keepStack = argc >= 4 && std::strcmp(argv[3], kKeepStackArgument) == 0;
    if (!keepStack)
        velantor::RaiseStackLimit(argv); // as the program starts
    if (argc >= 3 && std::strcmp(argv[1], kNestArgument) == 0)
        return velantor::test::NestChild(argc, argv, std::atoi(argv[2]));

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
