// What assistive technology reads of the window through Qt's accessibility interfaces: names,
// roles and descriptions, the bars' values in the units the window shows, the two pictures as
// text that says what the page says, and the last result on the start button.
#include "form_fixture.h"

#include <QAccessible>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "desktop/display_areas.h"
#include "model/run_state.h"
#include "model/species.h"
#include "pictures.h"

namespace velantor::test {
namespace {

using TControl = QWidget* (*)(TForm1&);
#define CONTROL(name) [](TForm1& f) -> QWidget* { return f.name; }

QAccessibleInterface* Accessible(QWidget* control) {
    return QAccessible::queryAccessibleInterface(control);
}

std::string Read(QWidget* control, QAccessible::Text text) {
    return Accessible(control)->text(text).toStdString();
}

struct TRoleCase {
    const char* Row;
    TControl Control;
    QAccessible::Role Role;
    const char* Name;
    const char* Description; ///< nullptr: not checked
};

void PrintTo(const TRoleCase& c, std::ostream* os) {
    *os << c.Row;
}

const char* const kAmplitude = "Amplitude der Spannung in der Grafik";

const TRoleCase kRoleCases[] = {
    {"Window", [](TForm1& f) -> QWidget* { return &f; }, QAccessible::Window,
     "Velantor für Protonen", nullptr},
    {"RunControl", CONTROL(Panel1), QAccessible::Grouping, "Ablauf", nullptr},
    {"Settings", CONTROL(Panel2), QAccessible::Grouping, "Einstellungen", nullptr},
    {"Results", CONTROL(Panel4), QAccessible::Grouping, "Ergebnisse", nullptr},
    {"ConstantsPanel", CONTROL(Panel6), QAccessible::Grouping, "Konstanten", nullptr},
    {"InfoPanel", CONTROL(Panel5), QAccessible::Grouping, "Information", nullptr},
    {"AmplitudeChoice", CONTROL(Panel3), QAccessible::Grouping, kAmplitude, nullptr},
    {"Konstant", CONTROL(RadioButton1), QAccessible::RadioButton, "konstant", kAmplitude},
    {"Variabel", CONTROL(RadioButton2), QAccessible::RadioButton, "variabel", kAmplitude},
    {"View", CONTROL(PaintBox1), QAccessible::Graphic, "Beschleuniger", nullptr},
    {"Trace", CONTROL(PaintBox2), QAccessible::Graphic, "Spannungsverlauf", nullptr},
    {"InfoPage", CONTROL(ScrollBox1), QAccessible::Document, "Informationsseite", nullptr},
    {"ConstantsTable", CONTROL(Image2), QAccessible::Document, "Tabelle der Konstanten", nullptr},
    {"SpeedUnit", CONTROL(Label11), QAccessible::StaticText, "mal 10 hoch 6 Meter pro Sekunde",
     nullptr},
    {"TimeUnit", CONTROL(Label12), QAccessible::StaticText, "Mikrosekunden", nullptr},
    {"SpeedBar", CONTROL(ScrollBar2), QAccessible::ScrollBar, "Simulationsgeschwindigkeit",
     nullptr},
    {"VoltageBar", CONTROL(ScrollBar1), QAccessible::ScrollBar,
     "Spannung an den Driftröhren in Kilovolt", "100 Kilovolt"},
    {"FrequencyBar", CONTROL(ScrollBar3), QAccessible::ScrollBar, "Frequenz in Megahertz", nullptr},
    {"VoltageField", CONTROL(Edit2), QAccessible::EditableText, "Angezeigte Spannung", nullptr},
    {"FrequencyField", CONTROL(Edit3), QAccessible::EditableText, "Angezeigte Frequenz", nullptr},
    {"FinalSpeedField", CONTROL(Edit1), QAccessible::EditableText, "Endgeschwindigkeit", nullptr},
    {"FlightTimeField", CONTROL(Edit4), QAccessible::EditableText, "Beschleunigungszeit", nullptr},
    {"VoltageLabel", CONTROL(Label3), QAccessible::StaticText,
     "Spannung an den Driftröhren in Kilovolt", nullptr},
    {"FrequencyLabel", CONTROL(Label4), QAccessible::StaticText, "Frequenz in Megahertz", nullptr},
    {"Preset", CONTROL(Button8), QAccessible::Button, "optimale Frequenz bei 100 Kilovolt",
     nullptr},
};

class AccessibleRole : public FormTest, public ::testing::WithParamInterface<TRoleCase> {};

TEST_P(AccessibleRole, IsWhatAReaderAnnounces) {
    const TRoleCase& c = GetParam();
    QWidget* control = c.Control(*form);
    QAccessibleInterface* accessible = Accessible(control);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), c.Role);
    EXPECT_EQ(Read(control, QAccessible::Name), c.Name);
    if (c.Description) {
        EXPECT_EQ(Read(control, QAccessible::Description), c.Description);
    }
}

