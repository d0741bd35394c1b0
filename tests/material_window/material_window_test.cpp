// The material window on the real widgets: the command each page builds, a short job end to end,
// cancel, errors, the keyboard and what a screen reader is told.
#include "material_page.h"
#include "number_field.h"
#include "preview.h"
#include "reader_support.h"
#include "shell_command.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <functional>
#include <memory>
#include <utility>

namespace velantor::material_window::test {

namespace {

using MaterialWindow = WindowFixture;

QString Command(const QStringList& words) {
    return ShellCommand(QStringList{"velantor-cli"} + words);
}

// --- The command line of each page -------------------------------------------------------------

struct TCommandCase {
    // One row of the command table. Name becomes the test's name, Page is the text of the
    // page-list entry to choose, Settings changes controls once that page is shown, and Expected
    // holds the runner's words after the program name.
    const char* Name;
    const char* Page;
    std::function<void(MaterialWindow&)> Settings;
    QStringList Expected; ///< "OUT" for the file in the last folder
    // File is joined to the fixture's Folder only where an Expected word is exactly "OUT". It must
    // therefore match the name the window gives the output for the page, species and scan axis,
    // e.g. "resonanzkurve-spannung-tritiumkerne.png" for a voltage scan of tritons.
    const char* File;
};

// Combines the window fixture with gtest's value parameter, so each TCommandCase runs on a freshly
// opened window.
class CommandLines : public MaterialWindow, public ::testing::WithParamInterface<TCommandCase> {};

// The page is chosen before the settings run, because fields like curveFrequency belong to one
// page and combo indices mean different things on each page.
TEST_P(CommandLines, ThePageBuildsTheRunnerCommandOfItsSettings) {
    const TCommandCase& c = GetParam();
    ChoosePage(QString::fromUtf8(c.Page));
    c.Settings(*this);
    QStringList expected = c.Expected;
    // The anchored pattern replaces only a word that is exactly "OUT", so "--plot" or a name
    // merely containing OUT stays as it is. QDir builds the path the same way the window's folder
    // path is built.
    expected.replaceInStrings(QRegularExpression("^OUT$"), QDir(Folder.path()).filePath(c.File));
    // Both sides go through std::string so that a mismatch prints both command lines in gtest's
    // output.
    EXPECT_EQ(Find<QLineEdit>("commandField")->text().toStdString(),
              Command(expected).toStdString());
}

// Settings for a case that checks the values a page starts with.
const auto kNothing = [](MaterialWindow&) {};

// Formats a value the way a user types it into a two-decimal field in the current locale, e.g.
// 19.9 becomes "19,90" under a German locale. The window passes such fields to the runner as
// hundredths, so "19,90" turns up as "--from 1990".
QString Mhz(double value) {
    return QLocale().toString(value, 'f', 2);
}

// Each case is named by its Name field. The command is compared word for word, so the order of
// options is part of what every page must produce.
INSTANTIATE_TEST_SUITE_P(Pages, CommandLines,
                         ::testing::Values(
                             TCommandCase{"CurveDefaultsAreTheWindowsStartValues",
                                          "Resonanzkurve",
                                          kNothing,
                                          {"scan", "--over", "frequency", "--from", "500", "--to",
                                           "4000", "--step", "1", "--species", "proton",
                                           "--voltage", "100", "--speed", "120", "--plot", "OUT"},
                                          "resonanzkurve-frequenz-protonen.png"},
                             TCommandCase{"CurveTypedMegahertzBecomeHundredths",
                                          "Resonanzkurve",
                                          [](MaterialWindow& w) {
                                              // 19,90 to 20,37 in steps of 0,05 become 1990, 2037
                                              // and 5 on the command line, while voltage and speed
                                              // are whole numbers and pass unchanged.
                                              w.Type("curveFrom", Mhz(19.9));
                                              w.Type("curveTo", Mhz(20.37));
                                              w.Type("curveStep", Mhz(0.05));
                                              w.Type("curveVoltage", "85");
                                              w.Type("curveSpeed", "7");
                                          },
                                          {"scan", "--over", "frequency", "--from", "1990", "--to",
                                           "2037", "--step", "5", "--species", "proton",
                                           "--voltage", "85", "--speed", "7", "--plot", "OUT"},
                                          "resonanzkurve-frequenz-protonen.png"},
                             TCommandCase{"CurveOverVoltageTakesTheFrequencyAndNoVoltage",
                                          "Resonanzkurve",
                                          [](MaterialWindow& w) {
                                              // Index 1 of curveOver scans the voltage. The fixed
                                              // setting is then the frequency, so the command
                                              // carries --frequency and drops --voltage; index 2
                                              // of curveSpecies is the triton.
                                              w.Find<QComboBox>("curveOver")->setCurrentIndex(1);
                                              w.Find<QComboBox>("curveSpecies")->setCurrentIndex(2);
                                              w.Type("curveFrom", "50");
                                              w.Type("curveTo", "150");
                                              w.Type("curveStep", "5");
                                              // 11,56 typed here becomes "--frequency 1156".
                                              w.Type("curveFrequency", Mhz(11.56));
                                          },
                                          {"scan", "--over", "voltage", "--from", "50", "--to",
                                           "150", "--step", "5", "--species", "triton",
                                           "--frequency", "1156", "--speed", "120", "--plot",
                                           "OUT"},
                                          "resonanzkurve-spannung-tritiumkerne.png"},
                             TCommandCase{
                                 "CurveOverSpeedKeepsVoltageAndFrequency",
                                 "Resonanzkurve",
                                 [](MaterialWindow& w) {
                                     // Scanning over speed keeps both voltage and frequency at
                                     // their defaults, and the range becomes 1 to 400 in steps of
                                     // 1; index 1 of the species is the deuteron.
                                     w.Find<QComboBox>("curveOver")->setCurrentIndex(2);
                                     w.Find<QComboBox>("curveSpecies")->setCurrentIndex(1);
                                 },
                                 {"scan", "--over", "speed", "--from", "1", "--to", "400", "--step",
                                  "1", "--species", "deuteron", "--voltage", "100", "--frequency",
                                  "2000", "--plot", "OUT"},
                                 "resonanzkurve-simulationsgeschwindigkeit-deuteriumkerne.png"},
                             TCommandCase{"MapDefaults",
                                          "Karte",
                                          kNothing,
                                          {"scan",           "--map", "--from",       "500",
                                           "--to",           "4000",  "--step",       "25",
                                           "--voltage-from", "10",    "--voltage-to", "200",
                                           "--voltage-step", "10",    "--species",    "proton",
                                           "--speed",        "120",   "--plot",       "OUT"},
                                          "karte-protonen.png"},
                             TCommandCase{"MapRanges",
                                          "Karte",
                                          [](MaterialWindow& w) {
                                              // 10,00 to 30,50 in steps of 0,50 become 1000, 3050
                                              // and 50, while the voltage range and the speed are
                                              // passed as typed.
                                              w.Type("mapFrequencyFrom", Mhz(10));
                                              w.Type("mapFrequencyTo", Mhz(30.5));
                                              w.Type("mapFrequencyStep", Mhz(0.5));
                                              w.Type("mapVoltageFrom", "50");
                                              w.Type("mapVoltageTo", "150");
                                              w.Type("mapVoltageStep", "25");
                                              w.Type("mapSpeed", "400");
                                          },
                                          {"scan",           "--map", "--from",       "1000",
                                           "--to",           "3050",  "--step",       "50",
                                           "--voltage-from", "50",    "--voltage-to", "150",
                                           "--voltage-step", "25",    "--species",    "proton",
                                           "--speed",        "400",   "--plot",       "OUT"},
                                          "karte-protonen.png"},
                             TCommandCase{"GapsOfOneRun",
                                          "Energiegewinn in den Spalten",
                                          [](MaterialWindow& w) {
                                              // Only species and frequency change; the rest of the
                                              // command shows the page defaults, voltage 100 and
                                              // speed 120.
                                              w.Find<QComboBox>("gapsSpecies")->setCurrentIndex(1);
                                              w.Type("gapsFrequency", Mhz(17));
                                          },
                                          {"single", "--gaps", "--species", "deuteron", "--voltage",
                                           "100", "--frequency", "1700", "--speed", "120", "--plot",
                                           "OUT"},
                                          "energiegewinn-deuteriumkerne.png"},
                             TCommandCase{
                                 "SingleRunAnimation",
                                 "Animation",
                                 [](MaterialWindow& w) { w.Type("animationDelay", Mhz(0.1)); },
                                 {"single", "--species", "proton", "--voltage", "100",
                                  "--frequency", "2000", "--speed", "120", "--gif", "OUT",
                                  "--delay", "10"},
                                 "animation-teilchen-protonen.gif"},
                             TCommandCase{"BunchStreamAnimation",
                                          "Animation",
                                          [](MaterialWindow& w) {
                                              // Index 1 of animationRun switches from one particle
                                              // to a stream of bunches. That changes the
                                              // subcommand to "bunch" and puts --steps, --every
                                              // and --seed before the shared physics options.
                                              w.Find<QComboBox>("animationRun")->setCurrentIndex(1);
                                              w.Type("animationSteps", "5000");
                                              w.Type("animationEvery", "50");
                                              w.Type("animationSpeed", "200");
                                          },
                                          {"bunch", "--steps", "5000", "--every", "50",
                                           "--seed", "1", "--species", "proton", "--voltage",
                                           "100", "--frequency", "2000", "--speed",
                                           "200", "--gif", "OUT", "--delay", "4"},
                                          "animation-teilchenpakete-protonen.gif"},
                             TCommandCase{"BeamTransmissionOverFrequency",
                                          "Teilchenpakete",
                                          kNothing,
                                          {"scan",      "--bunch", "--over",    "frequency",
                                           "--from",    "1900",    "--to",      "2100",
                                           "--step",    "25",      "--steps",   "60000",
                                           "--seed",    "1",       "--species", "proton",
                                           "--voltage", "100",     "--speed",   "120",
                                           "--plot",    "OUT"},
                                          "durchlasskurve-protonen.png"},
                             TCommandCase{
                                 "BeamSpectrumAtOneFrequency",
                                 "Teilchenpakete",
                                 [](MaterialWindow& w) {
                                     // beamPicture index 1 asks for the energy spectrum at one
                                     // frequency. The command then leaves the frequency scan and
                                     // uses the bunch subcommand with --spectrum.
                                     w.Find<QComboBox>("beamPicture")->setCurrentIndex(1);
                                     w.Type("beamFrequency", Mhz(20.5));
                                     w.Type("beamSteps", "30000");
                                     w.Type("beamSeed", "7");
                                 },
                                 {"bunch", "--steps", "30000", "--seed", "7", "--species", "proton",
                                  "--voltage", "100", "--frequency", "2050", "--speed", "120",
                                  "--spectrum", "OUT"},
                                 "energiespektrum-protonen.png"},
                             TCommandCase{"BeamPhaseSpace",
                                          "Teilchenpakete",
                                          [](MaterialWindow& w) {
                                              // Index 2 of beamPicture is the phase space; steps
                                              // and seed stay at their defaults of 60000 and 1.
                                              w.Find<QComboBox>("beamPicture")->setCurrentIndex(2);
                                              w.Find<QComboBox>("beamSpecies")->setCurrentIndex(1);
                                          },
                                          {"bunch", "--steps", "60000", "--seed", "1", "--species",
                                           "deuteron", "--voltage", "100", "--frequency", "2000",
                                           "--speed", "120", "--phase-space", "OUT"},
                                          "phasenraum-deuteriumkerne.png"},
                             TCommandCase{"BeamEnergyAlongTheLine",
                                          "Teilchenpakete",
                                          [](MaterialWindow& w) {
                                              // Index 3 of beamPicture draws the energy along the
                                              // line, again with the default steps, seed and
                                              // species.
                                              w.Find<QComboBox>("beamPicture")->setCurrentIndex(3);
                                          },
                                          {"bunch", "--steps", "60000", "--seed", "1", "--species",
                                           "proton", "--voltage", "100", "--frequency", "2000",
                                           "--speed", "120", "--energy-along", "OUT"},
                                          "energie-entlang-protonen.png"},
                             TCommandCase{
                                 "WorksheetOfOneSetting",
                                 "Arbeitsblatt",
                                 [](MaterialWindow& w) { w.Type("worksheetVoltage", "120"); },
                                 {"worksheet", "--species", "proton", "--voltage", "120",
                                  "--frequency", "2000", "--speed", "120", "--out", "OUT"},
                                 "arbeitsblatt-protonen.pdf"},
                             TCommandCase{"WorksheetForGroupsTakesNoVoltageOrFrequency",
                                          "Arbeitsblatt",
                                          [](MaterialWindow& w) { w.Type("worksheetGroups", "4"); },
                                          {"worksheet", "--species", "proton", "--speed", "120",
                                           "--groups", "4", "--out", "OUT"},
                                          "arbeitsblatt-4-gruppen.pdf"},
                             TCommandCase{"PresetOfTheSpecies",
                                          "Energiegewinn in den Spalten",
                                          [](MaterialWindow& w) {
                                              // The voltage typed first is overwritten by the
                                              // preset. After the click the command holds voltage
                                              // 100 and the triton's frequency 1156, so the preset
                                              // sets both fields for the chosen species.
                                              w.Type("gapsVoltage", "40");
                                              w.Find<QComboBox>("gapsSpecies")->setCurrentIndex(2);
                                              // The species is changed before the click, so the
                                              // preset has to read the species at the time of
                                              // clicking.
                                              QTest::mouseClick(w.Find<QPushButton>("gapsPreset"),
                                                                Qt::LeftButton);
                                          },
                                          {"single", "--gaps", "--species", "triton", "--voltage",
                                           "100", "--frequency", "1156", "--speed", "120", "--plot",
                                           "OUT"},
                                          "energiegewinn-tritiumkerne.png"}),
                         [](const auto& info) { return info.param.Name; });

// --- Quoting -----------------------------------------------------------------------------------

TEST(ShellQuoting, EachWordComesBackFromTheShellAsItWas) {
    // Each word tests one shell rule: a space, a single quote, non-ASCII letters, a variable, a
    // double quote, a glob, a tilde, the empty word, and an option holding an equals sign and a
    // space.
    const QStringList words = {
        "plain-word_1.png",   "mit Leerzeichen", "it's", "Übung", "$HOME", "a\"b", "*", "~", "",
        "--plot=/tmp/x y.png"};
    // The quoting is checked by a real shell rather than by comparing strings, so anything the
    // shell would expand, split or glob shows up as a changed line.
    QProcess shell;
    // printf repeats its format for each argument, so every word prints on its own line. The empty
    // word gives an empty line only if it reached the shell as a word, and otherwise the line
    // count changes.
    shell.start("/bin/sh", {"-c", "printf '%s\\n' " + ShellCommand(words).mid(0)});
    // The wait is bounded at 10 seconds, so a hanging shell fails the test instead of blocking it.
    ASSERT_TRUE(shell.waitForFinished(10000));
    EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()), words.join('\n') + '\n');
    // A word of letters, digits, dots, dashes and underscores is left bare, which keeps ordinary
    // file names readable in the shown command.
    EXPECT_EQ(ShellQuoted("plain-word_1.png"), "plain-word_1.png");
    // A single quote cannot appear inside single quotes, so the word is closed, an escaped quote
    // follows and quoting resumes: it's becomes 'it'\''s'.
    EXPECT_EQ(ShellQuoted("it's"), "'it'\\''s'");
}

