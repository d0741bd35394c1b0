// The main window on Qt Widgets: the controls in their creation order, what a reader is told of
// them, the keyboard, and the window's shell interface.
#include "desktop/form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <iterator>

#include "desktop/accessibility.h"
#include "desktop/display_areas.h"
#include "desktop/focus_mark.h"
#include "model/run_state.h"
#include "model/texts.h"
#include "view/accelerator_view.h"
#include "view/display.h"
#include "view_qt/display_pictures.h"
#include "view_qt/pictures.h"
#include "window/reader_texts.h"
#include "window/window.h"

namespace velantor {

TForm1* Form1 = nullptr;

namespace {

const QColor WindowColour(64, 64, 64);
const QColor PanelColour(55, 55, 55);
// The raised bevel of the panels: highlight above and left, shadow below and right.
const QColor BevelLight(255, 255, 255);
const QColor BevelShadow(160, 160, 160);

struct TFontSpec {
    const char* Face;
    int Height; ///< character height in pixels
    bool Bold;
    Qt::GlobalColor Colour;
};

// The window text colour is black.
constexpr TFontSpec FontA{"MS Sans Serif", 13, true, Qt::white};
constexpr TFontSpec FontB{"MS Sans Serif", 13, true, Qt::black};
constexpr TFontSpec FontC{"MS Sans Serif", 13, true, Qt::black};
constexpr TFontSpec FontD{"MS Sans Serif", 13, false, Qt::white};
constexpr TFontSpec FontE{"MS Sans Serif", 11, false, Qt::black};
constexpr TFontSpec FontF{"Times New Roman", 11, false, Qt::white};

// The faces the window was designed with are not on a Linux desktop; these are installed faces
// of the same kind. Pixel heights are kept by QFont::setPixelSize.
void SubstituteFaces() {
    if (QFont::substitutes("MS Sans Serif").isEmpty())
        QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    if (QFont::substitutes("Times New Roman").isEmpty())
        QFont::insertSubstitution("Times New Roman", "Liberation Serif");
}

void ApplyFont(QWidget* widget, const TFontSpec& style) {
    QFont font(style.Face);
    font.setPixelSize(style.Height);
    font.setBold(style.Bold);
    widget->setFont(font);
    // Only the text role: a radio button draws its dot in another role.
    QPalette palette = widget->palette();
    palette.setColor(widget->foregroundRole(), style.Colour);
    widget->setPalette(palette);
}

void Fill(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QFrame* NewPanel(QWidget* parent, int left, int top, int width, int height) {
    auto* panel = new QFrame(parent);
    SetAccessibleRole(panel, QAccessible::Grouping);
    panel->setGeometry(left, top, width, height);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Light, BevelLight);
    palette.setColor(QPalette::Dark, BevelShadow);
    panel->setPalette(palette);
    Fill(panel, PanelColour);
    return panel;
}

// One line of text on the parent's colour, painted over whatever lies beneath.
QLabel* NewLabel(QWidget* parent, const QString& caption, const TFontSpec& font, int left, int top,
                 int width, int height) {
    auto* label = new QLabel(caption, parent);
    label->setGeometry(left, top, width, height);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAutoFillBackground(true);
    ApplyFont(label, font);
    return label;
}

QPushButton* NewButton(QWidget* parent, const QString& caption, const TFontSpec& font, int left,
                       int top, int width, int height) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(left, top, width, height);
    ApplyFont(button, font);
    button->setStyle(FocusMarkStyle());
    return button;
}

// A horizontal scroll bar as on every desktop: Left, Up, PageUp, Home and the wheel turned away
// from the user go towards the minimum, their opposites towards the maximum. QScrollBar moves
// Up, PageUp and the wheel the way of a vertical bar; inverting its controls mends those but
// also turns Left and Right round, which are therefore taken here.
class TScrollBar : public QScrollBar {
public:
    explicit TScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
        SetAccessibleRole(this, QAccessible::ScrollBar);
        setInvertedControls(true);
        setStyle(FocusMarkStyle());
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->modifiers() == Qt::NoModifier &&
            (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
            triggerAction(event->key() == Qt::Key_Left ? SliderSingleStepSub : SliderSingleStepAdd);
            event->accept();
            return;
        }
        QScrollBar::keyPressEvent(event);
    }
};

