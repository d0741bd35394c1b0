// The blocks laid out on A4 in points: each block is measured first and then drawn, so that a
// block that would reach into the bottom margin starts the next sheet.
#include "worksheet_document.h"

#include "rich_text.h"

#include <algorithm>

namespace velantor::material {

namespace {

// 72 points to the inch over 25.4 mm to the inch, so Pt(10) is about 28.35 points.
constexpr double kPointsPerMm = 72 / 25.4;
const TColour kRuleColour{150, 150, 150};
const TColour kNameLineColour{60, 60, 60};

double Pt(double mm) {
    return mm * kPointsPerMm;
}

double FigureHeight(const TSheetFigure& f, double width) {
    return width * f.Drawing.Canvas.Height / f.Drawing.Canvas.Width;
}

// The first rule lies one pitch below top, not at it; a count of 3 draws at top plus 1, 2 and 3
// pitches, and a count of zero or less draws none.
void RuleLines(TPdfDocument& pdf, double left, double right, double top, int count) {
    for (int i = 1; i <= count; ++i) {
        const double y = top + Pt(kLinePitchMm) * i;
        pdf.Line(left, y, right, y, 0.45, kRuleColour);
    }
}

// The picture's place is given in canvas units and scaled by the one factor at.Width over the
// canvas width, the same factor FigureHeight uses; the drawing is painted after it, so it lies
// over the picture.
void DrawFigure(TPdfDocument& pdf, const TSheetFigure& f, const TRect& at) {
    if (!f.Picture.Bytes.empty()) {
        const double scale = at.Width / f.Drawing.Canvas.Width;
        pdf.Picture(f.Picture,
                    {at.Left + f.PictureAt.Left * scale, at.Top + f.PictureAt.Top * scale,
                     f.PictureAt.Width * scale, f.PictureAt.Height * scale});
    }
    pdf.Figure(f.Drawing, at);
}

// Y is the running position on the sheet in points from the top edge; Place must get a page's
// blocks in order, and NewSheet sets Y back to the top margin.
class TPdfPages {
public:
    explicit TPdfPages(TPdfDocument& pdf) : Pdf(pdf) {}

    void NewSheet() {
        Pdf.NewPage();
        Y = Pt(kTopMarginMm);
    }

