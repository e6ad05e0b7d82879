/*
 * Converts driver clock readings to whole MHz and derives a record's allowed range from its
 * default value.
 */
#include "adapter/ClockRecord.h"

uint16_t ClockRecord::FromTenKHz(uint32_t tenKHz) { return static_cast<uint16_t>((tenKHz + 50u) / 100u); }

uint16_t ClockRecord::FromMhz(float mhz) {
    // Written so that NaN fails the test as well.
    if (!(mhz >= 0.0f && mhz < 65535.5f)) return 0;
    return static_cast<uint16_t>(mhz + 0.5f);
}

void ClockRecord::SetDefault(uint16_t defaultMhz) {
    value = defaultMhz;
    // A default of 300 gives an upper bound of 600 and a lower bound of 120.
    upper = static_cast<uint16_t>(static_cast<uint32_t>(defaultMhz) * 20u / 10u);
    lower = static_cast<uint16_t>(static_cast<uint32_t>(defaultMhz) * 4u / 10u);
}
