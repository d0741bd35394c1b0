// The row under the preview: previous and next page and the zoom of a document, play and pause
// and single frames of an animation; hidden for a picture.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace velantor::material_window {

class TPreview;

class TPreviewControls : public QWidget {
    Q_OBJECT
public:
    explicit TPreviewControls(TPreview* preview, QWidget* parent = nullptr);

private:
    void Update();

    TPreview* Preview;
    QWidget* PageControls;
    QPushButton* PreviousPage;
    QLabel* PageLabel;
    QPushButton* NextPage;
    QToolButton* ZoomOut;
    QLabel* ZoomLabel;
    QToolButton* ZoomIn;
    QWidget* FrameControls;
    QPushButton* PlayButton;
    QPushButton* PreviousFrame;
    QLabel* FrameLabel;
    QPushButton* NextFrame;
};

} // namespace velantor::material_window
