// Where the frames of a run go: PNG files of the two display areas in a folder, or the window's
// picture of both as frames of an animated GIF.
#pragma once

#include "view/pixels.h"

#include <cstdint>
#include <memory>
#include <string>

namespace velantor::material {

class TFrameSink {
public:
    virtual ~TFrameSink() = default;
    /// The view and the trace of a step as the window shows them; false, with a line on stderr,
    /// when they cannot be kept.
    virtual bool Take(int64_t step, const TPixels& view, const TPixels& trace) = 0;
    /// After the last frame of a successful run; false, with a line on stderr, on failure.
    virtual bool Finish() = 0;
};

/// folder/view-000123.png and folder/trace-000123.png per frame (the step, at least six digits).
std::unique_ptr<TFrameSink> PngFolderSink(const std::string& folder);

/// An animation written to path when the run is done, delayCs hundredths of a second per frame;
/// null, with a line on stderr, when path cannot be written.
std::unique_ptr<TFrameSink> GifSink(const std::string& path, int delayCs);

} // namespace velantor::material
