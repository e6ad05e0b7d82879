// String-table entries of what the adapter layer reports (LayerResult). A
// program that shows them carries them in its string table, and its language
// modules under the same numbers. Plain defines: resource scripts read them.
#pragma once

#define IDS_VGA_DETECT_ERROR 6071     // no display device found
#define IDS_CARD_NOT_FOUND 6072       // not one of the maker's boards
#define IDS_CLOCK_LIBRARY_ERROR 6073  // the clock library failed without a message
