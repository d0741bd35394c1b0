// The main window: the controls in their creation order, the run hooks, and every handler.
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
#include "view_qt/display_pictures.h"
#include "view_qt/pictures.h"
#include "desktop/reader_texts.h"
#include "model/bunch_run.h"
#include "model/run_state.h"
#include "model/single_run.h"
#include "model/species.h"
#include "model/start_up.h"
#include "model/texts.h"
#include "view/accelerator_view.h"
#include "view/display.h"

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
        SetValueDivisor(this, 1);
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

QScrollBar* NewScrollBar(QWidget* parent, int left, int top, int width, int height, int minimum,
                         int maximum, int position, int largeStep) {
    auto* bar = new TScrollBar(parent);
    bar->setGeometry(left, top, width, height);
    bar->setRange(minimum, maximum);
    bar->setValue(position);
    bar->setSingleStep(1);
    bar->setPageStep(largeStep);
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

void SetText(QLineEdit* edit, std::string_view text) {
    edit->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// A result field reads whole, with its unit, and says so while it holds no result.
void SetResult(QLineEdit* edit, std::string_view text) {
    SetText(edit, text);
    const std::string shown = edit->text().toStdString();
    SetReadableText(edit,
                    QString::fromStdString(edit == Form1->Edit1 ? FinalSpeedFieldText(shown)
                                                                : FlightTimeFieldText(shown)));
}

// Nine tenths of the visible height a page, a tenth of that a line.
void SetScrollBoxSteps(QScrollArea* box) {
    const int page = box->viewport()->height() * 9 / 10;
    box->verticalScrollBar()->setPageStep(page);
    box->verticalScrollBar()->setSingleStep(page / 10);
}

// Whether the keyboard focus is on the control or inside it. When a handler hides the control
// that has the focus, it gives the focus to the control that takes the hidden one's place
// (TForm1::focusNextPrevChild keeps it from wandering to a third control in between).
bool HoldsFocus(const QWidget* control) {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == control || control->isAncestorOf(focus));
}

// "Pause" is visible exactly while Paused is false.
void ShowPauseButton() {
    const bool focused = HoldsFocus(Form1->Button7);
    Form1->Button7->hide();
    Form1->Button6->show();
    if (focused)
        Form1->Button6->setFocus();
}

// A run writes the acceleration time last, after the final speed if there is one. The start
// button, which usually still has the focus, then names the result, and a screen reader hears
// it without going to the fields; the blanking at a start leaves the last result named.
void DescribeLastResult() {
    if (Form1->Edit4->text().trimmed().isEmpty())
        return;
    Form1->Button5->setAccessibleDescription(QString::fromStdString(
        LastResultText(Form1->Edit1->text().toStdString(), Form1->Edit4->text().toStdString())));
}

// A bar's value as the window shows it, with its unit; each change tells a reader of its own bar
// only. The field beside the bar reads the same, whole.
void DescribeBarValue(QScrollBar* bar) {
    TForm1& f = *Form1;
    if (bar == f.ScrollBar1) {
        bar->setAccessibleDescription(QString::fromStdString(VoltageValueText(bar->value())));
        SetReadableText(f.Edit2, bar->accessibleDescription());
    } else if (bar == f.ScrollBar3) {
        bar->setAccessibleDescription(
            QString::fromStdString(FrequencyValueText(f.Edit3->text().toStdString())));
        SetReadableText(f.Edit3, bar->accessibleDescription());
    } else {
        bar->setAccessibleDescription(
            QString::fromStdString(SpeedValueText(bar->value(), bar->maximum())));
    }
}

// Of a group of radio buttons Tab reaches the checked one; the arrow keys move within the group.
bool UncheckedInGroup(const QWidget* control) {
    const auto* radio = qobject_cast<const QRadioButton*>(control);
    if (!radio || radio->isChecked())
        return false;
    const auto group =
        radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    return std::any_of(group.begin(), group.end(),
                       [](const QRadioButton* other) { return other->isChecked(); });
}

// What a run reads of the window and writes into it.
void InstallRunHooks() {
    RunHooks = TRunHooks{};
    RunHooks.ProcessEvents = [] { QCoreApplication::processEvents(); };
    RunHooks.VoltagePosition = [] { return Form1->ScrollBar1->value(); };
    RunHooks.SpeedPosition = [] { return Form1->ScrollBar2->value(); };
    RunHooks.TraceConstant = [] { return Form1->RadioButton1->isChecked(); };
    RunHooks.TraceVariable = [] { return Form1->RadioButton2->isChecked(); };
    RunHooks.SetFinalSpeedField = [](std::string_view text) { SetResult(Form1->Edit1, text); };
    RunHooks.SetFlightTimeField = [](std::string_view text) {
        SetResult(Form1->Edit4, text);
        DescribeLastResult();
    };
    InstallDisplayHooks(RunHooks);
}

} // namespace