TEST_F(MaterialWindow, TheShownCommandRunsAsShownInAShellWithAnAwkwardFolder) {
    // The folder name holds spaces, single and double quotes, a dash and an umlaut, and each must
    // survive the shell intact.
    const QString awkward = QDir(Folder.path()).filePath("Physik 'LK' – Übung \"3\"");
    ASSERT_TRUE(QDir().mkpath(awkward));
    // The remembered folder is set before Open, so the window opened next takes it as its output
    // folder.
    QSettings().setValue("folders/last", awkward);
    Open();
    ChoosePage("Energiegewinn in den Spalten");
    const QString command = Find<QLineEdit>("commandField")->text();
    // The check guards the cut below: the program name is 12 characters, so mid(12) keeps the
    // leading space and every word after it.
    ASSERT_TRUE(command.startsWith("velantor-cli "));
    QProcess shell;
    shell.setStandardOutputFile(QProcess::nullDevice());
    // The bare program name is swapped for the quoted path of the built runner. The shell then
    // runs the very words the window shows, without relying on PATH.
    shell.start("/bin/sh", {"-c", ShellQuoted(VELANTOR_CLI) + command.mid(12)});
    ASSERT_TRUE(shell.waitForFinished(30000));
    // The runner's error output is printed on failure, so a refused option shows up directly.
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    const QImage made(QDir(awkward).filePath("energiegewinn-protonen.png"));
    EXPECT_FALSE(made.isNull());
    // The runner, given no physics options, draws the same picture as the page with its start
    // values, so this also checks that the gaps page starts at the runner's own defaults.
    EXPECT_EQ(made, RunnerPicture({"single", "--gaps", "--plot", "OUT"},
                                  QDir(Folder.path()).filePath("plain.png")));
}

// --- Jobs --------------------------------------------------------------------------------------

// A short resonance curve around the proton's resonance: 21 runs.
void ShortCurve(MaterialWindow& w) {
    // 19,90 to 20,10 at the default step is 1990 to 2010 in hundredths: (2010 − 1990) / 1 + 1 =
    // 21.
    w.ChoosePage("Resonanzkurve");
    w.Type("curveFrom", Mhz(19.9));
    w.Type("curveTo", Mhz(20.1));
}

TEST_F(MaterialWindow, AShortScanFillsThePreviewAndSavesWhatTheRunnerDraws) {
    ShortCurve(*this);
    // Return on the focused button starts the job just as a click does.
    Find<QPushButton>("makeButton")->setFocus();
    Press(Qt::Key_Return);
    // Right after Return, before the job ends, the window is already in its running state: make is
    // off and cancel is on.
    EXPECT_FALSE(Find<QPushButton>("makeButton")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("cancelButton")->isEnabled());
    ASSERT_TRUE(WaitForJob());
    EXPECT_TRUE(MessageText().startsWith("Fertig")) << MessageText().toStdString();

    // The reference comes from the runner called directly with the same range and its own defaults
    // for the rest, so the preview is checked against what the runner draws and not against a
    // stored image.
    const QImage expected = RunnerPicture(
        {"scan", "--over", "frequency", "--from", "1990", "--to", "2010", "--plot", "OUT"},
        QDir(Folder.path()).filePath("expected.png"));
    auto* preview = Find<TPreview>("preview");
    // Both sides are converted to RGB32 so that a difference in pixel format or alpha does not
    // count; only the pixels are compared.
    EXPECT_EQ(preview->CurrentImage().convertToFormat(QImage::Format_RGB32),
              expected.convertToFormat(QImage::Format_RGB32));
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(preview);
    // The preview's accessible description begins with the page's name, which a screen reader
    // announces for the picture.
    EXPECT_TRUE(access->text(QAccessible::Description).startsWith("Resonanzkurve"));

    QTest::mouseClick(Find<QPushButton>("copyButton"), Qt::LeftButton);
    // Copying puts exactly the shown picture on the clipboard.
    EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              expected.convertToFormat(QImage::Format_RGB32));

    const QString saved = QDir(Folder.path()).filePath("kurve.png");
    // The answer is arranged before the click, because the click opens the save dialog.
    AnswerSaveDialog(saved);
    QTest::mouseClick(Find<QPushButton>("saveButton"), Qt::LeftButton);
    // No WaitForJob is needed for a PNG here: the file and the message are in place when the click
    // returns, and the file equals the runner's picture without conversion.
    EXPECT_EQ(QImage(saved), expected);
    EXPECT_EQ(MessageText(), "Gespeichert: " + saved);
}

