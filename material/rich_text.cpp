// Lengths follow the rich text's CSS pixels of 0.75 pt, as the tables' cellpadding and a
// paragraph's margin of 12 px mean them. A line breaks only at an ordinary space, so that the
// no-break and the narrow no-break spaces keep a number with its unit.
#include "rich_text.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <variant>
#include <vector>

namespace velantor::material {

namespace {

// One CSS pixel in points; attribute lengths are multiplied by it, so cellpadding="4" becomes 3
// pt, and line heights are rounded to whole multiples of it.
constexpr double kPixel = 0.75;
// The margin between two paragraphs: 12 px gives 9 pt.
constexpr double kParagraphMargin = 12 * kPixel;
constexpr double kScriptScale = 0.7; // sub- and superscripts
const TColour kBorder{0x55, 0x55, 0x55};

enum class TAlign { Left, Centre, Right };

// The inline style at a point of the text; Points is the full size of the surrounding text, and
// Size() scales it down for scripts.
struct TStyle {
    bool Bold = false, Italic = false, Overline = false;
    int Shift = 0; ///< -1 subscript, 1 superscript
    double Points = 0;
};

// A run of text in one style; the parser joins runs of equal style, and Break splits them again at
// ordinary spaces.
struct TPiece {
    std::string Text; ///< empty: a line break
    TStyle Style;
};

struct TParagraph {
    std::vector<TPiece> Pieces;
    TAlign Align = TAlign::Left;
    bool Margins = false; ///< a <p>, not text outside one
};

// WidthPercent 0 means no width was given; Parse keeps Span at 1 or more, even for a missing or
// zero colspan.
struct TCell {
    std::vector<TParagraph> Paragraphs;
    double WidthPercent = 0;
    TAlign Align = TAlign::Left;
    int Span = 1;
};

// Padding is already in points, converted from the cellpadding pixels.
struct TTable {
    std::vector<std::vector<TCell>> Rows;
    double Padding = 0;
    bool Border = false;
};

TFace Face(const TStyle& s) {
    return s.Bold ? (s.Italic ? TFace::BoldItalic : TFace::Bold)
                  : (s.Italic ? TFace::Italic : TFace::Regular);
}

// Decides whether two runs may be joined into one piece; the sizes compare exactly because they
// are copies of the same parsed value.
bool Same(const TStyle& a, const TStyle& b) {
    return a.Bold == b.Bold && a.Italic == b.Italic && a.Overline == b.Overline &&
           a.Shift == b.Shift && a.Points == b.Points;
}

// A 10 pt superscript or subscript is set at 7 pt.
double Size(const TStyle& s) {
    return s.Shift == 0 ? s.Points : s.Points * kScriptScale;
}

double Width(const TPiece& p) {
    return FaceTextWidth(p.Text, Face(p.Style), Size(p.Style));
}

// A line's height above and below its baseline at the size, in whole pixels as the sheet's
// lines have always been set.
double LineAscent(double points) {
    // Rounded up to whole pixels: an ascent of 9.1 pt is 12.13 px, so 13 px, or 9.75 pt.
    return std::ceil(FaceAscent(points) / kPixel) * kPixel;
}

double LineDescent(double points) {
    return std::ceil(FaceDescent(points) / kPixel) * kPixel;
}

// A piece's baseline above the line's: a superscript rises, a subscript sinks.
double Rise(const TStyle& s) {
    // Taken from the full size, not the script size: at 10 pt a superscript's baseline rises 3.3
    // pt and a subscript's sinks 2 pt.
    return s.Shift > 0 ? 0.33 * s.Points : s.Shift < 0 ? -0.2 * s.Points : 0;
}

// One laid-out line: its pieces with their x from the paragraph's left.
struct TLine {
    std::vector<std::pair<double, TPiece>> Pieces;
    double Width = 0, Ascent = 0, Descent = 0;
};

struct TLaidParagraph {
    std::vector<TLine> Lines;
    double Height = 0;
};

// The paragraph's words broken into lines no wider than `width` (a word wider stands alone).
TLaidParagraph Break(const TParagraph& para, double width, double points) {
    // Words: runs of pieces between ordinary spaces; each keeps the space before it.
    struct TWord {
        // Space is the width of the space before the word, measured in the style it was found in;
        // BreakBefore marks a word that a <br> starts.
        std::vector<TPiece> Pieces;
        double Width = 0, Space = 0;
        bool BreakBefore = false;
    };
    // One empty word to start, so the first text has a word to join.
    std::vector<TWord> words(1);
    double space = 0;
    for (const TPiece& piece : para.Pieces) {
        // An empty piece is a <br>: it starts a word marked to break before it.
        if (piece.Text.empty()) {
            words.push_back({});
            words.back().BreakBefore = true;
            continue;
        }
        size_t at = 0;
        // Splits the piece at each ordinary space; the no-break space U+00A0 is not ' ', so it
        // stays inside a word. For "a b", "a" joins the current word, the space starts a new word,
        // and "b" fills it.
        while (at <= piece.Text.size()) {
            // find gives npos after the last space, which min turns into the end of the text.
            const size_t blank = std::min(piece.Text.find(' ', at), piece.Text.size());
            if (blank > at) {
                TPiece part{piece.Text.substr(at, blank - at), piece.Style};
                words.back().Width += Width(part);
                words.back().Pieces.push_back(std::move(part));
            }
            if (blank == piece.Text.size())
                break;
            space = FaceTextWidth(" ", Face(piece.Style), Size(piece.Style));
            // A new word only when the current one has text or carries a break, so runs of spaces,
            // or a leading space, make no empty words; the last space's width is the one kept.
            if (!words.back().Pieces.empty() || words.back().BreakBefore) {
                words.push_back({});
            }
            words.back().Space = space;
            at = blank + 1;
        }
    }
    TLaidParagraph laid;
    TLine line;
    // Closes the current line and adds its height; an empty line (an empty paragraph, or two <br>
    // in a row) takes the height of the paragraph's size.
    const auto finish = [&] {
        if (line.Pieces.empty()) {
            line.Ascent = LineAscent(points);
            line.Descent = LineDescent(points);
        }
        laid.Height += line.Ascent + line.Descent;
        laid.Lines.push_back(std::move(line));
        line = {};
    };
    for (const TWord& word : words) {
        // The break closes the current line even when it is empty, so "<br><br>" leaves a blank
        // line.
        if (word.BreakBefore)
            finish();
        // Empty words (a leading space, a break word) place nothing.
        if (word.Pieces.empty())
            continue;
        // No space at the start of a line.
        const double before = line.Pieces.empty() ? 0 : word.Space;
        // A word that overflows moves to a new line, but only when the line has something on it,
        // so a word wider than the width still stands alone.
        if (!line.Pieces.empty() && line.Width + before + word.Width > width)
            finish();
        // The space stays a character of the text before it, and pieces of one style join, so
        // that a reader of the file finds the words as they were written.
        if (!line.Pieces.empty())
            line.Pieces.back().second.Text += ' ';
        // The new word starts where the last piece ends, and that piece's width now includes the
        // space just added to its text.
        double x =
            line.Pieces.empty() ? 0 : line.Pieces.back().first + Width(line.Pieces.back().second);
        for (const TPiece& piece : word.Pieces) {
            // Scripts stay within the line of their text's size.
            line.Ascent = std::max(line.Ascent, LineAscent(piece.Style.Points));
            line.Descent = std::max(line.Descent, LineDescent(piece.Style.Points));
            // A piece in the same style as the line's last piece joins it and keeps that piece's
            // x; otherwise it starts at x.
            if (!line.Pieces.empty() && Same(line.Pieces.back().second.Style, piece.Style))
                line.Pieces.back().second.Text += piece.Text;
            else
                line.Pieces.push_back({x, piece});
            x += Width(piece);
        }
        line.Width = x;
    }
    // The last line is closed when it has text, or when the paragraph has no line yet, so an empty
    // paragraph is still one line tall; a trailing <br> adds no line, since its break word already
    // closed the line before it.
    if (!line.Pieces.empty() || laid.Lines.empty())
        finish();
    return laid;
}

// Draws line by line from top, with y growing down the page: each line's baseline sits its ascent
// below the line's top.
void DrawParagraph(TPdfDocument& pdf, const TLaidParagraph& laid, TAlign align, double left,
                   double top, double width) {
    double y = top;
    for (const TLine& line : laid.Lines) {
        const double baseline = y + line.Ascent;
        // Alignment within the laid-out width: at a width of 100 with a line of 60, Centre shifts
        // it by 20 and Right by 40.
        const double shift = align == TAlign::Right    ? width - line.Width
                             : align == TAlign::Centre ? (width - line.Width) / 2
                                                       : 0;
        for (const auto& [x, piece] : line.Pieces) {
            const double size = Size(piece.Style);
            const double at = baseline - Rise(piece.Style);
            pdf.Text(left + shift + x, at, Face(piece.Style), size, piece.Text);
            if (piece.Style.Overline) {
                // The bar sits 0.78 of the drawn size above the piece's baseline and is 0.06 of
                // that size thick.
                const double bar = at - 0.78 * size;
                pdf.Line(left + shift + x, bar, left + shift + x + Width(piece), bar, 0.06 * size,
                         kBlack);
            }
        }
        y += line.Ascent + line.Descent;
    }
}

double IdealWidth(const TLaidParagraph& laid) {
    double width = 0;
    for (const TLine& line : laid.Lines)
        width = std::max(width, line.Width);
    return width;
}

// An attribute's value in a tag's text, empty when it has none.
std::string Attribute(const std::string& tag, const std::string& name) {
    // Finds ` name="`, so the attribute must follow a space and be in double quotes; start skips
    // the space, the equals sign and the quote. For `td width="30%"` and "width" this gives "30%",
    // and with no closing quote the rest of the tag.
    const size_t at = tag.find(" " + name + "=\"");
    if (at == std::string::npos)
        return "";
    const size_t start = at + name.size() + 3;
    return tag.substr(start, tag.find('"', start) - start);
}

// The number an attribute starts with, "16pt" as 16 and "1.5" as 1.5, read without the C
// library, whose reading follows the locale's decimal separator.
double Number(std::string_view text) {
    // scale stays 0 until a '.', then becomes 1 and is multiplied by ten for each digit after it:
    // "1.5" builds 15 with scale 10, giving 1.5. Spaces are skipped, any other character ends the
    // number ("16pt" gives 16), and a sign or empty text gives 0.
    double value = 0, scale = 0;
    for (char c : text) {
        if (c == '.' && scale == 0) {
            scale = 1;
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            scale *= 10;
        } else if (c != ' ') {
            break;
        }
    }
    return scale > 1 ? value / scale : value;
}

TAlign AlignOf(const std::string& tag) {
    const std::string align = Attribute(tag, "align");
    // Only "right" and "center" are recognised; any other value, or none, gives Left.
    return align == "right" ? TAlign::Right : align == "center" ? TAlign::Centre : TAlign::Left;
}

} // namespace

using TItem = std::variant<TParagraph, TTable>;

// Items is filled by Parse; the constructor then fills Texts, Rules, Height and Ideal. Texts point
// at paragraphs inside Items, so Items must not change after layout.
struct TRichFlow {
    std::vector<TItem> Items;
    // Laid out at the width:
    double Width = 0, Points = 0;
    double Height = 0, Ideal = 0;
    struct TPlaced {
        // Used at draw time for its Align only.
        const TParagraph* Paragraph = nullptr;
        TLaidParagraph Laid;
        double Left = 0, Top = 0, Width = 0;
    };
    std::vector<TPlaced> Texts;
    struct TRule {
        double X0, Y0, X1, Y1;
    };
    std::vector<TRule> Rules;
};

namespace {

// Parses the rich text into paragraphs and tables.
void Parse(const std::string& html, double points, TRichFlow& flow) {
    // A stack of styles whose bottom is the base style at the given size. Closing tags pop the top
    // but never the bottom.
    std::vector<TStyle> styles{TStyle{false, false, false, 0, points}};
    TTable* table = nullptr;
    TParagraph* paragraph = nullptr;
    // Collapses each run of whitespace to one space, and drops it at the start of a paragraph or
    // cell.
    bool lastWasSpace = true;
    // Inside a table, a paragraph goes into the last cell of the last row, with the cell's
    // alignment and no margins, and none is made before the first <td>, so that text is dropped.
    // Outside a table, it becomes a new item of the flow.
    const auto open = [&](bool margins, TAlign align) -> TParagraph* {
        if (table) {
            if (table->Rows.empty() || table->Rows.back().empty())
                return nullptr;
            auto& cell = table->Rows.back().back();
            cell.Paragraphs.push_back({{}, cell.Align, false});
            return &cell.Paragraphs.back();
        }
        flow.Items.push_back(TParagraph{{}, align, margins});
        return &std::get<TParagraph>(flow.Items.back());
    };
    // Text outside any paragraph opens one without margins; text joins the last piece when the
    // styles match and that piece is not a break.
    const auto add = [&](const std::string& text) {
        if (!paragraph)
            paragraph = open(false, TAlign::Left);
        if (!paragraph)
            return;
        if (!paragraph->Pieces.empty() && !paragraph->Pieces.back().Text.empty() &&
            Same(paragraph->Pieces.back().Style, styles.back()))
            paragraph->Pieces.back().Text += text;
        else
            paragraph->Pieces.push_back({text, styles.back()});
    };
    for (size_t i = 0; i < html.size();) {
        const char c = html[i];
        if (c == '<') {
            // From the '<' to the next '>'; for `td width="30%"` the name is "td". The name ends
            // at a space or '/', so `<br/>` reads as "br".
            const size_t end = html.find('>', i);
            const std::string tag = html.substr(i + 1, end - i - 1);
            i = end + 1;
            const bool closing = tag[0] == '/';
            const std::string name = tag.substr(
                closing ? 1 : 0, tag.find_first_of(" /", closing ? 1 : 0) - (closing ? 1 : 0));
            TStyle style = styles.back();
            // Any closing tag of these pops the top style, whether or not it matches. <span>
            // always pushes a style, overlined or not, so its closing pops its own.
            if (name == "b" || name == "i" || name == "sub" || name == "sup" || name == "span") {
                if (closing) {
                    if (styles.size() > 1)
                        styles.pop_back();
                    continue;
                }
                if (name == "b")
                    style.Bold = true;
                else if (name == "i")
                    style.Italic = true;
                else if (name == "sub")
                    style.Shift = -1;
                else if (name == "sup")
                    style.Shift = 1;
                else if (tag.find("overline") != std::string::npos)
                    style.Overline = true;
                styles.push_back(style);
            } else if (name == "p") {
                if (closing) {
                    // Closing a paragraph also drops its font size and any inline style left open.
                    paragraph = nullptr;
                    styles.resize(1);
                    lastWasSpace = true;
                    continue;
                }
                const std::string css = Attribute(tag, "style");
                // For style="font-size:16pt" the size becomes 16; spaces after the colon are
                // skipped by Number. The style stays pushed until </p>.
                const size_t size = css.find("font-size:");
                if (size != std::string::npos) {
                    style.Points = Number(std::string_view(css).substr(size + 10));
                    styles.push_back(style);
                }
                paragraph = open(true, AlignOf(tag));
                lastWasSpace = true;
            } else if (name == "br") {
                if (!paragraph)
                    paragraph = open(false, TAlign::Left);
                if (paragraph)
                    paragraph->Pieces.push_back({"", styles.back()});
                lastWasSpace = true;
            } else if (name == "table" && !closing) {
                // cellpadding is read in pixels and stored in points; only border="1" draws rules.
                flow.Items.push_back(TTable{});
                table = &std::get<TTable>(flow.Items.back());
                table->Padding = Number(Attribute(tag, "cellpadding")) * kPixel;
                table->Border = Attribute(tag, "border") == "1";
                paragraph = nullptr;
            } else if (name == "table") {
                table = nullptr;
                paragraph = nullptr;
            } else if (name == "tr" && !closing && table) {
                table->Rows.emplace_back();
            } else if (name == "td" && table) {
                // Both <td> and </td> end the current paragraph. A width of "30%" reads as 30, and
                // a missing colspan reads as 0, which becomes 1.
                paragraph = nullptr;
                lastWasSpace = true;
                if (closing || table->Rows.empty())
                    continue;
                TCell cell;
                const std::string width = Attribute(tag, "width");
                cell.WidthPercent = Number(width);
                cell.Align = AlignOf(tag);
                const std::string span = Attribute(tag, "colspan");
                cell.Span = std::max(1, static_cast<int>(Number(span)));
                table->Rows.back().push_back(std::move(cell));
            }
            continue;
        }
        if (c == '&') {
            const size_t end = html.find(';', i);
            const std::string entity = html.substr(i + 1, end - i - 1);
            i = end + 1;
            // Only nbsp, lt and gt are known; any other entity becomes "&". The no-break space is
            // not split by Break.
            add(entity == "nbsp" ? "\u00A0" : entity == "lt" ? "<" : entity == "gt" ? ">" : "&");
            lastWasSpace = false;
            continue;
        }
        if (c == ' ' || c == '\n' || c == '\t') {
            // Whitespace counts only after text, and only where a paragraph is open or outside a
            // table, so the whitespace between table tags is dropped.
            if (!lastWasSpace && (paragraph || table == nullptr))
                add(" ");
            lastWasSpace = true;
            ++i;
            continue;
        }
        // A run of text ends at the next tag, entity or whitespace.
        size_t end = html.find_first_of("<& \n\t", i);
        if (end == std::string::npos)
            end = html.size();
        add(html.substr(i, end - i));
        lastWasSpace = false;
        i = end;
    }
}

// A paragraph's words laid out and placed; its height.
double Place(TRichFlow& flow, const TParagraph& para, double left, double top, double width) {
    // Breaks the paragraph at the given width, keeps it for drawing and widens the flow's ideal
    // width to its longest line.
    TRichFlow::TPlaced placed{&para, Break(para, width, flow.Points), left, top, width};
    const double height = placed.Laid.Height;
    flow.Ideal = std::max(flow.Ideal, IdealWidth(placed.Laid));
    flow.Texts.push_back(std::move(placed));
    return height;
}

double CellNatural(const TCell& cell, double points) {
    double width = 0;
    // Laid out at an effectively unbounded width, so lines break only at <br>; the widest line is
    // the cell's natural width.
    for (const TParagraph& p : cell.Paragraphs)
        width = std::max(width, IdealWidth(Break(p, 1e9, points)));
    return width;
}

double PlaceTable(TRichFlow& flow, const TTable& table, double left, double top, double width) {
    // The column count is that of the widest row, spans included.
    size_t columns = 0;
    for (const auto& row : table.Rows) {
        size_t count = 0;
        for (const TCell& cell : row)
            count += static_cast<size_t>(cell.Span);
        columns = std::max(columns, count);
    }
    if (columns == 0)
        return 0;
    // Columns with a width in percent get it; the others share the rest as their widest cells'
    // text.
    std::vector<double> fixed(columns, 0), natural(columns, 0);
    for (const auto& row : table.Rows) {
        size_t c = 0;
        for (const TCell& cell : row) {
            // Only single-column cells size a column: a percentage of the table's width, and a
            // natural width of the text plus padding on both sides and one pixel.
            if (cell.Span == 1) {
                if (cell.WidthPercent > 0)
                    fixed[c] = std::max(fixed[c], cell.WidthPercent * width / 100);
                natural[c] = std::max(natural[c],
                                      CellNatural(cell, flow.Points) + 2 * table.Padding + kPixel);
            }
            c += static_cast<size_t>(cell.Span);
        }
    }
    // With a width of 400, one column at 25% takes 100; two free columns of natural width 60 and
    // 120 share the remaining 300 as 100 and 200.
    double rest = width, naturalSum = 0;
    size_t free = 0;
    for (size_t c = 0; c < columns; ++c)
        if (fixed[c] > 0) {
            rest -= fixed[c];
        } else {
            naturalSum += natural[c];
            ++free;
        }
    std::vector<double> widths(columns);
    for (size_t c = 0; c < columns; ++c)
        widths[c] = fixed[c] > 0     ? fixed[c]
                    : naturalSum > 0 ? rest * natural[c] / naturalSum
                                     : rest / static_cast<double>(free);
    // Column edges: edges[c] is the left of column c, and edges[columns] is the table's right
    // edge.
    std::vector<double> edges{left};
    for (double w : widths)
        edges.push_back(edges.back() + w);

    // Each rule across takes two pixels of the table's height.
    const double rule = table.Border ? 2 * kPixel : 0;
    double y = top + rule;
    if (table.Border)
        flow.Rules.push_back({left, top + kPixel, left + width, top + kPixel});
    for (const auto& row : table.Rows) {
        double height = 0;
        size_t c = 0;
        for (const TCell& cell : row) {
            const double cellLeft = edges[c] + table.Padding;
            // A span running past the last column ends at the table's right edge.
            const double cellWidth = edges[std::min(columns, c + static_cast<size_t>(cell.Span))] -
                                     edges[c] - 2 * table.Padding;
            // A cell's paragraphs stack without margins, inside the padding.
            double at = y + table.Padding;
            for (const TParagraph& p : cell.Paragraphs)
                at += Place(flow, p, cellLeft, at, cellWidth);
            // The row takes the height of its tallest cell's text.
            height = std::max(height, at - y - table.Padding);
            c += static_cast<size_t>(cell.Span);
        }
        if (row.empty())
            height = LineAscent(flow.Points) + LineDescent(flow.Points);
        // The bottom adds the padding above and below and the rule under the row.
        const double bottom = y + height + 2 * table.Padding + rule;
        if (table.Border) {
            size_t at = 0;
            for (const TCell& cell : row) {
                // A vertical rule at the left edge of each cell and one at the table's right edge,
                // then the rule under the row; all are set one pixel up, inside the row's band.
                flow.Rules.push_back({edges[at], y - kPixel, edges[at], bottom - kPixel});
                at += static_cast<size_t>(cell.Span);
            }
            flow.Rules.push_back({left + width, y - kPixel, left + width, bottom - kPixel});
            flow.Rules.push_back({left, bottom - kPixel, left + width, bottom - kPixel});
        }
        y = bottom;
    }
    // A table counts its full width toward the text's ideal width.
    flow.Ideal = std::max(flow.Ideal, width);
    return y - top;
}

} // namespace

TRichText::TRichText(const std::string& html, double width, double points)
    : Flow(std::make_unique<TRichFlow>()) {
    Flow->Width = width;
    Flow->Points = points;
    Parse(html, points, *Flow);
    // Paragraphs' margins collapse and stand only between paragraphs: not at the text's top or
    // foot, nor next to a table.
    double y = 0, margin = 0; // the margin owed below the paragraph before
    bool first = true;
    for (const TItem& item : Flow->Items) {
        if (const auto* para = std::get_if<TParagraph>(&item)) {
            if (!first)
                y += std::max(margin, para->Margins ? kParagraphMargin : 0);
            // Laid out from x = 0 and the running y; Draw adds the page position.
            y += Place(*Flow, *para, 0, y, width);
            margin = para->Margins ? kParagraphMargin : 0;
        } else {
            y += PlaceTable(*Flow, std::get<TTable>(item), 0, y, width);
            margin = 0;
        }
        first = false;
    }
    Flow->Height = y;
}

TRichText::~TRichText() = default;

double TRichText::Height() const {
    return Flow->Height;
}

double TRichText::IdealWidth() const {
    return Flow->Ideal;
}

// Texts first, then the rules over them, each one pixel wide in the border grey.
void TRichText::Draw(TPdfDocument& pdf, double left, double top) const {
    for (const auto& placed : Flow->Texts)
        DrawParagraph(pdf, placed.Laid, placed.Paragraph->Align, left + placed.Left,
                      top + placed.Top, placed.Width);
    for (const auto& r : Flow->Rules)
        pdf.Line(left + r.X0, top + r.Y0, left + r.X1, top + r.Y1, kPixel, kBorder);
}

} // namespace velantor::material
