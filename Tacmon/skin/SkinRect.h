// Rectangles of the skin description: "left,top,right,bottom" in the view's
// client coordinates, right and bottom exclusive.
#pragma once

#include <windows.h>

#include <string>

// Reads four comma-separated decimal integers into `rect`. Each field is read
// like atoi (leading blanks, optional sign, digits up to the first other
// character; no digits gives 0); text after the fourth field's number is
// ignored, so "1,2,3,4,9" gives (1,2,3,4). Fails when fewer than three commas
// are present; the fields read before the failure keep their new values, the
// others what the caller put there.
bool ParseRect(const std::string& text, RECT& rect);

// The decimal value at the start of `text` as described above, saturated to
// the range of int.
int ParseSkinInt(const std::string& text);
