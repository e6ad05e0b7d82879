// One quantity measured by the board's hardware-monitor chip: its registers,
// its limits, the user's alert settings and the power-off countdown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Include/base/IniDocument.h"
#include "Include/base/IniReader.h"
#include "Include/base/Rounding.h"

class I2cPort;

// A settings value that was not taken as it stood (see IniProblem).
using ReplacedValue = IniProblem;

class VMItem {
public:
    // How a reading is tested against the limits (the description's "Type").
    enum AlarmKind : uint8_t { kAlarmNever = 0, kAlarmOutside = 1, kAlarmAbove = 2, kAlarmBelow = 3 };
    // The files hold limits, bounds and factors in hundredths.
    static constexpr double kHundredths = 100.0;
    // Seconds in alarm before the power-off, when the settings give none.
    static constexpr int kDefaultShutDownTime = 30;

    VMItem();
    virtual ~VMItem();
    VMItem(const VMItem&) = delete;
    VMItem& operator=(const VMItem&) = delete;

    // Limit test by Type; an item that never delivered a value is never in alarm.
    virtual bool IsAlarm() const;
    virtual void WriteInit();
    virtual void Update();
    virtual void WriteLimits();
    virtual bool LoadDefault(const IniDocument& ini);
    virtual bool ReadChipInfo(const IniDocument& ini);
    virtual bool ReadSettings(bool isDefault, const IniDocument& ini);
    virtual bool WriteSettings(const std::string& path);

    // WriteInit, then WriteLimits.
    void InitChip();

    // One byte from or to register reg of the chip at ChipID.
    bool ReadRegister(uint8_t reg, uint8_t& value);
    bool WriteRegister(uint8_t reg, uint8_t value);

    double GetValue() const { return m_value; }
    void SetValue(double value);
    bool HasValue() const { return m_valueSet; }
    void GetLimits(double& hi, double& lo) const {
        hi = m_hiLimit;
        lo = m_lowLimit;
    }
    void SetLimits(double hi, double lo);
    void GetBounds(double& hi, double& lo) const {
        hi = m_hiBound;
        lo = m_lowBound;
    }
    void SetBounds(double hi, double lo);
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name);
    bool IsEnabled() const { return m_enable; }
    void SetEnable(bool enable);
    bool IsBeepEnabled() const { return m_beep; }
    void SetBeep(bool beep);
    bool IsWarningEnabled() const { return m_warning; }
    void SetWarning(bool warning) { m_warning = warning; }
    bool IsShutDownEnabled() const { return m_shutDown; }
    void SetShutDown(bool shutDown) { m_shutDown = shutDown; }
    int GetShutDownTime() const { return m_shutDownTime; }
    void SetShutDownTime(int seconds) { m_shutDownTime = seconds; }
    bool IsShutDownRequested() const { return m_shutDownRequest; }
    bool IsReadOk() const { return m_readOk; }
    // The bus delivered nothing at the item's last read: its value is the
    // one of an earlier read (or none).
    bool LastReadFailed() const { return m_readFailed; }
    const std::string& GetSection() const { return m_section; }
    void SetSection(const std::string& section);
    void SetBus(I2cPort* bus) { m_bus = bus; }

    uint8_t GetType() const { return m_type; }
    uint8_t GetAddr() const { return m_addr; }
    uint8_t GetHiLimitAddr() const { return m_hiLimitAddr; }
    uint8_t GetLowLimitAddr() const { return m_lowLimitAddr; }
    uint8_t GetChipId() const { return m_chipId; }
    uint8_t GetSpeed() const { return m_speed; }

    // The time source of the power-off countdown: counts and counts per
    // second. Null restores the performance counter.

    static bool FileExists(const std::string& path);

    // While checking, every settings value read is tested: a missing section
    // or key, a value that is not a whole number, one outside its range or
    // one the chip's register cannot hold is replaced by the value in
    // defaults and added to out. EndCheck reads without testing again.
    void BeginCheck(const IniDocument& defaults, std::vector<ReplacedValue>* out);
    void EndCheck();

