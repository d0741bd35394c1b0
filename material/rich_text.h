// The worksheet's rich text laid out without a toolkit: the few tags its texts use (<p> with
// align or a font size, <b>, <i>, <sub>, <sup>, <br>, an overlined <span>, tables of cells with
// widths, alignment, colspan, padding and a border) broken into lines in the standard
// sans-serif faces and drawn onto a PDF page.
#pragma once

#include "pdf_document.h"

#include <memory>
#include <string>

namespace velantor::material {

struct TRichFlow; // the parsed paragraphs and tables

/// A text laid out at a width: its height, and drawn where it is wanted. Lengths in points.
class TRichText {
public:
    /// `points`: the size where the text sets none.
    TRichText(const std::string& html, double width, double points);
    ~TRichText();
    double Height() const;
    /// The width of the longest line.
    double IdealWidth() const;
    void Draw(TPdfDocument& pdf, double left, double top) const;

private:
    std::unique_ptr<TRichFlow> Flow;
};

} // namespace velantor::material
