// The window right after start-up: its state, its faces and its pixels.
#include "form_fixture.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "desktop/display_areas.h"
#include "view_qt/images.h"
#include "view_qt/pictures.h"
#include "model/line.h"
#include "model/run_state.h"
#include "model/species.h"
#include "view/accelerator_view.h"

namespace velantor::test {
namespace {

TEST_F(FormTest, StartsWithTheInfoPanelOverTheProtonSettings) {
    EXPECT_EQ(form->windowTitle().toStdString(), "Velantor für Protonen");
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(64, 64, 64));

    // The info panel covers every other control of the working area.
    EXPECT_TRUE(form->Panel5->isVisible());
    // Each control is hit-tested at its centre. This proves Panel5 lies on top of it in the
    // stacking order, not merely that Panel5 is visible.
    for (QWidget* covered : std::initializer_list<QWidget*>{
             form->PaintBox1, form->PaintBox2, form->Button5, form->Edit2, form->Button11}) {
        const QPoint centre = covered->mapTo(form.get(), covered->rect().center());
        EXPECT_TRUE(form->Panel5->isAncestorOf(form->childAt(centre)))
            << covered->metaObject()->className() << " at " << centre.x() << "," << centre.y();
    }
    // The page scroll box starts scrolled to the top.
    EXPECT_EQ(form->ScrollBox1->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(form->Panel6->isVisible());

    EXPECT_TRUE(form->Button6->isVisible());
    EXPECT_FALSE(form->Button7->isVisible());
    EXPECT_EQ(Text(form->Edit2), "100");
    EXPECT_EQ(Text(form->Edit3), "20" + Separator() + "00");
    EXPECT_EQ(Text(form->Edit1), "");
    EXPECT_EQ(Text(form->Edit4), "");

    EXPECT_EQ(form->ScrollBar1->value(), 100);
    EXPECT_EQ(form->ScrollBar2->value(), 120);
    EXPECT_EQ(form->ScrollBar3->value(), 2000);
    EXPECT_TRUE(form->RadioButton1->isChecked());
    EXPECT_TRUE(form->RadioButton3->isChecked());

    EXPECT_EQ(Mass, 1.67262158e-27L);
    EXPECT_EQ(Frequency, 2000000.0);
    EXPECT_EQ(TubeLength[1], 0.10942368);
    EXPECT_FALSE(StopRequested);
    EXPECT_FALSE(Paused);
    // The picture is converted to RGB32 so that a different pixel format cannot make QImage's
    // comparison fail.
    EXPECT_EQ(ToImage(ViewBuffer), AcceleratorPicture().convertToFormat(QImage::Format_RGB32));
}

struct TFaceCase {
    QWidget* Control;
    const char* Family;
    int PixelSize;
    bool Bold;
    QColor Colour;
};

TEST_F(FormTest, FontsMapToInstalledFacesOfTheSameKindAndHeight) {
    // Each of the six fonts A to F once, on a control that uses it.
    const TFaceCase cases[] = {
        {form->Label1, "Liberation Sans", 13, true, Qt::white},
        {form->Button5, "Liberation Sans", 13, true, Qt::black},
        {form->Button3, "Liberation Sans", 13, true, Qt::black},
        {form->RadioButton1, "Liberation Sans", 13, false, Qt::white},
        {form->Button8, "Liberation Sans", 11, false, Qt::black},
        {form->Label6, "Liberation Serif", 11, false, Qt::white},
    };
    for (const TFaceCase& c : cases) {
        // QFontInfo reports the face that was actually resolved, so a fallback to some other
        // installed family shows up here.
        const QFontInfo info(c.Control->font());
        // The control's text property names it in failure messages.
        const std::string name = c.Control->property("text").toString().toStdString();
        EXPECT_EQ(info.family().toStdString(), c.Family) << name;
        EXPECT_EQ(info.pixelSize(), c.PixelSize) << name;
        EXPECT_EQ(info.bold(), c.Bold) << name;
        EXPECT_EQ(c.Control->palette().color(c.Control->foregroundRole()), c.Colour) << name;
    }
}

// At and Rgb both drop the alpha byte so the two sides compare on colour alone.
QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xffffff;
}
QRgb Rgb(int r, int g, int b) {
    return qRgb(r, g, b) & 0xffffff;
}

TEST_F(FormTest, ControlsStandAtTheirPixelPositions) {
    const QRgb window = Rgb(64, 64, 64);
    const QRgb panel = Rgb(55, 55, 55);
    const QRgb light = Rgb(255, 255, 255);
    const QRgb shadow = Rgb(160, 160, 160);

    // At start-up the info panel and its page.
    QImage shot = form->grab().toImage();
    // Panel5 runs from (8, 8) to (1008, 704) inclusive: light at the top-left, shadow at the
    // bottom-right, and window colour one pixel outside.
    EXPECT_EQ(At(shot, 7, 7), window);
    EXPECT_EQ(At(shot, 8, 8), light);       // top-left of Panel5
    EXPECT_EQ(At(shot, 1008, 704), shadow); // bottom-right of Panel5
    EXPECT_EQ(At(shot, 1009, 704), window);
    EXPECT_EQ(At(shot, 20, 20), panel);
    const QImage page = InfoPagePicture();
    // The page is offset by 8 + 72 + 2 = 82 and 8 + 32 + 2 = 42, so its last pixel (836, 588)
    // lands at (918, 630).
    for (const QPoint p : {QPoint(0, 0), QPoint(400, 300), QPoint(836, 588)}) // page in the box
        EXPECT_EQ(At(shot, 8 + 72 + 2 + p.x(), 8 + 32 + 2 + p.y()), At(page, p.x(), p.y()))
            << p.x() << "," << p.y();

    EnterSimulation();
    shot = form->grab().toImage();
    const QImage accelerator = AcceleratorPicture();
    // The view is the accelerator picture shifted by (8, 8). Its last pixel (999, 279) lies at
    // (1007, 287), and column 1008 is already window colour.
    EXPECT_EQ(At(shot, 8, 8), At(accelerator, 0, 0));
    EXPECT_EQ(At(shot, 1007, 287), At(accelerator, 999, 279));
    EXPECT_EQ(At(shot, 508, 150), At(accelerator, 500, 142));
    EXPECT_EQ(At(shot, 7, 150), window);
    EXPECT_EQ(At(shot, 1008, 150), window);

    // The trace: background from its left edge, the white frame one column wider than it, and
    // the window colour in the area's last column.
    const QImage background = TraceBackgroundPicture();
    // The trace background is shifted by (8, 297): 500 − 8 = 492 and 350 − 297 = 53.
    EXPECT_EQ(At(shot, 500, 350), At(background, 492, 53));
    for (const QPoint corner :
         {QPoint(8, 297), QPoint(1008, 297), QPoint(8, 406), QPoint(1008, 406)})
        EXPECT_EQ(At(shot, corner.x(), corner.y()), light) << corner.x() << "," << corner.y();
    EXPECT_EQ(At(shot, 1007, 350), window);
    // Row 407, just below the frame's bottom row of 406, is window colour.
    EXPECT_EQ(At(shot, 500, 407), window);

    // The three panels below, each with its raised bevel.
    for (const QRect r :
         {QRect(8, 416, 409, 281), QRect(424, 416, 401, 281), QRect(832, 416, 177, 281)}) {
        // QRect's right() and bottom() are inclusive, so the first panel's bevel corners are (8,
        // 416) and (416, 696).
        EXPECT_EQ(At(shot, r.left(), r.top()), light) << r.left();
        EXPECT_EQ(At(shot, r.right(), r.bottom()), shadow) << r.left();
        EXPECT_EQ(At(shot, r.left() + 2, r.top() + 2), panel) << r.left();
        EXPECT_EQ(At(shot, r.left() - 1, r.top() + 10), window) << r.left();
        EXPECT_EQ(At(shot, r.right() + 1, r.bottom()), window) << r.left();
    }
    // The voltage field: flat black border, white inside.
    EXPECT_EQ(At(shot, 424 + 344, 416 + 49), Rgb(0, 0, 0));
    EXPECT_EQ(At(shot, 424 + 344 + 38, 416 + 49 + 11), light);
    // Beyond the controls the window colour.
    EXPECT_EQ(At(shot, 1100, 800), window);
}

} // namespace
} // namespace velantor::test
