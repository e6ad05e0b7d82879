/*
 * Clamps before casting, so 1e20 gives INT_MAX and -1e20 gives INT_MIN rather than an out-of-range
 * cast.
 */
#include "Include/base/Rounding.h"

#include <climits>

int WholePart(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

int Nearest(double v) {
    if (std::isnan(v)) return 0;
    return WholePart(v < 0 ? v - 0.5 : v + 0.5);
}
