// The shared window fixture and the counting event pump.
#include "form_fixture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <map>

#include "view_qt/images.h"
#include "model/run_state.h"
#include "model/species.h"
#include "model/texts.h"
#include "view/accelerator_view.h"

namespace velantor::test {

// These globals outlive a test, so FormTest::SetUp resets them each time.
int PumpCount = 0;
std::vector<TFieldWrite> FinalSpeedWrites;
std::vector<TFieldWrite> FlightTimeWrites;
QImage FrameAtLastFlightTime;

namespace {

// Keyed by 1-based pump call; AtPump for a call that already has an action replaces it.
std::map<int, std::function<void()>> PumpActions;

// A run that never ends would hang the suite: far beyond any run of these tests, stop it.
constexpr int kPumpLimit = 400000;

// Counts calls as they begin, so that a run nested inside call k makes calls k + 1, k + 2, ...
void CountingPump() {
    // Kept in `call` because actions run by processEvents may start a nested run that raises
    // PumpCount, while the action lookup must use this call's number.
    const int call = ++PumpCount;
    QCoreApplication::processEvents();
    if (auto it = PumpActions.find(call); it != PumpActions.end())
        it->second();
    // PumpCount only grows, so this equality holds at exactly one call and the failure is reported
    // once.
    if (PumpCount == kPumpLimit) {
        ADD_FAILURE() << "run still going after " << kPumpLimit << " pump calls";
        Paused = false;
        StopRequested = true;
    }
}

// The window's own field setters, saved so that the recorders still put the text into the fields.
void (*WindowFinalSpeedField)(std::string_view);
void (*WindowFlightTimeField)(std::string_view);

void RecordFinalSpeed(std::string_view text) {
    WindowFinalSpeedField(text);
    FinalSpeedWrites.push_back({PumpCount, std::string(text)});
}

void RecordFlightTime(std::string_view text) {
    WindowFlightTimeField(text);
    FlightTimeWrites.push_back({PumpCount, std::string(text)});
    // Each later write replaces this copy, so it holds the frame of the last write only.
    FrameAtLastFlightTime = ToImage(ViewBuffer);
}

void PostButtonEvent(QWidget* widget, QEvent::Type type) {
    const QPointF centre = QRectF(widget->rect()).center();
    // The press carries LeftButton as held, the release no button; posted events queue until the
    // next processEvents, that is, the next pump call.
    QCoreApplication::postEvent(
        widget, new QMouseEvent(type, centre, widget->mapToGlobal(centre), Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
}

} // namespace

void AtPump(int k, std::function<void()> action) {
    PumpActions[k] = std::move(action);
}

void PostClick(QWidget* widget) {
    PostButtonEvent(widget, QEvent::MouseButtonPress);
    PostButtonEvent(widget, QEvent::MouseButtonRelease);
}

void PostKey(QWidget* widget, int key) {
    // Sent straight to this widget, whatever control has the focus.
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

void PostWindowClick(QWidget* control) {
    QWidget* window = control->window();
    // In window coordinates: a 20 by 10 control at (8, 8) is clicked at (18, 13).
    const QPointF at = control->mapTo(window, QRectF(control->rect()).center());
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            window->windowHandle(),
            new QMouseEvent(type, at, window->mapToGlobal(at), Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                            Qt::NoModifier));
}

void PostWindowKey(QWidget* window, int key) {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(window->windowHandle(),
                                    new QKeyEvent(type, key, Qt::NoModifier));
}

void Click(QWidget* widget) {
    // Delivered at once instead of queued, so inside a run PostClick or PostWindowClick is needed.
    QTest::mouseClick(widget, Qt::LeftButton);
}

std::string Text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

std::string FlightTimeOfSteps(int n) {
    // The run's own sum: StepTime added to a double, step after step.
    double runTime = 0;
    // Repeated addition rounds differently from a product: ten additions of 0.1 give
    // 0.9999999999999999, while 10 * 0.1 gives 1.
    for (int i = 0; i < n; ++i)
        runTime = static_cast<double>(runTime + TimeStep);
    return std::string(FlightTimeText(runTime));
}

std::string Separator() {
    // Under a German system locale this is ",".
    return QLocale::system().decimalPoint().toStdString();
}

void FormTest::SetUp() {
    PumpCount = 0;
    PumpActions.clear();
    form = std::make_unique<TForm1>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Set after the window is exposed, so pump calls from then on are counted from 1.
    RunHooks.ProcessEvents = CountingPump;
    FinalSpeedWrites.clear();
    FlightTimeWrites.clear();
    // The window's setters must be saved before the recorders replace them; in the other order the
    // recorders would forward to themselves.
    WindowFinalSpeedField = RunHooks.SetFinalSpeedField;
    WindowFlightTimeField = RunHooks.SetFlightTimeField;
    RunHooks.SetFinalSpeedField = RecordFinalSpeed;
    RunHooks.SetFlightTimeField = RecordFlightTime;
}

void FormTest::TearDown() {
    // Actions may capture the fixture or the form, so they are dropped before the form is
    // destroyed.
    PumpActions.clear();
    form.reset();
}

void FormTest::EnterSimulation() {
    Click(form->Button1);
}

void FormTest::Fastest() {
    QTest::keyClick(form->ScrollBar2, Qt::Key_End);
}

} // namespace velantor::test
