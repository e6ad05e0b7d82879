// Behaviour of the hardware-monitor chip and the physics behind its readings:
// fans follow their duty registers, temperatures follow the core clock and the
// airflow, the core voltage follows the level register.
#pragma once

#include <cstdint>

#include "vboard/BoardState.h"

namespace vboard {

// Register map of the monitor chip.
namespace mon {
enum : uint8_t {
    kVolt1 = 0x20,
    kVolt2 = 0x21,
    kVolt3 = 0x22,
    kVolt4 = 0x23,
    kTemp1 = 0x26,
    kTemp2 = 0x27,
    kFan1 = 0x28,
    kFan2 = 0x29,
    kConfig = 0x40,   // bit 0 monitoring, bit 1 fan1 tach, bit 2 fan2 tach
    kDivisor = 0x47,  // fan1 bits 4-5, fan2 bits 6-7
    kDuty1 = 0x4A,
    kDuty2 = 0x4B,
    kLed = 0x4C,
    kLevel = 0x4D,  // low nibble: core voltage level code
};
}

class ChipModel {
public:
    // Tachometer count for a fan turning at `rpm` with `divisor`:
    // 1350000 / (rpm x divisor), 255 when stalled or too slow to measure.
    static uint8_t FanCount(double rpm, int divisor);
    // Speed a fan settles at for a duty value (255 = full speed).
    static double DutyToRpm(uint8_t duty);
    // Divisor programmed for fan 0 or 1 in the divisor register.
    static int Divisor(uint8_t divisorReg, int fan);
    // Core voltage selected by a level register value.
    static double LevelVolts(uint8_t levelReg, uint8_t level0Raw);
    // Voltage-coded temperature: the 256-entry raw -> degrees C table, and the
    // raw code that reads closest to a temperature.
    static const uint8_t* TempTable();
    static uint8_t TempToRaw(double celsius);
    // True for the registers the chip computes itself (read-only on the bus).
    static bool IsReading(uint8_t reg);

    // Puts the model at rest for the monitor chip's power-on registers.
    static void Start(State& state);
    // Runs the model up to GetTickCount value `now` and refreshes the readings
    // of every monitor chip. Does nothing while frozen.
    static void Advance(State& state, uint32_t now);
    // A reading set from outside becomes the model's new starting point.
    static void Seed(State& state, uint8_t reg, uint8_t value);

private:
    static void Step(State& state, double seconds);
    static void Refresh(State& state, Device& chip, uint32_t period);  // period 0: no flicker
};

}  // namespace vboard