TForm1::TForm1() {
    InstallAccessibleFactory();
    SetAccessibleRole(this, QAccessible::Window);
    Form1 = this;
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
    ScrollBar2 = NewScrollBar(Panel1, 24, 155, 209, 12, 1, 400, 120, 1);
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
    ScrollBar1 = NewScrollBar(Panel2, 16, 56, 313, 12, 10, 200, 100, 10);
    Edit2 = NewEdit(Panel2, 344, 49, 41, 22);
    Label4 = NewLabel(Panel2, "Frequenz  (MHz)", FontA, 16, 104, 113, 16);
    ScrollBar3 = NewScrollBar(Panel2, 16, 128, 313, 12, 500, 4000, 2000, 10);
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
    // double blanks), and for the pictures what they show. A field's value is its text.
    const auto labelWords = [](const QLabel* label) { return label->text().simplified(); };
    for (QLabel* label : {Label3, Label4, Label5})
        label->setAccessibleName(labelWords(label));
    ScrollBar2->setAccessibleName(labelWords(Label1));
    ScrollBar1->setAccessibleName(labelWords(Label3));
    Edit2->setAccessibleName(QString::fromUtf8("Angezeigte Spannung (kV)"));
    ScrollBar3->setAccessibleName(labelWords(Label4));
    Edit3->setAccessibleName(QString::fromUtf8("Angezeigte Frequenz (MHz)"));
    // The fields read as text of their own: the whole number with its unit.
    Edit1->setAccessibleName(labelWords(Label5));
    Edit4->setAccessibleName(labelWords(Label9));
    for (QLineEdit* result : {Edit1, Edit4}) {
        SetAccessibleRole(result, QAccessible::EditableText);
        SetResult(result, "");
    }
    SetAccessibleRole(Edit2, QAccessible::EditableText);
    SetAccessibleRole(Edit3, QAccessible::EditableText);
    PaintBox1->setAccessibleName(QString::fromUtf8("Beschleuniger"));
    PaintBox1->setAccessibleDescription(QString::fromUtf8(
        "Die zehn Driftröhren mit der Polarität jeder Röhre und den Teilchen auf ihrem Weg"));
    PaintBox2->setAccessibleName(QString::fromUtf8("Spannungsverlauf"));
    PaintBox2->setAccessibleDescription(QString::fromUtf8(
        "Die Spannung des Generators über der Zeit; weiße Linien markieren die Zeitpunkte, zu "
        "denen das Teilchen einen Spalt durchquert"));
    // The info page is read where the keys are: in the box, which scrolls as the reader reads.
    SetAccessibleRole(ScrollBox1, QAccessible::Document);
    ScrollBox1->setAccessibleName(QString::fromUtf8("Informationsseite"));
    SetReadableText(ScrollBox1, QString::fromStdString(InfoPageText()));
    InstallReadingKeys(ScrollBox1);
    HideFromReaders(Image1);
    Image2->setAccessibleName(QString::fromUtf8("Tabelle der Konstanten"));
    Image2->setAccessibleDescription(QString::fromUtf8(
        "Tabelle der Elementarladung und der Massen von Proton, Deuteron und Triton"));
    // The constants' whole text, for the reader's reading commands; Tab reaches it.
    SetAccessibleRole(Image2, QAccessible::Document);
    SetReadableText(Image2, QString::fromStdString(ConstantsText()));
    Image2->setFocusPolicy(Qt::StrongFocus);
    InstallReadingKeys(Image2);
    // The panels, named as a reader announces them on entering.
    Panel1->setAccessibleName(QString::fromUtf8("Ablauf"));
    Panel2->setAccessibleName(QString::fromUtf8("Einstellungen"));
    Panel4->setAccessibleName(QString::fromUtf8("Ergebnisse"));
    Panel6->setAccessibleName(QString::fromUtf8("Konstanten"));
    Panel5->setAccessibleName(QString::fromUtf8("Information"));
    const QString amplitude = labelWords(Label2) + ' ' + labelWords(Label7);
    Panel3->setAccessibleName(amplitude);
    RadioButton1->setAccessibleDescription(amplitude);
    RadioButton2->setAccessibleDescription(amplitude);
    // The areas are pictures a reader names; the units in words, the raised 6 read with them.
    SetAccessibleRole(PaintBox1, QAccessible::Graphic);
    SetAccessibleRole(PaintBox2, QAccessible::Graphic);
    Label11->setAccessibleName(QString::fromUtf8("10⁶ m/s"));
    SetAccessibleRole(Label6, QAccessible::StaticText);
    HideFromReaders(Label6);
    Label12->setAccessibleName(QString::fromUtf8("Mikrosekunden"));
    // The frequency bar's value in MHz, as its field shows it.
    SetValueDivisor(ScrollBar3, 100);

    // The scroll area sets a page to the visible height whenever it lays out its bars; the
    // steps are set again once it has done so.
    QScrollBar* pageBar = ScrollBox1->verticalScrollBar();
    connect(
        pageBar, &QScrollBar::rangeChanged, this, [this] { SetScrollBoxSteps(ScrollBox1); },
        Qt::QueuedConnection);

    // Panel by panel, each in reading order, row by row: run control, info, constants (in the
    // place of the settings that they cover), settings, results.
    QWidget* const tabOrder[] = {
        Button5,      Button6,    Button7,      Button4,      Button10,
        ScrollBar2,   Button3,    RadioButton1, RadioButton2, Button2,
        ScrollBox1,   Button1,    Image2,       Button9,      ScrollBar1,
        Edit2,        ScrollBar3, Edit3,        RadioButton3, RadioButton4,
        RadioButton5, Button8,    Edit1,        Edit4,        Button11,
    };
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // The info panel covers the window at start: its button has the focus.
    Button1->setFocus();

    // The initial positions and checks above raised no handler; from here on every change does.
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    connect(Button10, &QPushButton::clicked, this, &TForm1::Button10Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button11, &QPushButton::clicked, this, &TForm1::Button11Click);
    connect(Button9, &QPushButton::clicked, this, &TForm1::Button9Click);
    connect(Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
    connect(ScrollBar2, &QScrollBar::valueChanged, this, &TForm1::ScrollBar2Change);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm1::ScrollBar1Change);
    connect(ScrollBar3, &QScrollBar::valueChanged, this, &TForm1::ScrollBar3Change);
    // A radio button's click is its becoming checked.
    connect(RadioButton3, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton3Click();
    });
    connect(RadioButton4, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton4Click();
    });
    connect(RadioButton5, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton5Click();
    });
    // After the change handlers, which write the fields the descriptions read.
    // A step that the user makes on the bar is spoken with its unit.
    for (QScrollBar* bar : {ScrollBar1, ScrollBar2, ScrollBar3})
        connect(bar, &QScrollBar::valueChanged, this, [this, bar] {
            DescribeBarValue(bar);
            if (bar->hasFocus())
                Announce(this, bar->accessibleDescription());
        });

    InstallQtDisplayPictures();
    AttachDisplay(PaintBox1, PaintBox2);
    InstallRunHooks();
    FormCreate();
    for (QScrollBar* bar : {ScrollBar1, ScrollBar2, ScrollBar3})
        DescribeBarValue(bar);
    RebuildMarkedInterfaces(this);
    CoverForReaders();
}