TEST_F(MaterialWindow, SavingAsSvgDrawsItAgainIntoTheChosenFolderAndLeavesNothingElse) {
    ShortCurve(*this);
    // The curve has to be made first, because saving needs a current result.
    QTest::mouseClick(Find<QPushButton>("makeButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitForJob());
    const QString chosen = QDir(Folder.path()).filePath("Ordner mit Ümlaut");
    ASSERT_TRUE(QDir().mkpath(chosen));
    AnswerSaveDialog(QDir(chosen).filePath("kurve.svg"));
    QTest::mouseClick(Find<QPushButton>("saveButton"), Qt::LeftButton);
    // The SVG is drawn again by the runner, so its save is a job of its own and must be waited
    // for, unlike the PNG above.
    ASSERT_TRUE(WaitForJob());
    // Hidden entries are listed too, so any temporary file left in the folder, dotted or not,
    // would make the list longer than the one name.
    EXPECT_EQ(QDir(chosen).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"kurve.svg"});
    QFile svg(QDir(chosen).filePath("kurve.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<svg"));
    // The folder is remembered, and the command names it.
    EXPECT_EQ(QSettings().value("folders/last").toString(), chosen);
    // The shown command now points into the chosen folder, quoted, and uses the page's own file
    // name rather than the name typed in the dialog.
    EXPECT_TRUE(
        Find<QLineEdit>("commandField")
            ->text()
            .contains(ShellQuoted(QDir(chosen).filePath("resonanzkurve-frequenz-protonen.png"))));
}

TEST_F(MaterialWindow, ANameWithAnEndingNotOfferedIsRefusedAndNothingIsWritten) {
    ChoosePage("Energiegewinn in den Spalten");
    QTest::mouseClick(Find<QPushButton>("makeButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitForJob());
    // The format follows the ending, so an ending the dialog does not offer, like .jpg, is refused
    // before anything is written.
    AnswerSaveDialog(QDir(Folder.path()).filePath("spalten.jpg"));
    QTest::mouseClick(Find<QPushButton>("saveButton"), Qt::LeftButton);
    EXPECT_EQ(MessageText(), "spalten.jpg hat keine der Endungen .png oder .svg; das Format folgt "
                             "der Endung.");
    // The folder stays empty: neither the refused file nor a temporary one was written.
    EXPECT_TRUE(QDir(Folder.path()).isEmpty());
    // The refusal leaves the result current, so the user can save again under another name.
    EXPECT_TRUE(Find<QPushButton>("saveButton")->isEnabled());
}

TEST_F(MaterialWindow, ALinkToADeviceAsTheTargetIsLeftAsItIsInEitherFormat) {
    ChoosePage("Energiegewinn in den Spalten");
    // The result is made before the loop, so each save below works on the same current result.
    ASSERT_TRUE(Make());
    // Each format gets its own link, and neither save may write through the link into the device.
    for (const char* name : {"spalten.png", "spalten.svg"}) {
        const QString link = QDir(Folder.path()).filePath(name);
        // The link points at a device rather than a regular file, so the window has to refuse it
        // and neither write into it nor replace it.
        ASSERT_TRUE(QFile::link("/dev/null", link));
        AnswerSaveDialog(link);
        QTest::mouseClick(Find<QPushButton>("saveButton"), Qt::LeftButton);
        // Each save is waited for before its message is read, in either format.
        ASSERT_TRUE(WaitForJob());
        EXPECT_EQ(MessageText().toStdString(),
                  (link + " konnte nicht gespeichert werden: Unter diesem Namen liegt schon etwas, "
                          "das keine gewöhnliche Datei ist.")
                      .toStdString());
        // The link still points at /dev/null: it was neither removed nor replaced by a file.
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), "/dev/null");
    }
    // Only the two links are in the folder, with nothing written beside them.
    EXPECT_EQ(Entries(Folder.path()), QStringList({"spalten.png", "spalten.svg"}));
}

// The window of another process for the test below, started there with its mode in
// VELANTOR_WINDOW_CHILD: "job" makes a long curve, "save" makes a short one and saves it as SVG
// into VELANTOR_CHILD_FOLDER through a runner that holds every SVG; then it waits to be ended.
class WindowChild : public WindowFixture {
    // The child opens its window with the runner named in its environment, which the parent points
    // at a script that stalls every SVG save.
    void SetUp() override { Open(qEnvironmentVariable("VELANTOR_CHILD_RUNNER")); }
    // Only the window is destroyed at the end; the parent normally ends the child with SIGKILL
    // before that.
    void TearDown() override { Window.reset(); }
};

// The DISABLED_ prefix keeps gtest from running this in a normal run. The parent starts it alone,
// with --gtest_filter and --gtest_also_run_disabled_tests.
TEST_F(WindowChild, DISABLED_HoldsItsFolders) {
    if (qEnvironmentVariable("VELANTOR_WINDOW_CHILD") == "job") {
        ChoosePage("Resonanzkurve");
        // Speed 10 over the default range makes the job long enough to still be running when the
        // parent kills the child.
        Type("curveSpeed", "10");
        QTest::mouseClick(Find<QPushButton>("makeButton"), Qt::LeftButton);
    } else {
        ShortCurve(*this);
        // The short curve is made in full before the save, so the child leaves both a result
        // folder and a stalled SVG save in the given folder.
        ASSERT_TRUE(Make());
        AnswerSaveDialog(QDir(qEnvironmentVariable("VELANTOR_CHILD_FOLDER")).filePath("k.svg"));
        QTest::mouseClick(Find<QPushButton>("saveButton"), Qt::LeftButton);
    }
    // A condition that is never true keeps the child's event loop running for up to 600 seconds,
    // long enough for the parent to observe it and kill it.
    QTest::qWaitFor([] { return false; }, 600000);
}

// A window killed during a job or a save leaves its folders; the next start removes them, and
// those of a second window still running stay.
TEST_F(MaterialWindow, TheNextStartRemovesWhatAKilledWindowLeftAndKeepsARunningOnes) {
    // The script lives in a temporary folder of its own, which is removed when the test ends.
    QTemporaryDir scratch;
    const QString runner = scratch.filePath("runner");
    {
        QFile script(runner);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Any runner call whose arguments contain ".svg" sleeps for 600 seconds in place of the
        // runner, so the SVG save never finishes. Every other call is handed to the real runner
        // with its arguments unchanged.
        script.write("#!/bin/sh\ncase \"$*\" in *.svg*) exec sleep 600;; esac\nexec " VELANTOR_CLI
                     " \"$@\"\n");
        // Owner read, write and execute let the children start the script as a program.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    std::vector<std::unique_ptr<QProcess>> windows;
    // Starts a copy of this test binary that runs only the child test, with its mode, runner and
    // save folder in the environment. It returns the child's pid as text, the form the pid takes
    // in folder names.
    const auto start = [&](const char* mode, const QString& folder) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELANTOR_WINDOW_CHILD", mode);
        env.insert("VELANTOR_CHILD_RUNNER", runner);
        env.insert("VELANTOR_CHILD_FOLDER", folder);
        auto& window = windows.emplace_back(std::make_unique<QProcess>());
        window->setProcessEnvironment(env);
        // The child's output is discarded so it does not mix with this test's output.
        window->setStandardOutputFile(QProcess::nullDevice());
        window->setStandardErrorFile(QProcess::nullDevice());
        window->start(QCoreApplication::applicationFilePath(),
                      {"--gtest_filter=WindowChild.DISABLED_HoldsItsFolders",
                       "--gtest_also_run_disabled_tests"});
        EXPECT_TRUE(window->waitForStarted());
        return QString::number(window->processId());
    };
    // Picks the names of one window: its pid between the fixed prefix and the next dash, with an
    // optional leading dot. The trailing dash keeps pid 12 from matching the names of pid 123.
    const auto ownedBy = [](const QStringList& names, const QString& pid) {
        return names.filter(QRegularExpression("^\\.?velantor-material-" + pid + "-"));
    };
    // SIGKILL cannot be caught, so the child gets no chance to clean up, and what it leaves is
    // what a crash would leave.
    const auto kill9 = [&](QProcess& window) {
        ::kill(static_cast<pid_t>(window.processId()), SIGKILL);
        EXPECT_TRUE(window.waitForFinished(60000));
    };
    const QString killedSave = scratch.filePath("a"), runningSave = scratch.filePath("b");
    // Two save folders keep the killed child's leftovers apart from those of the child that stays
    // alive.
    ASSERT_TRUE(QDir().mkpath(killedSave) && QDir().mkpath(runningSave));

    // The job child also receives killedSave but never saves, so only the save child writes there.
    const QString job = start("job", killedSave), save = start("save", killedSave);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The job child counts as busy once it has exactly one result folder and the runner
            // has started writing table.csv into it.
            const QStringList mine = ownedBy(ResultFolders(), job);
            return mine.size() == 1 &&
                   QFileInfo::exists(QDir(QDir::tempPath()).filePath(mine.first() + "/table.csv"));
        },
        120000));
    // The save child is stalled once its one entry, the file of the hanging SVG save, is in the
    // folder.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ownedBy(Entries(killedSave), save).size() == 1; }, 120000));
    kill9(*windows[0]);
    kill9(*windows[1]);
    // After the kills, the save child's folder from its finished curve is still there, so the
    // cleanup below has something to remove.
    EXPECT_EQ(ownedBy(ResultFolders(), save).size(), 1u) << "what the kills left";
    // Opening a window in this process is the next start. It has to remove what both dead pids
    // left, in the temporary folder and in the save folder alike.
    Open();
    EXPECT_EQ(ownedBy(ResultFolders(), job), QStringList());
    EXPECT_EQ(ownedBy(ResultFolders(), save), QStringList());
    EXPECT_EQ(Entries(killedSave), QStringList());

    // A third child is started and left running, to check that the cleanup spares a window that is
    // still alive.
    const QString running = start("save", runningSave);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ownedBy(Entries(runningSave), running).size() == 1; },
                                120000));
    // Opening again runs the cleanup while that child lives, and both its result folder and its
    // stalled save must survive it.
    Open();
    EXPECT_EQ(ownedBy(ResultFolders(), running).size(), 1u) << "the running window's result";
    EXPECT_EQ(ownedBy(Entries(runningSave), running).size(), 1u) << "and its save";
    // The last child is killed here so that it does not outlive the test.
    kill9(*windows.back());
}

