// The drawing layer: the SVG writer's exact bytes for each kind of primitive, the font table
// against the font Qt draws with, and the Qt painter putting every text of each figure of the
// table where the layout placed it.
#include "material/figure.h"
#include "material/figure_painter.h"
#include "material/figure_svg.h"
#include "material/font_metrics.h"
#include "material/plot_look.h"

#include "tools/figure_svgs/figure_cases.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>

#include <cmath>
#include <string>

namespace {

using namespace velantor::material;

// The SVG's elements, without the document's first three lines and its last.
std::string Body(const TFigure& figure) {
    // The start index skips past two newlines, the XML declaration and the svg start tag, and the
    // length then drops the closing "</svg>\n". An empty figure therefore gives an empty body.
    const std::string svg = FigureSvg(figure);
    size_t start = 0;
    for (int k = 0; k < 2; ++k)
        start = svg.find('\n', start) + 1;
    return svg.substr(start, svg.size() - start - std::string("</svg>\n").size());
}

TEST(FigureSvg, DocumentHasTheCanvasAsItsSizeAndTheFiguresFont) {
    // A figure with no items writes only the header, with the canvas size as both width/height and
    // viewBox.
    EXPECT_EQ(FigureSvg(TFigure{{760, 500}, {}}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"760\" "
              "height=\"500\" viewBox=\"0 0 760 500\" font-family=\"Liberation Sans, Arial, "
              "sans-serif\">\n</svg>\n");
}

TEST(FigureSvg, EachPrimitiveAsItsElement) {
    const struct {
        const char* Name;
        std::function<void(TFigure&)> Draw;
        const char* Svg;
    } cases[] = {
        {"a line, numbers to three decimals and no sign on a zero",
         [](TFigure& f) {
             // Coordinates are written with three decimals: 12.3456 gives 12.346, 1/3 gives 0.333,
             // and -0.0004 rounds to a plain 0.
             f.Line({0.5, -0.0004}, {12.3456, 1.0 / 3}, {kInk, 1.5});
         },
         "<polyline points=\"0.5,0 12.346,0.333\" fill=\"none\" stroke=\"#1e1e1e\" "
         "stroke-width=\"1.5\" stroke-linecap=\"square\" stroke-linejoin=\"bevel\"/>\n"},
        {"dashes and dots in widths of the line",
         [](TFigure& f) {
             // Dash lengths scale with the line width: a dash at width 2 is 8,4, and a dot at
             // width 1 is 1,2.
             f.Line({0, 0}, {1, 1}, {kPreset, 2, TDash::Dash});
             f.Line({0, 0}, {1, 1}, {kTurnedBack, 1, TDash::Dot});
         },
         "<polyline points=\"0,0 1,1\" fill=\"none\" stroke=\"#008c46\" stroke-width=\"2\" "
         "stroke-linecap=\"square\" stroke-linejoin=\"bevel\" stroke-dasharray=\"8,4\"/>\n"
         "<polyline points=\"0,0 1,1\" fill=\"none\" stroke=\"#c81e1e\" stroke-width=\"1\" "
         "stroke-linecap=\"square\" stroke-linejoin=\"bevel\" stroke-dasharray=\"1,2\"/>\n"},
        {"a translucent fill, an outline",
         [](TFigure& f) {
             // Alpha 200 becomes fill-opacity 200/255 ≈ 0.784.
             f.Fill({1, 2, 3, 4}, {255, 255, 255, 200});
             // An empty fill is written as fill="none".
             f.Box({1, 2, 3, 4}, std::nullopt, TStroke{kInk, 1});
         },
         "<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"#ffffff\" "
         "fill-opacity=\"0.784\"/>\n"
         "<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"none\" stroke=\"#1e1e1e\" "
         "stroke-width=\"1\" stroke-linecap=\"square\" stroke-linejoin=\"bevel\"/>\n"},
        {"a filled and outlined circle",
         [](TFigure& f) {
             f.Circle({5, 6}, 7, kTurnedBack, TStroke{kWhite, 1.5});
         },
         "<circle cx=\"5\" cy=\"6\" r=\"7\" fill=\"#c81e1e\" stroke=\"#ffffff\" "
         "stroke-width=\"1.5\" stroke-linecap=\"square\" stroke-linejoin=\"bevel\"/>\n"},
        {"a text escaped, bold, centred and turned about its anchor",
         [](TFigure& f) {
             // <, & and " are escaped. The minus sign and the narrow no-break space pass through
             // as UTF-8. Rotation −90 turns the text about its own anchor, (10, 20).
             f.Text({"a < b & \"c\" \u2212 1\u202F000",
                     {10, 20},
                     TAnchor::Middle,
                     {22, true},
                     kInk,
                     -90});
         },
         "<text x=\"10\" y=\"20\" font-size=\"22\" font-weight=\"bold\" text-anchor=\"middle\" "
         "fill=\"#1e1e1e\" transform=\"rotate(-90 10 20)\">a &lt; b &amp; &quot;c&quot; "
         "\u2212 1\u202F000</text>\n"},
        {"a text at its end, upright",
         [](TFigure& f) {
             // A regular weight writes no font-weight attribute.
             f.Text({"19,5", {1, 2}, TAnchor::End, {18}, kCurve});
         },
         "<text x=\"1\" y=\"2\" font-size=\"18\" text-anchor=\"end\" fill=\"#1450aa\">19,5"
         "</text>\n"},
        {"clips nest, each with an id of its own",
         [](TFigure& f) {
             // Each Clip opens a clipPath with the next id and a group. Each Unclip closes the
             // innermost group.
             f.Clip({0, 0, 10, 10});
             f.Clip({2, 2, 5, 5});
             f.Unclip();
             f.Unclip();
         },
         "<clipPath id=\"clip1\"><rect x=\"0\" y=\"0\" width=\"10\" height=\"10\"/></clipPath>\n"
         "<g clip-path=\"url(#clip1)\">\n"
         "<clipPath id=\"clip2\"><rect x=\"2\" y=\"2\" width=\"5\" height=\"5\"/></clipPath>\n"
         "<g clip-path=\"url(#clip2)\">\n</g>\n</g>\n"},
    };
    for (const auto& c : cases) {
        // A fresh figure for each case makes the clip ids start again at clip1.
        TFigure figure{{100, 100}, {}};
        c.Draw(figure);
        EXPECT_EQ(Body(figure), c.Svg) << c.Name;
    }
}

// The table made from the font files against Qt's widths of the installed font: a wrong code
// point, face or unit would be off by far more than kerning and hinting.
TEST(FontMetrics, WidthsAreThoseOfTheFontQtDrawsWith) {
    const struct {
        const char* Text;
        int Pixels;
        bool Bold;
    } cases[] = {
        {"Spalt", 22, false},
        {"Endgeschwindigkeit (10⁶ m/s)", 22, false},
        {"Spannung an den Driftröhren (kV)", 22, false},
        {"umgekehrt (durch den Eingang zurück)", 18, false},
        {"\u221212\u202F345,6 keV ±2 %", 18, false},
        {"Längsphasenraum am Spalt 9", 28, true},
        {"Tritiumkerne", 16, true},
    };
    for (const auto& c : cases) {
        const double qt = QFontMetricsF(Font(c.Pixels, c.Bold)).horizontalAdvance(c.Text);
        const double table = TextWidth(c.Text, {static_cast<double>(c.Pixels), c.Bold});
        // The tolerance is 2 % plus one pixel; a 200-pixel text may be off by 5.
        EXPECT_NEAR(table, qt, 0.02 * qt + 1) << c.Text;
    }
    // Characters missing from the table are measured as '?'.
    EXPECT_EQ(TextWidth("\u4E2D", {18}), TextWidth("?", {18})) << "a character the table lacks";
    // The byte 0xFF cannot begin a UTF-8 sequence, so it is also measured as '?'.
    EXPECT_EQ(TextWidth("\xFF", {18}), TextWidth("?", {18})) << "a byte that starts no character";
    // At 2048 pixels the ascent and descent add up to exactly 1854 + 434 = 2288.
    EXPECT_NEAR(Ascent({2048}) + Descent({2048}), 1854 + 434, 1e-9);
}

// A pixel matches when its channels differ from the colour by less than 150 in total, so
// anti-aliased pixels close to the colour still count as ink.
bool Near(QRgb pixel, TColour colour) {
    return std::abs(qRed(pixel) - colour.R) + std::abs(qGreen(pixel) - colour.G) +
               std::abs(qBlue(pixel) - colour.B) <
           150;
}

// Every upright text of each figure drawn by the Qt painter: its ink, in the band of its capital
// letters, begins and ends within a few pixels of where the font table put the text's ends.
TEST(FigurePainter, EveryTextLiesWhereTheLayoutPutIt) {
    for (const velantor::tools::TFigureCase& c : velantor::tools::FigureCases()) {
        const TFigure figure = c.Make();
        const QImage image = RenderFigure(figure);
        int texts = 0;
        for (const TPrimitive& item : figure.Items) {
            const TText* text = std::get_if<TText>(&item);
            // Rotated texts are skipped, because their ink does not lie in a horizontal band.
            if (!text || text->Rotation != 0)
                continue;
            ++texts;
            const double width = TextWidth(text->Text, text->Font);
            // The anchor sets where the text begins. A 100-wide text anchored in the middle at x =
            // 300 starts at 250.
            const double left = text->At.X - (text->Anchor == TAnchor::Start    ? 0
                                              : text->Anchor == TAnchor::Middle ? width / 2
                                                                                : width);
            int inkLeft = image.width(), inkRight = -1;
            // The band runs from 0.7 font heights above the baseline down to the row just above
            // it. A 22-pixel text at y = 100 is scanned in rows 84 to 99.
            const int top = static_cast<int>(std::floor(text->At.Y - 0.7 * text->Font.Pixels));
            for (int y = std::max(top, 0); y < std::min<int>(text->At.Y, image.height()); ++y)
                for (int x = std::max<int>(left - 3, 0);
                     x < std::min<int>(left + width + 3, image.width()); ++x)
                    if (Near(image.pixel(x, y), text->Colour)) {
                        inkLeft = std::min(inkLeft, x);
                        inkRight = std::max(inkRight, x);
                    }
            SCOPED_TRACE(c.Name + ": " + text->Text);
            // Inside the loop, ASSERT_GE ends the whole test at the first text that has no ink.
            ASSERT_GE(inkRight, 0) << "no ink";
            EXPECT_NEAR(inkLeft, left, 5);
            EXPECT_NEAR(inkRight, left + width, 6);
        }
        // Every figure must have more than ten upright texts, so a case cannot pass by drawing
        // almost nothing.
        EXPECT_GT(texts, 10) << c.Name;
    }
}

} // namespace
