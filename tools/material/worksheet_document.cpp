// The rich text is laid out by QTextDocument on a 96 dpi device, so that pt sizes and the pixel
// lengths of tables mean the same in both files; the PDF painter is scaled from those units to
// the writer's resolution, which keeps the text real text and the plots vectors.
#include "worksheet_document.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <memory>

namespace velantor::material {

namespace {

constexpr double kUnitsPerInch = 96;
constexpr int kPdfResolution = 1200;
constexpr double kPageWidthMm = 210, kPageHeightMm = 297;
constexpr double kSideMarginMm = 15, kTopMarginMm = 10, kBottomMarginMm = 8;
constexpr double kLinePitchMm = 7.5;
constexpr double kBesideGapMm = 4;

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

std::unique_ptr<QTextDocument> LaidOut(const QString& html, double width, double points = 9.5) {
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(LayoutDevice());
    doc->setDefaultFont(BodyFont(points));
    doc->setDocumentMargin(0);
    doc->setHtml(html);
    doc->setTextWidth(width);
    return doc;
}

double FigureHeight(const TSheetBlock& b, double width) {
    const QSizeF size = b.Draw ? b.DrawSize : QSizeF(b.Picture.size());
    return width * size.height() / size.width();
}

void RuleLines(QPainter& p, double left, double right, double top, int count) {
    p.setPen(QPen(QColor(150, 150, 150), 0.6));
    for (int i = 1; i <= count; ++i) {
        const double y = top + Units(kLinePitchMm) * i;
        p.drawLine(QPointF(left, y), QPointF(right, y));
    }
}

// Lays out one page's blocks from the top of a sheet, continuing on a new sheet when a block
// would reach into the bottom margin. Each block is measured first and then drawn.
class TPdfPages {
public:
    TPdfPages(QPdfWriter& writer, QPainter& painter) : Writer(writer), Painter(painter) { Reset(); }

    void NewSheet() {
        Writer.newPage();
        Reset();
    }

    void Place(const TSheetBlock& b) {
        const double left = Units(kSideMarginMm);
        const double right = Units(kPageWidthMm - kSideMarginMm);
        const double height = Lay(b, left, right, Y, false);
        if (Y > Units(kTopMarginMm) && Y + height > Units(kPageHeightMm - kBottomMarginMm))
            NewSheet();
        Y += Lay(b, left, right, Y, true) + Units(b.GapAfterMm);
    }

private:
    void Reset() {
        // newPage keeps the painter but not necessarily its transformation.
        Painter.resetTransform();
        Painter.scale(kPdfResolution / kUnitsPerInch, kPdfResolution / kUnitsPerInch);
        Y = Units(kTopMarginMm);
    }

    // The block's height between left and right from y; drawn too when `paint` is set.
    double Lay(const TSheetBlock& b, double left, double right, double y, bool paint) {
        const double width = right - left;
        switch (b.Kind) {
        case TSheetBlock::TKind::Text: {
            const auto doc = LaidOut(b.Html, width, b.FontPt);
            if (paint)
                DrawAt(*doc, left, y);
            return doc->size().height();
        }
        case TSheetBlock::TKind::NameDate: {
            const double height = Units(8);
            if (!paint)
                return height;
            const auto name = LaidOut(QStringLiteral("Name:"), width);
            const auto date = LaidOut(QStringLiteral("Datum:"), width);
            const double base = y + height - Units(1.5);
            const double dateLeft = left + width * 0.66;
            DrawAt(*name, left, base - name->size().height());
            DrawAt(*date, dateLeft, base - date->size().height());
            Painter.setPen(QPen(QColor(60, 60, 60), 0.6));
            Painter.drawLine(QPointF(left + name->idealWidth() + Units(2), base),
                             QPointF(dateLeft - Units(6), base));
            Painter.drawLine(QPointF(dateLeft + date->idealWidth() + Units(2), base),
                             QPointF(right, base));
            return height;
        }
        case TSheetBlock::TKind::Lines:
            if (paint)
                RuleLines(Painter, left, right, y, b.Lines);
            return Units(kLinePitchMm) * b.Lines + Units(1);
        case TSheetBlock::TKind::Figure: {
            const double figureWidth = b.WidthMm > 0 ? std::min(Units(b.WidthMm), width) : width;
            const double figureHeight = FigureHeight(b, figureWidth);
            const double textLeft = left + figureWidth + Units(kBesideGapMm);
            std::unique_ptr<QTextDocument> beside;
            double besideHeight = 0;
            if (!b.Html.isEmpty()) {
                beside = LaidOut(b.Html, right - textLeft, b.FontPt);
                besideHeight = beside->size().height();
            }
            if (paint) {
                const QRectF target(left, y, figureWidth, figureHeight);
                if (b.Draw) {
                    Painter.save();
                    Painter.translate(target.topLeft());
                    Painter.scale(target.width() / b.DrawSize.width(),
                                  target.height() / b.DrawSize.height());
                    Painter.setClipRect(QRectF(QPointF(), b.DrawSize));
                    Painter.setRenderHint(QPainter::Antialiasing);
                    b.Draw(Painter);
                    Painter.restore();
                } else {
                    // Qt stores a picture with an alpha channel losslessly, one without as JPEG.
                    Painter.drawImage(target, b.Picture.convertToFormat(QImage::Format_ARGB32));
                }
                if (beside)
                    DrawAt(*beside, textLeft, y);
                RuleLines(Painter, textLeft, right, y + besideHeight, b.Lines);
            }
            return std::max(figureHeight, besideHeight + Units(kLinePitchMm) * b.Lines);
        }
        case TSheetBlock::TKind::Columns: {
            const double count = static_cast<double>(b.Columns.size());
            const double columnWidth = (width - Units(kBesideGapMm) * (count - 1)) / count;
            double height = 0;
            for (size_t c = 0; c < b.Columns.size(); ++c) {
                const double columnLeft = left + (columnWidth + Units(kBesideGapMm)) * c;
                double at = y;
                for (const TSheetBlock& inner : b.Columns[c])
                    at += Lay(inner, columnLeft, columnLeft + columnWidth, at, paint) +
                          Units(inner.GapAfterMm);
                height = std::max(height, at - y);
            }
            return height;
        }
        }
        return 0;
    }

