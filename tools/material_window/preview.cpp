// Scaled with smooth filtering, never above its own size, so a plot stays sharp in a large
// window; the animation's frames come from QMovie at the GIF's own pace, a document's pages are
// drawn by Qt PDF.
#include "preview.h"

#include <QFileInfo>
#include <QMovie>
#include <QPainter>
#include <QPdfDocument>

#include <vector>

namespace velantor::material_window {

namespace {

// The document's pages side by side on grey, each about as tall as a large screen.
QImage RenderPages(const QString& file) {
    // Returns a null image when the file can't be loaded or has no pages. ShowFile then reports
    // failure by checking for null.
    QPdfDocument document;
    if (document.load(file) != QPdfDocument::Error::None || document.pageCount() == 0)
        return {};
    constexpr int kPageHeight = 1100, kGap = 24;
    std::vector<QImage> pages;
    int width = kGap;
    for (int page = 0; page < document.pageCount(); ++page) {
        QSizeF size = document.pagePointSize(page);
        // The width limit of 10000 is large enough that the height of 1100 sets the size. An A4
        // page of 595 × 842 points becomes about 777 × 1100 pixels.
        size.scale(QSizeF(10000, kPageHeight), Qt::KeepAspectRatio);
        pages.push_back(document.render(page, size.toSize()));
        width += pages.back().width() + kGap;
    }
    // Two such A4 pages give a sheet 24 + 777 + 24 + 777 + 24 = 1626 wide and 1100 + 48 = 1148
    // tall.
    QImage sheet(width, kPageHeight + 2 * kGap, QImage::Format_RGB32);
    sheet.fill(QColor(128, 128, 128));
    QPainter painter(&sheet);
    int x = kGap;
    for (const QImage& page : pages) {
        // Paints white under each page, so any transparent area of a rendered page shows as paper
        // and not as the grey sheet.
        painter.fillRect(QRect(QPoint(x, kGap), page.size()), Qt::white);
        painter.drawImage(x, kGap, page);
        x += page.width() + kGap;
    }
    return sheet;
}

} // namespace

// Strong focus lets the preview be reached by tab and by click. The focus frame in paintEvent
// shows when it has focus.
TPreview::TPreview(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(320, 220);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

TPreview::~TPreview() = default;

QSize TPreview::sizeHint() const {
    return {720, 480};
}

// Clears first, so a failed load leaves an empty preview and never the previous result. The format
// is chosen by suffix, case-insensitively: GIF plays as a movie, PDF is rendered, and anything
// else is left to QImage::load.
bool TPreview::ShowFile(const QString& file) {
    Clear();
    if (QFileInfo(file).suffix().compare("gif", Qt::CaseInsensitive) == 0) {
        auto movie = std::make_unique<QMovie>(file);
        if (!movie->isValid())
            return false;
        // The connection is made before start, so the first frame already lands in Picture. Movie
        // is assigned before start, and the lambda reads that member.
        connect(movie.get(), &QMovie::frameChanged, this, [this] {
            Picture = Movie->currentImage();
            update();
        });
        Movie = std::move(movie);
        Movie->start();
        return Movie->state() == QMovie::Running;
    }
    if (QFileInfo(file).suffix().compare("pdf", Qt::CaseInsensitive) == 0) {
        Picture = RenderPages(file);
        update();
        return !Picture.isNull();
    }
    if (!Picture.load(file))
        return false;
    update();
    return true;
}

void TPreview::Clear() {
    // Destroying the movie also removes its frameChanged connection, so no frame of an old
    // animation can overwrite the new Picture.
    Movie.reset();
    Picture = QImage();
    update();
}

QImage TPreview::CurrentImage() const {
    return Picture;
}

bool TPreview::Playing() const {
    return Movie && Movie->state() == QMovie::Running;
}

void TPreview::SetNotice(const QString& text) {
    // An unchanged notice skips the repaint.
    if (text == NoticeText)
        return;
    NoticeText = text;
    update();
}

QString TPreview::Notice() const {
    return NoticeText;
}

// Draws inside a 6-pixel margin. Without a picture it shows the notice, or a hint when there is no
// notice. A picture is only scaled down and kept centred: in a 720 × 480 widget the area is 708 ×
// 468, and a 1600 × 1200 plot is drawn at 624 × 468.
void TPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect().adjusted(6, 6, -6, -6);
    if (Picture.isNull()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap,
                         !NoticeText.isEmpty()
                             ? NoticeText
                             : tr("Hier erscheint das Ergebnis.\nEinstellungen wählen und "
                                  "„Erstellen“ drücken."));
        return;
    }
    QSize size = Picture.size();
    if (size.width() > area.width() || size.height() > area.height())
        size.scale(area.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(area.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, Picture);
    // The dimming covers only the picture. The band is two text lines high, across the top of the
    // area.
    if (!NoticeText.isEmpty()) {
        painter.fillRect(target, QColor(255, 255, 255, 150)); // dimmed: not the result to save
        QRect band = area;
        band.setHeight(painter.fontMetrics().height() * 2);
        painter.fillRect(band, palette().color(QPalette::ToolTipBase));
        painter.setPen(palette().color(QPalette::ToolTipText));
        painter.drawText(band, Qt::AlignCenter, NoticeText);
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

// Repaints on each change of focus so that paintEvent draws or drops the frame.
void TPreview::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update(); // the focus frame
}

void TPreview::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

} // namespace velantor::material_window
