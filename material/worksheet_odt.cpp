// The rich text is laid out by QTextDocument on a 96 dpi device, so that pt sizes and the pixel
// lengths of tables mean the same as in the PDF.
#include "worksheet_odt.h"

#include "figure_painter.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextDocumentWriter>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <zlib.h>

namespace velantor::material {

namespace {

constexpr double kUnitsPerInch = 96;
// Print resolution for the figures: three pixels per unit of the drawing.
constexpr int kPictureScale = 3;

double Units(double mm) {
    return mm * kUnitsPerInch / 25.4;
}

QFont BodyFont(double points = 9.5) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    return font;
}

// The device on which every text is laid out, 96 dots per inch whatever the screen says.
QPaintDevice* LayoutDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    return &device;
}

// The rich text into the document with its narrow no-break spaces kept: Qt's HTML reader takes
// every space character but the no-break space for white space and makes it an ordinary space,
// at which a line may break. Qt's line breaking keeps U+202F with its neighbours (it glues, as
// the no-break space does) and Liberation Sans has its glyph.
void SetHtml(QTextDocument& doc, const QString& html) {
    const QChar narrow(0x202F), kept(0xE000); // a private-use character no sheet text holds
    doc.setHtml(QString(html).replace(narrow, kept));
    for (QTextCursor at = doc.find(QString(kept)); !at.isNull(); at = doc.find(QString(kept), at))
        at.insertText(QString(narrow));
}

double FigureHeight(const TSheetBlock& b, double width) {
    const TSize size = b.Figure->Drawing.Canvas;
    return width * size.Height / size.Width;
}

// The figure rendered at print resolution: its picture, then its drawing over it.
QImage Rendered(const TSheetFigure& figure) {
    const QSizeF size(figure.Drawing.Canvas.Width, figure.Drawing.Canvas.Height);
    QImage image((size * kPictureScale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kPictureScale, kPictureScale);
    if (!figure.Picture.Bytes.empty()) {
        const QImage picture =
            QImage::fromData(reinterpret_cast<const uchar*>(figure.Picture.Bytes.data()),
                             static_cast<int>(figure.Picture.Bytes.size()), "PNG");
        const TRect& at = figure.PictureAt;
        painter.drawImage(QRectF(at.Left, at.Top, at.Width, at.Height), picture);
    }
    DrawFigure(painter, QRectF(QPointF(), size), figure.Drawing);
    return image;
}

// The ODF writer writes no default style, so that an office program sets unstyled text in its
// own default size; every fragment gets its size, and the file a page style and a default font.
const QByteArray kOdtStyles = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-styles xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.2">
<office:font-face-decls><style:font-face style:name="Liberation Sans" svg:font-family="'Liberation Sans'" style:font-family-generic="swiss" style:font-pitch="variable"/></office:font-face-decls>
<office:styles>
<style:default-style style:family="paragraph"><style:paragraph-properties fo:margin-top="0pt" fo:margin-bottom="0pt" fo:hyphenation-ladder-count="no-limit"/><style:text-properties style:font-name="Liberation Sans" fo:font-size="9.5pt" fo:language="de" fo:country="DE" fo:hyphenate="false"/></style:default-style>
<style:style style:name="Standard" style:family="paragraph" style:class="text"/>
</office:styles>
<office:automatic-styles><style:page-layout style:name="A4"><style:page-layout-properties fo:page-width="210mm" fo:page-height="297mm" style:print-orientation="portrait" fo:margin-top="%TOP%mm" fo:margin-bottom="%BOTTOM%mm" fo:margin-left="%SIDE%mm" fo:margin-right="%SIDE%mm"/></style:page-layout></office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="A4"/></office:master-styles>
</office:document-styles>
)";

// The advance of Liberation Sans's underscore, in em.
constexpr double kUnderscoreEm = 1139.0 / 2048;

