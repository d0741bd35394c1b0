// The plots drawn onto a painter, as a worksheet page draws them: the same picture as the file,
// scaled into the area it is given and nothing outside it.
#include "tools/material/drawing_application.h"
#include "tools/material/plots.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>

namespace {

using namespace velantor::material;

TCurve SmallCurve() {
    TCurve curve;
    curve.Preset = 2000;
    curve.Points = {{1900, 13.0732, false}, {2000, 13.8326, false}, {2100, NAN, true}};
    return curve;
}

QImage Drawn(QSize size, QRectF area, const TCurve& curve) {
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::red);
    QPainter painter(&page);
    DrawCurvePlot(painter, area, curve);
    return page;
}

TEST(PlotOnAPainter, IsThePictureTheFileHolds) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("curve.png");
    ASSERT_TRUE(WriteCurvePlot(file.toStdString(), SmallCurve()));
    const QImage written = QImage(file).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(Drawn(kPlotSize.toSize(), QRectF(QPointF(), kPlotSize), SmallCurve()), written);
}

TEST(PlotOnAPainter, FillsItsAreaAndLeavesTheRestOfThePage) {
    const QRectF area(100, 200, 600, 400); // half the picture's own size
    const QImage page = Drawn(QSize(900, 700), area, SmallCurve());
    for (const QPoint outside : {QPoint(99, 200), QPoint(100, 199), QPoint(700, 599),
                                 QPoint(699, 600), QPoint(0, 0), QPoint(899, 699)})
        EXPECT_EQ(page.pixel(outside), qRgb(255, 0, 0)) << outside.x() << "," << outside.y();
    for (const QPoint inside :
         {QPoint(100, 200), QPoint(699, 200), QPoint(100, 599), QPoint(699, 599)})
        EXPECT_EQ(page.pixel(inside), qRgb(255, 255, 255)) << inside.x() << "," << inside.y();
    // The title, scaled with the rest, stays in the top tenth of the area.
    int inkRows = 0;
    for (int y = 200; y < 240; ++y)
        for (int x = 100; x < 700; ++x)
            if (qGray(page.pixel(x, y)) < 100) {
                ++inkRows;
                break;
            }
    EXPECT_GT(inkRows, 5);
}

} // namespace

int main(int argc, char** argv) {
    const auto app = velantor::material::MakeDrawingApplication(); // offscreen without a display
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
