// What the worksheet says: the task pages for each group of students and the one answer sheet,
// in German and in the window's words, built from the model's numbers.
#pragma once

#include "worksheet_document.h"
#include "worksheet_numbers.h"

#include <QImage>
#include <QSizeF>

#include <functional>
#include <vector>

namespace velantor::material {

/// A picture or plot: drawn as vectors for the PDF, rendered for the ODT.
struct TSheetPlot {
    std::function<void(QPainter&)> Draw;
    QSizeF Size;
    QImage Picture;
};

/// One group's numbers and the two plots of its page.
struct TSheetGroup {
    TSheetNumbers Numbers;
    TSheetPlot Resonance; ///< the scan around the frequency
    TSheetPlot Gaps;      ///< the gap crossings 5 % above it
};

/// The sheet's title, also the PDF's.
extern const QString WorksheetTitle;

/// Two task pages per group, then the answer sheet; with more than one group the pages name their
/// group and the answers have a column per group.
std::vector<TSheetPage> WorksheetPages(const std::vector<TSheetGroup>& groups,
                                       const TSheetPlot& accelerator);

} // namespace velantor::material
