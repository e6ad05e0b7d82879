// What the main program shows and uses of the installed card.
#pragma once

#include <cstdint>
#include <string>

struct CardInfo {
    std::string subsystemId;
    std::string deviceId;
    std::string driverKey;
    std::string modelName;
    std::string chipType;
    uint16_t memoryMb = 0;
    std::string memorySizeText;
    std::string biosVersion;
    // The display mode in force.
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t bitsPerPixel = 0;
    int32_t refreshRate = 0;
};
