// The Prometheus text exposition format (version 0.0.4) of a readings
// snapshot: one HELP and TYPE line per metric family, then its samples,
// labelled with the card, the model and the item.
#pragma once

#include <string>

#include "Tacmon/metrics/MetricsSnapshot.h"

namespace MetricsPage {

// The Content-Type the page is served with.
extern const char kContentType[];

std::string Build(const MetricsSnapshot& snapshot);

// A label value with backslash, double quote and line feed escaped.
std::string EscapeLabel(const std::string& value);
// A sample value: whole numbers as such, others as the shortest text that
// reads back as the same double;
// "NaN", "+Inf" and "-Inf" for the special values.
std::string FormatValue(double value);

}  // namespace MetricsPage