INSTANTIATE_TEST_SUITE_P(, AccessibleRole, ::testing::ValuesIn(kRoleCases),
                         [](const auto& info) { return std::string(info.param.Row); });

// Nor the unit beside the final speed, which its field says, nor the group's label, which the
// group and its buttons say: a reader entering the panel would read them as loose text.
TEST_F(FormTest, TheRaisedSixIsNotReadOnItsOwn) {
    for (QLabel* label : {form->Label6, form->Label11, form->Label2, form->Label7})
        EXPECT_TRUE(Accessible(label)->state().invisible) << label->text().toStdString();
    EXPECT_FALSE(Accessible(form->Label12)->state().invisible);
}

// The picture of the info page is not read besides the text of its box.
TEST_F(FormTest, TheInfoPictureIsNotReadBesideItsText) {
    EXPECT_TRUE(Accessible(form->Image1)->state().invisible);
}

// The value text with its unit that a bar gives with every change. A bar has no value
// interface: a reader would say its bare number with a decimal point, and a percentage.
struct TValueCase {
    const char* Row;
    TControl Bar;
    int Position;
    QString Text; ///< "." stands for the decimal separator
};

void PrintTo(const TValueCase& c, std::ostream* os) {
    *os << c.Row;
}

const TValueCase kValueCases[] = {
    {"FrequencyAtStart", CONTROL(ScrollBar3), 2000, "20.00 Megahertz"},
    {"FrequencyLowest", CONTROL(ScrollBar3), 500, "5.00 Megahertz"},
    {"FrequencyDeuteron", CONTROL(ScrollBar3), 1415, "14.15 Megahertz"},
    {"VoltageAtStart", CONTROL(ScrollBar1), 100, "100 Kilovolt"},
    {"VoltageHighest", CONTROL(ScrollBar1), 200, "200 Kilovolt"},
    {"SpeedAtStart", CONTROL(ScrollBar2), 120, "120 von 400, Zeitschritt 300 Pikosekunden"},
    {"SpeedSlowest", CONTROL(ScrollBar2), 1, "1 von 400, Zeitschritt 2.5 Pikosekunden"},
    {"SpeedFastest", CONTROL(ScrollBar2), 400, "400 von 400, Zeitschritt 1000 Pikosekunden"},
};

class BarValue : public FormTest, public ::testing::WithParamInterface<TValueCase> {};

TEST_P(BarValue, IsTheShownValueWithItsUnit) {
    const TValueCase& c = GetParam();
    auto* bar = static_cast<QScrollBar*>(c.Bar(*form));
    // From the other end of the range, so that the position really changes.
    bar->setValue(bar->value() == bar->minimum() ? bar->maximum() : bar->minimum());
    bar->setValue(c.Position);
    EXPECT_EQ(Accessible(bar)->valueInterface(), nullptr);
    const std::string text =
        QString(c.Text).replace('.', QString::fromStdString(Separator())).toStdString();
    EXPECT_EQ(Read(bar, QAccessible::Description), text);
    if (bar == form->ScrollBar3) {
        EXPECT_EQ(Read(bar, QAccessible::Description), Text(form->Edit3) + " Megahertz")
            << "as the field";
    }
}

