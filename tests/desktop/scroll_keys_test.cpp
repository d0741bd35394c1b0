// The directions of the scroll bars' keys and of the mouse wheel, as on every desktop's
// horizontal scroll bar: Left, Up, PageUp, Home and the wheel turned away from the user go
// towards the minimum; Right, Down, PageDown, End and the wheel turned towards the user towards
// the maximum.
#include "form_fixture.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace velantor::test {
namespace {

/// One notch of a mouse wheel: positive turns it away from the user.
void Wheel(QScrollBar* bar, int angle) {
    const QPointF centre = QRectF(bar->rect()).center();
    QWheelEvent event(centre, bar->mapToGlobal(centre), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &event);
}

struct TDirectionCase {
    const char* Name;
    std::function<void(QScrollBar*)> Act;
    int Position; ///< of the voltage bar, which starts at 100 with steps of 1 and 10
};

void PrintTo(const TDirectionCase& c, std::ostream* os) {
    *os << c.Name;
}

const TDirectionCase kDirectionCases[] = {
    {"Left", [](QScrollBar* b) { QTest::keyClick(b, Qt::Key_Left); }, 99},
    {"Right", [](QScrollBar* b) { QTest::keyClick(b, Qt::Key_Right); }, 101},
    {"Up", [](QScrollBar* b) { QTest::keyClick(b, Qt::Key_Up); }, 99},
    {"Down", [](QScrollBar* b) { QTest::keyClick(b, Qt::Key_Down); }, 101},
    {"PageUp", [](QScrollBar* b) { QTest::keyClick(b, Qt::Key_PageUp); }, 90},
    {"PageDown", [](QScrollBar* b) { QTest::keyClick(b, Qt::Key_PageDown); }, 110},
    {"Home", [](QScrollBar* b) { QTest::keyClick(b, Qt::Key_Home); }, 10},
    {"End", [](QScrollBar* b) { QTest::keyClick(b, Qt::Key_End); }, 200},
    // A notch scrolls three lines, here three steps of 1.
    {"WheelAway", [](QScrollBar* b) { Wheel(b, 120); }, 97},
    {"WheelTowards", [](QScrollBar* b) { Wheel(b, -120); }, 103},
};

class ScrollDirection : public FormTest, public ::testing::WithParamInterface<TDirectionCase> {};

TEST_P(ScrollDirection, MovesTheVoltageBarTheDesktopWay) {
    const TDirectionCase& c = GetParam();
    EnterSimulation();
    ASSERT_EQ(QApplication::wheelScrollLines(), 3);
    c.Act(form->ScrollBar1);
    EXPECT_EQ(form->ScrollBar1->value(), c.Position);
    EXPECT_EQ(Text(form->Edit2), std::to_string(c.Position)) << "the change handler ran";
}

INSTANTIATE_TEST_SUITE_P(, ScrollDirection, ::testing::ValuesIn(kDirectionCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The three bars come from one factory; each goes the same way.
TEST_F(FormTest, EveryScrollBarGoesTheSameWay) {
    EnterSimulation();
    for (QScrollBar* bar : {form->ScrollBar1, form->ScrollBar2, form->ScrollBar3}) {
        const int start = bar->value();
        for (const auto& [name, act, towardsMaximum] :
             std::initializer_list<std::tuple<const char*, std::function<void()>, bool>>{
                 {"Up", [bar] { QTest::keyClick(bar, Qt::Key_Up); }, false},
                 {"Down", [bar] { QTest::keyClick(bar, Qt::Key_Down); }, true},
                 {"PageUp", [bar] { QTest::keyClick(bar, Qt::Key_PageUp); }, false},
                 {"PageDown", [bar] { QTest::keyClick(bar, Qt::Key_PageDown); }, true},
                 {"WheelAway", [bar] { Wheel(bar, 120); }, false},
                 {"WheelTowards", [bar] { Wheel(bar, -120); }, true}}) {
            bar->setValue(start);
            act();
            EXPECT_EQ(bar->value() > start, towardsMaximum)
                << name << " on bar at " << bar->x() << "," << bar->y();
            EXPECT_NE(bar->value(), start) << name;
        }
    }
}

} // namespace
} // namespace velantor::test
