// Without XDG_RUNTIME_DIR Qt falls back to a shared folder under /tmp and warns; a folder of the
// process's own is the safe form of the same. It goes at exit with the static object, and on a
// signal with the runner's handlers.
#include "drawing_application.h"

#include "interruption.h"

#include "view_qt/offscreen_platform.h"

#include <QTemporaryDir>
#include <QtGlobal>

namespace velantor::material {

std::unique_ptr<QGuiApplication> MakeDrawingApplication() {
    if (QGuiApplication::instance())
        return nullptr;
    ChooseOffscreenWithoutDisplay();
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const TSignalsHeld held;      // made and registered as one
        static QTemporaryDir runtime; // QTemporaryDir makes it readable by its owner only
        static const TRemovedOnSignal removed(QFile::encodeName(runtime.path()).toStdString(),
                                              true);
        if (runtime.isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    static int argc = 1;
    static char name[] = "velantor-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace velantor::material