TForm1::~TForm1() {
    RunHooks = TRunHooks{};
    AttachDisplay(nullptr, nullptr);
    Form1 = nullptr;
}

void TForm1::FormCreate() {
    setAttribute(Qt::WA_PaintOnScreen, false); // paint through the backing store: double-buffered
    Fill(this, WindowColour);
    StartUpModel(ScrollBar3->value());
    CreateViewBuffer();
    SetText(Edit3, FrequencyText(Frequency));
    SetText(Edit2, VoltageText(ScrollBar1->value()));
}

// What the info panel or the constants panel covers is not there for a reader.
void TForm1::CoverForReaders() {
    for (QWidget* control : {static_cast<QWidget*>(PaintBox1), static_cast<QWidget*>(PaintBox2),
                             static_cast<QWidget*>(Panel1), static_cast<QWidget*>(Panel4),
                             static_cast<QWidget*>(Panel6)})
        SetCovered(control, !Panel5->isHidden());
    SetCovered(Panel2, !Panel5->isHidden() || !Panel6->isHidden());
}

// A control is reachable when no panel covers it: while the info panel is shown only its own
// controls are, and while the constants panel is open nothing of the settings panel beneath.
bool TForm1::Reachable(const QWidget* control) const {
    if (Panel5->isVisible())
        return Panel5->isAncestorOf(control);
    if (Panel6->isVisible())
        return !Panel2->isAncestorOf(control);
    return true;
}

