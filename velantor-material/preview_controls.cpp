// Buttons with mnemonics of their own on the pages they appear with; the preview itself takes
// the usual keys of the zoom and of the pages when it has the focus.
#include "preview_controls.h"

#include "preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace velantor::material_window {

namespace {

// Builds an unparented button; the layout it is added to later gives it its parent. The
// screen-reader name is the text without its mnemonic sign, so "&Vorherige Seite" is read as
// "Vorherige Seite".
template <typename TButton>
TButton* NewButton(const QString& text, const char* name, const QString& description) {
    auto* button = new TButton;
    button->setText(text);
    button->setObjectName(name);
    button->setAccessibleName(QString(text).remove('&'));
    button->setAccessibleDescription(description);
    return button;
}

// "Vergrößern (Strg++ in der Vorschau)"
QString KeyHint(const QString& what, QKeySequence::StandardKey key) {
    // NativeText gives the platform's own spelling of the standard key, so the tooltip shows the
    // keys that really zoom when the preview has the focus.
    return QObject::tr("%1 (%2 in der Vorschau)")
        .arg(what, QKeySequence(key).toString(QKeySequence::NativeText));
}

} // namespace

// The row holds two groups, one for pages and zoom and one for frames. Only one of them shows at a
// time, because the preview's Clear drops both the movie and the document before each file. That
// is why NextPage and NextFrame can share the mnemonic N.
TPreviewControls::TPreviewControls(TPreview* preview, QWidget* parent)
    : QWidget(parent), Preview(preview) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    PageControls = new QWidget;
    auto* pages = new QHBoxLayout(PageControls);
    pages->setContentsMargins(0, 0, 0, 0);
    PreviousPage =
        NewButton<QPushButton>(tr("&Vorherige Seite"), "previousPage", tr("zeigt die Seite davor"));
    PageLabel = new QLabel;
    PageLabel->setObjectName("pageLabel");
    NextPage =
        NewButton<QPushButton>(tr("&Nächste Seite"), "nextPage", tr("zeigt die Seite danach"));
    ZoomOut = NewButton<QToolButton>(QStringLiteral("−"), "zoomOut", tr("Verkleinern"));
    ZoomOut->setToolTip(KeyHint(tr("Verkleinern"), QKeySequence::ZoomOut));
    // NewButton named the button after its sign "−", which a reader would not say as a word, so
    // the name is replaced here.
    ZoomOut->setAccessibleName(tr("Verkleinern"));
    ZoomLabel = new QLabel;
    ZoomLabel->setObjectName("zoomLabel");
    ZoomIn = NewButton<QToolButton>(QStringLiteral("+"), "zoomIn", tr("Vergrößern"));
    ZoomIn->setToolTip(KeyHint(tr("Vergrößern"), QKeySequence::ZoomIn));
    ZoomIn->setAccessibleName(tr("Vergrößern"));
    for (QWidget* widget : std::initializer_list<QWidget*>{PreviousPage, PageLabel, NextPage})
        pages->addWidget(widget);
    pages->addSpacing(12);
    for (QWidget* widget : std::initializer_list<QWidget*>{ZoomOut, ZoomLabel, ZoomIn})
        pages->addWidget(widget);
    row->addWidget(PageControls);

    FrameControls = new QWidget;
    auto* frames = new QHBoxLayout(FrameControls);
    frames->setContentsMargins(0, 0, 0, 0);
    PlayButton = NewButton<QPushButton>(tr("&Pause"), "playButton",
                                        tr("hält die Animation an oder spielt sie weiter"));
    PreviousFrame = NewButton<QPushButton>(tr("&Voriges Bild"), "previousFrame",
                                           tr("hält an und zeigt das Bild davor"));
    FrameLabel = new QLabel;
    FrameLabel->setObjectName("frameLabel");
    NextFrame = NewButton<QPushButton>(tr("&Nächstes Bild"), "nextFrame",
                                       tr("hält an und zeigt das Bild danach"));
    for (QWidget* widget :
         std::initializer_list<QWidget*>{PlayButton, PreviousFrame, FrameLabel, NextFrame})
        frames->addWidget(widget);
    row->addWidget(FrameControls);
    row->addStretch(1);

    // Clicks pass on pages and levels past either end unchecked, because ShowPage and SetZoomLevel
    // ignore values out of range. Update also disables the buttons at the ends.
    connect(PreviousPage, &QPushButton::clicked, this,
            [this] { Preview->ShowPage(Preview->Page() - 1); });
    connect(NextPage, &QPushButton::clicked, this,
            [this] { Preview->ShowPage(Preview->Page() + 1); });
    connect(ZoomOut, &QToolButton::clicked, this,
            [this] { Preview->SetZoomLevel(Preview->ZoomLevel() - 1); });
    connect(ZoomIn, &QToolButton::clicked, this,
            [this] { Preview->SetZoomLevel(Preview->ZoomLevel() + 1); });
    // Passing the current playing state toggles it: a running movie is paused with true, and a
    // paused one resumes with false.
    connect(PlayButton, &QPushButton::clicked, this,
            [this] { Preview->SetPaused(Preview->Playing()); });
    connect(PreviousFrame, &QPushButton::clicked, this, [this] { Preview->StepFrame(-1); });
    connect(NextFrame, &QPushButton::clicked, this, [this] { Preview->StepFrame(1); });
    // Every change of page, zoom, frame or playing state reaches Update. The direct call sets the
    // first state, before any StateChanged has been sent.
    connect(Preview, &TPreview::StateChanged, this, &TPreviewControls::Update);
    Update();
}

void TPreviewControls::Update() {
    const int pages = Preview->PageCount();
    PageControls->setVisible(pages > 0);
    if (pages > 0) {
        // Pages count from 0 inside the preview, so page 0 of 3 shows as "Seite 1 von 3".
        PageLabel->setText(tr("Seite %1 von %2").arg(Preview->Page() + 1).arg(pages));
        PreviousPage->setEnabled(Preview->Page() > 0);
        NextPage->setEnabled(Preview->Page() + 1 < pages);
        ZoomLabel->setText(Preview->ZoomText());
        ZoomOut->setEnabled(Preview->ZoomLevel() > 0);
        // With five zoom levels, 0 to 4, Vergrößern is disabled at level 4, since 4 + 1 < 5 fails.
        ZoomIn->setEnabled(Preview->ZoomLevel() + 1 < Preview->ZoomLevels());
    }
    const int frames = Preview->FrameCount();
    FrameControls->setVisible(frames > 0);
    if (frames > 0) {
        // Both labels keep the mnemonic P, so the same key toggles playing whichever label is
        // shown.
        PlayButton->setText(Preview->Playing() ? tr("&Pause") : tr("Abs&pielen"));
        PlayButton->setAccessibleName(QString(PlayButton->text()).remove('&'));
        FrameLabel->setText(tr("Bild %1 von %2").arg(Preview->Frame() + 1).arg(frames));
    }
    // A plain picture has neither pages nor frames, so the whole row hides.
    setVisible(pages > 0 || frames > 0);
}

} // namespace velantor::material_window
