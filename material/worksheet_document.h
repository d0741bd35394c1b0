// A worksheet as pages of blocks (rich text, ruled lines for answers, pictures and vector plots
// with text beside them), and the two ways it is written: a PDF laid out on A4 through the
// painter, and an ODF text document that a teacher can edit.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>
#include <vector>

class QPainter;

namespace velantor::material {

struct TSheetBlock {
    enum class TKind {
        Text,     ///< Html across the page
        NameDate, ///< lines for the student's name and the date
        Lines,    ///< Lines ruled lines to write on
        Figure,   ///< a picture or a plot WidthMm wide (0: as wide as it may), Html and Lines
                  ///< beside it
        Columns,  ///< columns of equal width side by side, each its blocks from the top
    };
    TKind Kind = TKind::Text;
    QString Html;  ///< rich text: <b>, <sub>, <sup>, tables; sizes in pt
    int Lines = 0; ///< ruled lines (beside a figure: under its text)
    double WidthMm = 0;
    QImage Picture; ///< the figure as a picture: drawn as it is in the PDF, stored in the ODT
    /// The figure as a vector drawing on a canvas of DrawSize units, for the PDF; the ODT stores
    /// Picture, which is the same drawing rendered.
    std::function<void(QPainter&)> Draw;
    QSizeF DrawSize;
    std::vector<std::vector<TSheetBlock>> Columns;
    double FontPt = 9.5; ///< the text's size where the rich text sets none
    double GapAfterMm = 2.5;
};

using TSheetPage = std::vector<TSheetBlock>;

/// The pages as a PDF on A4, text as text and plots as vectors; every page must fit on its
/// sheet, so a page that overflows is continued on a new sheet rather than cut off. The bytes
/// depend only on the pages: the file carries no creation date and names Velantor as its
/// producer.
QByteArray PdfDocument(const std::vector<TSheetPage>& pages, const QString& title);

/// The pages as an ODF text document (.odt), a page break before each page after the first.
/// Figures are stored as PNG pictures; the package's entries carry a fixed time stamp.
QByteArray OdtDocument(const std::vector<TSheetPage>& pages);

} // namespace velantor::material
