/*
 * Simulates the monitor chip's readings from a small physical model kept in the shared state.
 * Start derives the model's base values from the chip's power-on registers. Advance steps fans and
 * temperatures forward by the ticks elapsed since its last call, then Refresh writes new readings
 * into every monitor chip. Seed turns a reading written from outside into the new base. Voltages
 * are kept without the level offset and without flicker, which Refresh adds back on each write;
 * the first monitor chip alone drives the fans and supplies the base values.
 */
#include "vboard/ChipModel.h"

#include <cmath>

namespace vboard {

namespace {

// Raw 162..236 of the voltage-coded temperature sensor, one value per step.
const uint8_t kTableMiddle[75] = {
    123, 122, 120, 118, 117, 115, 113, 112, 110, 108, 107, 105, 103, 102, 100, 98, 97, 95, 93, 92, 90, 89, 87, 85, 84,
    82,  80,  79,  77,  75,  74,  72,  70,  69,  67,  65,  64,  62,  60,  59,  57, 56, 54, 52, 51, 49, 47, 46, 44, 42,
    41,  39,  37,  36,  34,  32,  31,  29,  27,  26,  24,  23,  21,  19,  18,  16, 14, 13, 11, 9,  8,  6,  4,  2,  1};

struct Table {
    uint8_t v[256];
    Table() {
        // Built once at static initialisation: codes below 162 read 125 degrees, codes above 236
        // read 0, and the codes between come from the list above.
        for (int i = 0; i < 256; ++i) v[i] = i < 162 ? 125 : i > 236 ? 0 : kTableMiddle[i - 162];
    }
};
const Table kTable;

const double kFanTau = 1.5;  // seconds to get most of the way to a new speed
const double kGpuTau = 20.0;
const double kBoardTau = 60.0;
const double kFullRpm = 6000.0;
const uint32_t kMaxGap = 600000;  // ms; longer pauses just settle the model

Device* FirstMonitor(State& state) {
    for (Device& d : state.devices)
        if (d.present && d.kind == kKindMonitor) return &d;
    return nullptr;
}

// Readings offset of the core voltage levels, in 8 mV steps above level 0.
int LevelOffset(uint8_t levelReg) {
    // Only the low nibble counts, so 0x1F and 0xFF both select the 1.50 V level.
    switch (levelReg & 0x0F) {
    case 0x0F: return 0;   // 1.50 V
    case 0x0E: return 6;   // 1.55 V
    case 0x0B: return 13;  // 1.60 V
    case 0x0A: return 19;  // 1.65 V
    default: return -6;    // an unknown code: the regulator falls back low
    }
}

uint8_t ClampByte(long v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// -1, 0 or +1 for one reading in one conversion period: a live board's
// readings flicker by one step now and then.
int Noise(uint32_t period, uint32_t salt) {
    // Mixes the period and the salt into a hash, and two of its twenty residues move the reading.
    // Within one period a reading therefore goes down or up with chance one in twenty each, and
    // repeated calls in that period give the same value.
    uint32_t h = period * 2654435761u ^ salt * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    uint32_t r = h % 20;
    return r == 0 ? -1 : r == 1 ? 1 : 0;
}

}  // namespace

uint8_t ChipModel::FanCount(double rpm, int divisor) {
    if (divisor < 1) divisor = 1;
    // Written as a negation so that NaN, zero and negative speeds all read as stalled (255).
    if (!(rpm >= 1.0)) return 255;
    // Example: 3000 rpm at divisor 2 gives 1350000 / 6000 = 225. 1200 rpm at divisor 1 gives 1125,
    // which is clamped to 255.
    double c = 1350000.0 / (rpm * divisor);
    if (c >= 255.0) return 255;
    return c < 1.0 ? 1 : uint8_t(c);
}

// Linear from 1200 rpm at duty 0 to 6000 rpm at duty 255; duty 128 gives about 3609 rpm.
double ChipModel::DutyToRpm(uint8_t duty) { return 1200.0 + 4800.0 * duty / 255.0; }

// Two bits per fan, starting at bit 4: register 0x90 gives fan 0 code 1 (divisor 2) and fan 1 code
// 2 (divisor 4).
int ChipModel::Divisor(uint8_t divisorReg, int fan) { return 1 << ((divisorReg >> (4 + 2 * fan)) & 3); }

double ChipModel::LevelVolts(uint8_t levelReg, uint8_t level0Raw) {
    // Example: level code 0x0B with a level-0 reading of 180 gives (180 + 13) x 0.008 = 1.544 V.
    return (level0Raw + LevelOffset(levelReg)) * 0.008;
}

const uint8_t* ChipModel::TempTable() { return kTable.v; }

uint8_t ChipModel::TempToRaw(double celsius) {
    int best = 161;
    double bestDiff = 1e9;
    // Scans 161 to 237, which include the 125 and 0 end codes. The strict less-than keeps the
    // lowest code on ties, so a temperature shared by several codes maps to the first of them.
    for (int raw = 161; raw <= 237; ++raw) {
        double diff = std::fabs(kTable.v[raw] - celsius);
        if (diff < bestDiff) {
            bestDiff = diff;
            best = raw;
        }
    }
    return uint8_t(best);
}

bool ChipModel::IsReading(uint8_t reg) {
    return (reg >= mon::kVolt1 && reg <= mon::kVolt4) || (reg >= mon::kTemp1 && reg <= mon::kFan2);
}

void ChipModel::Start(State& state) {
    ModelState& m = state.model;
    m.tickValid = 0;
    m.gpuTemp = m.boardTemp = m.ambient;
    m.fanRpm[0] = m.fanRpm[1] = 0;
    Device* chip = FirstMonitor(state);
    if (!chip) return;
    uint8_t* r = chip->regs;
    // The level offset is removed so the stored value is the level-0 reading; Refresh adds the
    // offset of the current level back.
    m.volt1Raw = ClampByte(long(r[mon::kVolt1]) - LevelOffset(r[mon::kLevel]));
    for (int i = 0; i < 3; ++i) m.voltRaw[i] = r[mon::kVolt2 + i];
    m.gpuTemp = r[mon::kTemp1];
    m.boardTemp = kTable.v[r[mon::kTemp2]];
    for (int i = 0; i < 2; ++i) m.fanRpm[i] = m.stalled[i] ? 0.0f : float(DutyToRpm(r[mon::kDuty1 + i]));
    // The readings of the description stand exactly as written until the
    // model runs (the table maps several raw codes to one temperature).
    uint8_t temp2 = r[mon::kTemp2];
    // Period 0 writes readings without flicker. Temp2 is put back afterwards because TempToRaw
    // returns the first code for a temperature, which can differ from the code the description
    // wrote.
    for (Device& d : state.devices)
        if (d.present && d.kind == kKindMonitor) Refresh(state, d, 0);
    r[mon::kTemp2] = temp2;
}

void ChipModel::Advance(State& state, uint32_t now) {
    ModelState& m = state.model;
    if (m.frozen) {
        // Keeping the tick current while frozen means that thawing does not replay the frozen time
        // as one jump.
        m.lastTick = now;
        m.tickValid = 1;
        return;
    }
    uint32_t gap = m.tickValid ? now - m.lastTick : 0;  // unsigned: safe across the wrap
    if (gap > kMaxGap) gap = kMaxGap;
    m.lastTick = now;
    m.tickValid = 1;
    // On the first call the gap is 0, so Step does nothing, but the readings are still refreshed.
    Step(state, gap / 1000.0);
    for (Device& d : state.devices)
        if (d.present && d.kind == kKindMonitor) Refresh(state, d, now / 1000 + 1);
}

void ChipModel::Seed(State& state, uint8_t reg, uint8_t value) {
    ModelState& m = state.model;
    Device* chip = FirstMonitor(state);
    // Any other register leaves the model unchanged; the fans follow their duty instead.
    if (!chip) return;
    switch (reg) {
    case mon::kVolt1: m.volt1Raw = ClampByte(long(value) - LevelOffset(chip->regs[mon::kLevel])); break;
    case mon::kVolt2:
    case mon::kVolt3:
    case mon::kVolt4: m.voltRaw[reg - mon::kVolt2] = value; break;
    case mon::kTemp1: m.gpuTemp = value; break;
    case mon::kTemp2: m.boardTemp = kTable.v[value]; break;
    default: break;
    }
}

void ChipModel::Step(State& state, double seconds) {
    if (seconds <= 0) return;
    ModelState& m = state.model;
    Device* chip = FirstMonitor(state);
    // Sub-steps are at most 0.5 s, with at most 240 of them: 1.2 s gives 3 steps of 0.4 s, and the
    // 600 s maximum gap gives 240 steps of 2.5 s.
    int n = int(std::ceil(seconds / 0.5));
    if (n > 240) n = 240;
    double h = seconds / n;
    // Each factor is the fraction of the remaining distance that an exponential approach covers in
    // h seconds, so for a fixed target the result does not depend on the step size.
    double fanK = 1.0 - std::exp(-h / kFanTau);
    double gpuK = 1.0 - std::exp(-h / kGpuTau);
    double boardK = 1.0 - std::exp(-h / kBoardTau);
    // Clocks are stored in 10 kHz units, so 27500 becomes 275 MHz.
    double core = state.clocks.coreCurrent / 100.0;
    double mem = state.clocks.memCurrent / 100.0;
    for (int i = 0; i < n; ++i) {
        for (int f = 0; f < 2; ++f) {
            double target = 0.0;
            if (chip && !m.stalled[f]) target = DutyToRpm(chip->regs[mon::kDuty1 + f]);
            m.fanRpm[f] += float((target - m.fanRpm[f]) * fanK);
        }
        double airflow = m.fanRpm[0] / kFullRpm;
        if (airflow > 1.0) airflow = 1.0;
        // Fan 0 alone sets the airflow. Example: ambient 25 C with core 275 MHz and memory 270 MHz
        // gives a target of 25 + 44.55 + 2.7 = 72.25 C with the fan stopped, and 52.45 C at full
        // airflow.
        double gpuTarget = m.ambient + core * 0.09 * (1.8 - 0.8 * airflow) + mem * 0.01;
        m.gpuTemp += float((gpuTarget - m.gpuTemp) * gpuK);
        double boardTarget = m.ambient + 3.0 + (m.gpuTemp - m.ambient) * 0.45;
        m.boardTemp += float((boardTarget - m.boardTemp) * boardK);
    }
}

void ChipModel::Refresh(State& state, Device& chip, uint32_t period) {
    uint8_t* r = chip.regs;
    if (!(r[mon::kConfig] & 0x01)) return;  // monitoring stopped: readings hold
    const ModelState& m = state.model;
    // The salt joins the chip address and the register, so chips and registers flicker
    // independently.
    auto noise = [&](uint8_t reg) { return period ? Noise(period, uint32_t(chip.address) << 8 | reg) : 0; };
    r[mon::kVolt1] = ClampByte(long(m.volt1Raw) + LevelOffset(r[mon::kLevel]) + noise(mon::kVolt1));
    for (int i = 0; i < 3; ++i) r[mon::kVolt2 + i] = ClampByte(long(m.voltRaw[i]) + noise(uint8_t(mon::kVolt2 + i)));
    r[mon::kTemp1] = ClampByte(std::lround(m.gpuTemp));
    r[mon::kTemp2] = TempToRaw(m.boardTemp);
    for (int f = 0; f < 2; ++f) {
        uint8_t& count = r[mon::kFan1 + f];
        if (!(r[mon::kConfig] & (0x02 << f))) {
            count = 255;  // tachometer input off
            continue;
        }
        // Fan flicker is 0.4 percent of the speed rather than one count.
        double rpm = m.fanRpm[f] * (1.0 + 0.004 * noise(uint8_t(mon::kFan1 + f)));
        count = FanCount(rpm, Divisor(r[mon::kDivisor], f));
    }
}

}  // namespace vboard