    // The page's block i; a text kept with the ruled lines under it moves with them. A text
    // with a table is laid out as one piece, so that no table is split across sheets.
    void Place(const TSheetPage& page, size_t i) {
        const TSheetBlock& b = page[i];
        const double left = Pt(kSideMarginMm), right = Pt(kPageWidthMm - kSideMarginMm);
        double height = Lay(b, left, right, Y, false);
        // The next block is measured at the same Y only to size the pair; it is drawn by its own
        // Place call.
        if (KeptWithNext(page, i))
            height += Pt(b.GapAfterMm) + Lay(page[i + 1], left, right, Y, false);
        // A block already at the top margin is never moved on, so a block taller than a sheet is
        // drawn where it stands instead of pushing on to a new sheet each time.
        if (Y > Pt(kTopMarginMm) && Y + height > Pt(kPageHeightMm - kBottomMarginMm))
            NewSheet();
        // Lay runs a second time with painting on, at the Y that may just have been reset.
        Y += Lay(b, left, right, Y, true) + Pt(b.GapAfterMm);
    }

private:
    // The block's height between left and right from y; drawn too when `paint` is set.
    double Lay(const TSheetBlock& b, double left, double right, double y, bool paint) {
        const double width = right - left;
        switch (b.Kind) {
        case TSheetBlock::TKind::Text: {
            const TRichText text(b.Html, width, b.FontPt);
            if (paint)
                text.Draw(Pdf, left, y);
            return text.Height();
        }
        case TSheetBlock::TKind::NameDate: {
            // A fixed 8 mm row: both labels sit on a baseline 1.5 mm above its foot, and the
            // blanks are lines drawn along that baseline.
            const double height = Pt(8);
            if (!paint)
                return height;
            const TRichText name("Name:", width, 9.5), date("Datum:", width, 9.5);
            const double base = y + height - Pt(1.5);
            // Datum begins at two thirds of the width; the name's line stops 6 points before it.
            const double dateLeft = left + width * 0.66;
            name.Draw(Pdf, left, base - name.Height());
            date.Draw(Pdf, dateLeft, base - date.Height());
            Pdf.Line(left + name.IdealWidth() + Pt(2), base, dateLeft - Pt(6), base, 0.45,
                     kNameLineColour);
            Pdf.Line(dateLeft + date.IdealWidth() + Pt(2), base, right, base, 0.45,
                     kNameLineColour);
            return height;
        }
        case TSheetBlock::TKind::Lines:
            if (paint)
                RuleLines(Pdf, left, right, y, b.Lines);
            // The last rule lies count pitches down; the extra point leaves room below it.
            return Pt(kLinePitchMm) * b.Lines + Pt(1);
        case TSheetBlock::TKind::Figure: {
            // A WidthMm of zero or less means the full width; a larger one is clamped to it.
            const double figureWidth = b.WidthMm > 0 ? std::min(Pt(b.WidthMm), width) : width;
            const double figureHeight = FigureHeight(*b.Figure, figureWidth);
            const double textLeft = left + figureWidth + Pt(kBesideGapMm);
            double besideHeight = 0;
            if (!b.Html.empty()) {
                const TRichText beside(b.Html, right - textLeft, b.FontPt);
                besideHeight = beside.Height();
                if (paint)
                    beside.Draw(Pdf, textLeft, y);
            }
            if (paint) {
                DrawFigure(Pdf, *b.Figure, {left, y, figureWidth, figureHeight});
                // The rules run under the text beside the figure, from the text's left edge.
                RuleLines(Pdf, textLeft, right, y + besideHeight, b.Lines);
            }
            // The block is as tall as the taller of the figure and the text with its rules.
            return std::max(figureHeight, besideHeight + Pt(kLinePitchMm) * b.Lines);
        }
        case TSheetBlock::TKind::Columns: {
            const double count = static_cast<double>(b.Columns.size());
            const double columnWidth = (width - Pt(kBesideGapMm) * (count - 1)) / count;
            double height = 0;
            for (size_t c = 0; c < b.Columns.size(); ++c) {
                // Column c starts c times a column plus a gap to the right; with two columns the
                // second starts one column and one gap in.
                const double columnLeft =
                    left + (columnWidth + Pt(kBesideGapMm)) * static_cast<double>(c);
                double at = y;
                for (const TSheetBlock& inner : b.Columns[c])
                    at += Lay(inner, columnLeft, columnLeft + columnWidth, at, paint) +
                          Pt(inner.GapAfterMm);
                // Each column's height includes its last block's gap, and the block takes the
                // tallest column.
                height = std::max(height, at - y);
            }
            return height;
        }
        }
        return 0;
    }

    TPdfDocument& Pdf;
    double Y = Pt(kTopMarginMm);
};

} // namespace

// Only a text directly followed by ruled lines is kept with them; the last block never is.
bool KeptWithNext(const std::vector<TSheetBlock>& blocks, size_t i) {
    return blocks[i].Kind == TSheetBlock::TKind::Text && i + 1 < blocks.size() &&
           blocks[i + 1].Kind == TSheetBlock::TKind::Lines;
}

std::string PdfDocument(const std::vector<TSheetPage>& pages, const std::string& title) {
    TPdfDocument pdf(Pt(kPageWidthMm), Pt(kPageHeightMm));
    TPdfPages sheets(pdf);
    for (size_t i = 0; i < pages.size(); ++i) {
        // Each page of the sheet starts a fresh sheet; blocks that overflow start further ones in
        // Place.
        if (i > 0)
            sheets.NewSheet();
        for (size_t k = 0; k < pages[i].size(); ++k)
            sheets.Place(pages[i], k);
    }
    return pdf.Bytes(title);
}

} // namespace velantor::material
