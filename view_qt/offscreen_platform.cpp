// The choice of the offscreen platform where there is no display.
#include "view_qt/offscreen_platform.h"

#include <QByteArray>
#include <QtGlobal>

namespace velantor {

void ChooseOffscreenWithoutDisplay() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace velantor
