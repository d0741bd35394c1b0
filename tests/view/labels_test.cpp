// Polarity labels: red "+ " and blue "-- " in opaque cells above the ten tubes.
#include "display_test_support.h"

namespace velantor::test {
namespace {

using TLabelsTest = TDisplayTest;

// Everything the labels changed lies in the band from row 13 to above the tubes' top at row 39,
// and inside the label cells.
void ExpectOnlyTheLabelBandChanged() {
    for (const QPoint& p : Differences(AcceleratorPicture(), ToImage(ViewBuffer))) {
        ASSERT_GE(p.y(), 13) << p.x();
        ASSERT_LT(p.y(), 39) << p.x();
        bool inCell = false;
        for (int left : kLabelColumns)
            inCell = inCell || (p.x() >= left && p.x() < left + kLabelCellWidth);
        ASSERT_TRUE(inCell) << p.x();
    }
}

TEST_F(TLabelsTest, PlusOnTheOddTubesForAPositiveSign) {
    ShowPolarity(1);
    ExpectLabels(ToImage(ViewBuffer), 1);
    ExpectOnlyTheLabelBandChanged();
}

TEST_F(TLabelsTest, ANegativeSignCoversThePreviousLabels) {
    ShowPolarity(1);
    ShowPolarity(-1);
    ExpectLabels(ToImage(ViewBuffer), -1);
    ExpectOnlyTheLabelBandChanged();
    ShowPolarity(1);
    ExpectLabels(ToImage(ViewBuffer), 1);
}

TEST_F(TLabelsTest, CellsAreOpaqueAndEndAboveTheTubes) {
    std::fill(ViewBuffer.Words.begin(), ViewBuffer.Words.end(), Rgb(0, 0, 0));
    ShowPolarity(1);
    const QImage view = ToImage(ViewBuffer);
    for (int tube = 1; tube <= 10; ++tube) {
        SCOPED_TRACE(testing::Message() << "tube " << tube);
        QRect cell;
        for (int y = 0; y < view.height(); ++y)
            for (int x = kLabelColumns[tube - 1] - 10;
                 x < kLabelColumns[tube - 1] + kLabelCellWidth; ++x)
                if (view.pixel(x, y) != qRgb(0, 0, 0))
                    cell |= QRect(x, y, 1, 1);
        EXPECT_EQ(cell.topLeft(), QPoint(kLabelColumns[tube - 1], 13));
        EXPECT_LT(cell.bottom(), 39);
        EXPECT_GT(cell.height(), 21);
        // The cell is filled wholly: every pixel of it is background or glyph.
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                ASSERT_NE(view.pixel(x, y), qRgb(0, 0, 0)) << x << ", " << y;
    }
}

TEST_F(TLabelsTest, SignZeroDrawsNothing) {
    ShowPolarity(0);
    EXPECT_EQ(ToImage(ViewBuffer), AcceleratorPicture());
    ShowPolarity(-1);
    const QImage labelled = ToImage(ViewBuffer);
    ShowPolarity(0);
    EXPECT_EQ(ToImage(ViewBuffer), labelled);
}

} // namespace
} // namespace velantor::test
