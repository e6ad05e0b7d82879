// How far the start-up went: named performance-counter readings, in the order
// they were taken, for the benchmark that prints where the start-up time
// goes. A mark costs one counter read; the table is fixed and marks beyond
// it are dropped, so the program may mark as it pleases.
#pragma once

#include <cstdint>

namespace startup {

struct Mark {
    const char* name;  // a literal: the mark keeps the pointer
    int64_t at;        // seam::Counter() when it was taken
};

// Records `name` at the current counter reading.
void MarkNow(const char* name);
// The marks taken so far, oldest first.
int MarkCount();
const Mark& MarkAt(int index);
// Forgets every mark (a benchmark before a new start).
void ClearMarks();

}  // namespace startup