// A ruled line at the foot of a paragraph spaced to the PDF's pitch; in a cell, whose blocks
// become lines of one paragraph, an empty line above it gives the pitch. The underscores of
// the body size that fit, set just large enough to fill the width, so that the line ends where
// the tables end, as in the PDF.
void AppendRuled(QTextCursor& cursor, double widthMm, bool first, bool inCell) {
    constexpr double mmPerPoint = 25.4 / 72;
    const int count = static_cast<int>(widthMm / (9.5 * kUnderscoreEm * mmPerPoint));
    const double points = std::floor(widthMm / (count * kUnderscoreEm * mmPerPoint) * 100) / 100;
    QTextBlockFormat format;
    format.setTopMargin(Units(kLinePitchMm - 3.9));
    if (first && !inCell)
        cursor.setBlockFormat(format);
    else
        cursor.insertBlock(format, QTextCharFormat());
    QTextCharFormat size;
    size.setFontPointSize(points);
    cursor.insertText((inCell ? QString(QChar::LineSeparator) : QString()) +
                          QString(count, QLatin1Char('_')),
                      size);
}

// The ODF writer writes each paragraph of a table cell as a cell of its own, so that a cell
// keeps one paragraph: its paragraphs joined by line breaks.
void JoinCellParagraphs(QTextTable* table) {
    for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(0, c);
        QTextCursor at = cell.firstCursorPosition();
        while (at.block() != cell.lastCursorPosition().block()) {
            at.movePosition(QTextCursor::EndOfBlock);
            at.deleteChar();
            at.insertText(QString(QChar::LineSeparator));
        }
    }
}

// Marks a paragraph to be kept on the page of what follows it. The ODF writer has no such
// property; it writes lines kept together as keep-together="true", which KeptTogether makes
// valid and extends by keep-with-next.
void KeepWithNext(QTextBlock block) {
    QTextBlockFormat format = block.blockFormat();
    format.setNonBreakableLines(true);
    QTextCursor(block).setBlockFormat(format);
}

// The rich text with the size of the text where it sets none, the bar over a root's radicand
// as a combining overline (the ODF writer keeps no overline), and its last paragraph followed by
// the block's gap.
QTextDocumentFragment Sized(const QString& html, double points, double gapAfterMm) {
    QTextDocument doc;
    doc.setDefaultFont(BodyFont(points));
    SetHtml(doc, html);
    std::vector<std::pair<int, int>> unsized, barred;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().hasProperty(QTextFormat::FontPointSize))
                unsized.push_back({f.position(), f.length()});
            if (f.charFormat().fontOverline())
                barred.push_back({f.position(), f.length()});
        }
    QTextCharFormat size;
    size.setFontPointSize(points);
    for (const auto& [at, length] : unsized) {
        QTextCursor c(&doc);
        c.setPosition(at);
        c.setPosition(at + length, QTextCursor::KeepAnchor);
        c.mergeCharFormat(size);
    }
    for (auto r = barred.rbegin(); r != barred.rend(); ++r) {
        QTextCursor c(&doc);
        c.setPosition(r->first);
        c.setPosition(r->first + r->second, QTextCursor::KeepAnchor);
        QString text;
        for (const QChar ch : c.selectedText())
            text += QString(ch) + QChar(0x0305);
        QTextCharFormat plain = c.charFormat();
        plain.setFontOverline(false);
        c.insertText(text, plain);
    }
    QTextCursor last(&doc);
    last.movePosition(QTextCursor::End);
    QTextBlockFormat gap = last.blockFormat();
    gap.setBottomMargin(gap.bottomMargin() + Units(gapAfterMm));
    last.setBlockFormat(gap);
    return QTextDocumentFragment(&doc);
}

void AppendImage(QTextDocument& doc, QTextCursor& cursor, const TSheetBlock& b, double widthMm,
                 int& figures) {
    const QString name = QStringLiteral("figure-%1.png").arg(++figures);
    doc.addResource(QTextDocument::ImageResource, QUrl(name), Rendered(*b.Figure));
    QTextImageFormat image;
    image.setName(name);
    image.setWidth(Units(widthMm));
    image.setHeight(FigureHeight(b, Units(widthMm)));
    cursor.insertImage(image);
}

