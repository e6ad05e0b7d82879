// A text label on MyStatic: besides MyStatic's fonts and colours it can be a
// web or mail link, flash its text or background, draw its text rotated or
// one character per line (vertical), wrap its text by characters into
// columns, and cut its drawing area to the text. The display buttons'
// captions use it as a plain transparent label.
#pragma once

#include "Include/controls/MyStatic.h"

#include <string>

class Label : public MyStatic {
public:
    enum FlashKind { kNoFlash = 0, kFlashText = 1, kFlashBackground = 2 };
    enum LinkKind { kNoLink = 0, kWebLink = 1, kMailLink = 2 };
    // The notification code a notifying link sends its parent on a click.
    static constexpr WORD kLinkClicked = 0x8200;
    static constexpr UINT_PTR kFlashTimer = 1;
    static constexpr UINT kFlashMs = 500;

    Label();
    ~Label() override;

    // Static-edge extended style on or off.
    void SetSunken(bool sunken);
    // Border style on or off.
    void SetBorder(bool border);

    void FlashText(bool on);
    void FlashBackground(bool on);
    void SetLink(bool on, bool notify);
    void SetMailLink(bool on, bool notify);
    void SetLinkTarget(const std::string& target) { m_linkTarget = target; }
    void SetLinkCursor(HCURSOR cursor) { m_linkCursor = cursor; }
    // Escapement and orientation of the font: degrees x 10.
    void SetRotation(int degrees, bool on);
    void SetAutoSize(bool width, bool height);
    void SetVertical(bool vertical);
    void SetColumns(bool wrap);
    void SetRightToLeft(bool rightToLeft);

    int GetFlashKind() const { return m_flashKind; }
    bool IsFlashing() const { return m_flashRunning; }
    bool GetFlashPhase() const { return m_flashPhase; }
    int GetLinkKind() const { return m_linkKind; }
    bool IsRotated() const { return m_rotated; }
    // Size of one double-byte character cell, measured at the last painting.
    SIZE CharCell() const { return SIZE{m_cellWidth, m_cellHeight}; }

    // The link's click: a notification to the parent, or the shell.
    void Click();
    // Lines of a text cut into pieces of at most `perLine` characters
    // (double-byte characters kept whole, line feeds kept).
    static std::string WrapByCharacters(const std::string& text, int perLine);

protected:
    void Paint(HDC dc, const RECT& client) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    bool IsPlain() const;
    void StartFlash(int kind, bool on);
    void SetNotifyStyle(bool on);
    void DrawVertical(HDC dc, const std::string& text, const RECT& rc, COLORREF color);
    void DrawRotated(HDC dc, const std::string& text, const RECT& rc, COLORREF color);

    bool m_vertical = false;
    bool m_rightToLeft = false;
    bool m_columnWrap = false;
    bool m_flashPhase = false;
    bool m_flashRunning = false;
    int m_flashKind = kNoFlash;
    bool m_linkNotify = false;
    HCURSOR m_linkCursor = nullptr;
    int m_linkKind = kNoLink;
    std::string m_linkTarget;
    bool m_autoWidth = false;
    bool m_autoHeight = false;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    int m_charsPerLine = 0;
    bool m_rotated = false;
};
