// The most energy the line can give a particle: what the beam's statistics, its pictures and the
// worksheet compare energies with.
#pragma once

#include <cstdint>

namespace velantor::material {

/// The most a particle can have after the pre-acceleration and gaps 1 to `gaps`, in thousandths
/// of q U: the pre-acceleration's q U and each gap's factor (stated to three decimals) times q U.
int64_t EnergyLimitThousandths(int gaps);

} // namespace velantor::material