// Through a dangling link, in either format, the file it points to is written and the link kept.
TEST_F(MaterialWindow, SavingThroughADanglingLinkWritesItsTargetAndKeepsTheLink) {
    ChoosePage("Energiegewinn in den Spalten");
    ASSERT_TRUE(Make());
    const QDir folder(Folder.path());
    // The out folder is made but left empty, so each link below points at a file that does not
    // exist yet.
    ASSERT_TRUE(folder.mkdir("out"));
    // Each literal becomes a QString by value for the loop body.
    for (const QString name : {"spalten.png", "spalten.svg"}) {
        const QString link = folder.filePath(name), target = folder.filePath("out/" + name);
        // The link's target is relative, so it resolves against the folder holding the link, to
        // out/spalten.png or out/spalten.svg.
        ASSERT_TRUE(QFile::link("out/" + name, link));
        AnswerSaveDialog(link);
        QTest::mouseClick(Find<QPushButton>("saveButton"), Qt::LeftButton);
        ASSERT_TRUE(WaitForJob());
        // The message names the link as the user chose it, not the file it points to.
        EXPECT_EQ(MessageText(), "Gespeichert: " + link);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        // The target is written as a regular file, and the link is kept rather than replaced by a
        // file.
        EXPECT_TRUE(QFileInfo(target).isFile() && !QFileInfo(target).isSymLink());
    }
    // Each format wrote exactly one file into out and nothing beside it.
    EXPECT_EQ(Entries(folder.filePath("out")), QStringList({"spalten.png", "spalten.svg"}));
    EXPECT_EQ(Entries(Folder.path()), QStringList({"out", "spalten.png", "spalten.svg"}));
}

TEST_F(MaterialWindow, EscapeInTheMiddleOfAScanEndsTheRunnerAndItsWorkersAndLeavesNoFile) {
    // Both lists are taken before the job, so that after the cancel nothing new may be left in
    // either place.
    const QStringList before = ResultFolders(), temporary = Entries(QDir::tempPath());
    ChoosePage("Resonanzkurve");
    Type("curveSpeed", "10"); // the whole range at small steps: several seconds
    Find<QPushButton>("makeButton")->setFocus();
    Press(Qt::Key_Return);
    std::vector<pid_t> runner;
    // The lambda stores the list it checked, so the runner's pid is at hand once the wait
    // succeeds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (runner = RunnerChildren()).size() == 1; }, 60000));
    // The runner's pid serves as the id of the group its workers join, so LiveInGroup lists the
    // runner and every worker.
    const pid_t group = runner.front();
    // The scan has forked its workers into the runner's group.
    EXPECT_TRUE(QTest::qWaitFor([&] { return LiveInGroup(group).size() > 1; }, 60000));
    // While it runs, the job owns exactly one new result folder.
    EXPECT_EQ(ResultFolders().size(), before.size() + 1);
    // The runner's progress lines give the bar its total and the time left.
    auto* bar = Find<QProgressBar>("progressBar");
    auto* timeLeft = Find<QLabel>("timeLeft");
    // The full default range from 500 to 4000 at step 1 is (4000 − 500) / 1 + 1 = 3501 runs. That
    // is the bar's maximum once the runner has reported its total.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return bar->maximum() == 3501 && timeLeft->text().contains("noch etwa"); }, 60000))
        << timeLeft->text().toStdString();
    // The label leads with the runs done, then the total and the estimate, e.g. "120 von 3501
    // Läufen, noch etwa …".
    EXPECT_TRUE(timeLeft->text().contains(QRegularExpression("^\\d+ von 3501 Läufen, noch etwa")))
        << timeLeft->text().toStdString();
    // Escape cancels the job, and the make button is back on at once, before the processes have
    // ended.
    Press(Qt::Key_Escape);
    EXPECT_TRUE(Find<QPushButton>("makeButton")->isEnabled());
    // Every process of the group has to end, the workers as well as the runner.
    EXPECT_TRUE(QTest::qWaitFor([&] { return LiveInGroup(group).empty(); }, 60000));
    // The cancelled job's result folder is removed, leaving the same folders as before.
    EXPECT_EQ(ResultFolders(), before);
    EXPECT_EQ(Entries(QDir::tempPath()), temporary); // the runner's own folders too
    // Nothing was written into the output folder.
    EXPECT_TRUE(QDir(Folder.path()).isEmpty());
    EXPECT_TRUE(MessageText().startsWith("Abgebrochen")) << MessageText().toStdString();
    // A cancelled job leaves nothing to save.
    EXPECT_FALSE(Find<QPushButton>("saveButton")->isEnabled());
}

TEST_F(MaterialWindow, ARunnerKilledFromOutsideIsReportedAndTheWindowStaysUsable) {
    ChoosePage("Resonanzkurve");
    QTest::mouseClick(Find<QPushButton>("makeButton"), Qt::LeftButton);
    std::vector<pid_t> runner;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (runner = RunnerChildren()).size() == 1; }, 60000));
    ::kill(runner.front(), SIGKILL);
    // Only the runner is killed, not its workers, so this checks how the window reports an
    // unexpected end of the runner.
    ASSERT_TRUE(WaitForJob());
    EXPECT_TRUE(MessageText().contains("unerwartet beendet")) << MessageText().toStdString();
    EXPECT_FALSE(Find<QPushButton>("saveButton")->isEnabled());
    // The workers notice at their next run that nobody reads them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return LiveInGroup(runner.front()).empty(); }, 60000));

    // After the failure, a new short job on the same window has to run through to a shown result.
    ShortCurve(*this);
    QTest::mouseClick(Find<QPushButton>("makeButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitForJob());
    EXPECT_FALSE(Find<TPreview>("preview")->CurrentImage().isNull());
}

// --- What is shown is what is saved ------------------------------------------------------------

TEST_F(MaterialWindow, AResultWhoseSettingsChangedIsNeitherSavedNorCopiedEvenAfterACancel) {
    ChoosePage("Energiegewinn in den Spalten");
    Find<QComboBox>("gapsSpecies")->setCurrentIndex(1);
    Type("gapsFrequency", Mhz(17));
    // The result is made with the deuteron at 17,00, and its picture is kept to compare with what
    // is saved later.
    ASSERT_TRUE(Make());
    auto* preview = Find<TPreview>("preview");
    auto* save = Find<QPushButton>("saveButton");
    auto* copy = Find<QPushButton>("copyButton");
    const QImage made = preview->CurrentImage();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(preview->Notice().isEmpty());

    // Changing one setting makes the shown result stale: save and copy turn off, and the preview
    // says so.
    Type("gapsFrequency", Mhz(14.15));
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_EQ(preview->Notice(), "Vorschau passt nicht mehr zu den Einstellungen");
    // A job of the new settings that is cancelled leaves the old result out of date.
    QTest::mouseClick(Find<QPushButton>("makeButton"), Qt::LeftButton);
    // Cancel is clicked right after the job starts, so no new result replaces the old one.
    Find<QPushButton>("cancelButton")->click();
    ASSERT_TRUE(WaitForJob());
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(preview->Notice(), "Vorschau passt nicht mehr zu den Einstellungen");

    // Back at the settings it was made with, it is the result again, saved as shown.
    Type("gapsFrequency", Mhz(17));
    // Typing the old value back makes the settings equal again, which is enough for the old result
    // to count as current, without a new job.
    ASSERT_TRUE(save->isEnabled());
    EXPECT_TRUE(preview->Notice().isEmpty());
    const QString saved = QDir(Folder.path()).filePath("spalten.png");
    AnswerSaveDialog(saved);
    QTest::mouseClick(save, Qt::LeftButton);
    // The saved file matches the picture made at the start, not one of the settings typed in
    // between.
    EXPECT_EQ(QImage(saved).convertToFormat(QImage::Format_RGB32),
              made.convertToFormat(QImage::Format_RGB32));
    // The command shows the settings of the saved result again, with 17,00 as 1700.
    EXPECT_TRUE(Find<QLineEdit>("commandField")->text().contains("--frequency 1700"));
}

TEST_F(MaterialWindow, DuringAJobSaveAndCopyAreOffAndThePreviewSaysANewResultIsMade) {
    ShortCurve(*this);
    // A result exists before the new job, so the test can check that it is withheld from save and
    // copy while that job runs.
    ASSERT_TRUE(Make());
    ChoosePage("Resonanzkurve");
    Type("curveTo", Mhz(40));
    QTest::mouseClick(Find<QPushButton>("makeButton"), Qt::LeftButton);
    EXPECT_FALSE(Find<QPushButton>("saveButton")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("copyButton")->isEnabled());
    // While a job runs, this notice stands in the preview in place of the stale-settings text.
    EXPECT_EQ(Find<TPreview>("preview")->Notice(), "Ein neues Ergebnis wird erstellt …");
    // Escape ends the long job up to 40 MHz, so the test does not wait for it.
    Press(Qt::Key_Escape);
    EXPECT_TRUE(Find<QPushButton>("makeButton")->isEnabled());
}

// --- Failures in German ------------------------------------------------------------------------

struct TFullCase {
    // Name becomes the test's name, and File is typed into the save dialog on the full disk.
    const char* Name;
    const char* File; ///< saved onto the full disk; empty: the result is made there
};

// Each case runs on its own window with a fresh full file system.
class FullDisk : public MaterialWindow, public ::testing::WithParamInterface<TFullCase> {};

TEST_P(FullDisk, TheWindowSaysInGermanThatTheDiskIsFullAndLeavesNothing) {
    // The full file system is set up at "voll" in the output folder. Where it cannot be mounted,
    // Reason says why and the case is skipped.
    TFullFileSystem full(QDir(Folder.path()).filePath("voll"));
    if (!full.Mounted)
        GTEST_SKIP() << full.Reason.toStdString();
    const QString file = QString::fromUtf8(GetParam().File);
    ChoosePage("Energiegewinn in den Spalten");
    if (file.isEmpty()) {
        // TMPDIR points at the full disk only around the job, so the window puts its temporary
        // result folder there and the job fails. The previous value is put back right after.
        const QByteArray temporary = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(full.Path));
        EXPECT_TRUE(Make());
        qputenv("TMPDIR", temporary);
        // The failure reads as "could not make the material" with the cause in German, and no
        // picture is shown.
        EXPECT_EQ(MessageText().toStdString(), "Das Material konnte nicht erstellt werden: Kein "
                                               "Platz mehr auf dem Datenträger.");
        EXPECT_TRUE(Find<TPreview>("preview")->CurrentImage().isNull());
    } else {
        ASSERT_TRUE(Make());
        // The PNG is copied by the window and the SVG drawn by the runner, and both have to report
        // the full disk in the same words.
        const QString target = QDir(full.Path).filePath(file);
        AnswerSaveDialog(target);
        QTest::mouseClick(Find<QPushButton>("saveButton"), Qt::LeftButton);
        ASSERT_TRUE(WaitForJob());
        EXPECT_EQ(
            MessageText().toStdString(),
            (target + " konnte nicht gespeichert werden: Kein Platz mehr auf dem Datenträger.")
                .toStdString());
    }
    // Only the file filling the disk remains: no partial output and no temporary file were left on
    // it.
    EXPECT_EQ(Entries(full.Path), QStringList{"fill"});
}

