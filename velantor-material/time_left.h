// How long a job took and how long it still takes, in the window's words and the locale's
// decimal separator: the shared texts for the Qt window.
#pragma once

#include "material_page.h"
#include "material_pages/job_texts.h"

#include <QString>

namespace velantor::material_window {

using material_pages::TTimeLeft;

/// "0,4 s" below ten seconds, "38 s", "2 min 5 s", "1 h 12 min".
inline QString DurationText(double seconds) {
    return QString::fromStdString(material_pages::DurationText(seconds, DecimalSeparator()));
}

/// "noch etwa 40 s", "noch etwa 38 min"
inline QString TimeLeftText(double seconds) {
    return QString::fromStdString(material_pages::TimeLeftText(seconds));
}

} // namespace velantor::material_window
