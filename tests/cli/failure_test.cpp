// velantor-cli where writing fails or the runner is stopped: a full file system, a full or closed
// standard output, signals to the runner alone, a lost worker, names too long and targets that
// are no regular files. Each case checks the exit status, the message and that nothing is left.
#include "cli_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace velantor::test;

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

QStringList Arguments(const std::vector<std::string>& args, const QString& folder) {
    QStringList list;
    for (const std::string& arg : args)
        list << QString::fromStdString(arg).replace("%", folder);
    return list;
}

// A tmpfs of a few pages in a scratch folder; unmounted at the end.
class TTmpfs {
public:
    TTmpfs() {
        if (geteuid() != 0) {
            Skipped = "mounting a tmpfs needs root";
            return;
        }
        Path = Scratch.filePath("disk");
        const QByteArray path = QFile::encodeName(Path);
        if (!QDir().mkdir(Path) || mount("tmpfs", path.constData(), "tmpfs", 0, "size=64k") != 0) {
            Skipped = std::string("the tmpfs could not be mounted: ") + std::strerror(errno);
            return;
        }
        Mounted = true;
    }
    ~TTmpfs() {
        if (Mounted)
            umount2(QFile::encodeName(Path).constData(), MNT_DETACH);
    }
    TTmpfs(const TTmpfs&) = delete;
    TTmpfs& operator=(const TTmpfs&) = delete;