    void DrawAt(QTextDocument& doc, double x, double y) {
        Painter.save();
        Painter.translate(x, y);
        doc.drawContents(&Painter);
        Painter.restore();
    }

    QPdfWriter& Writer;
    QPainter& Painter;
    double Y = 0;
};

// Overwrites the value of a PDF string entry such as "/CreationDate (...)" in place, so that no
// offset of the cross-reference table moves: with `text` padded by spaces, or, when text is
// empty, the whole entry blanked.
void ReplaceEntry(QByteArray& pdf, const QByteArray& key, const QByteArray& text) {
    const qsizetype at = pdf.indexOf(key + " (");
    if (at < 0)
        return;
    const qsizetype open = at + key.size() + 1;
    const qsizetype close = pdf.indexOf(')', open);
    if (close < 0)
        return;
    if (text.isEmpty()) {
        std::fill(pdf.begin() + at, pdf.begin() + close + 1, ' ');
        return;
    }
    // The string closes right after the text; the rest of the old one becomes white space.
    const qsizetype room = close - open;
    QByteArray value = text.left(room - 1) + ')';
    value.append(QByteArray(room - value.size(), ' '));
    std::memcpy(pdf.data() + open + 1, value.constData(), static_cast<size_t>(room));
}

const QByteArray kXmp = R"(<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>
<x:xmpmeta xmlns:x="adobe:ns:meta/">
<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:pdf="http://ns.adobe.com/pdf/1.3/" pdf:Producer="Velantor"/>
</rdf:RDF>
</x:xmpmeta>
<?xpacket end='w'?>)";

// The zip entries of the package get the earliest time stamp a zip file can hold, 1980-01-01.
void FixZipTimes(QByteArray& zip) {
    const auto u16 = [&](qsizetype at) {
        return static_cast<uint16_t>(static_cast<uint8_t>(zip[at]) |
                                     static_cast<uint8_t>(zip[at + 1]) << 8);
    };
    const auto u32 = [&](qsizetype at) {
        return static_cast<uint32_t>(u16(at)) | static_cast<uint32_t>(u16(at + 2)) << 16;
    };
    const auto put = [&](qsizetype at, uint16_t time, uint16_t date) {
        zip[at] = static_cast<char>(time & 0xff);
        zip[at + 1] = static_cast<char>(time >> 8);
        zip[at + 2] = static_cast<char>(date & 0xff);
        zip[at + 3] = static_cast<char>(date >> 8);
    };
    constexpr uint16_t kTime = 0, kDate = (0 << 9) | (1 << 5) | 1; // 1980-01-01 00:00:00
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > zip.size())
        return;
    const uint16_t entries = u16(end + 10);
    qsizetype at = u32(end + 16);
    for (uint16_t i = 0; i < entries && at + 46 <= zip.size(); ++i) {
        if (u32(at) != 0x02014b50)
            return;
        put(at + 12, kTime, kDate);
        const qsizetype local = u32(at + 42);
        if (local + 30 <= zip.size() && u32(local) == 0x04034b50)
            put(local + 10, kTime, kDate);
        at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32);
    }
}

} // namespace

