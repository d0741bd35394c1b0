// The worksheet's PDF laid out from a small page of blocks and read back with poppler's
// pdftotext: a text above ruled lines that would not fit with them at a sheet's foot starts
// the next sheet with them.
#include "material/worksheet_document.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using namespace velantor::material;

TSheetBlock Ruled(int lines) {
    TSheetBlock b;
    b.Kind = TSheetBlock::TKind::Lines;
    b.Lines = lines;
    return b;
}

TSheetBlock Text(const char* html) {
    TSheetBlock b;
    b.Html = QString::fromUtf8(html);
    return b;
}

std::string PageText(const QString& pdf, int page) {
    QProcess process;
    process.start("pdftotext",
                  {"-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 0);
    return process.readAllStandardOutput().toStdString();
}

// 32 ruled lines fill 241 of the sheet's 279 mm; the task's text would fit under them, but not
// with its three lines: both go to the second sheet. The last text, with no lines under it,
// stays where it fits.
TEST(WorksheetPdf, TaskTextStartsTheNextSheetWithItsRuledLines) {
    const std::vector<TSheetPage> pages = {{Text("<p>Erste Seite</p>"), Ruled(32),
                                            Text("<p>Aufgabe mit Linien</p>"), Ruled(3),
                                            Text("<p>Schluss</p>")}};
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sheet.pdf");
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(PdfDocument(pages, "Blatt"));
    file.close();
    const std::string first = PageText(pdf, 1), second = PageText(pdf, 2);
    EXPECT_NE(first.find("Erste Seite"), std::string::npos) << first;
    EXPECT_EQ(first.find("Aufgabe mit Linien"), std::string::npos) << first;
    EXPECT_NE(second.find("Aufgabe mit Linien"), std::string::npos) << second;
    EXPECT_NE(second.find("Schluss"), std::string::npos) << second;
}

} // namespace
