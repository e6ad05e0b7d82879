// One display mode.
#pragma once

#include <cstdint>

struct DisplayMode {
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t bitsPerPixel = 0;
    int32_t refreshRate = 0;  // Hz; 0 the adapter's default rate, -1 the optimal rate

    bool operator==(const DisplayMode& o) const {
        return width == o.width && height == o.height && bitsPerPixel == o.bitsPerPixel && refreshRate == o.refreshRate;
    }
    bool operator!=(const DisplayMode& o) const { return !(*this == o); }
};
