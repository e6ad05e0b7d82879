// Whole numbers from measured and set values, the same way everywhere: the
// int range is never left and a NaN gives 0.
#pragma once

#include <climits>
#include <cmath>

// The whole part, toward zero.
inline int WholePart(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

// The nearest whole number, halves away from zero (2.5 gives 3, -2.5 gives -3).
inline int Nearest(double v) {
    if (std::isnan(v)) return 0;
    return WholePart(v < 0 ? v - 0.5 : v + 0.5);
}

// The nearest whole number, halves upward (2.5 gives 3, -2.5 gives -2).
inline int NearestUp(double v) { return WholePart(std::floor(v + 0.5)); }
