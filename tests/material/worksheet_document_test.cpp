// The worksheet's PDF laid out from small pages of blocks and read back with poppler's pdftotext
// and pdffonts: a text above ruled lines that would not fit with them at a sheet's foot starts
// the next sheet with them, every character the sheet writes comes back as written, and a number
// stays on the line of its unit.
#include "material/worksheet_document.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using namespace velantor::material;

TSheetBlock Ruled(int lines) {
    TSheetBlock b;
    b.Kind = TSheetBlock::TKind::Lines;
    b.Lines = lines;
    return b;
}

TSheetBlock Text(const std::string& html) {
    TSheetBlock b;
    b.Html = html;
    return b;
}

class WorksheetPdf : public testing::Test {
protected:
    QString Written(const std::vector<TSheetPage>& pages) {
        const QString pdf = Dir.filePath("sheet.pdf");
        QFile file(pdf);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string bytes = PdfDocument(pages, "Blatt");
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return pdf;
    }

    static std::string Tool(const QString& program, const QStringList& args) {
        QProcess process;
        process.start(program, args);
        process.waitForFinished(60000);
        EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
        return process.readAllStandardOutput().toStdString();
    }

    static std::string PageText(const QString& pdf, int page) {
        return Tool("pdftotext",
                    {"-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    }

    QTemporaryDir Dir;
};

// 32 ruled lines fill 241 of the sheet's 279 mm; the task's text would fit under them, but not
// with its three lines: both go to the second sheet. The last text, with no lines under it,
// stays where it fits.
TEST_F(WorksheetPdf, TaskTextStartsTheNextSheetWithItsRuledLines) {
    const QString pdf =
        Written({{Text("<p>Erste Seite</p>"), Ruled(32), Text("<p>Aufgabe mit Linien</p>"),
                  Ruled(3), Text("<p>Schluss</p>")}});
    const std::string first = PageText(pdf, 1), second = PageText(pdf, 2);
    EXPECT_NE(first.find("Erste Seite"), std::string::npos) << first;
    EXPECT_EQ(first.find("Aufgabe mit Linien"), std::string::npos) << first;
    EXPECT_NE(second.find("Aufgabe mit Linien"), std::string::npos) << second;
    EXPECT_NE(second.find("Schluss"), std::string::npos) << second;
}

// The fonts are the standard ones, not embedded; each character past ASCII goes through the
// face's own encoding and comes back from its ToUnicode map, in every face it is set in, and
// the markup's entities are its characters.
TEST_F(WorksheetPdf, EveryCharacterComesBackAsWritten) {
    const std::string characters = "äöüÄÖÜß „Zitat“ – −3 ½·¾ 5° µs φ β Σ √ 10,011";
    const QString pdf = Written(
        {{Text("<p>" + characters + "</p>"), Text("<p><b>" + characters + "</b></p>"),
          Text("<p><i>" + characters + "</i></p>"), Text("<p>Werte &lt; Grenze &amp; mehr</p>")}});
    const std::string text = QString::fromStdString(PageText(pdf, 1)).trimmed().toStdString();
    EXPECT_EQ(text, characters + "\n" + characters + "\n" + characters + "\nWerte < Grenze & mehr");
    const QStringList fonts = QString::fromStdString(Tool("pdffonts", {pdf})).split('\n');
    ASSERT_EQ(fonts.size(), 2 + 3 + 1) << "the header, three faces, the last line break";
    for (const char* face : {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique"})
        EXPECT_EQ(fonts
                      .filter(QRegularExpression(
                          QStringLiteral("^%1 +Type 1 +Custom +no +no +yes ").arg(face)))
                      .size(),
                  1)
            << face << ": " << fonts.join('\n').toStdString();
}

// A line breaks at an ordinary space only: in a column just wide enough for "1234 5678", the
// number joined to its unit by a narrow no-break space moves to the next line whole.
TEST_F(WorksheetPdf, NarrowSpaceKeepsANumberWithItsUnit) {
    TSheetBlock columns;
    columns.Kind = TSheetBlock::TKind::Columns;
    columns.Columns = {{Text("<p>1234 5678 20,00\u202FMHz</p>")}, {}, {}, {}, {}, {}, {}};
    const std::string text = PageText(Written({{columns}}), 1);
    const size_t at = text.find("20,00");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.substr(at - 1, 1), "\n") << text;
    EXPECT_NE(text.substr(at + 5, 1), "\n") << text;
}

} // namespace
