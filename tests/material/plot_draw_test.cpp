// The plots drawn onto a painter, as a worksheet page draws them: the same picture as the file,
// scaled into the area it is given and nothing outside it; the numbers of the shared look; the
// phase space's two kinds of passage; the note on energies above the gaps' limit, in each beam
// picture.
#include "material/beam_plots.h"
#include "material/drawing_application.h"
#include "material/figure_painter.h"
#include "material/plot_files.h"
#include "material/plot_look.h"
#include "material/plots.h"

#include <gtest/gtest.h>

#include "tests/svg_texts.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

namespace {

using namespace velantor::material;

TCurve SmallCurve() {
    TCurve curve;
    curve.Preset = 2000;
    curve.Points = {{1900, 13.0732, false}, {2000, 13.8326, false}, {2100, NAN, true}};
    return curve;
}

QImage Drawn(QSize size, QRectF area, const TCurve& curve) {
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::red);
    QPainter painter(&page);
    DrawFigure(painter, area, CurveFigure(curve));
    return page;
}

TEST(PlotOnAPainter, IsThePictureTheFileHolds) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("curve.png");
    ASSERT_TRUE(SavePlot(file.toStdString(), CurveFigure(SmallCurve())));
    const QImage written = QImage(file).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(
        Drawn(QSize(kPlotWidth, kPlotHeight), QRectF(0, 0, kPlotWidth, kPlotHeight), SmallCurve()),
        written);
}

TEST(PlotOnAPainter, FillsItsAreaAndLeavesTheRestOfThePage) {
    const QRectF area(100, 200, 600, 400); // half the picture's own size
    const QImage page = Drawn(QSize(900, 700), area, SmallCurve());
    for (const QPoint outside : {QPoint(99, 200), QPoint(100, 199), QPoint(700, 599),
                                 QPoint(699, 600), QPoint(0, 0), QPoint(899, 699)})
        EXPECT_EQ(page.pixel(outside), qRgb(255, 0, 0)) << outside.x() << "," << outside.y();
    for (const QPoint inside :
         {QPoint(100, 200), QPoint(699, 200), QPoint(100, 599), QPoint(699, 599)})
        EXPECT_EQ(page.pixel(inside), qRgb(255, 255, 255)) << inside.x() << "," << inside.y();
    // The title, scaled with the rest, stays in the top tenth of the area.
    int inkRows = 0;
    for (int y = 200; y < 240; ++y)
        for (int x = 100; x < 700; ++x)
            if (qGray(page.pixel(x, y)) < 100) {
                ++inkRows;
                break;
            }
    EXPECT_GT(inkRows, 5);
}

// German in every locale: what a teacher writes on the board.
TEST(PlotNumbers, DecimalCommaGroupsAndATrueMinus) {
    const struct {
        double Value;
        int Decimals;
        const char16_t* Text;
    } cases[] = {
        {20, 2, u"20,00"},
        {0.5, 1, u"0,5"},
        {999, 0, u"999"},
        {1000, 0, u"1\u202F000"},
        {60000, 0, u"60\u202F000"},
        {1234567.891, 2, u"1\u202F234\u202F567,89"},
        {-7.92, 2, u"\u22127,92"},
        {-1006.7, 1, u"\u22121\u202F006,7"},
        {-0.04, 1, u"0,0"}, // a zero written has no sign
        {-0.0, 0, u"0"},
        {0.05, 1, u"0,1"}, // the shortest decimal nearest the value: 0.05 is just above it
    };
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromStdString(Tick(c.Value, c.Decimals)), QString::fromUtf16(c.Text))
            << c.Value << " with " << c.Decimals;
    EXPECT_EQ(SignedTick(1.47, 1), "+1,5");
    EXPECT_EQ(SignedTick(-1.47, 1), "\u22121,5");
    EXPECT_EQ(SignedTick(0.01, 1), "0,0");
    EXPECT_EQ(Count(2799), "2\u202F799");
}

