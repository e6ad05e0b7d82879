/*
 * Slides two door windows apart or back together across a view in fixed steps. Attach stores the
 * handles first. SetDoors reads both doors' rectangles, uses the left door's width as the travel,
 * and moves each door from its start by the offsets from Offsets, calling seam::Sleep with kStepMs
 * before each step. The help pane is shown only after opening and hidden before closing.
 */
#include "Tacmon/skin/Doors.h"

#include "Include/base/Seams.h"

Doors::Doors() = default;

Doors::~Doors() = default;

void Doors::Attach(HWND view, HWND leftDoor, HWND rightDoor, HWND helpPane) {
    m_view = view;
    m_left = leftDoor;
    m_right = rightDoor;
    m_helpPane = helpPane;
}

std::vector<int> Doors::Offsets(int width) {
    std::vector<int> offsets;
    // Width 95 gives 0, 10 ... 90. A negative width gives none, so the single 0 below still makes
    // one step.
    for (int d = 0; d <= width; d += 10) offsets.push_back(d);
    if (offsets.empty()) offsets.push_back(0);
    return offsets;
}

RECT Doors::ClientRect(HWND door) const {
    RECT rc{0, 0, 0, 0};
    if (!door) return rc;
    ::GetWindowRect(door, &rc);
    ::MapWindowPoints(nullptr, m_view, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

void Doors::Move(HWND door, const RECT& start, int dx) {
    if (!door) return;
    ::MoveWindow(door, start.left + dx, start.top, start.right - start.left, start.bottom - start.top, TRUE);
}

void Doors::SetDoors(bool open) {
    // Both starts are taken once, so each step offsets from where the door stood at the call
    // instead of adding up.
    const RECT left = ClientRect(m_left);
    const RECT right = ClientRect(m_right);
    const int width = left.right - left.left;

    if (open && !m_open) {
        for (int d : Offsets(width)) {
            seam::Sleep(kStepMs);
            Move(m_left, left, -d);
            Move(m_right, right, d);
            ::UpdateWindow(m_view);
        }
        if (m_helpPane) ::ShowWindow(m_helpPane, SW_SHOW);
        m_open = true;
    } else if (!open && m_open) {
        if (m_helpPane) ::ShowWindow(m_helpPane, SW_HIDE);
        for (int d : Offsets(width)) {
            seam::Sleep(kStepMs);
            for (HWND door : {m_left, m_right}) {
                if (!door) continue;
                ::UpdateWindow(door);
                Move(door, door == m_left ? left : right, door == m_left ? d : -d);
                ::InvalidateRect(door, nullptr, FALSE);
            }
            ::UpdateWindow(m_view);
        }
        m_open = false;
    }

    // Both doors' current places are repainted in any case.
    for (HWND door : {m_left, m_right}) {
        if (!door) continue;
        RECT rc = ClientRect(door);
        ::InvalidateRect(m_view, &rc, TRUE);
    }
    ::UpdateWindow(m_view);
}
