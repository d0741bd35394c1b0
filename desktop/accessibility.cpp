// The interfaces of the marked controls. Each reads its role and text from properties of its
// control at every call, so the window may set them in any order.
#include "desktop/accessibility.h"

#include <QAbstractEventDispatcher>
#include <QAbstractScrollArea>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "window/reader_texts.h"

namespace velantor {
namespace {

const char* const kRole = "velantor.accessibleRole";
const char* const kText = "velantor.readableText";
const char* const kHidden = "velantor.hiddenFromReaders";
const char* const kCaret = "velantor.readingCaret";
const char* const kCovered = "velantor.covered";
const char* const kLiveLine = "velantor.liveLine";

QString ReadableText(const QWidget* control) {
    return control->property(kText).toString();
}

int Caret(const QWidget* control) {
    return control->property(kCaret).toInt();
}

// Where each line (sentence) of a text begins; the first begins at 0.
QList<int> LineStarts(const QString& text) {
    QList<int> starts{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, text);
    while (finder.toNextBoundary() > 0 && finder.position() < text.size())
        starts.append(static_cast<int>(finder.position()));
    return starts;
}

// The index of the line that holds the offset.
qsizetype LineOf(const QList<int>& starts, int offset) {
    return std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin() - 1;
}

// The start of the word after (or before) the offset.
int WordStart(const QString& text, int offset, bool forward) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(offset);
    while ((forward ? finder.toNextBoundary() : finder.toPreviousBoundary()) >= 0) {
        if (finder.position() == text.size() ||
            (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
            return static_cast<int>(finder.position());
    }
    return forward ? static_cast<int>(text.size()) : 0;
}

// A scroll area shows the caret's line: its first line at the top, its last at the bottom, the
// others in proportion between them.
void ScrollToCaret(QWidget* control) {
    auto* area = qobject_cast<QAbstractScrollArea*>(control);
    if (!area)
        return;
    const QList<int> starts = LineStarts(ReadableText(control));
    QScrollBar* bar = area->verticalScrollBar();
    const int line = static_cast<int>(LineOf(starts, Caret(control)));
    const int last = static_cast<int>(starts.size()) - 1;
    bar->setValue(last > 0 ? qRound(static_cast<double>(bar->maximum()) * line / last) : 0);
}

// Puts the caret; a move by the keys is told to readers, who then read at the new place.
void PlaceCaret(QWidget* control, int offset, bool tell) {
    offset = qBound(0, offset, static_cast<int>(ReadableText(control).size()));
    control->setProperty(kCaret, offset);
    ScrollToCaret(control);
    if (tell) {
        QAccessibleTextCursorEvent event(control, offset);
        QAccessible::updateAccessibility(&event);
    }
}

// The caret's new place for a key, or -1 when the key is not a reading key here.
int CaretAfterKey(QWidget* control, const QKeyEvent& key) {
    const QString text = ReadableText(control);
    const QList<int> starts = LineStarts(text);
    const int caret = Caret(control);
    const qsizetype line = LineOf(starts, caret);
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier;
    const bool ctrl = modifiers == Qt::ControlModifier;
    auto* area = qobject_cast<QAbstractScrollArea*>(control);
    switch (key.key()) {
    case Qt::Key_Down:
        return plain ? starts[qMin(line + 1, starts.size() - 1)] : -1;
    case Qt::Key_Up:
        return plain ? starts[qMax<qsizetype>(line - 1, 0)] : -1;
    case Qt::Key_Right:
        return plain ? caret + 1 : ctrl ? WordStart(text, caret, true) : -1;
    case Qt::Key_Left:
        return plain ? caret - 1 : ctrl ? WordStart(text, caret, false) : -1;
    case Qt::Key_Home:
        return plain || ctrl ? 0 : -1;
    case Qt::Key_End:
        return plain || ctrl ? starts.last() : -1;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (!plain || !area)
            return -1;
        QScrollBar* bar = area->verticalScrollBar();
        bar->triggerAction(key.key() == Qt::Key_PageUp ? QAbstractSlider::SliderPageStepSub
                                                       : QAbstractSlider::SliderPageStepAdd);
        const double place = bar->maximum() > 0 ? double(bar->value()) / bar->maximum() : 0;
        return starts[qRound(place * static_cast<double>(starts.size() - 1))];
    }
    default:
        return -1;
    }
}

class TReadingKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* control = static_cast<QWidget*>(watched);
        const int offset = CaretAfterKey(control, *static_cast<QKeyEvent*>(event));
        if (offset < 0)
            return false;
        PlaceCaret(control, offset, true);
        return true;
    }
};

// Whether a reader finds the control on the screen: shown, and under no covering panel.
bool ShowingForReaders(const QWidget* control) {
    for (const QWidget* w = control; w; w = w->parentWidget())
        if (w->property(kCovered).toBool())
            return false;
    return control->isVisible();
}