// The three cases are a full temporary folder, a full target for the window's own PNG copy, and a
// full target for the runner's SVG.
INSTANTIATE_TEST_SUITE_P(Files, FullDisk,
                         ::testing::Values(TFullCase{"TheResultMadeInAFullTemporaryFolder", ""},
                                           TFullCase{"ThePictureCopiedByTheWindow", "spalten.png"},
                                           TFullCase{"TheOtherFormatDrawnByTheRunner",
                                                     "spalten.svg"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MaterialWindow, AWorkerKilledMidScanEndsTheJobAndTheWindowSaysWhere) {
    ChoosePage("Resonanzkurve");
    QTest::mouseClick(Find<QPushButton>("makeButton"), Qt::LeftButton);
    std::vector<pid_t> runner, group;
    // Both waits store their lists, so the runner's pid and the group's members are known
    // afterwards.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (runner = RunnerChildren()).size() == 1; }, 60000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (group = LiveInGroup(runner.front())).size() > 1; }, 60000));
    // The first member other than the runner is killed, and only that one, so a single worker dies
    // in the middle of the scan.
    for (const pid_t pid : group)
        if (pid != runner.front()) {
            ::kill(pid, SIGKILL);
            break;
        }
    ASSERT_TRUE(WaitForJob());
    // The message names the frequency of the run the dead worker was on, with two decimals, and
    // says that the remaining runs were stopped.
    EXPECT_TRUE(MessageText().contains(QRegularExpression(
        "^Das Material konnte nicht erstellt werden: Ein Rechenprozess wurde beim Lauf mit "
        "Frequenz \\d+.\\d\\d MHz unerwartet beendet; die übrigen Läufe wurden angehalten.$")))
        << MessageText().toStdString();
    // The remaining workers and the runner all end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return LiveInGroup(runner.front()).empty(); }, 60000));
    // A failed job keeps no result folder.
    EXPECT_TRUE(ResultFolders().isEmpty());
    EXPECT_FALSE(Find<QPushButton>("saveButton")->isEnabled());
}

// Each case takes the number of the signal sent to this process.
class Signals : public MaterialWindow, public ::testing::WithParamInterface<int> {};

TEST_P(Signals, MidJobTheSignalClosesTheWindowAndLeavesNoTemporaryFolder) {
    // The listing is taken before any job, so at the end the folder kept from the first result has
    // to be gone too.
    const QStringList before = Entries(QDir::tempPath());
    ShortCurve(*this);
    ASSERT_TRUE(Make()); // a result kept in its folder
    ChoosePage("Animation");
    // A bunch animation with many steps is still drawing when the signal arrives.
    Find<QComboBox>("animationRun")->setCurrentIndex(1);
    Type("animationSteps", "200000"); // a few seconds
    Type("animationEvery", "2000");
    QTest::mouseClick(Find<QPushButton>("makeButton"), Qt::LeftButton);
    std::vector<pid_t> runner;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (runner = RunnerChildren()).size() == 1; }, 60000));
    auto* bar = Find<QProgressBar>("progressBar");
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() > 0; }, 60000)); // drawing has begun
    ::kill(getpid(), GetParam());
    // Each of the three signals has to close the window rather than end the process at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Window->isVisible(); }, 60000));
    // The runner's group ends after the window has closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return LiveInGroup(runner.front()).empty(); }, 60000));
    Window.reset(); // as the program returns from its event loop
    // With the window destroyed, the temporary folder is as it was before the first job, the
    // earlier result's folder included.
    EXPECT_EQ(Entries(QDir::tempPath()), before);
}

// The case names come from glibc's sigabbrev_np, so they read TERM, INT and HUP.
INSTANTIATE_TEST_SUITE_P(Termination, Signals, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST_F(MaterialWindow, AMissingRunnerIsReported) {
    // The path points into the empty output folder, where no runner exists, so the runner cannot
    // be started.
    Open(QDir(Folder.path()).filePath("velantor-cli"));
    QTest::mouseClick(Find<QPushButton>("makeButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitForJob());
    EXPECT_TRUE(MessageText().contains("nicht gestartet")) << MessageText().toStdString();
    // A job that never started leaves no result folder.
    EXPECT_TRUE(ResultFolders().isEmpty());
}

TEST_F(MaterialWindow, ClosingTheWindowDuringAJobEndsTheJob) {
    ChoosePage("Resonanzkurve");
    QTest::mouseClick(Find<QPushButton>("makeButton"), Qt::LeftButton);
    std::vector<pid_t> runner;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (runner = RunnerChildren()).size() == 1; }, 60000));
    // Closing the window is enough to end the runner's group and remove its result folder.
    Window->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return LiveInGroup(runner.front()).empty(); }, 60000));
    EXPECT_TRUE(ResultFolders().isEmpty());
}

