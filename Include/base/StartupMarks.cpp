/*
 * Appends a name and a counter reading to a fixed 64-slot table; the count grows to 64 at most,
 * and only ClearMarks sets it back to zero.
 */
#include "Include/base/StartupMarks.h"

#include "Include/base/Seams.h"

namespace startup {
namespace {

const int kRoom = 64;
Mark g_marks[kRoom];
int g_count = 0;

}  // namespace

void MarkNow(const char* name) {
    if (g_count < kRoom) g_marks[g_count++] = Mark{name, seam::Counter()};
}

int MarkCount() { return g_count; }

const Mark& MarkAt(int index) { return g_marks[index]; }

void ClearMarks() { g_count = 0; }

}  // namespace startup
