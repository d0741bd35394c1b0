// The desktop window given the events the page recorded, each at the point where the page
// handled it: between runs, or inside the run's event pump call of the same number. Prints the
// window's hook stream digest as the page reports its own, "HASH CALLS", then what the window
// announced, one a line.
//
// Usage: web_desktop_stream SEED EVENTS_FILE, the file as velantor_recorded_events writes it.
#include <QAbstractButton>
#include <QDynamicPropertyChangeEvent>
#include <QApplication>
#include <QScrollBar>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/form1.h"
#include "model/particles.h"
#include "model/run_state.h"
#include "web/shell/stream_digest.h"
#include "window/controls.h"

using namespace velantor;

namespace {

struct TRecordedEvent {
    int64_t Pumps;
    bool InPump;
    TControl Control;
    int Position;
};

std::vector<TRecordedEvent> Events;
size_t Next = 0;
void (*WindowPump)() = nullptr;

// What the user's press, choice or drag does to the real control.
void Perform(const TRecordedEvent& e) {
    QWidget* control = Form1->Control(e.Control);
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->click();
    else if (auto* bar = qobject_cast<QScrollBar*>(control))
        bar->setValue(e.Position);
}

// What the window announces, one text for each announcement. The live line gathers what one
// pass of the event loop announces into one pending text ("A. B") and says it at the next pass;
// each announcement is the part that a change of that pending text adds.
class TAnnouncements : public QObject {
public:
    std::string Said;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::DynamicPropertyChange)
            return false;
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
        if (name != "velantor.pendingAnnouncement")
            return false;
        const QString pending = watched->property(name).toString();
        // A closed window says nothing more: its next pass never comes.
        if (!pending.isEmpty() && Form1->isVisible())
            Said += pending.mid(Pending.isEmpty() ? 0 : Pending.size() + 2).toStdString() + '\n';
        Pending = pending;
        return false;
    }

private:
    QString Pending;
};

// Inside pump call k: the window's own pump, then every event the page handled in its call k.
void ReplayingPump() {
    WindowPump();
    while (Next < Events.size() && Events[Next].InPump &&
           Events[Next].Pumps == RecordedStream().Pumps)
        Perform(Events[Next++]);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: web_desktop_stream SEED EVENTS_FILE\n");
        return 2;
    }
    std::ifstream file(argv[2]);
    for (TRecordedEvent e;;) {
        int inPump = 0, control = 0;
        if (!(file >> e.Pumps >> inPump >> control >> e.Position))
            break;
        e.InPump = inPump != 0;
        e.Control = static_cast<TControl>(control);
        Events.push_back(e);
    }
    QApplication application(argc, argv);
    TAnnouncements announcements;
    application.installEventFilter(&announcements);
    TForm1 form;
    form.show();
    SeedRandom(static_cast<uint32_t>(std::stoul(argv[1])));
    WindowPump = RunHooks.ProcessEvents;
    RunHooks.ProcessEvents = ReplayingPump;
    RecordStream(RunHooks);
    while (Next < Events.size()) {
        const TRecordedEvent& e = Events[Next++];
        if (e.InPump) {
            std::fprintf(stderr,
                         "event %zu was handled in pump call %lld, which the window's runs "
                         "did not reach (they made %lld)\n",
                         Next, static_cast<long long>(e.Pumps),
                         static_cast<long long>(RecordedStream().Pumps));
            return 1;
        }
        Perform(e);
    }
    const TStreamDigest d = RecordedStream();
    std::printf("%016llx %lld\n", static_cast<unsigned long long>(d.Hash),
                static_cast<long long>(d.Calls));
    std::printf("%s", announcements.Said.c_str());
    return 0;
}
