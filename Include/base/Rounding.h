// Whole numbers from measured and set values, the same way everywhere: the
// int range is never left and a NaN gives 0.
#pragma once

#include <cmath>

// The whole part, toward zero. Out of line, so that on the x87 unit the value
// is a double when it is cut (its wider form would give 149 for 150).
int WholePart(double v);

// The nearest whole number, halves away from zero (2.5 gives 3, -2.5 gives -3).
int Nearest(double v);

// The nearest whole number, halves upward (2.5 gives 3, -2.5 gives -2).
inline int NearestUp(double v) { return WholePart(std::floor(v + 0.5)); }
