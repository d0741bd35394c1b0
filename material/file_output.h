// Files written whole or not at all: the frames, the animations, the plots and the worksheets of
// the runner, and what the material window saves.
#pragma once

#include "failure.h"

#include <optional>
#include <string>
#include <string_view>

namespace velantor::material {

/// Why a file was not written: the reason code and the system's words for it.
struct TWriteError {
    TFailure Failure = TFailure::Io;
    std::string Path;   ///< the target as given
    std::string Reason; ///< "No space left on device", "it is not a regular file"
    /// "cannot write PATH: REASON"
    std::string Message() const { return "cannot write " + Path + ": " + Reason; }
};

/// The file path names: through each link, dangling or not, its target (relative to the link's
/// folder), as far as the kernel follows links; path itself when it is no link.
std::string FileBehindLinks(const std::string& path);

/// Writes data to path (bytes as the system takes them; through a link, dangling or not, to the
/// file behind it, and the link kept): into a
/// temporary file in the target's folder, each write, the flush to the disk and the close
/// checked, then renamed over the target. On failure the temporary file is removed, the target
/// is as it was, and the error says why. A target that exists and is not a regular file (a
/// folder, a device, a FIFO, or a link to one) is left alone.
std::optional<TWriteError> WriteFileAtomically(const std::string& path, std::string_view data);

/// Whether path could be written, found without writing it: its name fits the file system, it
/// is no other kind of file, and its folder takes a new file (tried and removed again).
std::optional<TWriteError> CheckWritable(const std::string& path);

/// The checks of CheckWritable that need no folder: the name's length and what the target is.
/// These are the command line's, refused before anything runs.
std::optional<TWriteError> CheckTargetName(const std::string& path);

} // namespace velantor::material
