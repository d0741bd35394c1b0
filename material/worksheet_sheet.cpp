// The sheet is German, so its numbers take the decimal comma whatever the locale, while its
// texts are made.
#include "worksheet_sheet.h"

#include "accelerator_png.h"
#include "failure.h"
#include "file_output.h"
#include "font_metrics.h"
#include "plot_look.h"
#include "plots.h"
#include "worksheet_content.h"

#include "model/line.h"
#include "model/texts.h"

#include <cmath>

namespace velantor::material {

namespace {

// The window's accelerator picture, 1000 x 280, with a band above for the tube numbers and one
// below for the note on the polarity.
constexpr double kBandAbove = 44, kBandBelow = 56;
constexpr double kSchematicWidth = 1000, kSchematicHeight = 280;
constexpr TSize kAcceleratorSize{kSchematicWidth, kBandAbove + kSchematicHeight + kBandBelow};

// Restores the texts' decimal separator when the sheet is made.
struct TCommaTexts {
    std::string Kept = DecimalSeparator;
    TCommaTexts() { DecimalSeparator.assign(1, ','); }
    ~TCommaTexts() { DecimalSeparator = Kept; }
};

// x in the picture of a position on the line: the picture's 366 pixels per metre.
double PictureX(Extended metres) {
    return static_cast<double>(366 * metres);
}

// The words in lines no wider than `width`, at the font.
std::vector<std::string> Wrapped(const std::string& text, double width, const TFont& font) {
    std::vector<std::string> lines{""};
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, end - at);
        const std::string longer = lines.back().empty() ? word : lines.back() + " " + word;
        if (!lines.back().empty() && TextWidth(longer, font) > width)
            lines.push_back(word);
        else
            lines.back() = longer;
        at = end + 1;
    }
    return lines;
}

// The accelerator as the sheet's tasks name it: the tubes numbered above, the gaps numbered
// between them, the ion source where the particles start, the beam's direction, and the tubes'
// polarity at a moment when gap 1 accelerates.
TSheetFigure SheetAccelerator() {
    TSheetFigure sheet;
    sheet.Picture = {kAcceleratorPng};
    sheet.PictureAt = {0, kBandAbove, kSchematicWidth, kSchematicHeight};
    TFigure& f = sheet.Drawing;
    f.Canvas = kAcceleratorSize;
    f.Fill({0, 0, kAcceleratorSize.Width, kBandAbove}, kWhite);
    f.Fill({0, kBandAbove + kSchematicHeight, kAcceleratorSize.Width, kBandBelow}, kWhite);
    const double tubeTop = kBandAbove + 39, tubeMiddle = kBandAbove + 68;
    for (int k = 1; k <= 10; ++k) {
        const Extended start = k == 1 ? LineEntrance() : GapPosition(k - 1);
        const Extended end = k == 10 ? GapPosition(9) + TubeLength[10] : GapPosition(k);
        const double middle = PictureX((start + end) / 2);
        DrawText(f, {middle - 30, tubeTop - 34, 60, 30}, THAlign::Centre, TVAlign::Centre,
                 std::to_string(k), {24, true}, kInk);
        DrawText(f, {middle - 20, tubeMiddle - 20, 40, 40}, THAlign::Centre, TVAlign::Centre,
                 k % 2 == 1 ? "+" : "\u2212", {30, true}, kInk);
    }
    // Gap numbers in circles under the tubes, clear of the stems.
    for (int k = 1; k <= 9; ++k) {
        const TPoint centre{PictureX(GapPosition(k)), kBandAbove + 112};
        f.Circle(centre, 11, kWhite, TStroke{kInk, 1.5});
        DrawText(f, {centre.X - 11, centre.Y - 11, 22, 22}, THAlign::Centre, TVAlign::Centre,
                 std::to_string(k), {17}, kInk);
    }
    // The ion source before tube 1, and the beam's direction.
    const TRect source{4, tubeMiddle - 26, 50, 52};
    f.Box(source, TColour{255, 236, 200}, TStroke{kInk, 2});
    DrawText(f, {source.Left, source.Top + 6, source.Width, 20}, THAlign::Centre, TVAlign::Centre,
             "Ionen-", {15}, kInk);
    DrawText(f, {source.Left, source.Top + 26, source.Width, 20}, THAlign::Centre, TVAlign::Centre,
             "quelle", {15}, kInk);
    // An arrow's head as strokes that close over its triangle.
    const auto arrow = [&](TPoint from, TPoint to) {
        f.Line(from, to - TPoint{10, 0}, {kInk, 2.5});
        for (double half = 1; half <= 7; half += 2)
            f.Polyline({to, to + TPoint{-14, -half}, to + TPoint{-14, half}, to}, {kInk, 2});
    };
    arrow({source.Right() + 2, tubeMiddle}, {PictureX(LineEntrance()) - 2, tubeMiddle});
    DrawText(f, {560, 2, 290, 30}, THAlign::Right, TVAlign::Centre, "Strahlrichtung", {20}, kInk);
    arrow({860, 17}, {990, 17});
    const TFont note{19};
    const std::vector<std::string> lines =
        Wrapped("Über den Röhren ihre Nummer, im Kreis die des Spalts. + und \u2212: Polung in "
                "einem Moment, in dem Spalt 1 beschleunigt; sie kehrt sich jede halbe Periode um.",
                696, note);
    const double lineHeight = Ascent(note) + Descent(note);
    const double top = kBandAbove + kSchematicHeight + 4 +
                       (kBandBelow - 6 - lineHeight * static_cast<double>(lines.size())) / 2;
    for (size_t i = 0; i < lines.size(); ++i)
        DrawText(f, {300, top + lineHeight * static_cast<double>(i), 696, lineHeight},
                 THAlign::Right, TVAlign::Top, lines[i], note, kInk);
    return sheet;
}

