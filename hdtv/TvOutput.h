// Switches the graphics card's TV output on or off through the display
// library's configuration calls: capabilities, configuration, display
// enumeration, then one configuration write.
#pragma once

#include <cstdint>

class AtiLibrary;

class TvOutput {
public:
    // Configuration slots this program handles.
    static constexpr uint32_t kMaxSlots = 2;
    // Display indexes looked at for the TV (one bit each in a mask).
    static constexpr uint32_t kMaxDisplays = 32;

    // The library must stay bound while the object is used.
    explicit TvOutput(const AtiLibrary& library);

    // True when a new configuration was handed to the library. Nothing is
    // done when an entry point is missing, a capability or configuration read
    // fails, or the library reports a slot count this program cannot hold.
    bool SetTvOutput(bool enable);
    // The same, for the switch at logon.
    bool SetTvOutputAtStartup(bool enable);

    // The display mask of the TV: 1 << index of the first display of type 7;
    // without one, 1 << (1 when enabling, else 0).
    uint32_t FindTvBit(bool enable) const;

    // The configuration change itself: config holds count masks (1..2).
    static void Apply(uint32_t count, uint32_t other, uint32_t tvBit, bool enable, bool atStartup, uint32_t* config);

private:
    bool Switch(bool enable, bool atStartup);

    const AtiLibrary& library;
};
