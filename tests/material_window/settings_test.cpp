// What the settings take: typed values with either separator and out of range, the notices
// before a job, mnemonics unique on every page, and the time texts of long work.
#include "failure_text.h"
#include "time_left.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <cmath>
#include <functional>
#include <map>

namespace velantor::material_window::test {

namespace {

using MaterialWindow = WindowFixture;

// The tests' texts are written with a decimal comma; the fields show the locale's.
QString Localised(const char* text) {
    // Every comma becomes the locale's decimal point, so "20,50 MHz" reads "20.50 MHz" where the
    // point is '.'; any comma in these texts is therefore meant as a decimal separator.
    return QString::fromUtf8(text).replace(',', QLocale().decimalPoint());
}

// --- Typed values ------------------------------------------------------------------------------

struct TTypedCase {
    const char* Name;
    const char* Page;
    const char* Field;
    const char* Typed;
    const char* Shown;
    const char* Message; ///< empty: the value is taken
    // QString::contains("") is true, so a case that leaves this empty makes no check on the
    // command line.
    const char* InCommand = "";
    // Runs after the page is chosen and before the value is typed: BisBelowVon uses it to type 20
    // into curveFrom, which raises curveTo's lower bound to 20,00 MHz.
    std::function<void(MaterialWindow&)> Before = [](MaterialWindow&) {};
};

// Each case gets a fresh window from the fixture's SetUp, so no value typed in one case is seen by
// another.
class TypedValues : public MaterialWindow, public ::testing::WithParamInterface<TTypedCase> {};

TEST_P(TypedValues, TheFieldShowsWhatWasTypedAndSaysWhenItIsOutOfRange) {
    const TTypedCase& c = GetParam();
    ChoosePage(QString::fromUtf8(c.Page));
    c.Before(*this);
    Type(c.Field, QString::fromUtf8(c.Typed));
    auto* field = Find<QAbstractSpinBox>(c.Field);
    EXPECT_EQ(field->text().toStdString(), Localised(c.Shown).toStdString());
    // A non-empty Message marks a refused value; this one flag drives the field's "wrong"
    // property, the message line, a disabled "Erstellen" and the absence of a runner after Enter.
    const bool wrong = *c.Message != 0;
    EXPECT_EQ(field->property("wrong").toBool(), wrong);
    EXPECT_EQ(MessageText().toStdString(), Localised(c.Message).toStdString());
    EXPECT_EQ(Find<QPushButton>("makeButton")->isEnabled(), !wrong);
    // The command line is printed on failure to show what the runner would have been given.
    EXPECT_TRUE(Find<QLineEdit>("commandField")->text().contains(QString::fromUtf8(c.InCommand)))
        << Find<QLineEdit>("commandField")->text().toStdString();
    // Enter does not start a job of a wrong value either.
    field->setFocus();
    // Return on a refused value must start no runner child of this process; on a taken one the
    // test waits until "Erstellen" is enabled again.
    QTest::keyClick(field, Qt::Key_Return);
    if (wrong)
        EXPECT_TRUE(RunnerChildren().empty());
    else
        EXPECT_TRUE(WaitForJob());
}

// Each case's Name becomes its test name, so names must be unique identifiers. The frequency
// reaches the command as a whole number of hundredths, 20,50 MHz as 2050, with no separator;
// 4294967295 is the largest seed taken and one more is refused.
INSTANTIATE_TEST_SUITE_P(
    Fields, TypedValues,
    ::testing::Values(
        TTypedCase{"DecimalPoint", "Energiegewinn in den Spalten", "gapsFrequency", "20.5",
                   "20,50 MHz", "", "--frequency 2050"},
        TTypedCase{"DecimalComma", "Energiegewinn in den Spalten", "gapsFrequency", "14,15",
                   "14,15 MHz", "", "--frequency 1415"},
        TTypedCase{"FrequencyAboveItsRange", "Energiegewinn in den Spalten", "gapsFrequency",
                   "999999", "999999,00 MHz",
                   "Frequenz: bitte einen Wert von 5,00 bis 40,00 MHz eingeben."},
        TTypedCase{"FrequencyBelowItsRange", "Energiegewinn in den Spalten", "gapsFrequency", "3",
                   "3,00 MHz", "Frequenz: bitte einen Wert von 5,00 bis 40,00 MHz eingeben."},
        TTypedCase{"VoltageAboveItsRange", "Resonanzkurve", "curveVoltage", "250", "250 kV",
                   "Spannung: bitte einen Wert von 10 bis 200 kV eingeben."},
        TTypedCase{"SpeedZero", "Karte", "mapSpeed", "0", "0",
                   "Simulationsgeschwindigkeit: bitte einen Wert von 1 bis 400 eingeben."},
        TTypedCase{"BisBelowVon", "Resonanzkurve", "curveTo", "19", "19,00 MHz",
                   "Bereich bis: bitte einen Wert von 20,00 bis 40,00 MHz eingeben.", "",
                   [](MaterialWindow& w) { w.Type("curveFrom", Localised("20")); }},
        TTypedCase{"TheLargestSeed", "Teilchenpakete", "beamSeed", "4294967295", "4294967295", "",
                   "--seed 4294967295"},
        TTypedCase{"ASeedAboveTheRunnersRange", "Teilchenpakete", "beamSeed", "4294967296",
                   "4294967296",
                   "Startwert des Zufalls: bitte einen Wert von 0 bis 4294967295 eingeben."},
        TTypedCase{
            "TheAnimationsSeed", "Animation", "animationSeed", "123456789", "123456789", "",
            "--seed 123456789",
            [](MaterialWindow& w) { w.Find<QComboBox>("animationRun")->setCurrentIndex(1); }},
        TTypedCase{"SixGroups", "Arbeitsblatt", "worksheetGroups", "6", "6", "", "--groups 6"},
        TTypedCase{"SevenGroups", "Arbeitsblatt", "worksheetGroups", "7", "7",
                   "Gruppen: bitte einen Wert von 0 bis 6 eingeben."}),
    [](const auto& info) { return std::string(info.param.Name); });

// After a refused value, a taken one must clear the message and enable "Erstellen" again.
TEST_F(MaterialWindow, AWrongValueMadeRightTakesItsMessageAway) {
    ChoosePage("Energiegewinn in den Spalten");
    Type("gapsFrequency", "99");
    EXPECT_FALSE(MessageText().isEmpty());
    Type("gapsFrequency", "17");
    EXPECT_TRUE(MessageText().isEmpty());
    EXPECT_TRUE(Find<QPushButton>("makeButton")->isEnabled());
    // The arrows stay inside the range.
    auto* field = Find<QAbstractSpinBox>("gapsFrequency");
    // 40 is the top of the 5 to 40 MHz range, so Key_Up must leave "40,00 MHz" and not step past
    // it.
    Type("gapsFrequency", "40");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(field->text(), Localised("40,00 MHz"));
}

// --- Notices before a job ----------------------------------------------------------------------

struct TNoticeCase {
    const char* Name;
    const char* Page;
    std::function<void(MaterialWindow&)> Settings;
    // Only the start is compared, since the notices that give a time estimate go on with a number
    // that depends on the job.
    const char* Notice; ///< its start
};

class Notices : public MaterialWindow, public ::testing::WithParamInterface<TNoticeCase> {};

// AnswerNotice must be armed before the click: the box is modal, and its polling timer is what
// answers it from inside the click's event loop.
TEST_P(Notices, AJobThatMayNotBeMeantIsAskedAboutAndCanBeLeftUnmade) {
    const TNoticeCase& c = GetParam();
    ChoosePage(QString::fromUtf8(c.Page));
    c.Settings(*this);
    QString notice;
    AnswerNotice(false, &notice);
    QTest::mouseClick(Find<QPushButton>("makeButton"), Qt::LeftButton);
    // The end is checked separately, because every notice closes with the same question.
    EXPECT_TRUE(notice.startsWith(Localised(c.Notice))) << notice.toStdString();
    EXPECT_TRUE(notice.endsWith("Trotzdem erstellen?")) << notice.toStdString();
    // Answering "Abbrechen" leaves no runner child, and "Erstellen" must stay usable.
    EXPECT_TRUE(RunnerChildren().empty());
    EXPECT_TRUE(Find<QPushButton>("makeButton")->isEnabled());
}

// 19,90 to 20,10 MHz spans 0,20 MHz, less than the 0,50 MHz step, so the notice says only 19,90
// MHz is computed. A 0,01 MHz by 1 kV map and 9000000 bunch steps are long enough to get a time
// estimate.
INSTANTIATE_TEST_SUITE_P(
    Jobs, Notices,
    ::testing::Values(
        TNoticeCase{"AStepLargerThanTheRange", "Resonanzkurve",
                    [](MaterialWindow& w) {
                        // curveFrom goes first because curveTo's lower bound follows it; 20,1
                        // would not be refused under a lower start anyway, but the order keeps
                        // each value inside its range as typed.
                        w.Type("curveFrom", Localised("19,9"));
                        w.Type("curveTo", Localised("20,1"));
                        w.Type("curveStep", Localised("0,5"));
                    },
                    "Die Schrittweite 0,50 MHz ist größer als der Bereich von 19,90 MHz bis "
                    "20,10 MHz; es wird nur der Wert 19,90 MHz gerechnet."},
        TNoticeCase{"AMapOfEveryPosition", "Karte",
                    [](MaterialWindow& w) {
                        w.Type("mapFrequencyStep", Localised("0,01"));
                        w.Type("mapVoltageStep", "1");
                    },
                    "Das dauert etwa "},
        TNoticeCase{"ALongBunchStream", "Teilchenpakete",
                    [](MaterialWindow& w) { w.Type("beamSteps", "9000000"); }, "Das dauert etwa "}),
    [](const auto& info) { return std::string(info.param.Name); });

// The same step-wider-than-range settings as above, but answered "Erstellen": the job runs, the
// message reports its end and saving becomes possible.
TEST_F(MaterialWindow, ANoticeAnsweredWithErstellenMakesTheJob) {
    ChoosePage("Resonanzkurve");
    Type("curveFrom", Localised("19,9"));
    Type("curveTo", Localised("20,1"));
    Type("curveStep", Localised("0,5"));
    QString notice;
    AnswerNotice(true, &notice);
    ASSERT_TRUE(Make());
    EXPECT_FALSE(notice.isEmpty());
    EXPECT_TRUE(MessageText().startsWith("Fertig nach ")) << MessageText().toStdString();
    EXPECT_TRUE(Find<QPushButton>("saveButton")->isEnabled());
}

// --- Mnemonics ---------------------------------------------------------------------------------

class Mnemonics : public MaterialWindow, public ::testing::WithParamInterface<const char*> {};

// Make runs first so the preview's buttons for the result exist and are counted with the page's
// own controls.
TEST_P(Mnemonics, NoTwoControlsOfAPageShareTheirAltKey) {
    ChoosePage(QString::fromUtf8(GetParam()));
    ASSERT_TRUE(Make()); // with the preview's buttons of its result
    QWidget* page = Find<QStackedWidget>("pages")->currentWidget();
    // Keys are lowercased, since Alt+O and Alt+o are one key.
    std::map<QChar, QStringList> byKey;
    const auto add = [&](const QString& text) {
        // Only the first '&' is taken; a text ending in '&' gives no key and is skipped.
        const qsizetype at = text.indexOf('&');
        if (at >= 0 && at + 1 < text.size())
            byKey[text.at(at + 1).toLower()] << text;
    };
    for (QWidget* widget : Window->findChildren<QWidget*>()) {
        // A widget counts if it would be visible with the window shown; one inside the current
        // page counts only while that page itself is visible.
        const bool shown =
            widget->isVisibleTo(Window.get()) && (!page->isAncestorOf(widget) || page->isVisible());
        if (!shown)
            continue;
        // A label's mnemonic only works through its buddy, so labels without one are left out,
        // while every button counts.
        if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy())
            add(label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(button->text());
    }
    // A key with two or more texts fails, and the message lists all the controls sharing it.
    for (const auto& [key, texts] : byKey)
        EXPECT_EQ(texts.size(), 1)
            << "Alt+" << QString(key).toStdString() << ": " << texts.join(", ").toStdString();
}

// Spaces become underscores in the test names, so "Energiegewinn in den Spalten" runs as
// Energiegewinn_in_den_Spalten.
INSTANTIATE_TEST_SUITE_P(Pages, Mnemonics,
                         ::testing::Values("Resonanzkurve", "Karte", "Energiegewinn in den Spalten",
                                           "Animation", "Teilchenpakete", "Arbeitsblatt"),
                         [](const auto& info) {
                             return QString::fromUtf8(info.param).replace(' ', '_').toStdString();
                         });

TEST_F(MaterialWindow, ThePresetHasTheSpaceBeforeItsUnit) {
    // The exact text checks both the '&' before "o" and the space between 100 and kV.
    EXPECT_EQ(Find<QPushButton>("curvePreset")->text(), "&optimale Frequenz bei 100 kV");
}

// --- The runner's reasons in German ------------------------------------------------------------

TEST(FailureTexts, EachReasonOfTheRunnersErrorLineIsWordedWithoutPathOrEnglish) {
    const struct {
        const char* Line;
        const char* Text;
    } cases[] = {
        {"error no-space", "Kein Platz mehr auf dem Datenträger."},
        {"error no-permission", "Keine Schreibrechte für diesen Ordner."},
        {"error no-folder", "Den Ordner gibt es nicht mehr."},
        {"error read-only", "Der Datenträger ist schreibgeschützt."},
        {"error name-too-long", "Der Dateiname ist zu lang für diesen Datenträger."},
        {"error lost-worker frequency=2040",
         "Ein Rechenprozess wurde beim Lauf mit Frequenz 20,40 MHz unerwartet beendet; die "
         "übrigen Läufe wurden angehalten."},
        {"error lost-worker voltage=100,frequency=2040\n",
         "Ein Rechenprozess wurde beim Lauf mit Spannung 100 kV und Frequenz 20,40 MHz unerwartet "
         "beendet; die übrigen Läufe wurden angehalten."},
        {"error io", "Der Datenträger meldet einen Lese- oder Schreibfehler."},
    };
    // Each line must parse; its frequency field is in hundredths, "frequency=2040" reads "20,40
    // MHz", and a trailing newline is still parsed.
    for (const auto& c : cases) {
        const std::optional<TFailure> failure = ParseErrorLine(c.Line);
        ASSERT_TRUE(failure) << c.Line;
        EXPECT_EQ(FailureText(*failure).toStdString(), Localised(c.Text).toStdString());
    }
    // Progress lines and the runner's raw messages are not error lines and give no failure.
    EXPECT_FALSE(ParseErrorLine("progress 1 2 runs"));
    EXPECT_FALSE(ParseErrorLine("velantor-cli: cannot write /x/y.png: No space left on device"));
}

// --- Long work ---------------------------------------------------------------------------------

TEST(TimeTexts, DurationsHaveATenthBelowTenSecondsAndTimeLeftIsAsPreciseAsItIsWorth) {
    // Durations keep a tenth below ten seconds: 9,94 gives "9,9 s" but 9,96 rounds to 10,0 and is
    // shown as "10 s". 4330 s is 72 min 10 s, so "1 h 12 min". The time left is coarser: 42 s
    // reads 40 s, 125 s reads 2 min, and 0,04 s still reads 5 s.
    const struct {
        double Seconds;
        const char* Duration;
        const char* Left;
    } cases[] = {
        {0.04, "0,0 s", "noch etwa 5 s"},         {0.44, "0,4 s", "noch etwa 5 s"},
        {9.94, "9,9 s", "noch etwa 10 s"},        {9.96, "10 s", "noch etwa 10 s"},
        {42, "42 s", "noch etwa 40 s"},           {125, "2 min 5 s", "noch etwa 2 min"},
        {2280, "38 min 0 s", "noch etwa 38 min"}, {4330, "1 h 12 min", "noch etwa 1 h 12 min"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DurationText(c.Seconds).toStdString(), Localised(c.Duration).toStdString())
            << c.Seconds;
        // TimeLeftText is not localised here, since none of its expected texts holds a comma.
        EXPECT_EQ(TimeLeftText(c.Seconds).toStdString(), c.Left) << c.Seconds;
    }
}

TEST(TimeTexts, TheTimeLeftOfAnUnevenScanIsSteady) {
    // A 45-minute scan whose pace swings by a fifth over the first minutes, as the runs of a
    // resonance curve do near the resonance.
    constexpr double kTotal = 2700, kRuns = 100000;
    TTimeLeft left;
    left.Start();
    std::optional<double> last;
    for (double t = 0.5; t < 600; t += 0.5) {
        // The pace swings by ±20 %: near t = 600 the straight share of 22222 runs is scaled by 1 +
        // 0,2 sin(30), about 0,80, giving about 17800.
        const double done = kRuns * t / kTotal * (1 + 0.2 * std::sin(t / 20));
        const std::optional<double> now =
            left.Update(static_cast<qint64>(done), static_cast<qint64>(kRuns), t);
        // Update gives no value while it has no estimate; such points are skipped without dropping
        // the last estimate.
        if (last && now) {
            // Each estimate must fall within 1 % of the previous one less the half second that
            // passed: after 2200 s, between 2177,5 and 2221,5 s.
            EXPECT_LT(std::abs(*now - (*last - 0.5)), 0.01 * *last) << "at " << t << " s";
        }
        if (now)
            last = now;
    }
    ASSERT_TRUE(last);
    // After 600 s the 2700 s scan has 2100 s left; within 15 % of the total, the last estimate
    // must lie between 1695 and 2505 s.
    EXPECT_NEAR(*last, kTotal - 600, 0.15 * kTotal);
}

} // namespace

} // namespace velantor::material_window::test
