// A static drawn from one of five state bitmaps (for example an alert
// indicator: normal, alarm, disabled), shaped by an optional mask bitmap
// (white = outside), with its window text drawn over the picture.
#pragma once

#include "Include/controls/MyStatic.h"
#include "Include/controls/SkinImage.h"
#include "Include/win/Handles.h"
#include "Include/win/SharedGdi.h"

class SkinStatic : public MyStatic {
public:
    static const int kStates = 5;

    SkinStatic();
    ~SkinStatic() override;

    // Bitmap files (empty or null: none). Releases the previous images. With
    // a mask the window takes the mask's shape and, in draw mode 0, its size.
    void SetImages(const char* image0, const char* image1, const char* image2, const char* image3, const char* image4,
                   const char* mask, int drawMode = 1);
    // The same from bitmap resources of the program (0: none).
    void SetImages(UINT image0, UINT image1, UINT image2, UINT image3, UINT image4, UINT mask, int drawMode = 1);

    // Selects image 0 .. 4 and repaints the area; other values are ignored.
    void SetState(int index);
    int GetState() const { return m_state; }
    int DrawMode() const { return m_drawMode; }
    HBITMAP Image(int index) const;
    HBITMAP Mask() const { return m_mask; }

protected:
    void OnAttached() override;
    void Paint(HDC dc, const RECT& client) override;

private:
    void TakeImages(const SkinImage::Picture images[kStates], const SkinImage::Picture& mask, int drawMode);
    void ApplyMask();

    int m_drawMode = 1;
    // Shared with other controls showing the same files; a state's image is
    // decoded when first shown, the mask when the window is shaped.
    SkinImage::Picture m_images[kStates];
    SkinImage::Picture m_mask;
    int m_state = 0;
};
