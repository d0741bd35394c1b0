// The line's energy limit, from the gaps' factors of the model's line.
#include "energy_limit.h"

#include "model/line.h"

#include <cmath>

namespace velantor::material {

int64_t EnergyLimitThousandths(int gaps) {
    int64_t thousandths = 1000;
    for (int k = 1; k <= gaps; ++k)
        thousandths += std::llround(1000 * std::fabs(line_tables::Factor[k]));
    return thousandths;
}

} // namespace velantor::material
