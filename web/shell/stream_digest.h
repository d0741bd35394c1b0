// The digest of a hook stream: every call a run makes through the hook table, with its
// arguments, and every answer the shell gives, hashed as it passes on to the shell's own hooks.
// The desktop window and the page record their streams with it, so the two can be compared.
#pragma once

#include <cstdint>

#include "model/run_state.h"

namespace velantor {

struct TStreamDigest {
    uint64_t Hash = 14695981039346656037ull; ///< FNV-1a
    int64_t Calls = 0;
    int64_t Pumps = 0; ///< the event pump calls among them
};

/// From now on every hook of `hooks` records into the digest before it calls what the table held;
/// the digest starts afresh.
void RecordStream(TRunHooks& hooks);
/// What has been recorded since RecordStream.
TStreamDigest RecordedStream();

} // namespace velantor