QScrollBar* NewScrollBar(QWidget* parent, TControl control, int left, int top, int width,
                         int height) {
    auto* bar = new TScrollBar(parent);
    const TBarRange range = BarRange(control);
    bar->setGeometry(left, top, width, height);
    bar->setRange(range.Minimum, range.Maximum);
    bar->setValue(range.Start);
    bar->setSingleStep(1);
    bar->setPageStep(range.LargeStep);
    bar->setFocusPolicy(Qt::StrongFocus);
    return bar;
}

QLineEdit* NewEdit(QWidget* parent, int left, int top, int width, int height) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(left, top, width, height);
    edit->setStyleSheet("QLineEdit { border: 1px solid black; background: white; }");
    ApplyFont(edit, FontB);
    return edit;
}

QRadioButton* NewRadioButton(QWidget* parent, const QString& caption, const TFontSpec& font,
                             int left, int top, int width, int height) {
    auto* radio = new QRadioButton(caption, parent);
    radio->setGeometry(left, top, width, height);
    ApplyFont(radio, font);
    radio->setStyle(FocusMarkStyle());
    return radio;
}

QLabel* NewPicture(QWidget* parent, const QImage& picture, int left, int top) {
    auto* image = new QLabel(parent);
    SetAccessibleRole(image, QAccessible::Graphic);
    image->setGeometry(left, top, picture.width(), picture.height());
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setPixmap(QPixmap::fromImage(picture));
    return image;
}

// Nine tenths of the visible height a page, a tenth of that a line.
void SetScrollBoxSteps(QScrollArea* box) {
    const int page = box->viewport()->height() * 9 / 10;
    box->verticalScrollBar()->setPageStep(page);
    box->verticalScrollBar()->setSingleStep(page / 10);
}

// Whether the keyboard focus is on the control or inside it.
bool HoldsFocus(const QWidget* control) {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == control || control->isAncestorOf(focus));
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What the window's behaviour asks of Qt.
TShell QtShell() {
    TShell shell;
    shell.ShowControl = [](TControl control, bool visible) {
        Form1->Control(control)->setVisible(visible);
        // Qt tells readers of the panel only, and a reader would keep its children as they were.
        if (control == TControl::Panel6)
            TellShownWithChildren(Form1->Panel6);
    };
    shell.Focus = [](TControl control) { Form1->Control(control)->setFocus(); };
    shell.HoldsFocus = [](TControl control) { return HoldsFocus(Form1->Control(control)); };
    shell.SetText = [](TControl edit, std::string_view text) {
        static_cast<QLineEdit*>(Form1->Control(edit))->setText(FromUtf8(text));
    };
    shell.ShowPosition = [](TControl bar, int32_t position) {
        static_cast<QScrollBar*>(Form1->Control(bar))->setValue(position);
    };
    // A step that the user makes on the bar is spoken with its unit: readers are not told of the
    // bare number (SetValueDivisor).
    shell.ShowValueText = [](TControl control, std::string_view text) {
        QWidget* bar = Form1->Control(control);
        bar->setAccessibleDescription(FromUtf8(text));
        if (bar->hasFocus())
            Announce(Form1, bar->accessibleDescription());
    };
    shell.SetReaderText = [](TControl edit, std::string_view text) {
        SetReadableText(Form1->Control(edit), FromUtf8(text));
    };
    shell.Name = [](TControl control, std::string_view text) {
        Form1->Control(control)->setAccessibleName(FromUtf8(text));
    };
    shell.Describe = [](TControl control, std::string_view text) {
        Form1->Control(control)->setAccessibleDescription(FromUtf8(text));
    };
    shell.SetCovered = [](TControl control, bool covered) {
        SetCovered(Form1->Control(control), covered);
    };
    shell.Announce = [](std::string_view text) { Announce(Form1, FromUtf8(text)); };
    shell.PumpEvents = [] { QCoreApplication::processEvents(); };
    shell.ScrollInfoPageToTop = [] {
        Form1->ScrollBox1->verticalScrollBar()->setValue(0);
        // The caret back at the top with the page.
        SetReadableText(Form1->ScrollBox1, QString::fromStdString(InfoPageText()));
    };
    shell.Close = [] { Form1->close(); };
    return shell;
}

} // namespace