std::shared_ptr<const TSheetFigure> Plot(TFigure figure) {
    return std::make_shared<const TSheetFigure>(TSheetFigure{std::move(figure), {}, {}});
}

} // namespace

std::vector<TRunSettings> GroupSettings(const TRunSettings& base, int groups) {
    std::vector<TRunSettings> settings;
    for (int g = 0; g < groups; ++g) {
        TRunSettings s = base;
        s.Voltage =
            groups == 1 ? 100 : 50 + 5 * static_cast<int>(std::lround(20.0 * g / (groups - 1)));
        s.Frequency = ResonancePosition(s.SpeciesChoice, s.Voltage);
        settings.push_back(s);
    }
    return settings;
}

bool ComputeWorksheetNumbers(const TRunSettings& settings, int groups,
                             std::vector<TSheetNumbers>& numbers) {
    const TCommaTexts comma;
    const std::vector<TRunSettings> each =
        groups == 0 ? std::vector<TRunSettings>{settings} : GroupSettings(settings, groups);
    numbers.assign(each.size(), {});
    for (size_t g = 0; g < each.size(); ++g)
        if (!ComputeSheetNumbers(each[g], numbers[g]))
            return false;
    return true;
}

std::vector<TSheetPage> SheetPages(const std::vector<TSheetNumbers>& groups) {
    const TCommaTexts comma;
    std::vector<TSheetGroup> sheets;
    for (const TSheetNumbers& n : groups) {
        TRunSettings off = n.Setting;
        off.Frequency = n.OffFrequency;
        off.Speed = kPhysicsSpeed;
        sheets.push_back(
            {n, Plot(CurveFigure(n.Curve, kCompactPlotSize)),
             Plot(GapsFigure(n.OffCrossings, off, kCompactPlotSize, TGapPhase::Centre))});
    }
    return WorksheetPages(sheets, std::make_shared<const TSheetFigure>(SheetAccelerator()));
}

std::string WorksheetPdf(const std::vector<TSheetNumbers>& groups) {
    return PdfDocument(SheetPages(groups), WorksheetTitle);
}

bool MakeWorksheetPdf(const TRunSettings& settings, int groups, std::string& pdf) {
    std::vector<TSheetNumbers> numbers;
    if (!ComputeWorksheetNumbers(settings, groups, numbers))
        return false;
    pdf = WorksheetPdf(numbers);
    return true;
}

} // namespace velantor::material

namespace velantor::material {

bool WriteWorksheetPdf(const std::string& file, const TRunSettings& settings, int groups) {
    std::optional<TWriteError> error = CheckWritable(file); // before the runs, which take a while
    std::string pdf;
    if (!error) {
        if (!MakeWorksheetPdf(settings, groups, pdf))
            return false;
        error = WriteFileAtomically(file, pdf);
    }
    if (error)
        ReportFailure(error->Failure, "", error->Message());
    return !error;
}

} // namespace velantor::material
