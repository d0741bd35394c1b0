// Scaled with smooth filtering, never above its own size, so a plot stays sharp in a large
// window; the animation's frames come from QMovie at the GIF's own pace, a document's page is
// drawn by Qt PDF at the size it is shown, larger than the room when zoomed, so that the scroll
// area around the preview scrolls it.
#include "preview.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QMovie>
#include <QPainter>
#include <QPdfDocument>
#include <QScrollArea>
#include <QStyle>

namespace velantor::material_window {

namespace {

constexpr int kMargin = 6;
// Zoom levels from level 1 on, as parts of the preview's width; level 0 is the whole page.
constexpr double kWidths[] = {1.0, 1.5, 2.0, 3.0};
const QSize kSmallest(320, 220);

} // namespace

TPreview::TPreview(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(kSmallest);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

TPreview::~TPreview() = default;

QSize TPreview::sizeHint() const {
    return {720, 480};
}

bool TPreview::ShowFile(const QString& file) {
    Clear();
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == "gif") {
        auto movie = std::make_unique<QMovie>(file);
        if (!movie->isValid())
            return false;
        connect(movie.get(), &QMovie::frameChanged, this, [this] {
            Picture = Movie->currentImage();
            update();
            emit StateChanged();
        });
        connect(movie.get(), &QMovie::stateChanged, this, &TPreview::StateChanged);
        Frames = movie->frameCount();
        Movie = std::move(movie);
        Movie->start();
        return Movie->state() == QMovie::Running;
    }
    if (suffix == "pdf") {
        auto document = std::make_unique<QPdfDocument>();
        if (document->load(file) != QPdfDocument::Error::None || document->pageCount() == 0)
            return false;
        Document = std::move(document);
        RenderPage();
        return !Picture.isNull();
    }
    if (!Picture.load(file))
        return false;
    update();
    emit StateChanged();
    return true;
}

void TPreview::Clear() {
    Movie.reset();
    Frames = 0;
    Document.reset();
    PageShown = 0;
    Picture = QImage();
    setMinimumSize(kSmallest);
    update();
    emit StateChanged();
}

QImage TPreview::CurrentImage() const {
    return Picture;
}

bool TPreview::Playing() const {
    return Movie && Movie->state() == QMovie::Running;
}

void TPreview::SetNotice(const QString& text) {
    if (text == NoticeText)
        return;
    NoticeText = text;
    update();
}

QString TPreview::Notice() const {
    return NoticeText;
}

int TPreview::PageCount() const {
    return Document ? Document->pageCount() : 0;
}

int TPreview::Page() const {
    return PageShown;
}

void TPreview::ShowPage(int page) {
    if (!Document || page < 0 || page >= Document->pageCount() || page == PageShown)
        return;
    PageShown = page;
    RenderPage();
}

int TPreview::ZoomLevel() const {
    return Zoom;
}

int TPreview::ZoomLevels() const {
    return 1 + static_cast<int>(std::size(kWidths));
}

void TPreview::SetZoomLevel(int level) {
    if (!Document || level < 0 || level >= ZoomLevels() || level == Zoom)
        return;
    Zoom = level;
    RenderPage();
}

QString TPreview::ZoomText() const {
    if (Zoom == 0)
        return tr("ganze Seite");
    if (Zoom == 1)
        return tr("Seitenbreite");
    return tr("%1 %").arg(qRound(kWidths[Zoom - 1] * 100));
}

int TPreview::FrameCount() const {
    return Frames;
}

int TPreview::Frame() const {
    return Movie ? Movie->currentFrameNumber() : 0;
}

void TPreview::SetPaused(bool paused) {
    if (Movie)
        Movie->setPaused(paused);
}

void TPreview::StepFrame(int by) {
    if (!Movie || Frames <= 0)
        return;
    Movie->setPaused(true);
    const int target = ((Frame() + by) % Frames + Frames) % Frames;
    // A GIF is read forward only: back means from the first frame on.
    if (target < Frame() && !Movie->jumpToFrame(target))
        Movie->jumpToFrame(0);
    while (Frame() < target && Movie->jumpToNextFrame()) {
    }
}

QSize TPreview::Room() const {
    // The scroll area's, not the preview's, which grows with a zoomed page; from the page's width
    // on, less the vertical scroll bar, so that its coming and going never changes the room.
    const auto* area =
        parentWidget() ? qobject_cast<const QScrollArea*>(parentWidget()->parent()) : nullptr;
    if (!area)
        return size() - QSize(2 * kMargin, 2 * kMargin);
    QSize room = area->size() - QSize(2 * kMargin, 2 * kMargin);
    if (Zoom > 0)
        room.rwidth() -= style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return room;
}

void TPreview::RenderPage() {
    const QSizeF points = Document->pagePointSize(PageShown);
    const QSize room = Room();
    if (points.isEmpty() || room.isEmpty())
        return;
    QSizeF size = points;
    if (Zoom == 0)
        size.scale(QSizeF(room), Qt::KeepAspectRatio);
    else
        size *= room.width() * kWidths[Zoom - 1] / points.width();
    Picture = Document->render(PageShown, size.toSize());
    RenderedRoom = room;
    // Larger than the room: the scroll area scrolls it.
    setMinimumSize(Zoom == 0 ? kSmallest
                             : QSize(Zoom == 1 ? kSmallest.width() : Picture.width() + 2 * kMargin,
                                     Picture.height() + 2 * kMargin));
    update();
    emit StateChanged();
}

void TPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (Document && Room() != RenderedRoom)
        RenderPage();
}

void TPreview::keyPressEvent(QKeyEvent* event) {
    if (Document && event->matches(QKeySequence::ZoomIn))
        SetZoomLevel(Zoom + 1);
    else if (Document && event->matches(QKeySequence::ZoomOut))
        SetZoomLevel(Zoom - 1);
    else if (Document && event->key() == Qt::Key_PageDown)
        ShowPage(PageShown + 1);
    else if (Document && event->key() == Qt::Key_PageUp)
        ShowPage(PageShown - 1);
    else
        QWidget::keyPressEvent(event);
}

void TPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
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
    if (Document) {
        target.moveTop(area.top()); // a page is read from its top
        painter.fillRect(target, Qt::white);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, Picture);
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

void TPreview::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update(); // the focus frame
}

void TPreview::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

} // namespace velantor::material_window
