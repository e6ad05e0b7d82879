/*
 * Builds one display button out of four child windows (a skinned push button, a state indicator
 * and two caption labels) and routes settings to them by part number: 0 button, 1 and 2 captions,
 * 3 indicator. Rectangles live in m_rects: Create places each window at its stored rectangle, and
 * SetPosition both stores a rectangle and moves an existing window. Text and font settings reach
 * only the button or a caption. Enable ties the button's enabled state to the indicator, keeping
 * its state while disabled and showing state 4.
 */
#include "Include/controls/StatusButton.h"

StatusButton::StatusButton() {
    // All four rectangles start empty, so a part created without an earlier SetPosition has no
    // size.
    for (RECT& r : m_rects) r = RECT{0, 0, 0, 0};
}

StatusButton::~StatusButton() {}

bool StatusButton::Create(HWND parent, int id) {
    const RECT& b = m_rects[kButton];
    // Created without WS_VISIBLE and shown right after; a failure here returns before any later
    // part is made.
    if (!m_button.Create("", WS_CHILD | BS_PUSHBUTTON, b, parent, id)) return false;
    m_button.Show(SW_SHOW);
    // The indicator takes the button's identifier; the captions take the next two.
    if (!m_indicator.Create("", WS_CHILD | WS_VISIBLE, m_rects[kIndicator], parent, id)) return false;
    m_indicator.Show(SW_SHOW);
    if (!m_caption1.Create("", WS_CHILD | WS_VISIBLE | SS_CENTER, m_rects[kCaption1], parent, id + 1)) return false;
    m_caption1.SetTransparent(true);
    m_caption1.Show(SW_SHOW);
    if (!m_caption2.Create("", WS_CHILD | WS_VISIBLE | SS_CENTER, m_rects[kCaption2], parent, id + 2)) return false;
    m_caption2.SetTransparent(true);
    m_caption2.Show(SW_SHOW);
    return true;
}

// Part numbers equal the m_rects order, so the window found here and m_rects[part] belong to the
// same part.
win::Wnd* StatusButton::PartWindow(int part) {
    switch (part) {
    case kButton: return &m_button;
    case kCaption1: return &m_caption1;
    case kCaption2: return &m_caption2;
    case kIndicator: return &m_indicator;
    default: return nullptr;
    }
}

// Only parts 1 and 2 give a label; the button and indicator give null, so the text setters skip
// them.
MyStatic* StatusButton::Caption(int part, bool) {
    return part == kCaption1 ? &m_caption1 : (part == kCaption2 ? &m_caption2 : nullptr);
}

void StatusButton::SetPosition(int left, int top, int right, int bottom, int part) {
    win::Wnd* w = PartWindow(part);
    if (!w) return;
    // Only parts 0 .. 3 reach this line, all within m_rects. The rectangle is kept even before
    // Create, which then uses it.
    m_rects[part] = RECT{left, top, right, bottom};
    // SetWindowPos takes width and height: (10, 20, 110, 60) gives a 100 by 40 window at (10, 20).
    if (w->hwnd()) {
        ::SetWindowPos(w->hwnd(), nullptr, left, top, right - left, bottom - top,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

// Parts outside 0 .. 3 give an empty rectangle.
RECT StatusButton::GetPosition(int part) const { return part >= 0 && part < 4 ? m_rects[part] : RECT{0, 0, 0, 0}; }

void StatusButton::SetButtonImages(const char* normal, const char* down, const char* over, const char* disabled,
                                   const char* focus, const char* mask, int drawMode, bool border, int focusMargin) {
    m_button.SetImages(normal, down, over, disabled, focus, mask, drawMode, border, focusMargin);
}

void StatusButton::SetIndicatorImages(const char* image0, const char* image1, const char* image2, const char* image3,
                                      const char* image4, const char* mask, int drawMode) {
    m_indicator.SetImages(image0, image1, image2, image3, image4, mask, drawMode);
}

// Each text setter goes to the push button (part 0) or a caption (1, 2).
#define STATUS_FORWARD(call)                                 \
    do {                                                     \
        if (part == kButton) m_button.call;                  \
        else if (MyStatic* c = Caption(part, true)) c->call; \
    } while (0)

// Each setter expands STATUS_FORWARD: part 0 calls the button, 1 or 2 the caption, and 3 or any
// other value does nothing.
void StatusButton::SetFontName(const char* name, BYTE charset, int part) { STATUS_FORWARD(SetFontName(name, charset)); }
void StatusButton::SetFontSize(int points, int part) { STATUS_FORWARD(SetFontSize(points)); }
void StatusButton::SetBold(bool bold, int part) { STATUS_FORWARD(SetBold(bold)); }
void StatusButton::SetUnderline(bool underline, int part) { STATUS_FORWARD(SetUnderline(underline)); }
void StatusButton::SetItalic(bool italic, int part) { STATUS_FORWARD(SetItalic(italic)); }
void StatusButton::SetTransparent(bool transparent, int part) { STATUS_FORWARD(SetTransparent(transparent)); }
void StatusButton::SetRaisedText(bool raised, int style, int part) { STATUS_FORWARD(SetRaisedText(raised, style)); }
void StatusButton::SetBkColor(COLORREF color, int part) { STATUS_FORWARD(SetBkColor(color)); }
void StatusButton::SetText(const std::string& text, int part) { STATUS_FORWARD(SetText(text)); }

#undef STATUS_FORWARD

void StatusButton::SetTextColor(COLORREF color, int part) {
    // The button's colour setter takes a second argument, passed as true; a caption's takes only
    // the colour.
    if (part == kButton) m_button.SetTextColor(color, true);
    else if (MyStatic* c = Caption(part, true)) c->SetTextColor(color);
}

void StatusButton::SetShadowColor(COLORREF color, int part) {
    if (part == kButton) m_button.SetShadowColor(color, true);
    else if (MyStatic* c = Caption(part, true)) c->SetShadowColor(color);
}

// The indicator and unknown parts have no text: an empty string.
std::string StatusButton::GetText(int part) const {
    switch (part) {
    case kButton: return m_button.GetText();
    case kCaption1: return m_caption1.GetText();
    case kCaption2: return m_caption2.GetText();
    default: return std::string();
    }
}

void StatusButton::SetTextAlign(int horizontal, int vertical, int dx, int dy) {
    // Only the push button is aligned; the captions keep the SS_CENTER style given in Create.
    m_button.SetTextAlign(horizontal, vertical, dx, dy);
}

void StatusButton::Enable(bool enable) {
    // The button is enabled or disabled only once it has a window, but the indicator state and
    // m_enabled change either way.
    if (m_button.hwnd()) ::EnableWindow(m_button.hwnd(), enable ? TRUE : FALSE);
    if (!enable) {
        // A second disable keeps the state shown before the first.
        if (m_enabled) m_savedState = m_indicator.GetState();
        // State 4 is the indicator's disabled picture.
        m_indicator.SetState(4);
    } else {
        // m_savedState is -1 until the first disable, so enabling first shows state 0. For example
        // at state 2, two disables keep 2 saved and show 4; enabling then shows 2 again.
        m_indicator.SetState(m_savedState < 0 ? 0 : m_savedState);
    }
    m_enabled = enable;
}