TForm1::TForm1() {
    InstallAccessibleFactory();
    SetAccessibleRole(this, QAccessible::Window);
    Form1 = this;
    OpenWindow(QtShell());
    SubstituteFaces();
    const QString point = QLocale::system().decimalPoint();
    DecimalSeparator = point.isEmpty() ? "." : point.toStdString();

    setWindowTitle(QString::fromUtf8("Velantor für Protonen"));
    Fill(this, WindowColour);
    ApplyFont(this, FontE);
    move(153, 309);
    resize(1138, 1302);

    // Controls on the window, in creation order: a later sibling lies above an earlier one.
    PaintBox1 = new TViewArea(this);
    PaintBox1->setGeometry(8, 8, 1000, 280);
    PaintBox2 = new TTraceArea(this);
    PaintBox2->setGeometry(8, 297, 1001, 110);

    Panel1 = NewPanel(this, 8, 416, 409, 281);
    Button5 = NewButton(Panel1, "Start: einzelnes Teilchen", FontB, 24, 24, 209, 27);
    Button4 = NewButton(Panel1, "Start: Teilchenpakete", FontB, 24, 80, 209, 27);
    Label1 = NewLabel(Panel1, "Simulationsgeschwindigkeit", FontA, 24, 134, 192, 16);
    ScrollBar2 = NewScrollBar(Panel1, TControl::ScrollBar2, 24, 155, 209, 12);
    Button6 = NewButton(Panel1, "Pause", FontC, 280, 24, 105, 27);
    Button7 = NewButton(Panel1, "Weiter", FontB, 280, 24, 105, 27);
    Button7->hide();
    Button10 = NewButton(Panel1, "Neu", FontB, 280, 80, 105, 27);
    Button3 = NewButton(Panel1, "INFO", FontC, 280, 136, 105, 27);
    Button2 = NewButton(Panel1, "Ende", FontC, 280, 192, 105, 27);
    Panel3 = NewPanel(Panel1, 24, 192, 209, 73);
    Label2 = NewLabel(Panel3, "Amplitude der Spannung", FontA, 9, 9, 170, 16);
    Label7 = NewLabel(Panel3, "in der Grafik", FontA, 8, 33, 85, 16);
    RadioButton1 = NewRadioButton(Panel3, "konstant", FontD, 112, 30, 81, 17);
    RadioButton1->setChecked(true);
    RadioButton2 = NewRadioButton(Panel3, "variabel", FontD, 112, 48, 81, 17);

    Panel2 = NewPanel(this, 424, 416, 401, 281);
    Label3 = NewLabel(Panel2, QString::fromUtf8("Spannung an den Driftröhren  (kV)"), FontA, 16, 32,
                      233, 16);
    ScrollBar1 = NewScrollBar(Panel2, TControl::ScrollBar1, 16, 56, 313, 12);
    Edit2 = NewEdit(Panel2, 344, 49, 41, 22);
    Label4 = NewLabel(Panel2, "Frequenz  (MHz)", FontA, 16, 104, 113, 16);
    ScrollBar3 = NewScrollBar(Panel2, TControl::ScrollBar3, 16, 128, 313, 12);
    Edit3 = NewEdit(Panel2, 344, 121, 41, 22);
    RadioButton3 = NewRadioButton(Panel2, "Protonen", FontA, 16, 176, 113, 17);
    RadioButton3->setChecked(true);
    RadioButton4 = NewRadioButton(Panel2, "Deuteriumkerne", FontA, 16, 208, 137, 17);
    RadioButton5 = NewRadioButton(Panel2, "Tritiumkerne", FontA, 16, 240, 113, 17);
    Button8 = NewButton(Panel2, "optimale Frequenz bei 100kV", FontE, 232, 240, 153, 22);

    Panel4 = NewPanel(this, 832, 416, 177, 281);
    Label5 = NewLabel(Panel4, "Endgeschwindigkeit ", FontA, 16, 41, 143, 16);
    Edit1 = NewEdit(Panel4, 16, 67, 57, 22);
    Label11 = NewLabel(Panel4, "10 m/s", FontA, 80, 73, 46, 16);
    // The exponent of the unit, raised just after the "10" of Label11 and lying above it.
    Label6 = NewLabel(Panel4, "6", FontF, 95, 64, 6, 14);
    Label9 = NewLabel(Panel4, "Beschleunigungszeit", FontA, 16, 129, 143, 16);
    Edit4 = NewEdit(Panel4, 16, 155, 57, 22);
    Label12 = NewLabel(Panel4, "microsec", FontA, 80, 161, 64, 16);
    Button11 = NewButton(Panel4, "Konstanten", FontE, 16, 240, 145, 22);

    // The constants panel lies exactly over the settings panel.
    Panel6 = NewPanel(this, 424, 416, 401, 281);
    Image2 = NewPicture(Panel6, ConstantsPicture(), 20, 24);
    Button9 = NewButton(Panel6, QString::fromUtf8("schließen"), FontB, 144, 244, 113, 25);
    Panel6->hide();

    // The info panel, created last, covers every other control.
    Panel5 = NewPanel(this, 8, 8, 1001, 697);
    ScrollBox1 = new TScrollBox(Panel5);
    ScrollBox1->setGeometry(72, 32, 859, 593);
    ScrollBox1->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Image1 = NewPicture(nullptr, InfoPagePicture(), 0, 0);
    ScrollBox1->setWidget(Image1);
    Button1 = NewButton(Panel5, "Simulation", FontC, 432, 648, 137, 27);

    // Names for assistive technology, which reads a button by its caption but finds nothing on
    // the bars, fields and pictures: the words of the label beside each (without the layout's
    // double blanks); the window's behaviour names the rest (ReaderName) in FormCreate, units in
    // words, since a synthesiser spells "kV" and "MHz" letter by letter. A field's value is its
    // text.
    const auto labelWords = [](const QLabel* label) { return label->text().simplified(); };
    Label3->setAccessibleName(QString::fromUtf8(ReaderName(TControl::ScrollBar1)));
    Label4->setAccessibleName(QString::fromUtf8(ReaderName(TControl::ScrollBar3)));
    Label5->setAccessibleName(labelWords(Label5));
    ScrollBar2->setAccessibleName(labelWords(Label1));
    // The fields read as text of their own: the whole number with its unit.
    Edit1->setAccessibleName(labelWords(Label5));
    Edit4->setAccessibleName(labelWords(Label9));
    SetAccessibleRole(Edit1, QAccessible::EditableText);
    SetAccessibleRole(Edit4, QAccessible::EditableText);
    SetAccessibleRole(Edit2, QAccessible::EditableText);
    SetAccessibleRole(Edit3, QAccessible::EditableText);
    // The info page is read where the keys are: in the box, which scrolls as the reader reads.
    SetAccessibleRole(ScrollBox1, QAccessible::Document);
    ScrollBox1->setAccessibleName(QString::fromUtf8("Informationsseite"));
    SetReadableText(ScrollBox1, QString::fromStdString(InfoPageText()));
    InstallReadingKeys(ScrollBox1);
    HideFromReaders(Image1);
    // The constants' whole text, for the reader's reading commands; Tab reaches it.
    SetAccessibleRole(Image2, QAccessible::Document);
    SetReadableText(Image2, QString::fromStdString(ConstantsText()));
    Image2->setFocusPolicy(Qt::StrongFocus);
    InstallReadingKeys(Image2);
    const QString amplitude = labelWords(Label2) + ' ' + labelWords(Label7);
    Panel3->setAccessibleName(amplitude);
    RadioButton1->setAccessibleDescription(amplitude);
    RadioButton2->setAccessibleDescription(amplitude);
    // The areas are pictures a reader names; the units in words, the raised 6 read with them.
    SetAccessibleRole(PaintBox1, QAccessible::Graphic);
    SetAccessibleRole(PaintBox2, QAccessible::Graphic);
    Label11->setAccessibleName(QString::fromUtf8("mal 10 hoch 6 Meter pro Sekunde"));
    Label12->setAccessibleName(QString::fromUtf8("Mikrosekunden"));
    // A reader entering a panel reads the labels that label nothing: those beside a control label
    // it, and those whose words another control already says (the group's name, the field's
    // unit) are skipped.
    for (const auto& [label, control] : {std::pair<QLabel*, QWidget*>{Label1, ScrollBar2},
                                         {Label3, ScrollBar1},
                                         {Label4, ScrollBar3},
                                         {Label5, Edit1},
                                         {Label9, Edit4}})
        label->setBuddy(control);
    for (QLabel* repeated : {Label2, Label7, Label11, Label6}) {
        SetAccessibleRole(repeated, QAccessible::StaticText);
        HideFromReaders(repeated);
    }

    // The scroll area sets a page to the visible height whenever it lays out its bars; the
    // steps are set again once it has done so.
    QScrollBar* pageBar = ScrollBox1->verticalScrollBar();
    connect(
        pageBar, &QScrollBar::rangeChanged, this, [this] { SetScrollBoxSteps(ScrollBox1); },
        Qt::QueuedConnection);

    QWidget* const controls[] = {
        Button1,      Button2,    Button3,      Button4,      Button5,      Button6,
        Button7,      Button8,    Button9,      Button10,     Button11,     ScrollBar1,
        ScrollBar2,   ScrollBar3, RadioButton1, RadioButton2, RadioButton3, RadioButton4,
        RadioButton5, Edit1,      Edit2,        Edit3,        Edit4,        Panel2,
        Panel5,       Panel6,     Panel1,       Panel3,       Panel4,       PaintBox1,
        PaintBox2,    ScrollBox1, Image2,
    };
    std::copy(std::begin(controls), std::end(controls), Controls + 1);
    for (size_t i = 1; i < std::size(TabOrder); ++i)
        setTabOrder(Control(TabOrder[i - 1]), Control(TabOrder[i]));

    // The initial positions and checks above raised no handler; from here on every change does.
    for (int i = 1; i < kControlCount; ++i) {
        const auto control = static_cast<TControl>(i);
        if (auto* button = qobject_cast<QPushButton*>(Controls[i]))
            connect(button, &QPushButton::clicked, this, [control] { Click(control); });
        if (auto* bar = qobject_cast<QScrollBar*>(Controls[i]))
            connect(bar, &QScrollBar::valueChanged, this,
                    [control](int position) { SetPosition(control, position); });
        // A radio button's click is its becoming checked.
        if (auto* radio = qobject_cast<QRadioButton*>(Controls[i]))
            connect(radio, &QRadioButton::toggled, this, [control](bool on) {
                if (on)
                    Click(control);
            });
    }

    InstallQtDisplayPictures();
    AttachDisplay(PaintBox1, PaintBox2);
    RunHooks = TRunHooks{};
    RunHooks.ProcessEvents = [] { QCoreApplication::processEvents(); };
    InstallWindowHooks(RunHooks);
    InstallDisplayHooks(RunHooks);
    setAttribute(Qt::WA_PaintOnScreen, false); // paint through the backing store: double-buffered
    FormCreate();
    RebuildMarkedInterfaces(this);
}

TForm1::~TForm1() {
    RunHooks = TRunHooks{};
    AttachDisplay(nullptr, nullptr);
    Form1 = nullptr;
}

QWidget* TForm1::Control(TControl control) const {
    return Controls[static_cast<int>(control)];
}

// Tab and Backtab go round the window's tab stops. Qt also comes here when it hides the control
// with the focus: the hiding handler gives the focus to the control that takes its place, with
// no stop on a third control that a reader would announce.
bool TForm1::focusNextPrevChild(bool next) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && !focus->isVisible())
        return true;
    TControl from = TControl::None;
    for (const QWidget* w = focus; w && from == TControl::None; w = w->parentWidget())
        for (int i = 1; i < kControlCount; ++i)
            if (Controls[i] == w)
                from = static_cast<TControl>(i);
    const TControl to = NextTabStop(from, next);
    if (to == TControl::None)
        return false;
    Control(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// Enter presses a focused button, as Space does: a desktop window's buttons take both.
void TForm1::keyPressEvent(QKeyEvent* event) {
    auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (button && isAncestorOf(button) && event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    FormCloseQuery(canClose);
    event->setAccepted(canClose);
}

} // namespace velantor