class TAccessibleControl : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TAccessibleControl(QWidget* control) : QAccessibleWidget(control) {}

    QAccessible::Role role() const override {
        return static_cast<QAccessible::Role>(widget()->property(kRole).toInt());
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (widget()->property(kHidden).toBool() || widget()->property(kCovered).toBool())
            state.invisible = true;
        return state;
    }

    // A covered control hides what it holds.
    int childCount() const override {
        return widget()->property(kCovered).toBool() ? 0 : QAccessibleWidget::childCount();
    }
    QAccessibleInterface* child(int index) const override {
        return widget()->property(kCovered).toBool() ? nullptr : QAccessibleWidget::child(index);
    }

    // No value interface, not even for a bar: a reader would say its bare number with a decimal
    // point and, asked where it is, a percentage. A bar's value with its unit is its description.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface && widget()->property(kText).isValid())
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The text: static, with a caret a reader may place, and no selection.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return Caret(widget()); }
    // A reader that reads on (Say All) takes the caret along; the page follows.
    void setCursorPosition(int position) override { PlaceCaret(widget(), position, false); }
    QString text(int startOffset, int endOffset) const override {
        return Text().mid(startOffset, endOffset - startOffset);
    }
    // A line is a sentence: the paragraphs are too long to be heard as one line.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        return QAccessibleTextInterface::textBeforeOffset(offset, Sentences(type), start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        return QAccessibleTextInterface::textAfterOffset(offset, Sentences(type), start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        return QAccessibleTextInterface::textAtOffset(offset, Sentences(type), start, end);
    }
    int characterCount() const override { return static_cast<int>(Text().size()); }
    // The characters are not placed one by one: each lies somewhere on the control.
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return 0; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    static QAccessible::TextBoundaryType Sentences(QAccessible::TextBoundaryType type) {
        return type == QAccessible::LineBoundary ? QAccessible::SentenceBoundary : type;
    }
    QString Text() const { return ReadableText(widget()); }
};

QAccessibleInterface* BuildInterface(const QString&, QObject* object) {
    if (!object->isWidgetType() || !object->property(kRole).isValid())
        return nullptr;
    return new TAccessibleControl(static_cast<QWidget*>(object));
}

} // namespace

void InstallAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(BuildInterface);
        return true;
    }();
    (void)installed;
}

void SetAccessibleRole(QWidget* control, QAccessible::Role role) {
    control->setProperty(kRole, static_cast<int>(role));
}

void RebuildMarkedInterfaces(QWidget* window) {
    QList<QWidget*> controls = window->findChildren<QWidget*>();
    controls.prepend(window);
    for (QWidget* control : controls) {
        if (!control->property(kRole).isValid())
            continue;
        QAccessibleInterface* built = QAccessible::queryAccessibleInterface(control);
        if (built && !dynamic_cast<TAccessibleControl*>(built))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(built));
    }
}

void SetReadableText(QWidget* control, const QString& text) {
    control->setProperty(kText, text);
    control->setProperty(kCaret, 0); // a new text is read from its start
}

void HideFromReaders(QWidget* control) {
    control->setProperty(kHidden, true);
}

void InstallReadingKeys(QWidget* control) {
    control->installEventFilter(new TReadingKeys(control));
}

void SetCovered(QWidget* control, bool covered) {
    if (control->property(kCovered).toBool() == covered)
        return;
    control->setProperty(kCovered, covered);
    TellShownWithChildren(control);
}

void TellShownWithChildren(QWidget* control) {
    QList<QWidget*> controls = control->findChildren<QWidget*>();
    controls.prepend(control);
    for (QWidget* each : controls) {
        QAccessibleEvent event(each, ShowingForReaders(each) ? QAccessible::ObjectShow
                                                             : QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&event);
    }
}

// The live line: a notification in a status bar, which a reader speaks whenever it is shown,
// without its role and without leaving the focus. It is one pixel of the window's colour in the
// corner that no control covers.
namespace {

const char* const kPending = "velantor.pendingAnnouncement";

// A reader cuts off what it is saying for each notification shown, so what one pass of the event
// loop announces is said as one text, in order, at the start of the next pass: "Neu" during the
// bunch stream announces itself, and the run it stopped then announces its end.
void SayPending(QWidget* note) {
    const QString text = note->property(kPending).toString();
    if (text.isEmpty())
        return;
    note->setProperty(kPending, QString());
    note->hide();
    note->setAccessibleName(text);
    note->show();
}

QWidget* LiveLine(QWidget* window) {
    if (auto* note = window->findChild<QWidget*>(QString::fromLatin1(kLiveLine)))
        return note;
    auto* line = new QWidget(window);
    SetAccessibleRole(line, QAccessible::StatusBar);
    line->setGeometry(0, 0, 1, 1);
    auto* note = new QWidget(line);
    note->setObjectName(QString::fromLatin1(kLiveLine));
    SetAccessibleRole(note, QAccessible::Notification);
    note->setGeometry(0, 0, 1, 1);
    RebuildMarkedInterfaces(line);
    line->show();
    // A pass that may wait begins with aboutToBlock, one that may not (a run's pump) with awake.
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance(window->thread());
    QObject::connect(loop, &QAbstractEventDispatcher::awake, note, [note] { SayPending(note); });
    QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, note,
                     [note] { SayPending(note); });
    return note;
}

} // namespace

void Announce(QWidget* window, const QString& text) {
    QWidget* note = LiveLine(window);
    const QString pending = note->property(kPending).toString();
    note->setProperty(kPending, QString::fromStdString(
                                    JoinedAnnouncement(pending.toStdString(), text.toStdString())));
}

} // namespace velantor
