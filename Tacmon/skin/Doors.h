// The two door panels of the main window that cover the help pane and the
// setting panels. Opening slides them apart in 10-pixel steps of at least
// 15 ms, closing slides them back to the skin's rectangles.
#pragma once

#include <windows.h>

#include <vector>

class Doors {
public:
    Doors();
    virtual ~Doors();

    // The view, its two door windows (either may be null) and the help pane.
    void Attach(HWND view, HWND leftDoor, HWND rightDoor, HWND helpPane);
    // Opens (true) or closes (false) the doors; does nothing but the final
    // repaint when they already stand that way.
    void SetDoors(bool open);
    bool IsOpen() const { return m_open; }

    // The offsets of one movement for a door `width` pixels wide: 0, 10, 20
    // ... up to the largest multiple of 10 not above the width.
    static std::vector<int> Offsets(int width);

    static const DWORD kStepMs = 15;

private:
    RECT ClientRect(HWND door) const;
    void Move(HWND door, const RECT& start, int dx);

    HWND m_view = nullptr;
    HWND m_left = nullptr;
    HWND m_right = nullptr;
    HWND m_helpPane = nullptr;
    bool m_open = false;
};
