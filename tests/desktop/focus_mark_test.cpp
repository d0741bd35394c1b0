// The focus mark: a yellow band along the inside of the focused control, on every kind of
// control that takes the focus, and nothing of it on a control without the focus.
#include "form_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace velantor::test {
namespace {

const QRgb kMark = qRgb(255, 210, 0);

struct TMarkCase {
    const char* Name;
    bool Simulation; ///< after "Simulation"; else at start-up
    QWidget* (*Control)(TForm1&);
    QWidget* (*Other)(TForm1&); ///< has the focus first
};

void PrintTo(const TMarkCase& c, std::ostream* os) {
    *os << c.Name;
}

const TMarkCase kMarkCases[] = {
    {"SimulationButton", false, [](TForm1& f) -> QWidget* { return f.Button1; },
     [](TForm1& f) -> QWidget* { return f.ScrollBox1; }},
    {"InfoPage", false, [](TForm1& f) -> QWidget* { return f.ScrollBox1; },
     [](TForm1& f) -> QWidget* { return f.Button1; }},
    {"StartButton", true, [](TForm1& f) -> QWidget* { return f.Button5; },
     [](TForm1& f) -> QWidget* { return f.Button10; }},
    {"SmallPresetButton", true, [](TForm1& f) -> QWidget* { return f.Button8; },
     [](TForm1& f) -> QWidget* { return f.Button10; }},
    {"RadioButtonOnTheTracePanel", true, [](TForm1& f) -> QWidget* { return f.RadioButton1; },
     [](TForm1& f) -> QWidget* { return f.Button10; }},
    {"SpeciesRadioButton", true, [](TForm1& f) -> QWidget* { return f.RadioButton3; },
     [](TForm1& f) -> QWidget* { return f.Button10; }},
    {"SpeedBar", true, [](TForm1& f) -> QWidget* { return f.ScrollBar2; },
     [](TForm1& f) -> QWidget* { return f.Button10; }},
    {"VoltageBar", true, [](TForm1& f) -> QWidget* { return f.ScrollBar1; },
     [](TForm1& f) -> QWidget* { return f.Button10; }},
};

int MarkPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xffffff) == (kMark & 0xffffff);
    return n;
}

// The share of a line of pixels that has the mark's colour.
double MarkedShare(const QImage& image, QPoint from, QPoint step, int length) {
    int marked = 0;
    for (int i = 0; i < length; ++i) {
        const QPoint p = from + i * step;
        marked += (image.pixel(p) & 0xffffff) == (kMark & 0xffffff);
    }
    return double(marked) / length;
}

class FocusMark : public FormTest, public ::testing::WithParamInterface<TMarkCase> {};

TEST_P(FocusMark, RunsRoundTheInsideOfTheFocusedControlOnly) {
    const TMarkCase& c = GetParam();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    if (c.Simulation)
        EnterSimulation();
    QWidget* control = c.Control(*form);
    c.Other(*form)->setFocus();
    const QRect geometry = control->geometry();
    const QImage without = control->grab().toImage();
    control->setFocus();
    ASSERT_TRUE(control->hasFocus());
    const QImage with = control->grab().toImage();

    EXPECT_EQ(control->geometry(), geometry) << "nothing moves";
    EXPECT_EQ(MarkPixels(without), 0);
    // The band starts one pixel inside the marked area: the box's visible part of the page.
    QRect area = control->rect();
    if (auto* box = qobject_cast<QScrollArea*>(control))
        area = box->viewport()->geometry();
    const QRect band = area.adjusted(1, 1, -1, -1);
    EXPECT_GE(MarkedShare(with, band.topLeft(), {1, 0}, band.width()), 0.9) << "top";
    EXPECT_GE(MarkedShare(with, band.bottomLeft(), {1, 0}, band.width()), 0.9) << "bottom";
    EXPECT_GE(MarkedShare(with, band.topLeft(), {0, 1}, band.height()), 0.9) << "left";
    EXPECT_GE(MarkedShare(with, band.topRight(), {0, 1}, band.height()), 0.9) << "right";
    EXPECT_EQ(MarkedShare(with, area.center(), {1, 0}, 1), 0.0) << "the middle stays clear";

    // It goes with the focus.
    c.Other(*form)->setFocus();
    EXPECT_EQ(MarkPixels(control->grab().toImage()), 0);
}

INSTANTIATE_TEST_SUITE_P(, FocusMark, ::testing::ValuesIn(kMarkCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace velantor::test