// Cells side by side, as wide as given in mm, without borders: the columns and the figure with
// its text beside it, as on the PDF's page.
QTextTable* SideBySide(QTextCursor& cursor, const std::vector<double>& widthsMm) {
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    format.setCellPadding(0);
    format.setCellSpacing(0);
    QList<QTextLength> widths;
    double total = 0;
    for (double w : widthsMm)
        total += w;
    for (double w : widthsMm)
        widths << QTextLength(QTextLength::PercentageLength, 100 * w / total);
    format.setColumnWidthConstraints(widths);
    return cursor.insertTable(1, static_cast<int>(widthsMm.size()), format);
}

// Appends the block, widthMm wide, to the document at the cursor, which stands in an empty
// paragraph; a figure's picture is added to the document's resources under a name of its own.
void Append(QTextDocument& doc, QTextCursor& cursor, const TSheetBlock& b, double widthMm,
            bool inCell, int& figures, bool keepWithNext = false) {
    switch (b.Kind) {
    case TSheetBlock::TKind::Text:
        cursor.insertFragment(Sized(QString::fromStdString(b.Html), b.FontPt, b.GapAfterMm));
        if (keepWithNext)
            KeepWithNext(cursor.block());
        break;
    case TSheetBlock::TKind::NameDate:
        cursor.insertFragment(Sized(QStringLiteral("<p>Name: ") + QString(50, QLatin1Char('_')) +
                                        QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;Datum: ") +
                                        QString(22, QLatin1Char('_')) + QStringLiteral("</p>"),
                                    9.5, b.GapAfterMm));
        break;
    case TSheetBlock::TKind::Lines:
        for (int n = 0; n < b.Lines; ++n)
            AppendRuled(cursor, widthMm, n == 0, inCell);
        break;
    case TSheetBlock::TKind::Figure: {
        const double figureMm = b.WidthMm > 0 ? std::min(b.WidthMm, widthMm) : widthMm;
        if (b.Html.empty()) {
            AppendImage(doc, cursor, b, figureMm, figures);
            break;
        }
        QTextTable* table = SideBySide(cursor, {figureMm, widthMm - figureMm});
        QTextCursor picture = table->cellAt(0, 0).firstCursorPosition();
        AppendImage(doc, picture, b, figureMm - kBesideGapMm, figures);
        QTextCursor beside = table->cellAt(0, 1).firstCursorPosition();
        beside.insertFragment(Sized(QString::fromStdString(b.Html), b.FontPt, 0));
        for (int n = 0; n < b.Lines; ++n)
            AppendRuled(beside, widthMm - figureMm, false, true);
        JoinCellParagraphs(table);
        cursor.movePosition(QTextCursor::End);
        break;
    }
    case TSheetBlock::TKind::Columns: {
        const double count = static_cast<double>(b.Columns.size());
        const double columnMm = (widthMm - kBesideGapMm * (count - 1)) / count;
        // A gap column between two columns keeps their texts apart.
        std::vector<double> widths;
        for (size_t c = 0; c < b.Columns.size(); ++c) {
            if (c > 0)
                widths.push_back(kBesideGapMm);
            widths.push_back(columnMm);
        }
        QTextTable* table = SideBySide(cursor, widths);
        for (size_t c = 0; c < b.Columns.size(); ++c) {
            QTextCursor cell = table->cellAt(0, static_cast<int>(2 * c)).firstCursorPosition();
            bool first = true;
            for (const TSheetBlock& inner : b.Columns[c]) {
                if (!first)
                    cell.insertBlock(QTextBlockFormat(), QTextCharFormat());
                first = false;
                Append(doc, cell, inner, columnMm, true, figures);
            }
        }
        JoinCellParagraphs(table);
        cursor.movePosition(QTextCursor::End);
        break;
    }
    }
}

// The earliest time stamp a zip file can hold, 1980-01-01 00:00, so that the same sheet gives
// the same bytes.
constexpr uint16_t kZipTime = 0, kZipDate = (0 << 9) | (1 << 5) | 1;

struct TZipEntry {
    QByteArray Name;
    QByteArray Data; ///< uncompressed
};

uint16_t U16(const QByteArray& zip, qsizetype at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(zip[at]) | static_cast<uint8_t>(zip[at + 1])
                                                                     << 8);
}

