// What the worksheet says: the task pages for each group of students and the one answer sheet,
// in German and in the window's words, built from the model's numbers.
#pragma once

#include "worksheet_document.h"
#include "worksheet_numbers.h"

#include <memory>
#include <string>
#include <vector>

namespace velantor::material {

/// One group's numbers and the two plots of its page.
struct TSheetGroup {
    TSheetNumbers Numbers;
    std::shared_ptr<const TSheetFigure> Resonance; ///< the scan around the frequency
    std::shared_ptr<const TSheetFigure> Gaps;      ///< the gap crossings 5 % above it
};

/// The sheet's title, also the PDF's.
extern const std::string WorksheetTitle;

/// Two task pages per group, then the answer sheet; with more than one group the pages name their
/// group and the answers have a column per group.
std::vector<TSheetPage> WorksheetPages(const std::vector<TSheetGroup>& groups,
                                       const std::shared_ptr<const TSheetFigure>& accelerator);

} // namespace velantor::material
