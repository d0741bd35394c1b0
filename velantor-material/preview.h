// The centre of the window: the result scaled to fit, an animation playing or stepped frame by
// frame, a document one page at a time at a zoom.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QMovie;
class QPdfDocument;

namespace velantor::material_window {

class TPreview : public QWidget {
    Q_OBJECT
public:
    explicit TPreview(QWidget* parent = nullptr);
    ~TPreview() override;

    /// Shows the picture, plays the animation or shows the PDF's first page in file; false when it
    /// cannot be read.
    bool ShowFile(const QString& file);
    void Clear();
    /// The picture, or the animation's frame now shown; null when nothing is shown.
    QImage CurrentImage() const;
    bool Playing() const;
    /// A line over the picture, which is then dimmed: why it is not the result to save.
    void SetNotice(const QString& text);
    QString Notice() const;

    /// A document's pages, counted from 0; no pages for anything else.
    int PageCount() const;
    int Page() const;
    void ShowPage(int page);
    /// The zoom levels of a page: 0 the whole page, 1 the page's width filling the preview, then
    /// larger, scrolled.
    int ZoomLevel() const;
    int ZoomLevels() const;
    void SetZoomLevel(int level);
    /// "ganze Seite", "Seitenbreite", "150 %"
    QString ZoomText() const;

    /// An animation's frames, counted from 0; none for anything else.
    int FrameCount() const;
    int Frame() const;
    void SetPaused(bool paused);
    /// Pauses and shows the frame by frames on, or back; it wraps around.
    void StepFrame(int by);

    QSize sizeHint() const override;

signals:
    void StateChanged(); ///< the page, the zoom, the frame or playing

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    /// Renders the document's page for the zoom and the room the preview has.
    void RenderPage();
    QSize Room() const;

    QImage Picture;
    QString NoticeText;
    std::unique_ptr<QMovie> Movie;
    int Frames = 0;
    std::unique_ptr<QPdfDocument> Document;
    int PageShown = 0;
    int Zoom = 1;
    QSize RenderedRoom; ///< Room() when the page was rendered
};

} // namespace velantor::material_window
