// A small typesetter for the two text pictures: boxes for printed formulas (indices,
// exponents, stacked fractions, root signs) and justified paragraphs with hyphenation points
// chosen by hand, so that the layout depends on nothing but the fonts.
#pragma once

#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QString>

#include <functional>
#include <vector>

namespace velantor::pictures::typeset {

/// Something drawn relative to a baseline origin: width to the right, ascent above the
/// baseline, descent below it, measured on the ink so that stacked parts sit close.
struct Box {
    double width = 0, ascent = 0, descent = 0;
    std::vector<std::pair<QPointF, std::function<void(QPainter&, QPointF)>>> parts;

    void Paint(QPainter& p, QPointF origin) const;
};

Box Text(const QString& text, const QFont& font);
Box Space(double width);
Box Row(const std::vector<Box>& boxes);
Box Subscript(const Box& base, const Box& index, int drop);
Box Superscript(const Box& base, const Box& exponent, int rise);
/// The bar lies on the row `axis` pixels above the baseline.
Box Fraction(const Box& numerator, const Box& denominator, int axis);
/// A root sign whose stroke covers the whole radicand.
Box Root(const Box& radicand);

/// One piece of a word: running text (optionally underlined) or a formula. Text may hold
/// '|' at the points where the word may be hyphenated and '~' for a space that neither
/// breaks nor stretches.
struct Piece {
    QString text;
    bool underline = false;
    const Box* formula = nullptr;
};
using Word = std::vector<Piece>;

struct ParagraphStyle {
    QFont font;
    int left = 0, right = 0; // first and last column of the measure
    int pitch = 0;           // line distance of plain lines
    int ascent = 0;          // baseline below the top of a plain line
    int clearance = 0;       // extra room kept around formulas taller than a plain line
};

/// Splits markup into words at spaces; "{name}" inserts formulas[name], "_..._" underlines.
std::vector<Word> Words(const QString& markup,
                        const std::function<const Box*(const QString&)>& formula);

using Line = std::vector<Word>;

/// The lines a paragraph is set in: the breaks with the least demerits over the whole of it.
std::vector<Line> BreakLines(const std::vector<Word>& words, const ParagraphStyle& style);

/// A line's text as it stands on the page, with the hyphen of a broken word; each formula
/// stands as one U+FFFC.
QString ShownText(const Line& line);

/// Sets the words justified (last line flush left) from line top `top` and returns the top
/// of the line after the paragraph.
int SetParagraph(QPainter& p, const std::vector<Word>& words, const ParagraphStyle& style, int top);

} // namespace velantor::pictures::typeset
