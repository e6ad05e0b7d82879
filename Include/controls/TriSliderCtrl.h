// A two-thumb range control: the user drags a low and a high value along a
// bar (the part below the low thumb blue, the part above the high thumb red).
// A window of the progress-bar class, painted entirely by this class; created
// here or bound from a dialog template. Vertical when the window has the
// vertical progress-bar style (the high end is then at the top).
#pragma once

#include "Include/win/Wnd.h"

#include <windows.h>

class CTriSliderCtrl : public win::Wnd {
public:
    // Distance along the axis within which the pointer grabs a thumb.
    static const int kGrabDistance = 4;

    CTriSliderCtrl();
    ~CTriSliderCtrl() override;

    // Creates the control; the range becomes the client extent (0 .. width,
    // or 0 .. height when vertical) with both thumbs at the ends.
    bool Create(DWORD style, const RECT& rect, HWND parent, int id);
    // Binds a progress-bar window of a dialog and lays it out as Create does.
    bool SubclassControl(HWND hwnd);

    // Stores the range, puts both thumbs at the ends and repaints.
    void SetRange(int minimum, int maximum);
    // At most the maximum / at least the minimum; the thumb follows. Neither
    // repaints nor checks low <= high.
    void SetHigh(int value);
    void SetLow(int value);
    int GetHigh() const { return m_high; }
    int GetLow() const { return m_low; }
    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }

    void ShowTicks(bool show) { m_showTicks = show; }
    void ShowValues(bool show) { m_showValues = show; }
    void ShowGuideLines(bool show) { m_showGuides = show; }

    bool IsVertical() const { return m_vertical; }
    bool IsDragging() const { return m_dragging; }
    // Thumb positions in client pixels along the axis (x, or y when vertical).
    int HighThumb() const { return m_vertical ? m_vHighY : m_hHighX; }
    int LowThumb() const { return m_vertical ? m_vLowY : m_hLowX; }
    // The two coloured parts (outer edge to thumb).
    RECT LowPart() const { return m_vertical ? m_vLowRect : m_hLowRect; }
    RECT HighPart() const { return m_vertical ? m_vHighRect : m_hHighRect; }
    bool HighGrabbed() const { return m_vertical ? m_vHighDrag : m_hHighDrag; }
    bool LowGrabbed() const { return m_vertical ? m_vLowDrag : m_hLowDrag; }

    // Pixels for a value difference (integer arithmetic) and the value of a
    // pixel difference (floating point, truncated), over the axis extent.
    int PixelsOf(int valueDiff) const;
    int ValueOf(int pixelDiff) const;

    // Draws the control into `dc` (client-sized).
    void Draw(HDC dc);

    // The mouse handling (also reached through the window messages).
    void OnButtonDown(POINT pt);
    void OnMouseMove(POINT pt);
    void OnButtonUp();

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Layout();
    int Extent() const;
    void UpdateParts();
    // The values of the dragged thumbs from their positions.
    void TakeDraggedValues();
    void DrawTicks(HDC dc, const RECT& client);
    void DrawValue(HDC dc, const RECT& client, const RECT& part, int value, bool high);
    void Notify();
    void Repaint();

    bool m_dragging = false;
    bool m_vertical = false;
    bool m_hHighDrag = false;
    bool m_hLowDrag = false;
    bool m_vHighDrag = false;
    bool m_vLowDrag = false;
    bool m_showTicks = false;
    bool m_showValues = false;
    bool m_showGuides = false;
    int m_min = 0;
    int m_max = 0;
    int m_low = 0;
    int m_high = 0;
    LOGBRUSH m_brush{};
    COLORREF m_lineColor;
    RECT m_hLowRect{0, 0, 0, 0};
    RECT m_hHighRect{0, 0, 0, 0};
    RECT m_vHighRect{0, 0, 0, 0};
    RECT m_vLowRect{0, 0, 0, 0};
    int m_hHighX = 0;
    int m_hLowX = 0;
    int m_hY = 0;
    int m_vHighY = 0;
    int m_vLowY = 0;
    int m_vX = 0;
};