    /// Filled to the last byte.
    void Fill() {
        QFile filler(Path + "/filler");
        filler.open(QIODevice::WriteOnly);
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    /// Mounted again read-only, as it is.
    bool MakeReadOnly() {
        return mount("tmpfs", QFile::encodeName(Path).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                     "size=64k") == 0;
    }

    QTemporaryDir Scratch;
    QString Path;
    std::string Skipped; ///< why the test cannot run here; empty when it can
    bool Mounted = false;
};

struct TFullCase {
    const char* Name;
    std::vector<std::string> Args; ///< "%": the full file system
    const char* Stdout = nullptr;  ///< the file there that stdout is redirected to
};

void PrintTo(const TFullCase& c, std::ostream* os) {
    *os << c.Name;
}

class CliOnAFullDisk : public testing::TestWithParam<TFullCase> {};

TEST_P(CliOnAFullDisk, FailsWithTheReasonAndLeavesNoFile) {
    TTmpfs disk;
    if (!disk.Skipped.empty())
        GTEST_SKIP() << disk.Skipped;
    disk.Fill();
    QProcess runner;
    if (GetParam().Stdout)
        runner.setStandardOutputFile(disk.Path + "/" + GetParam().Stdout);
    runner.start(VELANTOR_CLI, Arguments(GetParam().Args, disk.Path) << "--progress"
                                                                     << "lines");
    ASSERT_TRUE(runner.waitForFinished(120000));
    const QString err = QString::fromUtf8(runner.readAllStandardError());
    EXPECT_EQ(runner.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(QRegularExpression("(^|\n)error no-space\nvelantor-cli: cannot write "
                                                "[^\n]*: No space left on device\n$")))
        << err.toStdString();
    QStringList left = Entries(disk.Path);
    left.removeAll("filler");
    left.removeAll(GetParam().Stdout);
    EXPECT_EQ(left, QStringList()) << "no file, no temporary file";
}

INSTANTIATE_TEST_SUITE_P(
    Writes, CliOnAFullDisk,
    testing::Values(
        TFullCase{"Frames", {"single", "--max-steps", "2000", "--every", "1000", "--frames", "%"}},
        TFullCase{"SmallGif", {"bunch", "--steps", "400", "--every", "200", "--gif", "%/b.gif"}},
        TFullCase{"GifOfASingleRun", {"single", "--max-steps", "500", "--gif", "%/s.gif"}},
        TFullCase{"PngPlot", {"single", "--gaps", "--plot", "%/gaps.png"}},
        TFullCase{"SvgPlot", {"scan", "--from", "1990", "--to", "2000", "--plot", "%/c.svg"}},
        TFullCase{"Worksheet", {"worksheet", "--out", "%/sheet.pdf"}},
        TFullCase{"RedirectedCsv", {"scan", "--from", "500", "--to", "1200"}, "t.csv"}),
    [](const auto& info) { return std::string(info.param.Name); });

enum class TDisk {
    FailingFlush, ///< every fsync fails, after each write() went through
    ReadOnly,     ///< a read-only mount
};

struct TKeptCase {
    const char* Name;
    TDisk Disk;
    std::vector<std::string> Args; ///< "%": the disk's folder
    const char* Target;            ///< in that folder, there before with old content
    const char* Code;
    const char* Reason;
    int Status = 1; ///< 2: refused with the command line, before the runs
};

void PrintTo(const TKeptCase& c, std::ostream* os) {
    *os << c.Name;
}

class CliWriteFails : public testing::TestWithParam<TKeptCase> {};

// The disk's reason, and the file that was there keeps its content: nothing is renamed over it
// before its bytes are on the disk.
TEST_P(CliWriteFails, WithTheDisksReasonAndTheOldFileKept) {
    const TKeptCase& c = GetParam();
    QTemporaryDir scratch;
    TTmpfs mounted;
    QString folder = scratch.path();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (c.Disk == TDisk::ReadOnly) {
        if (!mounted.Skipped.empty())
            GTEST_SKIP() << mounted.Skipped;
        folder = mounted.Path;
    } else {
        env.insert("LD_PRELOAD", FAILING_FSYNC);
        // A sanitized runner takes a library preloaded before its runtime.
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    }
    const QString target = folder + "/" + c.Target;
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("OLD\n") == 4);
    }
    if (c.Disk == TDisk::ReadOnly)
        ASSERT_TRUE(mounted.MakeReadOnly()) << std::strerror(errno);
    QProcess runner;
    runner.setProcessEnvironment(env);
    runner.setStandardOutputFile(QProcess::nullDevice());
    runner.start(VELANTOR_CLI, Arguments(c.Args, folder) << "--progress"
                                                         << "lines");
    ASSERT_TRUE(runner.waitForFinished(120000));
    const std::string err = runner.readAllStandardError().toStdString();
    EXPECT_EQ(runner.exitCode(), c.Status) << err;
    const QRegularExpression expected(
        QString("(^|\n)error %1\nvelantor-cli: (--[a-z]+: )?cannot write %2: %3\n$")
            .arg(c.Code, QRegularExpression::escape(target), c.Reason));
    EXPECT_TRUE(expected.match(QString::fromStdString(err)).hasMatch()) << err;
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "OLD\n");
    EXPECT_EQ(Entries(folder), QStringList(c.Target)) << "no temporary file";
}

const std::vector<std::string> kScanPlot = {"scan", "--over", "voltage", "--from", "100",
                                            "--to", "101",    "--plot",  "%/t.png"};

