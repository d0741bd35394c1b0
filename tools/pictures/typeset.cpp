/*
 * Builds formulas and justified paragraphs out of boxes that only record where to draw: each Box
 * holds its width, ascent and descent plus a list of offset-and-callback parts, and every
 * combinator (Row, Subscript, Superscript, Fraction, Root) copies its children's parts shifted by
 * their offsets, so nothing is painted until Box::Paint walks the flat list. Words turns markup
 * into words of text and formula pieces, BreakLines picks the line breaks with the least total
 * demerits over word ends and '|' hyphenation points, and SetParagraph draws those lines
 * justified. Formula pieces point at Boxes owned by the caller, which must outlive the words and
 * every call that sets them.
 */
#include "typeset.h"

#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace velantor::pictures::typeset {

// Parts are painted in the order they were added, so a part added later paints over an earlier
// one.
void Box::Paint(QPainter& p, QPointF origin) const {
    for (const auto& [offset, draw] : parts)
        draw(p, origin + offset);
}

// The width is the full advance, spacing included, while ascent and descent come from the tight
// ink bounds; text that is empty or only spaces keeps zero ascent and descent, so it never raises
// a row.
Box Text(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    Box box;
    box.width = metrics.horizontalAdvance(text);
    if (!text.trimmed().isEmpty()) {
        const QRectF ink = metrics.tightBoundingRect(text);
        box.ascent = -ink.top();
        box.descent = ink.bottom();
    }
    // The callback holds its own text and font and sets that font on the painter, leaving it set
    // after painting.
    box.parts.emplace_back(QPointF(), [text, font](QPainter& p, QPointF at) {
        p.setFont(font);
        p.drawText(at, text);
    });
    return box;
}

// A box with a width and no parts: it shifts what follows and adds nothing to ascent or descent.
Box Space(double width) {
    Box box;
    box.width = width;
    return box;
}

namespace {

// Only the parts move, shifted by `offset`; the caller must update the metrics of `into` itself.
void Append(Box& into, const Box& part, QPointF offset) {
    for (const auto& [at, draw] : part.parts)
        into.parts.emplace_back(at + offset, draw);
}

} // namespace

// Boxes share one baseline, each starting where the previous one's width ends: widths 10 and 6 put
// the second box at x = 10 and make the row 16 wide.
Box Row(const std::vector<Box>& boxes) {
    Box row;
    for (const Box& b : boxes) {
        Append(row, b, QPointF(row.width, 0));
        row.width += b.width;
        row.ascent = std::max(row.ascent, b.ascent);
        row.descent = std::max(row.descent, b.descent);
    }
    return row;
}

// Positive y points down in Qt, so the index drops by `drop`, which lowers its reach above the
// baseline and raises its reach below: index ascent 7 and descent 2 with drop 4 count as ascent 3
// and descent 6.
Box Subscript(const Box& base, const Box& index, int drop) {
    Box box = base;
    Append(box, index, QPointF(base.width, drop));
    box.width = base.width + index.width;
    box.ascent = std::max(base.ascent, index.ascent - drop);
    box.descent = std::max(base.descent, index.descent + drop);
    return box;
}

// The exponent is raised by `rise`: exponent ascent 6 and descent 2 with rise 5 count as ascent 11
// and descent -3, so a high exponent adds nothing below the baseline.
Box Superscript(const Box& base, const Box& exponent, int rise) {
    Box box = base;
    Append(box, exponent, QPointF(base.width, -rise));
    box.width = base.width + exponent.width;
    box.ascent = std::max(base.ascent, exponent.ascent + rise);
    box.descent = std::max(base.descent, exponent.descent - rise);
    return box;
}

Box Fraction(const Box& numerator, const Box& denominator, int axis) {
    constexpr double Pad = 2, Gap = 2;
    Box box;
    box.width = std::max(numerator.width, denominator.width) + 2 * Pad;
    const double numeratorBase = -axis - Gap - std::ceil(numerator.descent);
    const double denominatorBase = -axis + 1 + Gap + std::ceil(denominator.ascent);
    Append(box, numerator, QPointF((box.width - numerator.width) / 2, numeratorBase));
    Append(box, denominator, QPointF((box.width - denominator.width) / 2, denominatorBase));
    // The bar leaves one pixel free at each side and is filled in the painter's pen colour at
    // paint time, so it follows whatever colour the surrounding text uses.
    const double barWidth = box.width - 2;
    box.parts.emplace_back(QPointF(1, -axis), [barWidth](QPainter& p, QPointF at) {
        p.fillRect(QRectF(at.x(), at.y(), barWidth, 1.0), p.pen().color());
    });
    box.ascent = -(numeratorBase - numerator.ascent);
    box.descent = denominatorBase + denominator.descent;
    return box;
}