uint32_t U32(const QByteArray& zip, qsizetype at) {
    return static_cast<uint32_t>(U16(zip, at)) | static_cast<uint32_t>(U16(zip, at + 2)) << 16;
}

// The entries of the ODF writer's package in its order, stored or deflated; empty when the
// package cannot be read.
std::vector<TZipEntry> ReadZip(const QByteArray& zip) {
    std::vector<TZipEntry> entries;
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > zip.size())
        return {};
    qsizetype at = U32(zip, end + 16);
    for (uint16_t i = 0, count = U16(zip, end + 10); i < count; ++i) {
        if (at + 46 > zip.size() || U32(zip, at) != 0x02014b50)
            return {};
        const uint16_t method = U16(zip, at + 10);
        const uint32_t packed = U32(zip, at + 20), size = U32(zip, at + 24);
        const qsizetype nameLength = U16(zip, at + 28);
        const qsizetype local = U32(zip, at + 42);
        TZipEntry entry{zip.mid(at + 46, nameLength), {}};
        at += 46 + nameLength + U16(zip, at + 30) + U16(zip, at + 32);
        if (local + 30 > zip.size())
            return {};
        const qsizetype data = local + 30 + U16(zip, local + 26) + U16(zip, local + 28);
        const QByteArray stored = zip.mid(data, packed);
        if (method == 0) {
            entry.Data = stored;
        } else {
            entry.Data.resize(size);
            z_stream z{};
            if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
                return {};
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.constData()));
            z.avail_in = static_cast<uInt>(stored.size());
            z.next_out = reinterpret_cast<Bytef*>(entry.Data.data());
            z.avail_out = size;
            const int result = inflate(&z, Z_FINISH);
            inflateEnd(&z);
            if (result != Z_STREAM_END)
                return {};
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

void Put16(QByteArray& out, uint32_t value) {
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>((value >> 8) & 0xff));
}

void Put32(QByteArray& out, uint32_t value) {
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

QByteArray Deflated(const QByteArray& data) {
    QByteArray packed(static_cast<qsizetype>(compressBound(static_cast<uLong>(data.size()))), 0);
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = static_cast<uInt>(packed.size());
    deflate(&z, Z_FINISH);
    packed.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return packed;
}

// The package: the mimetype first and stored, as ODF asks, the rest deflated.
QByteArray WriteZip(const std::vector<TZipEntry>& entries) {
    QByteArray zip, directory;
    for (const TZipEntry& e : entries) {
        const bool store = e.Name == "mimetype";
        const QByteArray data = store ? e.Data : Deflated(e.Data);
        const uint32_t crc =
            static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(e.Data.constData()),
                                        static_cast<uInt>(e.Data.size())));
        const uint32_t offset = static_cast<uint32_t>(zip.size());
        const auto header = [&](QByteArray& out, bool central) {
            Put32(out, central ? 0x02014b50 : 0x04034b50);
            if (central)
                Put16(out, 20); // made by
            Put16(out, 20);     // needed to extract
            Put16(out, 0);
            Put16(out, store ? 0 : 8);
            Put16(out, kZipTime);
            Put16(out, kZipDate);
            Put32(out, crc);
            Put32(out, static_cast<uint32_t>(data.size()));
            Put32(out, static_cast<uint32_t>(e.Data.size()));
            Put16(out, static_cast<uint32_t>(e.Name.size()));
            Put16(out, 0);
            if (central) {
                Put16(out, 0); // comment
                Put16(out, 0); // disk
                Put16(out, 0); // internal attributes
                Put32(out, 0); // external attributes
                Put32(out, offset);
            }
            out.append(e.Name);
        };
        header(zip, false);
        zip.append(data);
        header(directory, true);
    }
    const uint32_t start = static_cast<uint32_t>(zip.size());
    zip.append(directory);
    Put32(zip, 0x06054b50);
    Put16(zip, 0);
    Put16(zip, 0);
    Put16(zip, static_cast<uint32_t>(entries.size()));
    Put16(zip, static_cast<uint32_t>(entries.size()));
    Put32(zip, static_cast<uint32_t>(directory.size()));
    Put32(zip, start);
    Put16(zip, 0);
    return zip;
}

