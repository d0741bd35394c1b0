// What assistive technology reads of the controls that have no caption of their own: the words
// of the label beside them, a description of the pictures, and the shown text as a value.
#include "form_fixture.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "app/display_areas.h"

namespace velantor::test {
namespace {

struct TAccessibleCase {
    const char* Row;
    QWidget* (*Control)(TForm1&);
    const char* Name;
    bool Described;    ///< has a description of what it shows
    const char* Value; ///< the value, or for kShownText the field's text; nullptr: no value
};

void PrintTo(const TAccessibleCase& c, std::ostream* os) {
    *os << c.Row;
}

const char* const kShownText = "the field's text";

const TAccessibleCase kAccessibleCases[] = {
    {"SpeedBar", [](TForm1& f) -> QWidget* { return f.ScrollBar2; }, "Simulationsgeschwindigkeit",
     false, "400"},
    {"VoltageBar", [](TForm1& f) -> QWidget* { return f.ScrollBar1; },
     "Spannung an den Driftröhren (kV)", false, "100"},
    {"FrequencyBar", [](TForm1& f) -> QWidget* { return f.ScrollBar3; }, "Frequenz (MHz)", false,
     "2000"},
    {"VoltageField", [](TForm1& f) -> QWidget* { return f.Edit2; },
     "Spannung an den Driftröhren (kV)", false, "100"},
    {"FrequencyField", [](TForm1& f) -> QWidget* { return f.Edit3; }, "Frequenz (MHz)", false,
     kShownText},
    {"FinalSpeedField", [](TForm1& f) -> QWidget* { return f.Edit1; }, "Endgeschwindigkeit", true,
     kShownText},
    {"FlightTimeField", [](TForm1& f) -> QWidget* { return f.Edit4; }, "Beschleunigungszeit", true,
     kShownText},
    {"View", [](TForm1& f) -> QWidget* { return f.PaintBox1; }, "Beschleuniger", true, nullptr},
    {"Trace", [](TForm1& f) -> QWidget* { return f.PaintBox2; }, "Spannungsverlauf", true, nullptr},
    {"InfoPage", [](TForm1& f) -> QWidget* { return f.Image1; }, "Informationsseite", true,
     nullptr},
    {"InfoPageBox", [](TForm1& f) -> QWidget* { return f.ScrollBox1; }, "Informationsseite", false,
     nullptr},
    {"ConstantsTable", [](TForm1& f) -> QWidget* { return f.Image2; }, "Konstanten", true, nullptr},
};

class AccessibleText : public FormTest, public ::testing::WithParamInterface<TAccessibleCase> {};

TEST_P(AccessibleText, NamesTheControlAndReportsItsValue) {
    const TAccessibleCase& c = GetParam();
    EnterSimulation();
    Fastest();
    Click(form->Button5); // a finished run fills the result fields
    QWidget* control = c.Control(*form);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), c.Name);
    if (c.Described) {
        EXPECT_FALSE(accessible->text(QAccessible::Description).isEmpty());
    }
    if (c.Value == kShownText) {
        const std::string shown = Text(static_cast<QLineEdit*>(control));
        EXPECT_NE(shown.find_first_not_of(' '), std::string::npos);
        EXPECT_EQ(accessible->text(QAccessible::Value).toStdString(), shown);
    } else if (c.Value) {
        EXPECT_EQ(accessible->text(QAccessible::Value).toStdString(), c.Value);
    }
}

INSTANTIATE_TEST_SUITE_P(, AccessibleText, ::testing::ValuesIn(kAccessibleCases),
                         [](const auto& info) { return std::string(info.param.Row); });

} // namespace
} // namespace velantor::test