// One forward passage left of the reference and one backward right of it: blue dots only on the
// left of the frame, red crosses only on the right.
TEST(PhaseSpacePlot, TurnedBackPassagesAreDrawnApart) {
    TPhaseSpace two;
    two.Gap = 2;
    two.ReferencePhase = 0;
    two.ReferenceKeV = 300;
    two.Points = {{2, -40, 300, false, 0}, {2, 40, 250, true, 0}};
    const QImage image = RenderFigure(PhaseSpaceFigure(two));
    int blue[2] = {0, 0}, red[2] = {0, 0}; // left and right of the frame's centre, x = 655
    for (int y = 120; y < 580; ++y)
        for (int x = 140; x < 1140; ++x) {
            const QColor c = image.pixelColor(x, y);
            const int side = x < 655 ? 0 : 1;
            blue[side] += c.blue() > 150 && c.red() < 80;
            red[side] += c.red() > 150 && c.blue() < 80 && c.green() < 80;
        }
    EXPECT_GT(blue[0], 5);
    EXPECT_EQ(blue[1], 0);
    EXPECT_GT(red[1], 5);
    EXPECT_EQ(red[0], 0);
}

using velantor::test::SvgTexts;

// The note under the title appears exactly when an energy lies above what the pre-acceleration
// and the gaps up to the picture's can give at 100 kV: 1001,1 keV after gap 9 (100 x 10,011),
// 200,2 keV after gap 1 (100 x 2,002); the energy along the line is held to the whole line's.
TEST(BeamPlotLimitNote, AppearsExactlyAboveTheGapsLimit) {
    const struct {
        const char* Name;
        int Gap; // 0: the spectrum, -1: the energy along the line
        double HighestKeV;
        bool Note;
    } cases[] = {
        {"spectrum above", 0, 1001.2, true}, {"spectrum below", 0, 1001.0, false},
        {"gap 1 above", 1, 200.3, true},     {"gap 1 below", 1, 200.1, false},
        {"gap 9 above", 9, 1001.2, true},    {"gap 9 at gap 1's limit", 9, 200.3, false},
        {"along above", -1, 1001.2, true},   {"along below", -1, 1001.0, false},
    };
    QTemporaryDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = folder.filePath(QString(c.Name).replace(' ', '_') + ".svg");
        if (c.Gap == -1) {
            const TEnergyAlongFrame frame{
                70000, {{1.2, c.HighestKeV - 500, -4, 0}, {2.3, c.HighestKeV, 3, 0}}};
            ASSERT_TRUE(SavePlot(file.toStdString(), EnergyAlongFigure({}, {120, 1.5}, frame)));
        } else if (c.Gap == 0) {
            TSpectrumPlot plot;
            const std::vector<double> energies = {c.HighestKeV - 3, c.HighestKeV - 1, c.HighestKeV};
            plot.Spectrum = EnergySpectrum(energies);
            plot.Stats.ReachedEnd = plot.Stats.Injected = 3;
            ASSERT_TRUE(SavePlot(file.toStdString(), SpectrumFigure(plot)));
        } else {
            TPhaseSpace space;
            space.Gap = c.Gap;
            space.Points = {{c.Gap, 0, c.HighestKeV - 2, false, 0},
                            {c.Gap, 5, c.HighestKeV, false, 0}};
            ASSERT_TRUE(SavePlot(file.toStdString(), PhaseSpaceFigure(space)));
        }
        const QStringList texts = SvgTexts(file);
        ASSERT_FALSE(texts.isEmpty());
        const QStringList notes = texts.filter(QRegularExpression("^Energien bis "));
        ASSERT_EQ(notes.size(), c.Note ? 1 : 0) << texts.join(" | ").toStdString();
        if (c.Note) {
            EXPECT_TRUE(notes.front().contains(c.Gap == 1 ? "200,2 keV" : "1 001,1 keV"))
                << notes.front().toStdString();
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const auto app = velantor::material::MakeDrawingApplication(); // offscreen without a display
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
