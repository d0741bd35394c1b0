// Each hook of the recording table: one letter for the call, then its arguments (a query only
// by its letter: its answer shows in what follows), as the model's stream tests write them.
#include "web/shell/stream_digest.h"

#include <cstring>
#include <string_view>

namespace velantor {
namespace {

TRunHooks Recorded; // the shell's own hooks, which the recording ones call
// Each RecordStream resets it to its initial values, so Hash starts again from the FNV offset
// basis and both counters from zero.
TStreamDigest Digest;

// One FNV-1a step per byte: xor the byte in, then multiply by the 64-bit FNV prime, wrapping
// modulo 2^64. Bytes go in memory order, so integers hash alike on two machines only when their
// byte order agrees.
void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        Digest.Hash = (Digest.Hash ^ p[i]) * 1099511628211ull;
}
void Int(int64_t v) {
    Bytes(&v, sizeof v);
}
// Counts the call and hashes its letter before any argument, so in the hashed stream each call's
// letter comes before its arguments.
void Op(char op) {
    ++Digest.Calls;
    Bytes(&op, 1);
}
// The length goes in first, so the same characters split differently, "ab" then "c" against "a"
// then "bc", give different hashes.
void Text(std::string_view s) {
    Int(static_cast<int64_t>(s.size()));
    Bytes(s.data(), s.size());
}

} // namespace

void RecordStream(TRunHooks& hooks) {
    // The copy is taken before any hook is replaced, so each recording lambda forwards to the
    // shell's hook. The lambdas capture nothing and reach the shell's hooks only through this
    // global.
    Recorded = hooks;
    Digest = {};
    hooks.ProcessEvents = [] {
        Op('p');
        ++Digest.Pumps;
        Recorded.ProcessEvents();
    };
    hooks.ShowPolarity = [](int32_t sign) {
        Op('s');
        Int(sign);
        Recorded.ShowPolarity(sign);
    };
    hooks.SetNotXorPen = [] {
        Op('n');
        Recorded.SetNotXorPen();
    };
    hooks.DrawParticleMarker = [](int32_t x, int32_t y, int w) {
        Op('m');
        Int(x);
        Int(y);
        Int(w);
        Recorded.DrawParticleMarker(x, y, w);
    };
    hooks.BlitView = [] {
        Op('b');
        Recorded.BlitView();
    };
    hooks.ResetViewBuffer = [] {
        Op('r');
        Recorded.ResetViewBuffer();
    };
    hooks.PlotTracePoint = [](int32_t tx, double v) {
        Op('t');
        Int(tx);
        int64_t bits; // the double's bit pattern
        // Hashing the bits rather than the number makes 0.0 and -0.0, or two values one last bit
        // apart, count as different calls.
        std::memcpy(&bits, &v, sizeof bits);
        Int(bits);
        Recorded.PlotTracePoint(tx, v);
    };
    hooks.DrawGapMarker = [](int32_t tx) {
        Op('g');
        Int(tx);
        Recorded.DrawGapMarker(tx);
    };
    hooks.RestartSweep = [] {
        Op('w');
        Recorded.RestartSweep();
    };
    hooks.ResetView = [] {
        Op('v');
        Recorded.ResetView();
    };
    hooks.VoltagePosition = [] {
        Op('U');
        return Recorded.VoltagePosition();
    };
    hooks.SpeedPosition = [] {
        Op('S');
        return Recorded.SpeedPosition();
    };
    hooks.TraceConstant = [] {
        Op('K');
        return Recorded.TraceConstant();
    };
    hooks.TraceVariable = [] {
        Op('V');
        return Recorded.TraceVariable();
    };
    hooks.SetFinalSpeedField = [](std::string_view text) {
        Op('1');
        Text(text);
        Recorded.SetFinalSpeedField(text);
    };
    hooks.SetFlightTimeField = [](std::string_view text) {
        Op('4');
        Text(text);
        Recorded.SetFlightTimeField(text);
    };
}

TStreamDigest RecordedStream() {
    return Digest;
}

} // namespace velantor
