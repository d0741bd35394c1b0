// Smoke test of the installed programs: velantor-material and velantor-cli installed into a
// scratch prefix, the window started on the X server of xvfb-run and driven with real keys by
// xdotool; each page makes its result, the curve is saved through the save dialog and compared
// with what velantor-cli writes for the same command. Screenshots go to the output folder.
// Usage: material_smoke CMAKE BUILD_DIR OUTPUT_DIR
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>

#include "tests/smoke/smoke_support.h"

namespace {

using namespace velantor::test;

QString WindowId;

// Keys as a person presses them, one after the other, into the window. Without a window manager
// nobody gives the window the focus back when a dialog has closed, so each group of keys does.
void Keys(const QStringList& keys) {
    Xdotool({"windowfocus", "--sync", WindowId});
    Xdotool(QStringList{"key", "--delay", "80"} + keys);
}

void TypeText(const QString& text) {
    Xdotool({"type", "--delay", "60", text});
}

bool WaitFor(const std::function<bool()>& holds, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!holds()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(100);
    }
    return true;
}

// A result the window has made, found in its temporary folder.
QString MadeFile(const QString& temporary, const QString& pattern) {
    QDirIterator it(temporary, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: material_smoke CMAKE BUILD_DIR OUTPUT_DIR\n");
        return 2;
    }
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) {
        std::printf("xdotool is not installed: skipped\n");
        return kSkipped;
    }
    const QDir output(QString::fromLocal8Bit(argv[3]));
    QTemporaryDir scratch;
    const QDir root(scratch.path());
    for (const char* folder : {"prefix", "home", "config", "tmp", "Unterricht"})
        root.mkpath(folder);

    QProcess install;
    install.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    install.setStandardOutputFile(QProcess::nullDevice());
    install.start(QString::fromLocal8Bit(argv[1]), {"--install", QString::fromLocal8Bit(argv[2]),
                                                    "--prefix", root.filePath("prefix")});
    Check(install.waitForFinished(60000) && install.exitCode() == 0, "the programs install");
    const QDir bin(root.filePath("prefix/bin"));
    Check(QFileInfo(bin.filePath("velantor-material")).isExecutable() &&
              QFileInfo(bin.filePath("velantor-cli")).isExecutable(),
          "velantor-material and velantor-cli stand side by side");

    // A teacher's account: German numbers, the folder last used for the lesson.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", root.filePath("home"));
    env.insert("XDG_CONFIG_HOME", root.filePath("config"));
    env.insert("TMPDIR", root.filePath("tmp"));
    env.insert("LANG", "de_DE.UTF-8");
    env.insert("LC_ALL", "de_DE.UTF-8");
    env.insert("PATH", "/usr/bin:/bin"); // the runner beside the window, not one on PATH
    {
        QSettings settings(root.filePath("config/Velantor/velantor-material.conf"),
                           QSettings::IniFormat);
        settings.setValue("folders/last", root.filePath("Unterricht"));
    }

    QProcess window;
    window.setProcessEnvironment(env);
    window.setProcessChannelMode(QProcess::ForwardedChannels);
    window.start(bin.filePath("velantor-material"), {});
    Check(window.waitForStarted(10000), "velantor-material starts");
    QString& id = WindowId;
    WaitFor(
        [&] {
            id = Xdotool({"search", "--onlyvisible", "--name", "Unterrichtsmaterial"})
                     .section('\n', 0, 0);
            return !id.isEmpty();
        },
        20000);
    Check(!id.isEmpty(), "its window appears");
    if (id.isEmpty())
        return 1;
    Check(Xdotool({"getwindowname", id}) == QStringLiteral("Velantor – Unterrichtsmaterial"),
          "the caption is \"Velantor – Unterrichtsmaterial\" and nothing else");
    const QString geometry = Xdotool({"getwindowgeometry", id});
    std::printf("%s\n", qPrintable(geometry));
    Xdotool({"mousemove", "--window", id, "300", "300"});
    QThread::msleep(500);
    const QString temporary = root.filePath("tmp");
    const auto shot = [&](const char* name, int waitMs = 1500) {
        QThread::msleep(waitMs); // the preview has painted, an animation has moved on
        Screen().save(output.filePath(name));
    };

    // Resonanzkurve over the whole frequency range in steps of 0,05 MHz: the list has the focus;
    // Tab to the step, type it, Enter makes the curve.
    Keys({"Tab", "Tab", "Tab", "Tab", "ctrl+a"});
    TypeText("0,05");
    Keys({"Return"});
    QString curve;
    Check(WaitFor([&] { return !(curve = MadeFile(temporary, "resonanzkurve-*.png")).isEmpty(); },
                  120000),
          "Enter makes the resonance curve");
    shot("material_curve.png");

    // "Speichern unter …" has the focus now: Enter opens the dialog in the lesson's folder, with
    // the default name selected, which the teacher types over.
    Keys({"Return"});
    QThread::msleep(1500);
    Screen().save(output.filePath("material_save_dialog.png"));
    TypeText("kurve fuer die 10b.png");
    Xdotool({"key", "Return"}); // into the dialog, which has the focus
    const QString saved = root.filePath("Unterricht/kurve fuer die 10b.png");
    Check(WaitFor([&] { return QFileInfo::exists(saved); }, 10000), "the curve is saved");
    QThread::msleep(300);

    QProcess runner;
    runner.setProcessEnvironment(env);
    runner.setStandardOutputFile(QProcess::nullDevice());
    const QString reference = root.filePath("reference.png");
    runner.start(bin.filePath("velantor-cli"),
                 {"scan", "--over", "frequency", "--from", "500", "--to", "4000", "--step", "5",
                  "--species", "proton", "--voltage", "100", "--speed", "120", "--plot",
                  reference});
    Check(runner.waitForFinished(120000) && runner.exitCode() == 0,
          "velantor-cli draws the same curve");
    const QImage savedImage(saved);
    Check(!savedImage.isNull() && savedImage == QImage(reference),
          "the saved PNG is the picture velantor-cli writes for the same command");

    // The other pages from the keyboard: Alt+M goes to the list.
    Keys({"alt+m", "Down", "Tab", "Tab", "Tab", "ctrl+a"});
    TypeText("1,00");
    Keys({"Return"});
    Check(WaitFor([&] { return !MadeFile(temporary, "karte-*.png").isEmpty(); }, 120000),
          "the map is made");
    shot("material_map.png");

    Keys({"alt+m", "Down", "alt+e"}); // Enter in the list makes nothing; Alt+E is "Erstellen"
    Check(WaitFor([&] { return !MadeFile(temporary, "energiegewinn-*.png").isEmpty(); }, 60000),
          "the per-gap picture is made");
    shot("material_gaps.png");

    Keys({"alt+m", "Down", "alt+e"});
    Check(WaitFor([&] { return !MadeFile(temporary, "animation-*.gif").isEmpty(); }, 60000),
          "the animation is made");
    shot("material_animation.png", 5000); // the particle half way

    Keys({"alt+m", "Down", "alt+e"});
    Check(WaitFor([&] { return !MadeFile(temporary, "durchlasskurve-*.png").isEmpty(); }, 120000),
          "the transmission curve of the bunch stream is made");
    shot("material_beam.png");

    Keys({"alt+m", "Down", "alt+e"});
    Check(WaitFor([&] { return !MadeFile(temporary, "arbeitsblatt-*.pdf").isEmpty(); }, 60000),
          "the worksheet is made");
    shot("material_worksheet.png");

    // Back to the curve, whose result stays: the screenshot of the whole window for the README.
    Keys({"alt+m", "Home"});
    QThread::msleep(1500);
    const QImage screen = Screen();
    const QStringList where = Xdotool({"getwindowgeometry", "--shell", id}).split('\n');
    QRect frame;
    for (const QString& line : where) {
        const QStringList pair = line.split('=');
        if (pair.size() == 2 && pair[0] == "X")
            frame.moveLeft(pair[1].toInt());
        else if (pair.size() == 2 && pair[0] == "Y")
            frame.moveTop(pair[1].toInt());
        else if (pair.size() == 2 && pair[0] == "WIDTH")
            frame.setWidth(pair[1].toInt());
        else if (pair.size() == 2 && pair[0] == "HEIGHT")
            frame.setHeight(pair[1].toInt());
    }
    screen.save(output.filePath("material_screen.png"));
    screen.copy(frame & screen.rect()).save(output.filePath("material_window.png"));
    Check(frame.right() < screen.width() && frame.bottom() < screen.height(),
          QStringLiteral("the window (%1 x %2) fits the %3 x %4 screen")
              .arg(frame.width())
              .arg(frame.height())
              .arg(screen.width())
              .arg(screen.height()));

    // Closing the window ends the program; nothing is left in the lesson's folder but the curve.
    Keys({"ctrl+q"});
    Check(window.waitForFinished(10000), "Ctrl+Q ends the program");
    Check(QDir(root.filePath("Unterricht"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) ==
              QStringList{"kurve fuer die 10b.png"},
          "the lesson's folder holds the saved curve alone");

    std::printf("%d check(s) failed\n", Failures);
    return Failures == 0 ? 0 : 1;
}
