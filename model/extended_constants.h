// The model's decimal constants that no binary number holds exactly, as the nearest extended
// values. They are written as x87 bit patterns so that every build, whatever its long double,
// has the same bits; a test compares them with the decimal literals on the x87.
#pragma once

#include "model/extended.h"

namespace velantor {

inline constexpr Extended kProtonMass =
    ExtendedFromBits(0x3fa6, 0x8484cbc67d70988f); // 1.67262158e-27
inline constexpr Extended kDeuteronMass =
    ExtendedFromBits(0x3fa7, 0x8473f6ffee12fbe8); // 3.34358348e-27
inline constexpr Extended kTritonMass =
    ExtendedFromBits(0x3fa7, 0xc65ca0316a3c8544); // 5.0073563e-27
inline constexpr Extended kElementaryCharge =
    ExtendedFromBits(0x3fc0, 0xbd26cf78e499fc30); // 1.6021764e-19
inline constexpr Extended kTimeStepUnit = ExtendedFromBits(0x3fd8, 0xafebff0bcb24aaff); // 2.5e-12
inline constexpr Extended kInjectionInterval =
    ExtendedFromBits(0x3fdf, 0xdbe6fecebdedd5bf); // 4e-10
/// Extended-precision 2 pi, shared by every phase of the model: 6.283185307179586476925286766559.
inline constexpr Extended TwoPi = ExtendedFromBits(0x4001, 0xc90fdaa22168c235);
inline constexpr Extended kSignMargin = ExtendedFromBits(0x3fe3, 0x89705f4136b4a597); // 4e-9
inline constexpr Extended kSignMarginGrowth =
    ExtendedFromBits(0x3fca, 0x8a59bfa5a8fb8737); // 1.2e-16
/// Where the single particle has passed the far end of the line: 2.79 m.
inline constexpr Extended SingleRunEnd = ExtendedFromBits(0x4000, 0xb28f5c28f5c28f5c);
/// Beyond this a bunch particle has left the line: 2.8 m.
inline constexpr Extended BunchRunEnd = ExtendedFromBits(0x4000, 0xb333333333333333);
inline constexpr Extended kHalfGapWindow = ExtendedFromBits(0x3ff7, 0xa3d70a3d70a3d70a); // 0.005
inline constexpr Extended kFreshRowTop = ExtendedFromBits(0x3ffc, 0x837b4a2339c0ebee);   // 0.1284
inline constexpr Extended kSingleRow = ExtendedFromBits(0x3ffc, 0xb8a0902de00d1b71);     // 0.1803
inline constexpr Extended kVariableTraceScale = ExtendedFromBits(0x3ffe, 0xb333333333333333); // 0.7
inline constexpr Extended kInjectionCosine = ExtendedFromBits(0x3ffe, 0xfd70a3d70a3d70a4); // 0.99

} // namespace velantor