QByteArray PdfDocument(const std::vector<TSheetPage>& pages, const QString& title) {
    QByteArray data;
    {
        QBuffer out(&data);
        out.open(QIODevice::WriteOnly);
        QPdfWriter writer(&out);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(kPdfResolution);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Velantor"));
        writer.setDocumentXmpMetadata(kXmp);
        QPainter painter(&writer);
        TPdfPages sheets(writer, painter);
        for (size_t i = 0; i < pages.size(); ++i) {
            if (i > 0)
                sheets.NewSheet();
            for (const TSheetBlock& block : pages[i])
                sheets.Place(block);
        }
    }
    ReplaceEntry(data, "/CreationDate", "");
    ReplaceEntry(data, "/Producer", "Velantor");
    return data;
}

namespace {

// Appends the block to the document at the cursor, which stands in an empty paragraph; a
// figure's picture is added to the document's resources under a name of its own.
void Append(QTextDocument& doc, QTextCursor& cursor, const TSheetBlock& b, int& figures) {
    // An office program sets these in its default size, often 12 pt: a line of underscores
    // short enough for its page.
    const QString ruled(62, QLatin1Char('_'));
    switch (b.Kind) {
    case TSheetBlock::TKind::Text:
        cursor.insertHtml(b.Html);
        break;
    case TSheetBlock::TKind::NameDate:
        cursor.insertText(QStringLiteral("Name: ") + QString(34, QLatin1Char('_')) +
                          QStringLiteral("    Datum: ") + QString(14, QLatin1Char('_')));
        break;
    case TSheetBlock::TKind::Lines:
        for (int n = 0; n < b.Lines; ++n) {
            if (n > 0)
                cursor.insertBlock();
            cursor.insertText(ruled);
        }
        break;
    case TSheetBlock::TKind::Figure: {
        const QString name = QStringLiteral("figure-%1.png").arg(++figures);
        doc.addResource(QTextDocument::ImageResource, QUrl(name), b.Picture);
        const double width = Units(b.WidthMm > 0 ? b.WidthMm : 120);
        QTextImageFormat image;
        image.setName(name);
        image.setWidth(width);
        image.setHeight(FigureHeight(b, width));
        cursor.insertImage(image);
        if (!b.Html.isEmpty()) {
            cursor.insertBlock();
            cursor.insertHtml(b.Html);
        }
        for (int n = 0; n < b.Lines; ++n) {
            cursor.insertBlock();
            cursor.insertText(ruled);
        }
        break;
    }
    case TSheetBlock::TKind::Columns: {
        bool first = true;
        for (const std::vector<TSheetBlock>& column : b.Columns)
            for (const TSheetBlock& inner : column) {
                if (!first)
                    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
                first = false;
                Append(doc, cursor, inner, figures);
            }
        break;
    }
    }
}

} // namespace

QByteArray OdtDocument(const std::vector<TSheetPage>& pages) {
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(LayoutDevice());
    doc.setDefaultFont(BodyFont());
    QTextCursor cursor(&doc);
    int figures = 0;
    for (size_t i = 0; i < pages.size(); ++i)
        for (size_t k = 0; k < pages[i].size(); ++k) {
            if (i > 0 || k > 0) {
                QTextBlockFormat format;
                if (k == 0)
                    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                cursor.insertBlock(format, QTextCharFormat());
            }
            Append(doc, cursor, pages[i][k], figures);
        }
    // The rich text's fragments name the application's default face, which is not the sheet's;
    // the ODF writer reads the single family.
    cursor.select(QTextCursor::Document);
    QTextCharFormat face;
    face.setFontFamilies({BodyFont().family()});
    face.setProperty(QTextFormat::FontFamily, BodyFont().family());
    cursor.mergeCharFormat(face);
    // The ODF writer takes a width in percent for points; the tables get the text's width.
    for (QTextFrame* frame : doc.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            QTextTableFormat format = table->format();
            format.setWidth(QTextLength(QTextLength::FixedLength,
                                        (kPageWidthMm - 2 * kSideMarginMm) * 72 / 25.4));
            table->setFormat(format);
        }
    QByteArray data;
    {
        QBuffer out(&data);
        out.open(QIODevice::WriteOnly);
        QTextDocumentWriter writer(&out, "odf");
        writer.write(&doc);
    }
    FixZipTimes(data);
    return data;
}

} // namespace velantor::material