// The ODF writer gives a column's width in percent, which an office program ignores; ODF takes a
// relative width as a whole number with a star.
QByteArray RelativeColumnWidths(const QByteArray& content) {
    const QRegularExpression percent(QStringLiteral("style:column-width=\"([0-9.]+)%\""));
    QString xml = QString::fromUtf8(content);
    QString out;
    qsizetype last = 0;
    for (const QRegularExpressionMatch& m : percent.globalMatch(xml)) {
        out += QStringView(xml).mid(last, m.capturedStart() - last);
        out += QStringLiteral("style:rel-column-width=\"%1*\"")
                   .arg(std::lround(m.captured(1).toDouble() * 100));
        last = m.capturedEnd();
    }
    out += QStringView(xml).mid(last);
    return out.toUtf8();
}

// Paragraphs whose lines are kept together are kept with what follows, and no table is split
// across pages: a table's header row never stands alone at a page's foot.
QByteArray KeptTogether(QByteArray content) {
    return content
        .replace("fo:keep-together=\"true\"",
                 "fo:keep-together=\"always\" fo:keep-with-next=\"always\"")
        .replace("<style:table-properties ",
                 "<style:table-properties style:may-break-between-rows=\"false\" ");
}

// The ODF writer's package with the page style and default font added and fixed time stamps.
QByteArray WithStyles(const QByteArray& package) {
    std::vector<TZipEntry> entries = ReadZip(package);
    QByteArray styles = kOdtStyles;
    styles.replace("%TOP%", QByteArray::number(kTopMarginMm))
        .replace("%BOTTOM%", QByteArray::number(kBottomMarginMm))
        .replace("%SIDE%", QByteArray::number(kSideMarginMm));
    for (TZipEntry& e : entries) {
        if (e.Name == "content.xml")
            e.Data = KeptTogether(RelativeColumnWidths(e.Data));
        if (e.Name == "META-INF/manifest.xml")
            e.Data.replace("</manifest:manifest>",
                           " <manifest:file-entry manifest:media-type=\"text/xml\" "
                           "manifest:full-path=\"styles.xml\"/>\n</manifest:manifest>");
    }
    entries.push_back({"styles.xml", styles});
    return WriteZip(entries);
}

} // namespace

QByteArray OdtDocument(const std::vector<TSheetPage>& pages) {
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(LayoutDevice());
    doc.setDefaultFont(BodyFont());
    QTextCursor cursor(&doc);
    int figures = 0;
    const double widthMm = kPageWidthMm - 2 * kSideMarginMm;
    for (size_t i = 0; i < pages.size(); ++i)
        for (size_t k = 0; k < pages[i].size(); ++k) {
            if (i > 0 || k > 0) {
                QTextBlockFormat format;
                if (k == 0)
                    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                cursor.insertBlock(format, QTextCharFormat());
            }
            Append(doc, cursor, pages[i][k], widthMm, false, figures, KeptWithNext(pages[i], k));
        }
    // The rich text's fragments name the application's default face, which is not the sheet's;
    // the ODF writer reads the single family.
    cursor.select(QTextCursor::Document);
    QTextCharFormat face;
    face.setFontFamilies({BodyFont().family()});
    face.setProperty(QTextFormat::FontFamily, BodyFont().family());
    cursor.mergeCharFormat(face);
    // The ODF writer takes a width in percent for points; the tables get the text's width. The
    // paragraph before a table of values, which introduces it, stays with it.
    QTextBlock before;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        auto* table = qobject_cast<QTextTable*>(it.currentFrame());
        if (!table) {
            before = it.currentBlock();
            continue;
        }
        QTextTableFormat format = table->format();
        format.setWidth(QTextLength(QTextLength::FixedLength, widthMm * 72 / 25.4));
        table->setFormat(format);
        if (format.border() > 0 && before.isValid())
            KeepWithNext(before);
    }
    QByteArray data;
    {
        QBuffer out(&data);
        out.open(QIODevice::WriteOnly);
        QTextDocumentWriter writer(&out, "odf");
        writer.write(&doc);
    }
    return WithStyles(data);
}

} // namespace velantor::material
