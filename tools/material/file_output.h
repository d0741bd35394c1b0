// Files the runner writes whole or not at all: the animation and the plots.
#pragma once

#include <QByteArray>

#include <string>

namespace velantor::material {

/// Writes data to path atomically: into a temporary file beside it, renamed when complete. On
/// failure no file is left and message says why.
bool WriteFileAtomically(const std::string& path, const QByteArray& data, std::string& message);

/// Whether path could be written by WriteFileAtomically, tried with a temporary file that is
/// removed again; message says why not.
bool CanWriteFile(const std::string& path, std::string& message);

} // namespace velantor::material