protected:
    bool ReadChipIni(const IniDocument& ini);
    bool ReadSettingsIni(const IniDocument& ini);
    bool WriteSettingsIni(const std::string& path);

    // Reads the raw byte at Addr into raw (preset 0xCC) and sets the read-ok
    // flag; returns whether the bus delivered the byte.
    bool ReadRaw(uint8_t& raw);
    // Read-modify-write of the bits in mask; nothing is written when the read
    // fails. Returns the write's result.
    bool WriteMasked(uint8_t reg, uint8_t mask, uint8_t bits);
    // The last step of every Update: runs the power-off countdown.
    void RunShutdownCountdown();

    bool IsChecking() const { return m_replaced != nullptr; }
    size_t ReplacedCount() const { return m_replaced ? m_replaced->size() : 0; }
    // Adds a replaced value to the check's list: the text found and what is
    // wrong with it.
    void Replaced(const IniDocument& ini, const char* key, const std::string& text, const std::string& problem) const;
    // While checking, once per check: whether the item's section is in
    // ini; a missing one is listed once and its keys come from the
    // defaults without being listed each.
    void CheckSection(const IniDocument& ini);
    // The checked read of an integer key: the value in ini when it is a
    // whole number within lo..hi, else the one in the defaults.
    int CheckedInt(const IniDocument& ini, const char* key, int def, int lo, int hi) const;
    // Whether the chip's limit register can hold a limit of this value.
    virtual bool LimitFits(double limit) const;
    // The settings an item's limit codes depend on, read by ReadSettingsIni
    // before the limits (the voltage's divider); none by default.
    virtual void ReadLimitScale(const IniDocument& ini);

    // Reads of the description or settings: integers are profile integers.
    static int ReadInt(const IniDocument& ini, const char* section, const char* key, int def);
    static uint8_t ReadByte(const IniDocument& ini, const char* section, const char* key, int def);
    static bool ReadFlag(const IniDocument& ini, const char* section, const char* key);
    int ReadItemInt(const IniDocument& ini, const char* key, int def) const;
    uint8_t ReadItemByte(const IniDocument& ini, const char* key, int def) const;
    bool ReadItemFlag(const IniDocument& ini, const char* key) const;
    bool HasKey(const IniDocument& ini, const char* key) const;
    bool WriteItemString(const std::string& path, const char* key, const std::string& text) const;
    bool WriteItemInt(const std::string& path, const char* key, int value) const;

    // A register code: n kept within 0..255.
    static uint8_t ClampCode(int n);
    // A byte shifted within 8 bits; a shift of 8 or more leaves nothing.
    static uint8_t ShiftLeft(uint8_t v, uint8_t shift);
    static uint8_t ShiftRight(uint8_t v, uint8_t shift);

    I2cPort* m_bus = nullptr;
    uint8_t m_type = 0;
    uint8_t m_addr = 0;
    uint8_t m_hiLimitAddr = 0;
    uint8_t m_lowLimitAddr = 0;
    std::string m_section;
    bool m_shutDownRequest = false;
    int64_t m_frequency = 0;
    int64_t m_alarmSince = 0;
    int m_shutDownTime = kDefaultShutDownTime;
    bool m_readOk = false;
    bool m_readFailed = false;
    uint8_t m_chipId = 0;
    uint8_t m_speed = 0;
    std::string m_name;
    double m_hiLimit = 0.0;
    double m_lowLimit = 0.0;
    double m_hiBound = 0.0;
    double m_lowBound = 0.0;
    double m_value = 0.0;
    bool m_enable = false;
    bool m_warning = false;
    bool m_shutDown = false;
    bool m_beep = false;
    bool m_savedBeep = false;
    bool m_limitsSet = false;
    bool m_boundsSet = false;
    bool m_valueSet = false;
    bool m_nameSet = false;
    bool m_sectionSet = false;

private:
    static int64_t Now();
    // A limit (hundredths) within the bounds, or the default's own value,
    // that the register can hold; else the default's value.
    int CheckedLimit(const IniDocument& ini, const char* key, int value, double lo, double hi) const;

    const IniDocument* m_defaults = nullptr;
    std::vector<ReplacedValue>* m_replaced = nullptr;
    bool m_sectionMissing = false;
    bool m_sectionChecked = false;
};
