// The centre of the window: the result scaled to fit, an animation playing, a document's pages.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

class QMovie;

namespace velantor::material_window {

class TPreview : public QWidget {
    Q_OBJECT
public:
    explicit TPreview(QWidget* parent = nullptr);
    ~TPreview() override;

    /// Shows the picture, plays the animation or lays out the PDF's pages in file; false when it
    /// cannot be read.
    bool ShowFile(const QString& file);
    void Clear();
    /// The picture, or the animation's frame now shown; null when nothing is shown.
    QImage CurrentImage() const;
    bool Playing() const;
    /// A line over the picture, which is then dimmed: why it is not the result to save.
    void SetNotice(const QString& text);
    QString Notice() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QImage Picture;
    QString NoticeText;
    std::unique_ptr<QMovie> Movie;
};

} // namespace velantor::material_window
