// Scaled with smooth filtering, never above its own size, so a plot stays sharp in a large
// window; the animation's frames come from QMovie at the GIF's own pace.
#include "preview.h"

#include <QFileInfo>
#include <QMovie>
#include <QPainter>

namespace velantor::material_window {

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

bool TPreview::ShowFile(const QString& file) {
    Clear();
    if (QFileInfo(file).suffix().compare("gif", Qt::CaseInsensitive) == 0) {
        auto movie = std::make_unique<QMovie>(file);
        if (!movie->isValid())
            return false;
        connect(movie.get(), &QMovie::frameChanged, this, [this] {
            Picture = Movie->currentImage();
            update();
        });
        Movie = std::move(movie);
        Movie->start();
        return Movie->state() == QMovie::Running;
    }
    if (!Picture.load(file))
        return false;
    update();
    return true;
}

void TPreview::Clear() {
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

void TPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect().adjusted(6, 6, -6, -6);
    if (Picture.isNull()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap,
                         tr("Hier erscheint das Ergebnis.\nEinstellungen wählen und "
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
