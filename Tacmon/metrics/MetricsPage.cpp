/*
 * Renders a MetricsSnapshot as a page in the Prometheus text exposition format. Build walks the
 * snapshot's items once per metric family, and a private Page object writes each family's HELP and
 * TYPE lines followed by its samples, every sample labelled with card and model. Families come in
 * a fixed order, and each family's samples follow its header without interruption. A family with
 * no samples is left out, and an invalid snapshot yields an empty page.
 */
#include "Tacmon/metrics/MetricsPage.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace MetricsPage {

const char kContentType[] = "text/plain; version=0.0.4; charset=utf-8";

// Escapes the three characters the format reserves in label values: a quote becomes
// backslash-quote, a backslash is doubled and a line break becomes backslash-n.
std::string EscapeLabel(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '\\') out += "\\\\";
        else if (c == '"') out += "\\\"";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

std::string FormatValue(double value) {
    // NaN and the infinities are spelled as the format expects rather than left to printf.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
    char text[40];
    // Whole numbers as such ("270", not "2.7e+02").
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        std::snprintf(text, sizeof(text), "%.0f", value);
        return text;
    }
    // Tries 1 to 17 significant digits and keeps the first text that reads back as the same
    // double: 0.1 stops at 1 digit, 1.37 at 3. Seventeen digits always read back exactly, so the
    // loop ends with a faithful text.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof(text), "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

namespace {

class Page {
public:
    explicit Page(const MetricsSnapshot& s) : m_s(s) {}

    // Sets the name that every later Sample call writes, until the next Family.
    void Family(const char* name, const char* type, const char* help) {
        m_name = name;
        m_out += "# HELP ";
        m_out += name;
        m_out += ' ';
        m_out += help;
        m_out += "\n# TYPE ";
        m_out += name;
        m_out += ' ';
        m_out += type;
        m_out += '\n';
    }

    // One sample of the current family; `extra` holds further labels
    // already formatted ("clock=\"core\"").
    void Sample(const std::string* item, const std::string& extra, double value) {
        m_out += m_name;
        m_out += "{card=\"" + EscapeLabel(m_s.card) + "\",model=\"" + EscapeLabel(m_s.model) + "\"";
        if (item) m_out += ",item=\"" + EscapeLabel(*item) + "\"";
        if (!extra.empty()) m_out += "," + extra;
        m_out += "} ";
        m_out += FormatValue(value);
        m_out += '\n';
    }

    const std::string& Text() const { return m_out; }

private:
    const MetricsSnapshot& m_s;
    std::string m_name;
    std::string m_out;
};

struct KindNames {
    MetricsItem::Kind kind;
    const char* value;
    const char* valueHelp;
    const char* limit;
    const char* limitHelp;
};

// One row per item kind, naming its reading family and its limit family.
const KindNames kKinds[] = {
    {MetricsItem::kVoltage, "tacmon_voltage_volts", "Voltage reading of the board's monitor chip.",
     "tacmon_voltage_limit_volts", "Warning limits of a voltage reading."},
    {MetricsItem::kTemperature, "tacmon_temperature_celsius", "Temperature reading of the board's monitor chip.",
     "tacmon_temperature_limit_celsius", "Warning limits of a temperature reading."},
    {MetricsItem::kFan, "tacmon_fan_rpm", "Fan speed in revolutions per minute.", "tacmon_fan_limit_rpm",
     "Warning limits of a fan speed."},
};

const char* const kZones[] = {"high", "middle", "low"};

}  // namespace

std::string Build(const MetricsSnapshot& s) {
    Page page(s);
    // An invalid snapshot returns the empty page, without even the status families.
    if (!s.valid) return page.Text();

    for (const KindNames& kind : kKinds) {
        bool any = false;
        // A kind's reading family appears only if one of its items has a value, and items without
        // a value are skipped in it.
        for (const MetricsItem& item : s.items) any = any || (item.kind == kind.kind && item.hasValue);
        if (any) {
            page.Family(kind.value, "gauge", kind.valueHelp);
            for (const MetricsItem& item : s.items)
                if (item.kind == kind.kind && item.hasValue) page.Sample(&item.name, "", item.value);
        }
        any = false;
        // The limit family covers every item of the kind, with or without a value, as two samples
        // labelled high and low.
        for (const MetricsItem& item : s.items) any = any || item.kind == kind.kind;
        if (!any) continue;
        page.Family(kind.limit, "gauge", kind.limitHelp);
        for (const MetricsItem& item : s.items) {
            if (item.kind != kind.kind) continue;
            page.Sample(&item.name, "limit=\"high\"", item.hiLimit);
            page.Sample(&item.name, "limit=\"low\"", item.lowLimit);
        }
    }

    bool smart = false;
    // The duty and zone families appear only when at least one fan is smart-controlled.
    for (const MetricsItem& item : s.items) smart = smart || (item.kind == MetricsItem::kFan && item.smart);
    if (smart) {
        page.Family("tacmon_fan_duty_ratio", "gauge", "Duty cycle of a smart-controlled fan (0 to 1).");
        for (const MetricsItem& item : s.items)
            if (item.kind == MetricsItem::kFan && item.smart) page.Sample(&item.name, "", item.duty);
        page.Family("tacmon_fan_zone", "gauge",
                    "Temperature zone a smart-controlled fan is in (1 for the current one).");
        for (const MetricsItem& item : s.items) {
            if (item.kind != MetricsItem::kFan || !item.smart) continue;
            // Each smart fan gets three zone samples, 1 for the zone it is in: zone 2 gives high
            // 0, middle 1 and low 0; a zone outside 1 to 3 gives three zeros.
            for (int z = 1; z <= 3; ++z)
                page.Sample(&item.name, std::string("zone=\"") + kZones[z - 1] + "\"", item.zone == z ? 1 : 0);
        }
    }

    if (s.hasClocks) {
        page.Family("tacmon_clock_mhz", "gauge", "Graphics core and memory clock in MHz.");
        // The item pointer is null here, so clock samples carry only card, model and clock labels.
        page.Sample(nullptr, "clock=\"core\"", s.coreMhz);
        page.Sample(nullptr, "clock=\"memory\"", s.memoryMhz);
    }

    if (!s.items.empty()) {
        page.Family("tacmon_alarm", "gauge", "1 while the item is outside its limits with its warning on.");
        // The alarm and read-failure families cover every item of every kind.
        for (const MetricsItem& item : s.items) page.Sample(&item.name, "", item.alarm ? 1 : 0);
        page.Family("tacmon_bus_read_failures_total", "counter",
                    "Reads of the item over the bus that delivered nothing.");
        for (const MetricsItem& item : s.items) page.Sample(&item.name, "", static_cast<double>(item.readFailures));
    }

    page.Family("tacmon_status_info", "gauge", "The status line's text.");
    // The status text travels as a label on a constant value of 1.
    page.Sample(nullptr, "status=\"" + EscapeLabel(s.status) + "\"", 1);
    page.Family("tacmon_last_refresh_timestamp_seconds", "gauge", "Time of the last refresh of the readings.");
    page.Sample(nullptr, "", s.lastRefresh);
    return page.Text();
}

}  // namespace MetricsPage
