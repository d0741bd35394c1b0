// The GUI application that drawing without a window needs, made so that Qt finds everything it
// looks for and writes no warning on stderr.
#pragma once

#include <QGuiApplication>

#include <memory>

namespace velantor::material {

/// The offscreen platform where there is no display, and a private runtime folder (mode 0700,
/// removed at exit) where the environment names none, as in a cron job or a container; then
/// the application, which sees none of the program's options. Null when one exists already.
std::unique_ptr<QGuiApplication> MakeDrawingApplication();

} // namespace velantor::material