TEST_F(MaterialWindow, AnAnimationPlaysInThePreview) {
    ChoosePage("Animation");
    Find<QComboBox>("animationRun")->setCurrentIndex(1);
    Type("animationSteps", "2000");
    Type("animationEvery", "100");
    // 2000 steps with one picture every 100 steps make 20 frames.
    QTest::mouseClick(Find<QPushButton>("makeButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitForJob());
    auto* preview = Find<TPreview>("preview");
    // A finished animation starts playing on its own.
    EXPECT_TRUE(preview->Playing());
    EXPECT_EQ(preview->CurrentImage().size(), QSize(1017, 415));
    // Paused, it steps a frame at a time, both ways and round the ends.
    auto* play = Find<QPushButton>("playButton");
    EXPECT_EQ(play->text(), "&Pause");
    // The play button's text switches between pause and play, each with its own mnemonic.
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_FALSE(preview->Playing());
    EXPECT_EQ(play->text(), "Abs&pielen");
    const int frames = preview->FrameCount();
    EXPECT_EQ(frames, 20); // one every 100 steps
    const int paused = preview->Frame();
    // 200 ms without a change shows that the frame stays put while paused.
    QTest::qWait(200);
    EXPECT_EQ(preview->Frame(), paused);
    QTest::mouseClick(Find<QPushButton>("nextFrame"), Qt::LeftButton);
    // Next wraps at the end, hence the modulo: from the last frame it goes to frame 0.
    EXPECT_EQ(preview->Frame(), (paused + 1) % frames);
    // paused + 2 presses of previous, counted from frame paused + 1, end one step before frame 0
    // and so wrap to the last frame. With paused 5: from 6, seven steps back is −1, that is 19.
    for (int k = 0; k <= paused + 1; ++k)
        QTest::mouseClick(Find<QPushButton>("previousFrame"), Qt::LeftButton);
    EXPECT_EQ(preview->Frame(), frames - 1);
    // Both placeholders take the same number, because the last frame counted from 1 reads "Bild 20
    // von 20".
    EXPECT_EQ(Find<QLabel>("frameLabel")->text(), QString("Bild %1 von %1").arg(frames));
    const QImage last = preview->CurrentImage();
    // Copy takes the frame on screen, here the last one.
    QTest::mouseClick(Find<QPushButton>("copyButton"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              last.convertToFormat(QImage::Format_RGB32));
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_TRUE(preview->Playing());
    // Each page keeps its own result.
    ChoosePage("Karte");
    // Another page shows its own result, here none, and coming back finds the animation still
    // playing.
    EXPECT_TRUE(preview->CurrentImage().isNull());
    EXPECT_FALSE(Find<QPushButton>("saveButton")->isEnabled());
    ChoosePage("Animation");
    EXPECT_TRUE(preview->Playing());
}

TEST_F(MaterialWindow, TheShownCommandOfABunchAnimationRemakesItsBytes) {
    ChoosePage("Animation");
    Find<QComboBox>("animationRun")->setCurrentIndex(1);
    Type("animationSteps", "1500");
    Type("animationEvery", "100");
    // 4000000000 is above the largest 32-bit signed integer, 2147483647, so the field and the
    // command must carry the seed without overflowing it.
    Type("animationSeed", "4000000000");
    ASSERT_TRUE(Make());
    const QString saved = QDir(Folder.path()).filePath("fenster.gif");
    AnswerSaveDialog(saved);
    // The window's saved GIF is read back as the reference bytes.
    QTest::mouseClick(Find<QPushButton>("saveButton"), Qt::LeftButton);
    QFile window(saved);
    ASSERT_TRUE(window.open(QIODevice::ReadOnly));
    const QByteArray bytes = window.readAll();
    const QString command = Find<QLineEdit>("commandField")->text();
    // The seed appears unchanged in the shown command.
    ASSERT_TRUE(command.contains("--seed 4000000000")) << command.toStdString();
    const QString made = QDir(Folder.path()).filePath("animation-teilchenpakete-protonen.gif");
    // The command runs twice, checking both that it reproduces the window's file and that the
    // runner repeats itself for a fixed seed.
    for (int run = 0; run < 2; ++run) {
        // The file is removed before each run, so a file left by the earlier run cannot pass the
        // check.
        QFile::remove(made);
        QProcess shell;
        shell.setStandardOutputFile(QProcess::nullDevice());
        // Same cut as before: the 12-character program name gives way to the quoted runner path.
        shell.start("/bin/sh", {"-c", ShellQuoted(VELANTOR_CLI) + command.mid(12)});
        ASSERT_TRUE(shell.waitForFinished(30000));
        ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
        QFile file(made);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The file from the command has to equal the saved GIF byte for byte.
        EXPECT_TRUE(file.readAll() == bytes) << "run " << run;
    }
}

TEST_F(MaterialWindow, ABeamPictureIsTheRunnersPictureOfTheSameSeed) {
    ChoosePage("Teilchenpakete");
    Find<QComboBox>("beamPicture")->setCurrentIndex(1);
    Type("beamSteps", "20000");
    QTest::mouseClick(Find<QPushButton>("makeButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitForJob());
    // The seed given here is 1, the page's default seed, so the preview has to equal the runner's
    // spectrum for the same steps.
    const QImage expected =
        RunnerPicture({"bunch", "--steps", "20000", "--seed", "1", "--spectrum", "OUT"},
                      QDir(Folder.path()).filePath("spectrum.png"));
    EXPECT_EQ(Find<TPreview>("preview")->CurrentImage().convertToFormat(QImage::Format_RGB32),
              expected.convertToFormat(QImage::Format_RGB32));
}

TEST_F(MaterialWindow, AWorksheetShowsItsPagesAndSavesAsOdtIntoTheChosenFolder) {
    ChoosePage("Arbeitsblatt");
    QTest::mouseClick(Find<QPushButton>("makeButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitForJob());
    auto* preview = Find<TPreview>("preview");
    const QImage first = preview->CurrentImage();
    // If no page was made, the message is printed to show why.
    ASSERT_FALSE(first.isNull()) << MessageText().toStdString();
    // One page at the preview's width, readable, and the others a click away.
    ASSERT_GE(preview->PageCount(), 2); // tasks and answers
    // A page is taller than it is wide, as a portrait sheet is.
    EXPECT_GT(first.height(), first.width());
    // At page width the page fills the viewport's width to within 40 pixels.
    EXPECT_GE(first.width(), Find<QScrollArea>("previewScroller")->viewport()->width() - 40);
    EXPECT_EQ(Find<QLabel>("zoomLabel")->text(), "Seitenbreite");
    auto* previous = Find<QPushButton>("previousPage");
    auto* next = Find<QPushButton>("nextPage");
    EXPECT_FALSE(previous->isEnabled());
    EXPECT_EQ(Find<QLabel>("pageLabel")->text(),
              QString("Seite 1 von %1").arg(preview->PageCount()));
    preview->setFocus();
    // PageDown on the focused preview turns to the next page; pages count from 0.
    QTest::keyClick(preview, Qt::Key_PageDown);
    EXPECT_EQ(preview->Page(), 1);
    EXPECT_NE(preview->CurrentImage(), first);
    EXPECT_TRUE(previous->isEnabled());
    // Next is clicked until it turns off, which happens on the last page.
    while (next->isEnabled())
        QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(preview->Page(), preview->PageCount() - 1);
    QTest::mouseClick(previous, Qt::LeftButton);
    // Zoomed in, the page is larger and scrolls; zoomed out, it is whole.
    QTest::mouseClick(Find<QToolButton>("zoomIn"), Qt::LeftButton);
    // One step in from page width is 150 %. The picture grows by that factor to within 2 pixels,
    // which is wide enough for a horizontal scroll bar.
    EXPECT_EQ(Find<QLabel>("zoomLabel")->text(), "150 %");
    EXPECT_NEAR(preview->CurrentImage().width(), 1.5 * first.width(), 2);
    EXPECT_GT(Find<QScrollArea>("previewScroller")->horizontalScrollBar()->maximum(), 0);
    // One step out by the button and one by Ctrl+Minus on the preview lead from 150 % to the whole
    // page, the last step, where zoomOut turns off.
    QTest::mouseClick(Find<QToolButton>("zoomOut"), Qt::LeftButton);
    preview->setFocus();
    QTest::keyClick(preview, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(Find<QLabel>("zoomLabel")->text(), "ganze Seite");
    EXPECT_FALSE(Find<QToolButton>("zoomOut")->isEnabled());
    // At whole-page zoom the picture fits the viewport's height.
    EXPECT_LE(preview->CurrentImage().height(),
              Find<QScrollArea>("previewScroller")->viewport()->height());
    AnswerSaveDialog(QDir(Folder.path()).filePath("blatt.odt"));
    QTest::mouseClick(Find<QPushButton>("saveButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitForJob());
    // The ODT is the only entry, hidden ones included, so no other file made on the way remains in
    // the folder.
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"blatt.odt"});
    QFile odt(QDir(Folder.path()).filePath("blatt.odt"));
    ASSERT_TRUE(odt.open(QIODevice::ReadOnly));
    EXPECT_TRUE(odt.read(2) == "PK"); // a zip, as every OpenDocument file
}

// --- Keyboard and settings ---------------------------------------------------------------------

TEST_F(MaterialWindow, TabGoesThroughTheControlsInTheOrderOfReading) {
    ShortCurve(*this);
    QTest::mouseClick(Find<QPushButton>("makeButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitForJob()); // with a result, so that its buttons take part
    // Starting on the page list, 15 presses of Tab visit every control once and come back to it,
    // so the order wraps round.
    Find<QListWidget>("pageList")->setFocus();
    // The message line holds "Fertig nach …", which Tab reaches so that it can be read again.
    const QStringList expected = {"curveOver",    "curveFrom",    "curveTo",     "curveStep",
                                  "curveSpecies", "curveVoltage", "curvePreset", "curveSpeed",
                                  "makeButton",   "message",      "preview",     "saveButton",
                                  "copyButton",   "commandField", "pageList"};
    QStringList reached;
    // One name is recorded for each press of Tab.
    for (int k = 0; k < expected.size(); ++k) {
        Press(Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // A spin box's own line edit has the focus; the spin box is the control.
        while (focus && focus->objectName().isEmpty())
            focus = focus->parentWidget();
        // A widget with no named ancestor is recorded as "(none)".
        reached << (focus ? focus->objectName() : "(none)");
    }
    // The list is compared whole, so a control that is skipped, added or out of place fails the
    // test.
    EXPECT_EQ(reached, expected);
}

TEST_F(MaterialWindow, TheKeyboardAloneChoosesAPageMakesItAndCancels) {
    Find<QListWidget>("pageList")->setFocus();
    // Two presses of Down from the list's current entry reach the gaps page.
    Press(Qt::Key_Down);
    Press(Qt::Key_Down); // "Energiegewinn in den Spalten"
    EXPECT_EQ(Find<QListWidget>("pageList")->currentItem()->text(), "Energiegewinn in den Spalten");
    // Tab moves into the page's first setting, and Return there starts the job.
    Press(Qt::Key_Tab); // the page's first setting
    Press(Qt::Key_Return);
    ASSERT_TRUE(WaitForJob());
    EXPECT_FALSE(Find<TPreview>("preview")->CurrentImage().isNull());
    // When the job ends, the focus moves to the save button.
    EXPECT_TRUE(Find<QPushButton>("saveButton")->hasFocus());

    Press(Qt::Key_Up);
    Find<QListWidget>("pageList")->setFocus();
    // The page list is focused again before Up, and Karte lies just above the gaps page.
    Press(Qt::Key_Up); // "Karte"
    Press(Qt::Key_Tab);
    Press(Qt::Key_Return);
    // While the job runs, the focus is on the cancel button.
    EXPECT_TRUE(Find<QPushButton>("cancelButton")->hasFocus());
    Press(Qt::Key_Escape);
    EXPECT_TRUE(Find<QPushButton>("makeButton")->isEnabled());
    EXPECT_TRUE(MessageText().startsWith("Abgebrochen"));
    // The cancelled map job left no folder, so the gaps page's result is the only one.
    EXPECT_TRUE(ResultFolders().size() == 1); // the result of the first page only
}

TEST_F(MaterialWindow, EnterInASettingTakesTheTypedValueAndStarts) {
    ChoosePage("Energiegewinn in den Spalten");
    auto* frequency = Find<QDoubleSpinBox>("gapsFrequency");
    frequency->setFocus();
    // The text is selected so that the typed value replaces the whole field.
    frequency->selectAll();
    QTest::keyClicks(frequency, Mhz(14.15));
    // Return comes while the field still has the focus, so the job has to use the typed text, not
    // the value the field held before.
    Press(Qt::Key_Return);
    EXPECT_FALSE(Find<QPushButton>("makeButton")->isEnabled());
    EXPECT_DOUBLE_EQ(frequency->value(), 14.15);
    ASSERT_TRUE(WaitForJob());
}

// Enter starts a job only in a setting or on "Erstellen": a reader's where-am-I (the keypad's
// Enter) on the preview, or Enter in the list, the message line or the command, starts none.
TEST_F(MaterialWindow, EnterElsewhereStartsNoJob) {
    ShortCurve(*this);
    ASSERT_TRUE(Make());
    // Each control is tried with the main Return key and with the keypad's Enter, which Qt reports
    // with the keypad modifier.
    for (const char* name : {"pageList", "message", "preview", "commandField"}) {
        for (const auto& [key, modifier] : {std::pair{Qt::Key_Return, Qt::NoModifier},
                                            std::pair{Qt::Key_Enter, Qt::KeypadModifier}}) {
            QWidget* control = Find<QWidget>(name);
            control->setFocus();
            // A control that cannot take the focus fails here, and its name is printed.
            ASSERT_TRUE(control->hasFocus()) << name;
            QTest::keyClick(control, key, modifier);
            // The make button staying on shows that no job started.
            EXPECT_TRUE(Find<QPushButton>("makeButton")->isEnabled()) << name << " " << key;
        }
    }
}

TEST_F(MaterialWindow, SizeIsRememberedAndTheDefaultFitsASmallScreen) {
    // The default frame fits a 1366 by 768 screen, and the smallest size the layout asks for fits
    // 1366 by 700.
    EXPECT_LE(Window->frameGeometry().width(), 1366);
    EXPECT_LE(Window->frameGeometry().height(), 768);
    EXPECT_LE(Window->minimumSizeHint().width(), 1366);
    EXPECT_LE(Window->minimumSizeHint().height(), 700);
    // The size set here is stored when the window closes and restored by the next Open.
    Window->resize(1000, 650);
    Window->close();
    Open();
    EXPECT_EQ(Window->size(), QSize(1000, 650));
}

// --- Accessibility -----------------------------------------------------------------------------

struct TAccessibleCase {
    // Control is an object name, and Name is the accessible name expected for it.
    const char* Control;
    const char* Name;
};

class AccessibleNames : public MaterialWindow,
                        public ::testing::WithParamInterface<TAccessibleCase> {};

TEST_P(AccessibleNames, EveryControlTellsAScreenReaderWhatItIs) {
    QWidget* control = Find<QWidget>(GetParam().Control);
    // An object name that is not found stops the case before the accessibility query.
    ASSERT_NE(control, nullptr);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(access, nullptr);
    QString name = access->text(QAccessible::Name);
    // A choice tells its current entry as its name and is named by the label it points to, which
    // a reader hears with the entry.
    if (auto* box = qobject_cast<QComboBox*>(control)) {
        // The combo box has to have exactly one label relation: the label that names it.
        const auto labels = access->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        // The label's name is stripped of the mnemonic ampersand and the colon before it is
        // compared.
        name = labels.first().first->text(QAccessible::Name).remove('&').remove(':');
        // The label's name ends in a space and the current entry, and chop removes both, leaving a
        // name such as "Teilchenart".
        ASSERT_TRUE(name.endsWith(' ' + box->currentText())) << name.toStdString();
        name.chop(box->currentText().size() + 1);
    }
    EXPECT_EQ(name, QString::fromUtf8(GetParam().Name));
    // Every control also gives a screen reader a nonempty description.
    EXPECT_FALSE(access->text(QAccessible::Description).isEmpty());
}

// Each case is named by its control's object name.
INSTANTIATE_TEST_SUITE_P(
    Controls, AccessibleNames,
    ::testing::Values(
        TAccessibleCase{"pageList", "Material"}, TAccessibleCase{"makeButton", "Erstellen"},
        TAccessibleCase{"cancelButton", "Abbrechen"}, TAccessibleCase{"progressBar", "Fortschritt"},
        TAccessibleCase{"preview", "Vorschau"}, TAccessibleCase{"saveButton", "Speichern unter …"},
        TAccessibleCase{"copyButton", "In die Zwischenablage kopieren"},
        TAccessibleCase{"commandField", "Befehl"}, TAccessibleCase{"curveOver", "Verlauf über"},
        TAccessibleCase{"curveFrom", "Bereich von"}, TAccessibleCase{"curveTo", "Bereich bis"},
        TAccessibleCase{"curveStep", "Bereich, Schrittweite"},
        TAccessibleCase{"curveSpecies", "Teilchenart"}, TAccessibleCase{"curveVoltage", "Spannung"},
        TAccessibleCase{"curveFrequency", "Frequenz"},
        TAccessibleCase{"curvePreset", "optimale Frequenz bei 100 Kilovolt"},
        TAccessibleCase{"curveSpeed", "Simulationsgeschwindigkeit"},
        TAccessibleCase{"mapFrequencyFrom", "Frequenz von"},
        TAccessibleCase{"mapVoltageStep", "Spannung, Schrittweite"},
        TAccessibleCase{"gapsSpecies", "Teilchenart"}, TAccessibleCase{"animationRun", "Lauf"},
        TAccessibleCase{"animationSteps", "Schritte"},
        TAccessibleCase{"animationEvery", "ein Bild alle"},
        TAccessibleCase{"animationDelay", "Bildabstand"}, TAccessibleCase{"beamPicture", "Bild"},
        TAccessibleCase{"beamSteps", "Schritte"},
        TAccessibleCase{"beamSeed", "Startwert des Zufalls"},
        TAccessibleCase{"worksheetGroups", "Gruppen"}),
    [](const auto& info) { return std::string(info.param.Control); });

// A reader hears the message line whenever it has a new message: it is a notification named by
// its text, not a fixed name. The idle progress bar reports 0, not the -1 of a reset bar.
TEST_F(MaterialWindow, TheMessageIsANotificationAndTheIdleBarReadsZero) {
    ShortCurve(*this);
    Find<QPushButton>("makeButton")->setFocus();
    Press(Qt::Key_Return);
    ASSERT_TRUE(WaitForJob());
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(Find<QWidget>("message"));
    // The message widget has the notification role.
    EXPECT_EQ(line->role(), QAccessible::Notification);
    // The line shows the unit's symbol; a reader hears it in words.
    EXPECT_TRUE(MessageText().contains(QRegularExpression("^Fertig nach \\d+([,.]\\d)? s\\.$")))
        << MessageText().toStdString();
    // The accessible name says the unit in words, while the shown text keeps the symbol.
    EXPECT_TRUE(line->text(QAccessible::Name)
                    .contains(QRegularExpression("^Fertig nach \\d+([,.]\\d)? Sekunden\\.$")))
        << line->text(QAccessible::Name).toStdString();
    // In a status bar, which a reader's status bar command reads again.
    EXPECT_EQ(line->parent()->role(), QAccessible::StatusBar);
    EXPECT_TRUE(MessageText().startsWith("Fertig")) << MessageText().toStdString();
    auto* bar = Find<QProgressBar>("progressBar");
    // The idle bar's value equals its minimum.
    EXPECT_EQ(bar->value(), bar->minimum());
}

// The save dialog's file name is read whole: a reader splits the line by the runs of its text
// attributes, and a run that ends before the text's end cuts the name short ("….pn").
TEST_F(MaterialWindow, TheSaveDialogsFileNameIsReadWhole) {
    ShortCurve(*this);
    ASSERT_TRUE(Make());
    QString name;
    // The −1 marks values the timer never set, so a dialog that was never reached fails the checks
    // below.
    int runStart = -1, runEnd = -1, count = 0;
    // The timer is parented to the window, so it is deleted with it.
    auto* timer = new QTimer(Window.get());
    timer->setInterval(20);
    // The click below opens the modal save dialog and returns only once the dialog closes. The
    // timer fires every 20 ms inside the dialog's loop, reads the name and closes the dialog
    // itself.
    QObject::connect(timer, &QTimer::timeout, timer, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* edit = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
        // The dialog and its name field may not be shown or focused yet, in which case the timer
        // tries again on its next tick.
        if (!edit || !edit->hasFocus())
            return;
        timer->stop();
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(edit)->textInterface();
        count = text->characterCount();
        // The attributes of the last character give the start and end of the run that character
        // belongs to.
        text->attributes(count - 1, &runStart, &runEnd);
        name = text->text(0, count);
        // Rejecting the dialog writes nothing and lets the click return.
        dialog->reject();
    });
    timer->start();
    QTest::mouseClick(Find<QPushButton>("saveButton"), Qt::LeftButton);
    // The dialog proposes the page's own file name, here a PNG.
    EXPECT_TRUE(name.startsWith("resonanzkurve-") && name.endsWith(".png")) << name.toStdString();
    EXPECT_LE(runStart, count - 1);
    // The last run reaching the character count means that the attributes cover the name up to its
    // end.
    EXPECT_EQ(runEnd, count) << "the last run of attributes reaches the end of the name";
}

// The preview's text says what the curve shows: its highest point, read from the runner's table.
TEST_F(MaterialWindow, ThePreviewSaysWhereTheCurveIsHighest) {
    ShortCurve(*this);
    Find<QPushButton>("makeButton")->setFocus();
    Press(Qt::Key_Return);
    ASSERT_TRUE(WaitForJob());
    // The description is read from the widget, the text a screen reader is given for the preview.
    const QString said = Find<QWidget>("preview")->accessibleDescription();
    const QRegularExpression highest(
        "^Resonanzkurve: .*\\. Die Kurve zeigt die höchste Endgeschwindigkeit, (\\d+,\\d+) mal 10 "
        "hoch 6 Meter pro Sekunde, bei (\\d+,\\d+) Megahertz$");
    const QRegularExpressionMatch match = highest.match(said);
    ASSERT_TRUE(match.hasMatch()) << said.toStdString();
    const double at = QString(match.captured(2)).replace(',', '.').toDouble();
    // The highest point has to lie within the scanned range of 19,90 to 20,10 MHz.
    EXPECT_GE(at, 19.9);
    EXPECT_LE(at, 20.1);
}

// A message as a reader hears it: the unit symbols after a number in words, the rest as shown.
TEST(SpokenUnits, SayTheSymbolsAfterANumberInWords) {
    // Singular and plural follow the number: "1 h 1 min" becomes "1 Stunde 1 Minute", but "2 min"
    // becomes "2 Minuten". A symbol inside a path stays as it is, and numbers with no unit are
    // left alone.
    const std::pair<const char*, const char*> cases[] = {
        {"Fertig nach 3,1 s.", "Fertig nach 3,1 Sekunden."},
        {"Fertig nach 2 min 5 s.", "Fertig nach 2 Minuten 5 Sekunden."},
        {"Frequenz 20,40 MHz unerwartet beendet", "Frequenz 20,40 Megahertz unerwartet beendet"},
        {"Spannung 100 kV und Frequenz 5,00 MHz",
         "Spannung 100 Kilovolt und Frequenz 5,00 Megahertz"},
        {"von 19,00 MHz bis 21,00 MHz", "von 19,00 Megahertz bis 21,00 Megahertz"},
        {"noch etwa 1 h 1 min", "noch etwa 1 Stunde 1 Minute"},
        {"Fertig nach 1,0 s und 21 s", "Fertig nach 1,0 Sekunden und 21 Sekunden"},
        {"Gespeichert: /tmp/in 5 s/kurve.png", "Gespeichert: /tmp/in 5 s/kurve.png"},
        {"2029 haben das Ende erreicht, 15 sind umgekehrt", "2029 haben das Ende erreicht, 15 sind "
                                                            "umgekehrt"},
    };
    // Each shown text goes through SpokenUnits and is compared with what a reader should hear.
    for (const auto& [shown, heard] : cases)
        EXPECT_EQ(SpokenUnits(QString::fromUtf8(shown)).toStdString(), heard);
}

// The gaps' picture is told by its largest gain, read from the runner's lines.
TEST(GapsPage, TheSummaryNamesTheGapWithTheLargestGain) {
    // The page is built on its own, without a window.
    const TMaterialPage page(material_pages::TPageKind::Gaps);
    // Of the gains 99,751, 101,334 and −3,020 keV, gap 2 has the largest, and its number is
    // repeated as printed, decimal comma included.
    EXPECT_EQ(page.TableSummary("final_speed: 13,8326\n"
                                "gap 1  time_us 0,074  phase_deg -8,21  gain_kev 99,751\n"
                                "gap 2  time_us 0,099  phase_deg -6,12  gain_kev 101,334\n"
                                "gap 3  time_us 0,124  phase_deg -5,33  gain_kev -3,020\n"),
              QString::fromUtf8("Den größten Energiegewinn, 101,334 Kiloelektronenvolt, bringt "
                                "Spalt 2"));
    // A run that turned back prints no gap lines, so the summary is empty.
    EXPECT_EQ(page.TableSummary("outcome: backwards\n"), QString());
}

// What the pages read from the runner's tables, in its two layouts: ',' between fields, or ';'
// with decimal commas; a table of another kind, or none, adds nothing.
TEST(TableSummary, EachPageTellsWhatItsTableShows) {
    const TMaterialPage curve(material_pages::TPageKind::Curve);
    const TMaterialPage map(material_pages::TPageKind::Map);
    const TMaterialPage beam(material_pages::TPageKind::Beam);
    // Page reads Table, the runner's text, and Said is the summary it should give, empty where the
    // page adds nothing.
    struct TCase {
        const TMaterialPage* Page;
        const char* Table;
        const char* Said;
    };
    // The curve case skips the "backwards" run at 100 kV, and of 9,1 and 9,4 the higher lies at
    // 150 kV. In the first map the fastest column per voltage is 1415 at 50 kV, 2000 at 100 kV and
    // 2450 at 150 kV, so the crest runs from 14,15 to 24,50 MHz.
    const TCase cases[] = {
        {&curve, "voltage;final_speed;flight_time\n50;9,1;0,4\n100;backwards;\n150;9,4;0,3\n",
         "Die Kurve zeigt die höchste Endgeschwindigkeit, 9,4 mal 10 hoch 6 Meter pro Sekunde, bei "
         "150 Kilovolt"},
        {&map,
         "voltage,1000,1415,2000,2450\n50,4.0665,9.7017,5.3434,backwards\n"
         "100,7.8258,4.3993,13.8326,3.6971\n150,backwards,6.6042,14.6919,16.5456\n",
         "Der Kamm der Karte läuft von 14,15 Megahertz bei 50 Kilovolt bis 24,50 Megahertz bei 150 "
         "Kilovolt"},
        {&map, "voltage;1000;1200\n50;backwards;backwards\n100;7,8258;7,9585\n",
         "Der Kamm der Karte liegt bei 12,00 Megahertz bei 100 Kilovolt"},
        {&map, "voltage,1000,1200\n50,backwards,backwards\n",
         "Kein Lauf erreicht das Ende des Beschleunigers"},
        {&map, "frequency,mhz,final_speed\n2000,20.00,13.8326\n", ""},
        {&beam,
         "frequency,mhz,transmission,in_window,mean_kev\n1975,19.75,1.0000,0.3370,976.428\n"
         "2000,20.00,0.9950,0.9917,997.318\n2100,21.00,0.9799,0.0000,221.809\n",
         "Die meisten Teilchen im Energiefenster, 99,17 Prozent, kommen bei 20,00 Megahertz an; "
         "durchgelassen werden dort 99,50 Prozent"},
        {&beam, "frequency;mhz;transmission;in_window\n2100;21,00;0,9799;0,0000\n",
         "Bei keiner Frequenz kommen Teilchen im Energiefenster an"},
        {&beam,
         "step;particle_count;injected;left_far_end;turned_back\n30000;700;1400;690;10\n"
         "60000;736;2780;2029;15\n",
         "Von 2780 eingeschossenen Teilchen haben 2029 das Ende erreicht, 15 sind umgekehrt und "
         "736 "
         "noch unterwegs"},
        {&beam, "step,particle_count\n60000,736\n", ""},
        {&beam, "", ""},
    };
    // In the second map only the 100 kV row reaches the end, fastest at 1200, so the crest is one
    // point. The beam takes its highest in_window, 0.9917 at 20,00, as 99,17 percent with the
    // transmission there. The counts table is told from its last row.
    for (const TCase& c : cases)
        EXPECT_EQ(c.Page->TableSummary(QString::fromUtf8(c.Table)), QString::fromUtf8(c.Said))
            << c.Table;
}

// The runner prints nothing for a worksheet: its pages follow from the groups.
TEST(TableSummary, TheWorksheetTellsItsPagesByTheGroups) {
    // The page is not const because its groups field is changed below.
    TMaterialPage page(material_pages::TPageKind::Worksheet);
    auto* groups = page.findChild<TNumberField*>("worksheetGroups");
    ASSERT_NE(groups, nullptr);
    // 0 and 1 groups give the same text: two task pages and answers from page 3. With n groups of
    // two pages each, tasks take pages 1 to 2n and answers start at 2n + 1, so 3 groups give 1 to
    // 6 and answers from 7.
    const std::pair<int, const char*> cases[] = {
        {0, "Auf den Seiten 1 und 2 stehen die Aufgaben, ab Seite 3 die Lösungen"},
        {1, "Auf den Seiten 1 und 2 stehen die Aufgaben, ab Seite 3 die Lösungen"},
        {3, "Auf den Seiten 1 bis 6 stehen die Aufgaben, je zwei Seiten für jede der 3 Gruppen, ab "
            "Seite 7 die Lösungen"},
        {6, "Auf den Seiten 1 bis 12 stehen die Aufgaben, je zwei Seiten für jede der 6 Gruppen, "
            "ab Seite 13 die Lösungen"},
    };
    for (const auto& [count, said] : cases) {
        groups->setValue(count);
        // An empty table is passed because the runner prints nothing for a worksheet.
        EXPECT_EQ(page.TableSummary(QString()), QString::fromUtf8(said)) << count;
    }
}

// A range's label and its field's name agree, so a reader says them once.
TEST_F(MaterialWindow, ARangeFieldIsNamedLikeItsLabel) {
    QWidget* field = Find<QWidget>("curveTo");
    // The field has to have exactly one label relation, whose name is compared with the field's
    // own.
    const auto labels = QAccessible::queryAccessibleInterface(field)->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first().first->text(QAccessible::Name),
              QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name));
}

} // namespace

} // namespace velantor::material_window::test