// The overbar row lies Gap pixels plus one above the radicand's rounded-up ascent, and the sign's
// foot one pixel below its rounded-up descent. Ascent 8.2 and descent 2 give top = -(9 + 2) - 1 =
// -12, bottom = 3, height 15, and 0.42 * 15 rounds to 6, which the clamp raises to a sign width of
// 7.
Box Root(const Box& radicand) {
    constexpr double Gap = 2;
    const double top = -(std::ceil(radicand.ascent) + Gap) - 1; // row of the overbar
    const double bottom = std::ceil(radicand.descent) + 1;      // foot of the sign
    const double height = bottom - top;
    const double sign = std::clamp(std::round(0.42 * height), 7.0, 12.0);

    Box box;
    box.width = sign + 1 + radicand.width + 2;
    box.ascent = -top;
    box.descent = bottom;
    // The overbar starts half a pixel left of the peak at `sign`, so its length reaches exactly
    // the right edge of the box.
    const double barLength = box.width - sign + 0.5;
    // Tick, thick downstroke, thin upstroke, then overbar, all as fractions of the sign's width
    // and height; save and restore keep the antialiasing and pen changes away from the parts
    // painted after it.
    box.parts.emplace_back(QPointF(), [=](QPainter& p, QPointF at) {
        const QColor ink = p.pen().color();
        const QPointF tickStart = at + QPointF(0.3, bottom - 0.40 * height);
        const QPointF tickEnd = at + QPointF(0.24 * sign, bottom - 0.47 * height);
        const QPointF foot = at + QPointF(0.52 * sign, bottom - 0.5);
        const QPointF peak = at + QPointF(sign, top + 0.5);
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(ink, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(tickStart, tickEnd);
        p.setPen(QPen(ink, 1.7, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.drawLine(tickEnd, foot);
        p.setPen(QPen(ink, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.drawLine(foot, peak);
        p.fillRect(QRectF(at.x() + sign - 0.5, at.y() + top, barLength, 1.0), ink);
        p.restore();
    });
    // The radicand is appended after the sign, one pixel right of it, so it paints over the sign
    // and keeps two pixels free on its right.
    Append(box, radicand, QPointF(sign + 1, 0));
    return box;
}

// The underline state runs across tokens, so "_two words_" underlines both words. A formula name
// runs to the next '}' in the same token, so names cannot contain spaces; formula pieces are never
// underlined. A token of underscores only yields a word without pieces.
std::vector<Word> Words(const QString& markup,
                        const std::function<const Box*(const QString&)>& formula) {
    std::vector<Word> words;
    bool underline = false;
    for (const QString& token : markup.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        Word word;
        QString text;
        // Empty runs are dropped, so an underscore at a token's edge adds no empty piece.
        auto flush = [&] {
            if (!text.isEmpty())
                word.push_back(Piece{text, underline, nullptr});
            text.clear();
        };
        for (qsizetype i = 0; i < token.size(); ++i) {
            const QChar c = token[i];
            if (c == QLatin1Char('_')) {
                flush();
                underline = !underline;
            } else if (c == QLatin1Char('{')) {
                flush();
                const qsizetype end = token.indexOf(QLatin1Char('}'), i);
                word.push_back(Piece{QString(), false, formula(token.mid(i + 1, end - i - 1))});
                i = end;
            } else {
                text += c;
            }
        }
        flush();
        words.push_back(word);
    }
    return words;
}

namespace {

// '|' marks vanish from the page and '~' becomes an ordinary space inside the word, where it is
// neither a break candidate nor a stretched gap.
QString Shown(const QString& text) {
    QString shown = text;
    shown.remove(QLatin1Char('|'));
    shown.replace(QLatin1Char('~'), QLatin1Char(' '));
    return shown;
}

QFont PieceFont(const Piece& piece, const QFont& base) {
    QFont font = base;
    font.setUnderline(piece.underline);
    return font;
}

// Each piece is measured on its own with its own underline font, which is exactly how Draw
// advances, so measured and drawn widths agree.
double Width(const Word& word, const QFont& font) {
    double width = 0;
    for (const Piece& piece : word)
        width += piece.formula
                     ? piece.formula->width
                     : QFontMetricsF(PieceFont(piece, font)).horizontalAdvance(Shown(piece.text));
    return width;
}

// The word split at its n-th hyphenation point (counted from 0): the head gets a hyphen
// unless it already ends in one.
std::pair<Word, Word> Split(const Word& word, int n) {
    // Example: "ac|cel|er|a|tor" with n = 1 gives head "ac|cel-" and tail "er|a|tor"; the head
    // keeps its earlier marks, which Slice relies on. When n reaches no mark, the whole word stays
    // in the head without a hyphen and the tail is empty. Formula pieces go to the side being
    // filled.
    Word head, tail;
    int seen = 0;
    bool split = false;
    for (const Piece& piece : word) {
        if (split || piece.formula) {
            (split ? tail : head).push_back(piece);
            continue;
        }
        qsizetype at = -1;
        for (qsizetype i = 0; i < piece.text.size(); ++i)
            if (piece.text[i] == QLatin1Char('|') && seen++ == n) {
                at = i;
                break;
            }
        if (at < 0) {
            head.push_back(piece);
            continue;
        }
        Piece front = piece, back = piece;
        front.text = piece.text.left(at);
        back.text = piece.text.mid(at + 1);
        // Checked on the shown text, so "self-|made" split there keeps a single hyphen.
        if (!Shown(front.text).endsWith(QLatin1Char('-')))
            front.text += QLatin1Char('-');
        head.push_back(front);
        tail.push_back(back);
        split = true;
    }
    return {head, tail};
}

// Only text pieces carry marks; a formula can never be broken.
int BreakPoints(const Word& word) {
    int n = 0;
    for (const Piece& piece : word)
        if (!piece.formula)
            n += int(piece.text.count(QLatin1Char('|')));
    return n;
}

// Advances x by the same per-piece measure that Width sums.
void Draw(QPainter& p, const Word& word, const QFont& font, double x, double baseline) {
    for (const Piece& piece : word) {
        if (piece.formula) {
            piece.formula->Paint(p, QPointF(x, baseline));
            x += piece.formula->width;
        } else {
            const QFont f = PieceFont(piece, font);
            const QString shown = Shown(piece.text);
            p.setFont(f);
            p.drawText(QPointF(x, baseline), shown);
            x += QFontMetricsF(f).horizontalAdvance(shown);
        }
    }
}

// A place where a line may end: after word `word`, either at its end (point -1) or at its
// hyphenation point `point`.
struct Break {
    int word, point;
};

// The part of a word between two of its hyphenation points (-1: the word's start or end).
Word Slice(const Word& word, int from, int to) {
    // Cutting at `to` first keeps the marks before `to` in the head, so `from` still counts from
    // the word's start. Example: from 0, to 2 on "ac|cel|er|a|tor" gives "cel|er-", with the
    // hyphen of the later break.
    Word slice = to >= 0 ? Split(word, to).first : word;
    return from >= 0 ? Split(slice, from).second : slice;
}

// The words of the line that starts after break `a` and ends at break `b`.
std::vector<Word> LineWords(const std::vector<Word>& words, Break a, Break b) {
    std::vector<Word> line;
    // After a hyphen break the line starts with the rest of that same word; after a word end it
    // starts with the next word. From {3, 1} to {5, -1}: word 3 after its mark 1, then words 4 and
    // 5 whole.
    int first = a.point >= 0 ? a.word : a.word + 1;
    for (int w = first; w <= b.word; ++w) {
        const int from = (w == a.word) ? a.point : -1;
        const int to = (w == b.word) ? b.point : -1;
        line.push_back(Slice(words[size_t(w)], from, to));
    }
    return line;
}

} // namespace

// The measure counts both end columns: left 10 and right 409 give 400 pixels.
std::vector<Line> BreakLines(const std::vector<Word>& words, const ParagraphStyle& style) {
    const double measure = style.right + 1 - style.left;
    const double space = QFontMetricsF(style.font).horizontalAdvance(QLatin1Char(' '));
    const double tightest = 0.8 * space; // spaces may shrink a little, never more

    // Every break, in order; the paragraph starts after a virtual break before word 0.
    std::vector<Break> breaks{{-1, -1}};
    // Each word adds its hyphenation points in order and then its end, so the break index grows
    // with the position in the text, which the backwards search below depends on.
    for (int w = 0; w < int(words.size()); ++w) {
        for (int n = 0; n < BreakPoints(words[size_t(w)]); ++n)
            breaks.push_back({w, n});
        breaks.push_back({w, -1});
    }

    // Total fit: the set of breaks with the least demerits over the whole paragraph, so that
    // one unbreakable formula does not leave a gappy line behind it. Demerits grow with the
    // cube of the stretch; hyphens cost extra, two hyphenated lines in a row more.
    constexpr double Infinite = 1e30, HyphenPenalty = 50, DoubleHyphen = 3000;
    const size_t n = breaks.size();
    std::vector<double> best(n, Infinite);
    std::vector<size_t> previous(n, 0);
    best[0] = 0;
    // best[b] is the least total demerits of setting everything up to break b, and previous[b] the
    // break the last line of that setting starts after.
    for (size_t b = 1; b < n; ++b) {
        const bool last = b + 1 == n;
        // Going from b - 1 down to 0 lengthens the line each step, so once it is overfull no
        // earlier start can fit.
        for (size_t a = b; a-- > 0;) {
            if (best[a] >= Infinite)
                continue;
            const std::vector<Word> line = LineWords(words, breaks[a], breaks[b]);
            double content = 0;
            for (const Word& word : line)
                content += Width(word, style.font);
            const double gaps = double(line.size()) - 1;
            // Overfull even with every space shrunk to 80 percent; a line of one word never stops
            // the search, so an over-long word still gets a line of its own.
            if (content + gaps * tightest > measure && line.size() > 1)
                break; // starting earlier only makes the line longer
            double badness = 0;
            // The ratio is how far the gap strays from a normal space: measure 400, content 340
            // and 3 gaps of a 10-pixel space give gaps of 20, ratio 1 and badness 100, while
            // content 370 gives ratio 0. A last line that fits at normal spaces costs no badness,
            // since it is set flush left.
            if (gaps > 0 && !(last && content + gaps * space <= measure)) {
                const double ratio = std::abs((measure - content) / gaps / space - 1.0);
                badness = 100 * ratio * ratio * ratio;
            } else if (gaps == 0 && !last) {
                badness = 1000; // a lone word cannot be justified
            }
            const bool hyphen = breaks[b].point >= 0;
            // Squaring 10 + badness makes every line cost at least 100, which favours fewer lines;
            // a hyphen adds 2500, and a line that both starts after and ends in a hyphen adds 3000
            // more.
            double demerits = (10 + badness) * (10 + badness);
            if (hyphen)
                demerits += HyphenPenalty * HyphenPenalty;
            if (hyphen && breaks[a].point >= 0)
                demerits += DoubleHyphen;
            if (best[a] + demerits < best[b]) {
                best[b] = best[a] + demerits;
                previous[b] = a;
            }
        }
    }
    std::vector<Line> lines;
    // Walks back from the final break to the virtual start and inserts at the front to restore
    // order; with no words there is only the virtual break and no line.
    for (size_t b = n - 1; b > 0; b = previous[b])
        lines.insert(lines.begin(), LineWords(words, breaks[previous[b]], breaks[b]));
    return lines;
}

// Words are joined by single spaces whatever gap SetParagraph draws between them.
QString ShownText(const Line& line) {
    QStringList words;
    for (const Word& word : line) {
        QString text;
        for (const Piece& piece : word)
            text += piece.formula ? QString(QChar(0xfffc)) : Shown(piece.text);
        words.push_back(text);
    }
    return words.join(QLatin1Char(' '));
}

// BreakLines runs with the same style, so measure and space agree with those the breaks were
// chosen for.
int SetParagraph(QPainter& p, const std::vector<Word>& words, const ParagraphStyle& style,
                 int top) {
    const double measure = style.right + 1 - style.left;
    const double space = QFontMetricsF(style.font).horizontalAdvance(QLatin1Char(' '));
    const std::vector<Line> lines = BreakLines(words, style);

    int y = top;
    for (size_t l = 0; l < lines.size(); ++l) {
        const std::vector<Word>& line = lines[l];
        double ascent = 0, descent = 0, natural = 0;
        for (const Word& word : line) {
            natural += Width(word, style.font);
            for (const Piece& piece : word)
                if (piece.formula) {
                    ascent = std::max(ascent, piece.formula->ascent);
                    descent = std::max(descent, piece.formula->descent);
                }
        }
        const int above = std::max(0, int(std::ceil(ascent)) + style.clearance - style.ascent);
        const int below =
            std::max(0, int(std::ceil(descent)) + style.clearance - (style.pitch - style.ascent));
        const int baseline = y + above + style.ascent;
        const bool last = l + 1 == lines.size();
        // Justified lines share the slack evenly: measure 400, natural width 370 and 4 words give
        // gaps of 10. Last lines and single-word lines keep a normal space and stay flush left.
        const double gap =
            (last || line.size() < 2) ? space : (measure - natural) / double(line.size() - 1);
        double x = style.left;
        for (const Word& word : line) {
            Draw(p, word, style.font, x, baseline);
            // With the justified gap, the last word's right edge lands on column `right`.
            x += Width(word, style.font) + gap;
        }
        y += style.pitch + above + below;
    }
    return y;
}

} // namespace velantor::pictures::typeset