INSTANTIATE_TEST_SUITE_P(, BarValue, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.Row); });

// The speed text's time step is the model's for that position.
TEST_F(FormTest, SpeedTextNamesTheModelsTimeStep) {
    for (int position : {1, 3, 64, 120, 333, 400}) {
        form->ScrollBar2->setValue(position);
        const QString text =
            QString::fromStdString(Read(form->ScrollBar2, QAccessible::Description));
        const QString step = text.section(QStringLiteral("Zeitschritt "), 1).section(' ', 0, 0);
        EXPECT_DOUBLE_EQ(
            QString(step).replace(QString::fromStdString(Separator()), ".").toDouble() * 1e-12,
            static_cast<double>(TimeStep))
            << position;
    }
}

// Each formula of the info page, in order, as the reader's text says it in words.
const char* const kSpokenFormulas[] = {
    "k",
    "v k gleich Wurzel aus k mal 2 mal e durch m p mal U Dach",
    "v k gleich Wurzel aus k, mal v 1",
    "L k gleich T halbe mal v k",
    "T",
    "f",
    "L k gleich v k durch das Produkt 2 mal f",
    "L k gleich Wurzel aus k, mal L 1",
    "L 1 gleich 0,109424 Meter",
};

QString ReadableText(QWidget* control) {
    QAccessibleTextInterface* text = Accessible(control)->textInterface();
    return text ? text->text(0, text->characterCount()) : QString();
}

// The page's words as the generator sets them, broken words joined, with the formulas in words:
// the reader's text must say exactly that after the heading, one paragraph a line.
TEST_F(FormTest, InfoPageTextSaysWhatThePageSays) {
    ASSERT_TRUE(pictures::FacesAvailable()) << "the lines depend on the faces";
    QString page;
    for (const QString& line : pictures::InfoPageLines())
        page += line.endsWith(QLatin1Char('-')) ? line.chopped(1) : line + QLatin1Char(' ');
    // Units that a synthesiser would spell are said in words.
    page.replace(QStringLiteral("100kV"), QStringLiteral("100 Kilovolt"))
        .replace(QStringLiteral("20MHz"), QStringLiteral("20 Megahertz"));
    size_t formula = 0;
    QString spoken;
    for (const QChar c : page) {
        if (c != QChar(0xfffc)) {
            spoken += c;
        } else if (formula < std::size(kSpokenFormulas)) {
            spoken += QString::fromUtf8(kSpokenFormulas[formula++]);
        }
    }
    EXPECT_EQ(formula, std::size(kSpokenFormulas)) << "every formula of the page is said";

    const QString readable = ReadableText(form->ScrollBox1);
    const QStringList lines = readable.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4) << "the heading and three paragraphs";
    EXPECT_EQ(lines[0], QStringLiteral("Velantor"));
    // A word broken at its own hyphen ("Driftröhren-" at a line's end) keeps the hyphen.
    const auto words = [](QString text) {
        return text.remove(QLatin1Char('-')).simplified().toStdString();
    };
    EXPECT_EQ(words(lines.mid(1).join(QLatin1Char(' '))), words(spoken));
}

TEST_F(FormTest, ConstantsTextGivesEachValueWithItsUnit) {
    const QString text = ReadableText(form->Image2);
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Die Simulation verwendet:"));
    for (const char* row : {"Elementarladung: e gleich 1,602176565 mal 10 hoch minus 19 Coulomb",
                            "Masse Proton: m gleich 1,672621777 mal 10 hoch minus 27 Kilogramm",
                            "Masse Deuteron: m gleich 3,34358348 mal 10 hoch minus 27 Kilogramm",
                            "Masse Triton: m gleich 5,00735630 mal 10 hoch minus 27 Kilogramm"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(row))) << row;
}