INSTANTIATE_TEST_SUITE_P(
    Disks, CliWriteFails,
    testing::Values(TKeptCase{"FlushOfAScanPlot", TDisk::FailingFlush, kScanPlot, "t.png", "io",
                              "Input/output error"},
                    TKeptCase{"FlushOfAGapsSvg",
                              TDisk::FailingFlush,
                              {"single", "--gaps", "--plot", "%/g.svg"},
                              "g.svg",
                              "io",
                              "Input/output error"},
                    TKeptCase{"FlushOfAGif",
                              TDisk::FailingFlush,
                              {"single", "--max-steps", "500", "--gif", "%/s.gif"},
                              "s.gif",
                              "io",
                              "Input/output error"},
                    TKeptCase{"FlushOfAWorksheet",
                              TDisk::FailingFlush,
                              {"worksheet", "--out", "%/w.pdf"},
                              "w.pdf",
                              "io",
                              "Input/output error"},
                    TKeptCase{"ReadOnlyScanPlot", TDisk::ReadOnly, kScanPlot, "t.png", "read-only",
                              "Read-only file system"},
                    TKeptCase{"ReadOnlyGif",
                              TDisk::ReadOnly,
                              {"single", "--max-steps", "500", "--gif", "%/s.gif"},
                              "s.gif",
                              "read-only",
                              "Read-only file system"},
                    TKeptCase{"ReadOnlyWorksheet",
                              TDisk::ReadOnly,
                              {"worksheet", "--out", "%/w.pdf"},
                              "w.pdf",
                              "read-only",
                              "Read-only file system",
                              2}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TLinkCase {
    const char* Name;
    const char* Link;    ///< what the link given holds ("%": the folder); none: a plain name
    std::string Given;   ///< the target on the command line
    std::string Written; ///< the file that gets the picture; empty: nothing is written
    const char* Code = nullptr;
    const char* Reason = nullptr;
};

void PrintTo(const TLinkCase& c, std::ostream* os) {
    *os << c.Name;
}

class CliThroughLinks : public testing::TestWithParam<TLinkCase> {};

// Through a link the runner writes the link's target, dangling or not, and keeps the link; it
// makes no folder, and where the target's folder is missing it says so.
TEST_P(CliThroughLinks, WritesTheTargetAndKeepsTheLink) {
    const TLinkCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid() && QDir(dir.path()).mkdir("out"));
    {
        QFile old(dir.filePath("old.png"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("OLD") == 3);
    }
    const auto inFolder = [&](const std::string& text) {
        return QString::fromStdString(text).replace("%", dir.path());
    };
    const QString given = inFolder(c.Given), link = c.Link ? inFolder(c.Link) : QString();
    if (c.Link)
        ASSERT_EQ(
            symlink(QFile::encodeName(link).constData(), QFile::encodeName(given).constData()), 0);
    QProcess runner;
    runner.setStandardOutputFile(QProcess::nullDevice());
    runner.start(VELANTOR_CLI, {"single", "--gaps", "--plot", given, "--progress", "lines"});
    ASSERT_TRUE(runner.waitForFinished(60000));
    const std::string err = runner.readAllStandardError().toStdString();
    if (c.Written.empty()) {
        EXPECT_EQ(runner.exitCode(), 1);
        EXPECT_EQ(err, std::string("error ") + c.Code + "\nvelantor-cli: cannot write " +
                           given.toStdString() + ": " + c.Reason + "\n");
    } else {
        EXPECT_EQ(runner.exitCode(), 0) << err;
        QFile written(inFolder(c.Written));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << c.Written;
        EXPECT_TRUE(written.readAll().startsWith("\x89PNG"));
    }
    if (c.Link) {
        char held[PATH_MAX];
        const ssize_t length = readlink(QFile::encodeName(given).constData(), held, sizeof held);
        EXPECT_EQ(QFile::decodeName(QByteArray(held, std::max<ssize_t>(length, 0))), link)
            << "the link is kept as it was";
    }
    EXPECT_EQ(Entries(dir.filePath("out")),
              c.Written.starts_with("%/out/")
                  ? QStringList(QFileInfo(inFolder(c.Written)).fileName())
                  : QStringList())
        << "no folder made, no temporary file";
    EXPECT_EQ(Entries(dir.path()).filter(QRegularExpression("^\\.")), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Targets, CliThroughLinks,
    testing::Values(TLinkCase{"NameOf255Bytes", nullptr, "%/" + std::string(251, 'n') + ".png",
                              "%/" + std::string(251, 'n') + ".png"},
                    TLinkCase{"LinkToAFile", "old.png", "%/l.png", "%/old.png"},
                    TLinkCase{"DanglingLink", "out/x.png", "%/d.png", "%/out/x.png"},
                    TLinkCase{"DanglingAbsoluteLink", "%/out/y.png", "%/a.png", "%/out/y.png"},
                    TLinkCase{"DanglingLinkIntoAMissingFolder", "out/nowhere/x.png", "%/d.png", "",
                              "no-folder", "No such file or directory"}),
    [](const auto& info) { return std::string(info.param.Name); });

class CliFullOutput : public testing::TestWithParam<std::vector<std::string>> {};

// Every command checks its standard output before it exits: full, or closed.
TEST_P(CliFullOutput, ExitsWithStatus1AndSaysWhy) {
    QProcess full;
    full.setStandardOutputFile("/dev/full");
    full.start(VELANTOR_CLI, Arguments(GetParam(), ""));
    ASSERT_TRUE(full.waitForFinished(60000));
    EXPECT_EQ(full.exitCode(), 1);
    EXPECT_EQ(full.readAllStandardError(),
              "velantor-cli: cannot write the output: No space left on device\n");

    QProcess closed;
    closed.start("/bin/sh", QStringList{"-c", "exec \"$0\" \"$@\" >&-", VELANTOR_CLI} +
                                Arguments(GetParam(), ""));
    ASSERT_TRUE(closed.waitForFinished(60000));
    EXPECT_EQ(closed.exitCode(), 1);
    EXPECT_EQ(closed.readAllStandardError(),
              "velantor-cli: cannot write the output: Bad file descriptor\n");
}

INSTANTIATE_TEST_SUITE_P(Commands, CliFullOutput,
                         testing::Values(std::vector<std::string>{"single"},
                                         std::vector<std::string>{"single", "--gaps", "--csv"},
                                         std::vector<std::string>{"scan", "--from", "1990", "--to",
                                                                  "2000", "--jobs", "2"},
                                         std::vector<std::string>{"bunch", "--steps", "50",
                                                                  "--seed", "1"},
                                         std::vector<std::string>{"help", "scan"},
                                         std::vector<std::string>{"--version"}),
                         [](const auto& info) { return CaseName(info.param); });

// The worker processes of the runner, as the kernel lists its children.
std::vector<pid_t> Children(qint64 pid) {
    QFile file(QString("/proc/%1/task/%1/children").arg(pid));
    std::vector<pid_t> children;
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& word : file.readAll().split(' '))
            if (!word.trimmed().isEmpty())
                children.push_back(static_cast<pid_t>(word.trimmed().toInt()));
    return children;
}

// Ended: no such process, or a zombie that a reaper other than the runner has yet to collect.
bool Gone(pid_t pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}

// Waits, for up to `seconds`, until `ready` holds.
template <class TReady> bool WaitFor(TReady ready, int seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QThread::msleep(10);
    }
    return true;
}

struct TSignalCase {
    const char* Name;
    int Signal;
    std::vector<std::string> Args; ///< "%": a folder for frames
    size_t Workers;                ///< to wait for before the signal; 0: until a frame is drawn
};

void PrintTo(const TSignalCase& c, std::ostream* os) {
    *os << c.Name;
}

class CliSignal : public testing::TestWithParam<TSignalCase> {};

// A signal to the runner's own process, as a program's terminate() sends it, ends the workers at
// once; the drawing application's runtime folder and the frame being written go with it.
TEST_P(CliSignal, EndsTheWorkersAndLeavesNoFolder) {
    QTemporaryDir tmp, frames;
    ASSERT_TRUE(tmp.isValid() && frames.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", tmp.path());
    env.remove("XDG_RUNTIME_DIR");
    QProcess runner;
    runner.setProcessEnvironment(env);
    runner.start(VELANTOR_CLI, Arguments(GetParam().Args, frames.path()));
    ASSERT_TRUE(runner.waitForStarted());
    const qint64 pid = runner.processId();
    std::vector<pid_t> workers;
    ASSERT_TRUE(WaitFor([&] {
        workers = Children(pid);
        return GetParam().Workers ? workers.size() == GetParam().Workers
                                  : Entries(frames.path()).size() >= 2;
    }));
    kill(static_cast<pid_t>(pid), GetParam().Signal);
    const auto sent = std::chrono::steady_clock::now();
    // At once: seconds on a busy machine, where the scan itself would run for many minutes.
    ASSERT_TRUE(runner.waitForFinished(20000));
    EXPECT_EQ(runner.exitStatus(), QProcess::CrashExit) << "ended by the signal";
    EXPECT_TRUE(WaitFor([&] { return std::all_of(workers.begin(), workers.end(), Gone); }, 20));
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(20));
    EXPECT_EQ(Entries(tmp.path()), QStringList());
    EXPECT_EQ(Entries(frames.path()).filter(QRegularExpression("^\\.")), QStringList());
}

const std::vector<std::string> kSlowScan = {"scan", "--speed", "1",      "--from", "500",
                                            "--to", "4000",    "--jobs", "2"};
const std::vector<std::string> kSlowBeamScan = {"scan",   "--bunch", "--steps", "100000000",
                                                "--from", "1900",    "--to",    "2000",
                                                "--jobs", "2",       "--seed",  "1"};
const std::vector<std::string> kSlowFrames = {"single", "--speed",  "1", "--every",
                                              "2000",   "--frames", "%"};

INSTANTIATE_TEST_SUITE_P(
    ToTheRunnerAlone, CliSignal,
    testing::Values(TSignalCase{"TermDuringScan", SIGTERM, kSlowScan, 2},
                    TSignalCase{"IntDuringScan", SIGINT, kSlowScan, 2},
                    TSignalCase{"HupDuringScan", SIGHUP, kSlowScan, 2},
                    TSignalCase{"KillDuringScanLeavesNoOrphans", SIGKILL, kSlowScan, 2},
                    TSignalCase{"TermDuringBeamScan", SIGTERM, kSlowBeamScan, 2},
                    TSignalCase{"IntDuringBeamScan", SIGINT, kSlowBeamScan, 2},
                    TSignalCase{"TermWhileDrawing", SIGTERM, kSlowFrames, 0},
                    TSignalCase{"IntWhileDrawing", SIGINT, kSlowFrames, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// A worker killed mid-scan ends the scan: the others stop, the runner says where.
TEST(CliLostWorker, EndsTheScanAndNamesThePosition) {
    QProcess runner;
    runner.start(VELANTOR_CLI, Arguments(kSlowScan, "") << "--progress"
                                                        << "lines");
    ASSERT_TRUE(runner.waitForStarted());
    std::vector<pid_t> workers;
    ASSERT_TRUE(WaitFor([&] { return (workers = Children(runner.processId())).size() == 2; }));
    kill(workers[0], SIGKILL);
    ASSERT_TRUE(runner.waitForFinished(20000));
    EXPECT_EQ(runner.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(runner.exitCode(), 1);
    EXPECT_TRUE(WaitFor([&] { return Gone(workers[1]); }, 20));
    const std::string err = runner.readAllStandardError().toStdString();
    const QRegularExpressionMatch lost =
        QRegularExpression("\nerror lost-worker frequency=(\\d+)\nvelantor-cli: the scan lost its "
                           "worker at frequency=(\\d+) \\(Killed\\); the table is incomplete\n$")
            .match(QString::fromStdString(err));
    ASSERT_TRUE(lost.hasMatch()) << err;
    EXPECT_EQ(lost.captured(1), lost.captured(2));
    const std::string out = runner.readAllStandardOutput().toStdString();
    EXPECT_EQ(out.find("\n" + lost.captured(1).toStdString() + ","), std::string::npos)
        << "no row for the lost position";
}

struct TTargetCase {
    std::vector<std::string> Args; ///< "%": the scratch folder
    std::string Message;           ///< after "velantor-cli: "
    const char* Code;
};

// The command and the option, without the long names.
std::string TargetCaseName(const TTargetCase& c) {
    return CaseName({c.Args.front(), c.Args[c.Args.size() - 2]});
}

void PrintTo(const TTargetCase& c, std::ostream* os) {
    *os << TargetCaseName(c);
}

class CliRefusedTarget : public testing::TestWithParam<TTargetCase> {};

// Refused before any run, with exit status 2 and the error line's code; what the target names
// stays as it was.
TEST_P(CliRefusedTarget, BeforeAnyRunAndLeftAlone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::link("/dev/null", dir.filePath("null.gif")));
    ASSERT_TRUE(QFile::link("/dev/full", dir.filePath("full.png")));
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("fifo.pdf")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.svg"));
    const QStringList before = Entries(dir.path());
    QProcess runner;
    runner.start(VELANTOR_CLI, Arguments(GetParam().Args, dir.path()) << "--progress"
                                                                      << "lines");
    ASSERT_TRUE(runner.waitForFinished(10000));
    EXPECT_EQ(runner.exitCode(), 2);
    EXPECT_EQ(runner.readAllStandardOutput(), "");
    EXPECT_EQ(
        runner.readAllStandardError().toStdString(),
        "error " + std::string(GetParam().Code) + "\nvelantor-cli: " +
            QString::fromStdString(GetParam().Message).replace("%", dir.path()).toStdString() +
            "\n");
    EXPECT_EQ(Entries(dir.path()), before);
    EXPECT_EQ(QFileInfo(dir.filePath("null.gif")).symLinkTarget(), "/dev/null");
    EXPECT_EQ(QFileInfo(dir.filePath("full.png")).symLinkTarget(), "/dev/full");
    struct stat device;
    ASSERT_EQ(stat("/dev/full", &device), 0);
    EXPECT_TRUE(S_ISCHR(device.st_mode));
}

const std::string kLong(300, 'n');

INSTANTIATE_TEST_SUITE_P(
    Targets, CliRefusedTarget,
    testing::Values(
        TTargetCase{{"single", "--gif", "%/" + kLong + ".gif"},
                    "--gif: cannot write %/" + kLong + ".gif: File name too long",
                    "name-too-long"},
        TTargetCase{{"single", "--gaps", "--plot", "%/" + kLong + ".png"},
                    "--plot: cannot write %/" + kLong + ".png: File name too long",
                    "name-too-long"},
        TTargetCase{{"scan", "--from", "500", "--to", "4000", "--plot", "%/" + kLong + ".svg"},
                    "--plot: cannot write %/" + kLong + ".svg: File name too long",
                    "name-too-long"},
        TTargetCase{{"bunch", "--steps", "10", "--spectrum", "%/" + kLong + ".png"},
                    "--spectrum: cannot write %/" + kLong + ".png: File name too long",
                    "name-too-long"},
        TTargetCase{{"bunch", "--steps", "10", "--phase-space", "%/" + kLong + ".gif"},
                    "--phase-space: cannot write %/" + kLong + ".gif: File name too long",
                    "name-too-long"},
        TTargetCase{{"worksheet", "--out", "%/" + kLong + ".pdf"},
                    "--out: cannot write %/" + kLong + ".pdf: File name too long",
                    "name-too-long"},
        TTargetCase{{"single", "--frames", "%/" + kLong},
                    "--frames: cannot write %/" + kLong + ": File name too long",
                    "name-too-long"},
        TTargetCase{{"single", "--gaps", "--plot", "%/" + std::string(252, 'n') + ".png"},
                    "--plot: cannot write %/" + std::string(252, 'n') + ".png: File name too long",
                    "name-too-long"},
        TTargetCase{{"single", "--gif", "%/null.gif"},
                    "--gif: cannot write %/null.gif: it is not a regular file",
                    "not-a-file"},
        TTargetCase{{"scan", "--from", "2000", "--to", "2000", "--plot", "%/full.png"},
                    "--plot: cannot write %/full.png: it is not a regular file",
                    "not-a-file"},
        TTargetCase{{"worksheet", "--out", "%/fifo.pdf"},
                    "--out: cannot write %/fifo.pdf: it is not a regular file",
                    "not-a-file"},
        TTargetCase{{"bunch", "--steps", "10", "--phase-space", "%/folder.svg"},
                    "--phase-space: cannot write %/folder.svg: it is a folder",
                    "not-a-file"}),
    [](const auto& info) { return std::to_string(info.index) + "_" + TargetCaseName(info.param); });

} // namespace
