// Shared pieces of the display tests: a fresh display and pixel comparisons.
#pragma once

#include "view_qt/images.h"
#include "view_qt/pictures.h"
#include "view/accelerator_view.h"
#include "view/display.h"
#include "view/voltage_trace.h"

#include <QImage>
#include <QPoint>
#include <gtest/gtest.h>
#include <vector>

namespace velantor::test {

/// A fresh ViewBuffer and trace on the Qt programs' pictures and label cells, drawn on no widget.
class TDisplayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

/// Points at which two images of the same size differ, row by row.
std::vector<QPoint> Differences(const QImage& a, const QImage& b);

/// Each channel c becomes 255 - c.
QRgb Inverted(QRgb colour);

/// Left edges of the labels of tubes 1 to 10.
inline constexpr int kLabelColumns[10] = {90, 144, 208, 281, 367, 461, 563, 674, 790, 914};

/// Columns from each label column that the tests take as its cell: wider than any label,
/// narrower than the distance between two label columns.
inline constexpr int kLabelCellWidth = 40;

/// The ten label cells of the view show "+ " in red above the odd tubes and "-- " in blue above
/// the even tubes for sign > 0, the reverse for sign < 0, on the cell background only.
void ExpectLabels(const QImage& view, int32_t sign);

/// Some label pixel, red or blue, stands in the band above the tubes.
bool AnyLabelShown(const QImage& view);

/// Lets the window system deliver pending repaints.
void DeliverRepaints();

} // namespace velantor::test