TEST_F(FormTest, ReadingByLinesGoesSentenceBySentence) {
    QAccessibleTextInterface* text = Accessible(form->ScrollBox1)->textInterface();
    ASSERT_NE(text, nullptr);
    int start = 0, end = 0;
    EXPECT_EQ(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("Velantor\n"));
    EXPECT_EQ(text->textAfterOffset(0, QAccessible::LineBoundary, &start, &end),
              QString::fromUtf8(
                  "Das Programm simuliert einen Driftröhren-Linearbeschleuniger für Protonen. "));
    EXPECT_EQ(text->textAtOffset(end, QAccessible::LineBoundary, &start, &end),
              QString::fromUtf8("Da der Bildschirm nur begrenzten Platz bietet, besitzt der "
                                "Beschleuniger in der Simulation nur 10 Driftröhren. "));
}

// The keys move the reading caret as a reader follows it, and the page scrolls with it: Down
// a sentence, End to the last one at the bottom, Home back to the heading at the top.
TEST_F(FormTest, TheKeysReadThePageAndScrollIt) {
    QAccessibleTextInterface* text = Accessible(form->ScrollBox1)->textInterface();
    QScrollBar* bar = form->ScrollBox1->verticalScrollBar();
    int start = 0, end = 0;
    QTest::keyClick(form->ScrollBox1, Qt::Key_Down);
    EXPECT_EQ(text->cursorPosition(), QStringLiteral("Velantor\n").size());
    QTest::keyClick(form->ScrollBox1, Qt::Key_Down);
    EXPECT_TRUE(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end)
                    .startsWith(QStringLiteral("Da der Bildschirm")));
    EXPECT_GT(bar->value(), 0);
    QTest::keyClick(form->ScrollBox1, Qt::Key_End);
    EXPECT_TRUE(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end)
                    .startsWith(QStringLiteral("Effekte der Relativitätstheorie")));
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(form->ScrollBox1, Qt::Key_Home);
    EXPECT_EQ(text->cursorPosition(), 0);
    EXPECT_EQ(bar->value(), 0);
    // A reader that reads on takes the caret, and the page follows.
    text->setCursorPosition(text->characterCount() - 1);
    EXPECT_EQ(bar->value(), bar->maximum());
}

// What a panel covers is not there for a reader: not showing, and holding nothing.
TEST_F(FormTest, CoveredControlsAreAbsentForAReader) {
    const auto absent = [](QWidget* panel) {
        QAccessibleInterface* accessible = Accessible(panel);
        return accessible->state().invisible && accessible->childCount() == 0;
    };
    for (QWidget* panel : {form->Panel1, form->Panel2, form->Panel4})
        EXPECT_TRUE(absent(panel)) << "under the info panel";
    EXPECT_FALSE(absent(form->Panel5));
    EnterSimulation();
    for (QWidget* panel : {form->Panel1, form->Panel2, form->Panel4})
        EXPECT_FALSE(absent(panel));
    Click(form->Button11);
    EXPECT_TRUE(absent(form->Panel2)) << "under the constants";
    EXPECT_FALSE(absent(form->Panel6));
    Click(form->Button9);
    EXPECT_FALSE(absent(form->Panel2));
}

// The live line's text, which a reader speaks when it is shown.
std::string LiveLine(TForm1& form) {
    for (QWidget* control : form.findChildren<QWidget*>()) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        if (accessible && accessible->role() == QAccessible::Notification)
            return accessible->text(QAccessible::Name).toStdString();
    }
    return {};
}

// What the live line says once the event loop has begun its next pass.
std::string Announced(TForm1& form) {
    QCoreApplication::processEvents();
    return LiveLine(form);
}

// A reader cuts off a notification at the next: "Neu" during the bunch stream and the end of the
// run it stopped, announced in one pass, are said as one text, in order.
TEST_F(FormTest, TwoAnnouncementsOfOnePressAreSaidTogetherInOrder) {
    EnterSimulation();
    AtPump(5, [this] { PostClick(form->Button10); });
    Click(form->Button4);
    EXPECT_EQ(Announced(*form), "Neu: Anzeige gelöscht. Teilchenpakete beendet");
}

