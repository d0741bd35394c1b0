// The info page as the program decodes it: its size, the two rules, the heading's place and
// the margins of the justified text; and the quoted words, whole in the lines of its text.
#include "jpeg_decode.h"
#include "picture_support.h"
#include "pictures.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <vector>

namespace velantor::test {
namespace {

const QRgb White = qRgb(255, 255, 255);
const QRgb RuleGrey = qRgb(157, 155, 156);
constexpr int Ink = 160; // grey level below which a pixel counts as text

class InfoPage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        picture = new JpegPicture(DecodeJpeg(PictureBytes(QStringLiteral("info_page.jpg"))));
    }
    static void TearDownTestSuite() { delete picture; }
    void SetUp() override { ASSERT_EQ(picture->image.size(), QSize(837, 850)); }
    const QImage& image() const { return picture->image; }

    static JpegPicture* picture;
};
JpegPicture* InfoPage::picture = nullptr;

TEST_F(InfoPage, IsBaselineColourJpeg) {
    EXPECT_EQ(picture->components, 3);
    EXPECT_FALSE(picture->progressive);
}

TEST_F(InfoPage, GreyRulesOnRows55And803FromColumn26To810) {
    for (const int row : {55, 803}) {
        SCOPED_TRACE(testing::Message() << "rule on row " << row);
        EXPECT_TRUE(BlockNear(image(), 26, row, 810, row, RuleGrey, 8));
        EXPECT_TRUE(BlockNear(image(), 26, row - 1, 810, row - 1, White, 12)) << "above";
        EXPECT_TRUE(BlockNear(image(), 26, row + 1, 810, row + 1, White, 12)) << "below";
        EXPECT_TRUE(BlockNear(image(), 0, row, 24, row, White, 12)) << "left of it";
        EXPECT_TRUE(BlockNear(image(), 812, row, 836, row, White, 12)) << "right of it";
    }
}

TEST_F(InfoPage, HeadingIsCentredInRows19To34) {
    const QRect heading = InkBounds(image(), QRect(0, 0, 837, 55), Ink);
    EXPECT_EQ(heading.top(), 19);
    EXPECT_EQ(heading.bottom(), 34);
    EXPECT_NEAR(heading.center().x(), 418, 2);
}

TEST_F(InfoPage, TextIsJustifiedBetweenColumns26And810) {
    const QRect text = InkBounds(image(), QRect(0, 56, 837, 747), Ink);
    EXPECT_GE(text.left(), 26);
    EXPECT_LE(text.right(), 810);
    // A justified line reaches the right margin; the first line is a full one.
    const QRect firstLine = InkBounds(image(), QRect(0, 66, 837, 17), Ink);
    EXPECT_GE(firstLine.right(), 806);
    EXPECT_LE(firstLine.left(), 28);
}

TEST_F(InfoPage, PlainLinesFollowEach23RowsFromRow66) {
    // Tops of the first lines of text: rows with ink after a blank row.
    std::vector<int> tops;
    bool blank = true;
    for (int y = 56; y < 803 && tops.size() < 3; ++y) {
        const bool ink = !InkBounds(image(), QRect(26, y, 785, 1), Ink).isNull();
        if (ink && blank)
            tops.push_back(y);
        blank = !ink;
    }
    EXPECT_EQ(tops, (std::vector<int>{66, 89, 112}));
}

// The words the page quotes stand on it as quoted: never hyphenated, and a quoted phrase on one
// line. The lines are those the generator sets; the committed picture is its output, byte for
// byte (Pictures.GeneratorOutputMatchesCommittedFiles).
TEST(InfoPageText, QuotedWordsAreNeverBrokenAcrossLines) {
    ASSERT_TRUE(pictures::FacesAvailable()) << "the lines depend on the faces";
    const QStringList lines = pictures::InfoPageLines();
    ASSERT_GT(lines.size(), 20);
    // The page's text as one line: a hyphen at a line's end joins the parts of a broken word.
    QString text;
    for (const QString& line : lines)
        text += line.endsWith(QLatin1Char('-')) ? line.chopped(1) : line + QLatin1Char(' ');

    for (const char* quoted : {"Protonen", "10 Driftröhren", "vorbeschleunigt", "also", "100kV",
                               "20MHz", "Teilchenpakete (Bunches)", "Prebuncher",
                               "Lichtgeschwindigkeit", "Relativitätstheorie"}) {
        const QRegularExpression word(
            QStringLiteral("\\b%1(?!\\w)")
                .arg(QRegularExpression::escape(QString::fromUtf8(quoted))),
            QRegularExpression::UseUnicodePropertiesOption);
        qsizetype whole = 0;
        for (const QString& line : lines)
            whole += line.count(word);
        EXPECT_GT(text.count(word), 0) << quoted << " is on the page";
        EXPECT_EQ(whole, text.count(word)) << quoted << " is broken across two lines";
    }
}

} // namespace
} // namespace velantor::test
