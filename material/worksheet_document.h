// A worksheet as pages of blocks (rich text, ruled lines for answers, figures with text beside
// them), in plain records, and the PDF they are laid out into on A4 without a toolkit, so that
// the runner and the page write the same file. The ODT is written by worksheet_odt.h.
#pragma once

#include "figure.h"
#include "pdf_document.h"

#include <memory>
#include <string>
#include <vector>

namespace velantor::material {

/// A picture or a plot: a drawing on its canvas, over an optional picture (no bytes: none) that
/// covers the rectangle `PictureAt` of the canvas.
struct TSheetFigure {
    TFigure Drawing;
    TPngPicture Picture;
    TRect PictureAt;
};

struct TSheetBlock {
    enum class TKind {
        Text,     ///< Html across the page
        NameDate, ///< lines for the student's name and the date
        Lines,    ///< Lines ruled lines to write on
        Figure,   ///< a figure WidthMm wide (0: as wide as it may), Html and Lines beside it
        Columns,  ///< columns of equal width side by side, each its blocks from the top
    };
    TKind Kind = TKind::Text;
    std::string Html; ///< rich text (rich_text.h): <b>, <sub>, <sup>, tables; sizes in pt
    int Lines = 0;    ///< ruled lines (beside a figure: under its text)
    double WidthMm = 0;
    std::shared_ptr<const TSheetFigure> Figure;
    std::vector<std::vector<TSheetBlock>> Columns;
    double FontPt = 9.5; ///< the text's size where the rich text sets none
    double GapAfterMm = 2.5;
};

using TSheetPage = std::vector<TSheetBlock>;

/// The sheet's measures on A4, shared by the PDF and the ODT.
inline constexpr double kPageWidthMm = 210, kPageHeightMm = 297;
inline constexpr double kSideMarginMm = 15, kTopMarginMm = 10, kBottomMarginMm = 8;
inline constexpr double kLinePitchMm = 7.5;
inline constexpr double kBesideGapMm = 4;

/// A text directly above ruled lines is the task they are for: it goes to a new sheet with them
/// rather than stand alone at the foot of one.
bool KeptWithNext(const std::vector<TSheetBlock>& blocks, size_t i);

/// The pages as a PDF on A4, text as text and figures as vectors; every page must fit on its
/// sheet, so a page that overflows is continued on a new sheet rather than cut off. The bytes
/// depend only on the pages and the title.
std::string PdfDocument(const std::vector<TSheetPage>& pages, const std::string& title);

} // namespace velantor::material