// During a run an announcement is said at the run's next pump call, not at its end.
TEST_F(FormTest, AnAnnouncementDuringARunIsSaidAtTheNextPump) {
    EnterSimulation();
    std::string during;
    AtPump(3, [this] { PostClick(form->Button11); });
    AtPump(5, [this, &during] {
        during = LiveLine(*form);
        StopRequested = true;
    });
    Click(form->Button4);
    EXPECT_EQ(during, "Konstanten geöffnet");
}

// A result field reads whole with its unit, and says when it holds nothing; the end of the run
// is announced with the same words.
TEST_F(FormTest, ResultsAreReadWithTheirUnitsAndAnnounced) {
    EXPECT_EQ(ReadableText(form->Edit1).toStdString(), "noch kein Ergebnis");
    EnterSimulation();
    Fastest();
    Click(form->Button5);
    const std::string speed = QString::fromStdString(Text(form->Edit1)).trimmed().toStdString();
    const std::string time = QString::fromStdString(Text(form->Edit4)).trimmed().toStdString();
    ASSERT_FALSE(speed.empty());
    EXPECT_EQ(ReadableText(form->Edit1).toStdString(), speed + " mal 10 hoch 6 Meter pro Sekunde");
    EXPECT_EQ(ReadableText(form->Edit4).toStdString(), time + " Mikrosekunden");
    EXPECT_EQ(Announced(*form), "Lauf beendet. Endgeschwindigkeit " + speed +
                                    " mal 10 hoch 6 Meter pro Sekunde, Beschleunigungszeit " +
                                    time + " Mikrosekunden");
}

// The fields beside the bars read their value with its unit, whole.
TEST_F(FormTest, TheSettingFieldsReadTheirValueWithItsUnit) {
    form->ScrollBar1->setValue(101);
    form->ScrollBar3->setValue(1999);
    EXPECT_EQ(ReadableText(form->Edit2).toStdString(), "101 Kilovolt");
    EXPECT_EQ(ReadableText(form->Edit3).toStdString(), "19" + Separator() + "99 Megahertz");
}

// A step that the user makes on a bar is announced with its unit; one the program makes is not.
TEST_F(FormTest, ABarStepIsAnnouncedWithItsUnit) {
    EnterSimulation();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->ScrollBar3->setFocus();
    QTest::keyClick(form->ScrollBar3, Qt::Key_Right);
    EXPECT_EQ(Announced(*form), "20" + Separator() + "01 Megahertz");
    form->Button8->setFocus();
    Click(form->Button8);
    EXPECT_EQ(Announced(*form), "100 Kilovolt, 20" + Separator() + "00 Megahertz");
}

// After a single run the start button, which keeps the focus, names its result; the fields
// hold what it says.
TEST_F(FormTest, StartButtonNamesTheLastResult) {
    EnterSimulation();
    Fastest();
    EXPECT_EQ(Read(form->Button5, QAccessible::Description), "");
    Click(form->Button5);
    const std::string speed = QString::fromStdString(Text(form->Edit1)).trimmed().toStdString();
    const std::string time = QString::fromStdString(Text(form->Edit4)).trimmed().toStdString();
    ASSERT_FALSE(speed.empty());
    EXPECT_EQ(Read(form->Button5, QAccessible::Description),
              "Letztes Ergebnis: Endgeschwindigkeit " + speed +
                  " mal 10 hoch 6 Meter pro Sekunde, Beschleunigungszeit " + time +
                  " Mikrosekunden");
}

// A run stopped on the way leaves a time and no final speed.
TEST_F(FormTest, AResultWithoutFinalSpeedSaysSo) {
    EnterSimulation();
    Fastest();
    AtPump(3, [] { StopRequested = true; });
    Click(form->Button5);
    ASSERT_TRUE(QString::fromStdString(Text(form->Edit1)).trimmed().isEmpty());
    EXPECT_EQ(Read(form->Button5, QAccessible::Description),
              "Letztes Ergebnis: Endgeschwindigkeit keine, Beschleunigungszeit " +
                  QString::fromStdString(Text(form->Edit4)).trimmed().toStdString() +
                  " Mikrosekunden");
}

} // namespace
} // namespace velantor::test
