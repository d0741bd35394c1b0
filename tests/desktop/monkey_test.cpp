// Long random sequences of user actions on the real window, inside and outside runs nested
// several levels deep, with the window's invariants checked after every action.
// VELANTOR_MONKEY_SEED replays a sequence; VELANTOR_MONKEY_STEPS sets its length.
#include "form_fixture.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/particles.h"
#include "model/run_state.h"
#include "model/species.h"

namespace velantor::test {
namespace {

constexpr int kShortActions = 3000;
constexpr int kMaxDepth = 6; // starts are pressed only while fewer runs are nested
const QString kBlank = "      ";

struct TRun {
    bool Bunch;
    int Start; ///< number of this run's start, counted over the test
};

// The monkey's state: one sequence per test, reached from the run hooks.
TForm1* Form = nullptr;
std::mt19937_64 Random;
int Budget = 0;
int Actions = 0;
std::string LastAction = "none";
std::vector<TRun> Runs; // the runs in progress, innermost last
int Starts = 0;
int DeepestNesting = 0;
int LargestParticleCount = 0;
int64_t PumpCalls = 0;
int PumpsUntilAction = 0;
bool CloseRequested = false;
int PumpsAfterClose = 0;
bool Typing = false; // the field texts changing now are the user's
void (*FixtureFinalSpeedField)(std::string_view);

std::string Where() {
    return "after action " + std::to_string(Actions) + " (" + LastAction + ")";
}

int Uniform(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(Random);
}

// Mostly a few steps between two actions, sometimes long stretches in which the runs get far.
int NextPause() {
    const int r = Uniform(0, 99);
    return r < 70 ? Uniform(1, 8) : r < 95 ? Uniform(9, 150) : Uniform(151, 1500);
}

// What a user could click: shown, and not covered by a panel at that point.
bool Clickable(QWidget* control, QPoint at) {
    if (!control->isVisible())
        return false;
    QWidget* top = Form->childAt(control->mapTo(Form, at));
    return top == control || (top != nullptr && control->isAncestorOf(top));
}

QRect BarPart(QScrollBar* bar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// Press on the thumb, a few moves along the bar (also beyond its ends), release.
void DragThumb(QScrollBar* bar) {
    QPoint at = BarPart(bar, QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, at);
    const bool horizontal = bar->orientation() == Qt::Horizontal;
    const int length = horizontal ? bar->width() : bar->height();
    for (int moves = Uniform(1, 6); moves > 0; --moves) {
        const int along = Uniform(-20, length + 20);
        at = horizontal ? QPoint(along, at.y()) : QPoint(at.x(), along);
        QTest::mouseMove(bar, at);
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
}

QString RandomTyping() {
    static const QString keys = "0123456789.,-+ eE";
    QString text;
    for (int n = Uniform(1, 6); n > 0; --n)
        text += keys[Uniform(0, static_cast<int>(keys.size()) - 1)];
    return text;
}

long double MassOf(Species species) {
    const long double mass = Mass, charge = Charge;
    SelectSpecies(species);
    const long double result = Mass;
    Mass = mass;
    Charge = charge;
    return result;
}

// The program's own writes into the fields, checked as they happen.
void CheckFieldWrite(QLineEdit* edit, const QString& text) {
    if (Typing)
        return;
    const QString separator = QRegularExpression::escape(QString::fromStdString(Separator()));
    if (edit == Form->Edit2) {
        const int position = Form->ScrollBar1->value();
        EXPECT_TRUE(position >= 10 && position <= 200) << Where();
        EXPECT_EQ(text, QString::number(position)) << Where();
    } else if (edit == Form->Edit3) {
        const int position = Form->ScrollBar3->value();
        EXPECT_EQ(text, QString("%1%2%3")
                            .arg(position / 100)
                            .arg(QString::fromStdString(Separator()))
                            .arg(position % 100, 2, 10, QChar('0')))
            << Where();
    } else {
        // The final speed with four decimals, the acceleration time with three, or blanks.
        const QRegularExpression number("^[0-9]+" + separator +
                                        (edit == Form->Edit1 ? "[0-9]{4}$" : "[0-9]{3}$"));
        EXPECT_TRUE(text == kBlank || number.match(text).hasMatch())
            << "\"" << text.toStdString() << "\" " << Where();
    }
}

void CheckWindow() {
    LargestParticleCount = std::max<int>(LargestParticleCount, ParticleCount);
    EXPECT_LE(ParticleCount, 2001) << Where();
    if (!Form->isVisible())
        return;
    const bool pauseShown = Form->Button6->isVisible();
    const bool weiterShown = Form->Button7->isVisible();
    EXPECT_NE(pauseShown, weiterShown) << Where();
    EXPECT_EQ(Paused, weiterShown) << Where();
    // The model follows the settings whatever happened in between.
    EXPECT_EQ(Frequency, 1000.0 * Form->ScrollBar3->value()) << Where();
    const Species checked = Form->RadioButton4->isChecked()   ? Species::Deuteron
                            : Form->RadioButton5->isChecked() ? Species::Triton
                                                              : Species::Proton;
    EXPECT_EQ(Mass, MassOf(checked)) << Where();
    EXPECT_EQ(Form->RadioButton1->isChecked(), !Form->RadioButton2->isChecked()) << Where();
}

// Checked when the innermost run is a bunch run that calls the pump, its pass just done: every
// entry it visits lies inside the line, or was appended and waits for its first move.
void CheckBunchTable() {
    if (::testing::Test::HasFailure() || Runs.empty() || !Runs.back().Bunch ||
        Runs.back().Start != Starts)
        return; // the table belongs to a later start
    for (int i = 1; i < ParticleCount; ++i) {
        const TParticle& p = Particles[i];
        const bool inside = 0 < p.X && p.X <= 2.8L;
        const bool waiting = p.X == 0 && p.PixelX == -1 && p.PixelY == -1;
        if (!inside && !waiting) {
            ADD_FAILURE() << "entry " << i << " of " << ParticleCount
                          << " at X = " << static_cast<double>(p.X) << " " << Where();
            return;
        }
    }
}

struct TCandidate {
    std::string Name;
    int Weight;
    std::function<void()> Perform;
};

void AddClick(std::vector<TCandidate>& candidates, QWidget* control, const char* name, int weight,
              QPoint at) {
    if (weight > 0 && Clickable(control, at))
        candidates.push_back(
            {name, weight, [control, at] { QTest::mouseClick(control, Qt::LeftButton, {}, at); }});
}

void AddBar(std::vector<TCandidate>& candidates, QScrollBar* bar, const std::string& name) {
    for (const QStyle::SubControl part :
         {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubPage,
          QStyle::SC_ScrollBarAddPage}) {
        const QRect rect = BarPart(bar, part);
        if (!rect.isEmpty())
            AddClick(candidates, bar, (name + " click").c_str(), 1, rect.center());
    }
    if (!Clickable(bar, BarPart(bar, QStyle::SC_ScrollBarSlider).center()))
        return;
    candidates.push_back({name + " drag", 3, [bar] { DragThumb(bar); }});
    candidates.push_back({name + " key", 3, [bar] {
                              static const Qt::Key keys[] = {Qt::Key_Home,   Qt::Key_End,
                                                             Qt::Key_Left,   Qt::Key_Right,
                                                             Qt::Key_PageUp, Qt::Key_PageDown};
                              QTest::keyClick(bar, keys[Uniform(0, 5)]);
                          }});
}

void AddTyping(std::vector<TCandidate>& candidates, QLineEdit* edit, const char* name) {
    const QPoint at = edit->rect().center();
    if (!Clickable(edit, at))
        return;
    candidates.push_back({std::string("type into ") + name, 1, [edit, at] {
                              QTest::mouseClick(edit, Qt::LeftButton, {}, at);
                              Typing = true;
                              QTest::keyClicks(edit, RandomTyping());
                              Typing = false;
                          }});
}

// The window's close as the last action: "Ende" when it can be clicked, or the close box.
void CloseWindow() {
    CloseRequested = true;
    if (Uniform(0, 1) == 0 && Clickable(Form->Button2, Form->Button2->rect().center())) {
        LastAction = "Ende";
        QTest::mouseClick(Form->Button2, Qt::LeftButton);
    } else {
        LastAction = "close box";
        QCoreApplication::postEvent(Form->windowHandle(), new QCloseEvent);
    }
}

void Act() {
    if (CloseRequested)
        return;
    // After the first failure the sequence ends, so that the report shows where it began.
    if (Actions == Budget || ::testing::Test::HasFailure()) {
        CloseWindow();
        return;
    }
    ++Actions;
    const int startWeight = Runs.size() < kMaxDepth ? 5 : 0;
    const QPoint radio(6, 8);
    std::vector<TCandidate> candidates;
    AddClick(candidates, Form->Button5, "Start: einzelnes Teilchen", startWeight,
             Form->Button5->rect().center());
    AddClick(candidates, Form->Button4, "Start: Teilchenpakete", startWeight,
             Form->Button4->rect().center());
    const std::pair<QPushButton*, int> buttons[] = {
        {Form->Button6, 3}, {Form->Button7, 4},  {Form->Button10, 2}, {Form->Button3, 1},
        {Form->Button1, 4}, {Form->Button11, 2}, {Form->Button9, 2},  {Form->Button8, 2},
    };
    for (const auto& [button, weight] : buttons)
        AddClick(candidates, button, button->text().toStdString().c_str(), weight,
                 button->rect().center());
    for (QRadioButton* r : {Form->RadioButton1, Form->RadioButton2, Form->RadioButton3,
                            Form->RadioButton4, Form->RadioButton5})
        AddClick(candidates, r, r->text().toStdString().c_str(), 1, radio);
    AddBar(candidates, Form->ScrollBar1, "voltage");
    AddBar(candidates, Form->ScrollBar2, "speed");
    AddBar(candidates, Form->ScrollBar3, "frequency");
    AddBar(candidates, Form->ScrollBox1->verticalScrollBar(), "info page");
    if (!Runs.empty() && !Paused) // the user watches the run for a while
        candidates.push_back({"watch", 1, [] {
                                  PumpsUntilAction = Uniform(0, 9) > 0 ? Uniform(5000, 30000)
                                                                       : Uniform(30000, 100000);
                              }});
    AddTyping(candidates, Form->Edit1, "Edit1");
    AddTyping(candidates, Form->Edit2, "Edit2");
    AddTyping(candidates, Form->Edit3, "Edit3");
    AddTyping(candidates, Form->Edit4, "Edit4");

    int total = 0;
    for (const TCandidate& c : candidates)
        total += c.Weight;
    ASSERT_GT(total, 0) << "nothing to click " << Where();
    int pick = Uniform(0, total - 1);
    for (const TCandidate& c : candidates) {
        if (pick < c.Weight) {
            LastAction = c.Name + " at depth " + std::to_string(Runs.size());
            c.Perform();
            break;
        }
        pick -= c.Weight;
    }
    CheckWindow();
}

void MonkeyPump() {
    ++PumpCalls;
    if (CloseRequested && !Form->isVisible()) {
        if (++PumpsAfterClose == 1)
            ADD_FAILURE() << "a run calls the pump after the window has closed";
        StopRequested = true;
        Paused = false;
    }
    // A run that had a start pressed inside it ends when that run has ended; it may only go on
    // spinning in its pause.
    if (!Runs.empty() && Runs.back().Start != Starts && !::testing::Test::HasFailure()) {
        EXPECT_TRUE(Paused) << "a run goes on after the run started inside it has ended "
                            << Where();
    }
    CheckBunchTable();
    QCoreApplication::processEvents();
    if (--PumpsUntilAction > 0)
        return;
    PumpsUntilAction = NextPause();
    Act();
}

// A start handler blanks the result fields first: a run begins.
void ObserveFinalSpeedField(std::string_view text) {
    if (text == kBlank.toStdString()) {
        Runs.push_back({!SingleMode, ++Starts});
        DeepestNesting = std::max<int>(DeepestNesting, static_cast<int>(Runs.size()));
    }
    FixtureFinalSpeedField(text);
}

uint64_t SeedFromEnvironment() {
    bool ok = false;
    const qulonglong seed = qEnvironmentVariable("VELANTOR_MONKEY_SEED").toULongLong(&ok);
    return ok ? seed : std::random_device{}();
}

class Monkey : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        Form = form.get();
        bool ok = false;
        Budget = qEnvironmentVariable("VELANTOR_MONKEY_STEPS").toInt(&ok);
        if (!ok || Budget <= 0)
            Budget = kShortActions;
        Actions = 0;
        LastAction = "none";
        Runs.clear();
        Starts = DeepestNesting = LargestParticleCount = 0;
        PumpCalls = 0;
        PumpsUntilAction = 1;
        CloseRequested = false;
        PumpsAfterClose = 0;
        RunHooks.ProcessEvents = MonkeyPump;
        FixtureFinalSpeedField = RunHooks.SetFinalSpeedField;
        RunHooks.SetFinalSpeedField = ObserveFinalSpeedField;
        // Connected after the window's own handlers: called when a start handler has returned.
        for (QPushButton* start : {form->Button4, form->Button5})
            QObject::connect(start, &QPushButton::clicked, form.get(), [start] {
                ASSERT_FALSE(Runs.empty()) << Where();
                EXPECT_EQ(Runs.back().Bunch, start == Form->Button4) << Where();
                Runs.pop_back();
            });
        for (QLineEdit* edit : {form->Edit1, form->Edit2, form->Edit3, form->Edit4})
            QObject::connect(edit, &QLineEdit::textChanged, form.get(),
                             [edit](const QString& text) { CheckFieldWrite(edit, text); });
    }
};

TEST_F(Monkey, RandomActionsKeepTheWindowConsistentAndTheCloseEndsEveryRun) {
    const uint64_t seed = SeedFromEnvironment();
    SCOPED_TRACE("replay with VELANTOR_MONKEY_SEED=" + std::to_string(seed));
    Random.seed(seed);
    SeedRandom(static_cast<uint32_t>(seed)); // the injection positions too

    while (form->isVisible()) {
        Act();
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();

    std::printf("monkey seed %llu: %d actions, %lld pump calls, %d starts, nesting depth %d, "
                "largest ParticleCount %d\n",
                static_cast<unsigned long long>(seed), Actions, static_cast<long long>(PumpCalls),
                Starts, DeepestNesting, LargestParticleCount);
    EXPECT_TRUE(Runs.empty()) << Runs.size() << " runs still in progress after the close";
    EXPECT_EQ(PumpsAfterClose, 0);
    EXPECT_TRUE(StopRequested);
    EXPECT_FALSE(Paused);
    EXPECT_GE(DeepestNesting, 2) << "no start was pressed inside a run";
}

} // namespace
} // namespace velantor::test