// Tab and Backtab go round the controls that are reachable, in the window's Tab order. Qt also
// comes here when it hides the control with the focus: the focus then goes to the control that
// the hiding handler gives it to, with no stop on a third control that a reader would announce.
bool TForm1::focusNextPrevChild(bool next) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && !focus->isVisible()) {
        if (Panel5->isAncestorOf(focus))
            Button5->setFocus(Qt::OtherFocusReason); // "Simulation" leads there
        else if (Panel6->isAncestorOf(focus))
            Button11->setFocus(Qt::OtherFocusReason); // back to "Konstanten"
        // Otherwise "Pause" or "Weiter": the handler shows the twin next and gives it the focus.
        return true;
    }
    QWidget* start = focus && isAncestorOf(focus) ? focus : this;
    QWidget* candidate = start;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (candidate != this && (candidate->focusPolicy() & Qt::TabFocus) &&
            candidate->isVisible() && candidate->isEnabled() && !candidate->focusProxy() &&
            !UncheckedInGroup(candidate) && Reachable(candidate)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate != start);
    return false;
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

// Nothing is asked or saved: the window always closes. Every run in progress ends at its next
// check, and the event loop ends once control is back there.
void TForm1::FormCloseQuery([[maybe_unused]] bool& CanClose) {
    StopRequested = true;
    Paused = false;
}

void TForm1::Button5Click() {
    Paused = false;
    ShowPauseButton();
    Announce(this, QString::fromUtf8("Einzelnes Teilchen gestartet"));
    StartSingleParticleRun();
    Announce(this, QString::fromStdString(SingleRunEndText(
                       Edit1->text().toStdString(), Edit4->text().toStdString(), StopRequested)));
}

void TForm1::Button4Click() {
    Paused = false;
    ShowPauseButton();
    Announce(this, QString::fromUtf8("Teilchenpakete gestartet"));
    StartBunchRun();
    Announce(this, QString::fromUtf8("Teilchenpakete beendet"));
}

void TForm1::Button6Click() {
    Paused = true;
    const bool focused = HoldsFocus(Button6);
    Button6->hide();
    Button7->show();
    if (focused)
        Button7->setFocus();
}

void TForm1::Button7Click() {
    Paused = false;
    ShowPauseButton();
}

void TForm1::Button10Click() {
    Paused = false;
    ShowPauseButton();
    ResetRequested = true;
    StopRequested = true;
    ResetView();
    Announce(this, QString::fromUtf8("Neu: Anzeige gelöscht"));
}

void TForm1::Button2Click() {
    Paused = false;
    close();
}

void TForm1::Button3Click() {
    StopRequested = true;
    RefreshView();
    Panel5->show();
    ScrollBox1->verticalScrollBar()->setValue(0);
    // The caret back at the top with the page.
    SetReadableText(ScrollBox1, QString::fromStdString(InfoPageText()));
    Button1->setFocus(); // keys must not act on the controls the panel now covers
    CoverForReaders();
}

void TForm1::Button1Click() {
    StopRequested = false;
    Panel5->hide();
    CoverForReaders();
    QCoreApplication::processEvents();
    Button5->setFocus();
}

void TForm1::Button11Click() {
    Panel6->show();
    if (HoldsFocus(Panel2)) // pressed by a reader's action while a setting had the focus
        Button9->setFocus();
    TellShownWithChildren(Panel6);
    CoverForReaders();
    Announce(this, QString::fromUtf8("Konstanten geöffnet"));
}

// Hiding the panel hands a focus inside it back to "Konstanten" (focusNextPrevChild).
void TForm1::Button9Click() {
    Panel6->hide();
    TellShownWithChildren(Panel6);
    CoverForReaders();
    Announce(this, QString::fromUtf8("Konstanten geschlossen"));
}

void TForm1::ScrollBar2Change() {
    UpdateTimeStep(ScrollBar2->value());
}

void TForm1::ScrollBar1Change() {
    SetText(Edit2, VoltageText(ScrollBar1->value()));
}

void TForm1::ScrollBar3Change() {
    UpdateFrequency(ScrollBar3->value());
    SetText(Edit3, FrequencyText(Frequency));
}

void TForm1::RadioButton3Click() {
    SelectSpecies(Species::Proton);
}

void TForm1::RadioButton4Click() {
    SelectSpecies(Species::Deuteron);
}

void TForm1::RadioButton5Click() {
    SelectSpecies(Species::Triton);
}

// Sets positions only: the change handlers update the model and the fields, and a position that
// already has its preset value raises no change and needs none.
void TForm1::Button8Click() {
    ScrollBar1->setValue(100);
    if (RadioButton3->isChecked())
        ScrollBar3->setValue(OptimalPreset(Species::Proton).Frequency);
    if (RadioButton4->isChecked())
        ScrollBar3->setValue(OptimalPreset(Species::Deuteron).Frequency);
    if (RadioButton5->isChecked())
        ScrollBar3->setValue(OptimalPreset(Species::Triton).Frequency);
    Announce(this, ScrollBar1->accessibleDescription() + QStringLiteral(", ") +
                       ScrollBar3->accessibleDescription());
}

} // namespace velantor
