/*
 * A static control drawn from up to kStates bitmaps, one per state, plus an optional mask that
 * both shapes the window and masks the drawing. Images come from files or from the executable's
 * resources and replace the previous set together with mask and draw mode. The mask's region is
 * applied as soon as a window exists, either when images are set or on attach.
 */
#include "SkinStatic.h"

#include "SkinImage.h"

SkinStatic::SkinStatic()
{
    m_style.transparent = true;
}

SkinStatic::~SkinStatic() {}

HBITMAP SkinStatic::Image(int index) const
{
    // An index outside 0 to kStates-1 gives null.
    return index >= 0 && index < kStates ? m_images[index].Get() : nullptr;
}

void SkinStatic::OnAttached()
{
    MyStatic::OnAttached();
    // Images set before the window existed get their region now.
    if (m_mask.IsValid())
        ApplyMask();
}

void SkinStatic::SetImages(const char* image0, const char* image1, const char* image2,
                           const char* image3, const char* image4, const char* mask, int drawMode)
{
    const char* names[kStates] = {image0, image1, image2, image3, image4};
    HBITMAP images[kStates];
    for (int i = 0; i < kStates; ++i)
        images[i] = names[i] ? SkinImage::LoadFile(names[i]) : nullptr;
    TakeImages(images, mask ? SkinImage::LoadFile(mask) : nullptr, drawMode);
}

void SkinStatic::SetImages(UINT image0, UINT image1, UINT image2, UINT image3, UINT image4, UINT mask,
                           int drawMode)
{
    auto load = [](UINT id) {
        // Id 0 means no image; other ids load from the executable's own resources.
        return id ? static_cast<HBITMAP>(::LoadImageA(::GetModuleHandleA(nullptr),
                                                      MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, 0))
                  : static_cast<HBITMAP>(nullptr);
    };
    HBITMAP images[kStates] = {load(image0), load(image1), load(image2), load(image3), load(image4)};
    TakeImages(images, load(mask), drawMode);
}

void SkinStatic::TakeImages(HBITMAP images[kStates], HBITMAP mask, int drawMode)
{
    for (int i = 0; i < kStates; ++i)
        m_images[i].Reset(images[i]);
    m_mask.Reset(mask);
    m_drawMode = SkinImage::NormalizeDrawMode(drawMode);
    if (hwnd_ && m_mask.IsValid())
        ApplyMask();
    if (hwnd_)
        Redraw();
}

void SkinStatic::ApplyMask()
{
    HRGN region = SkinImage::CreateRegionFromBitmap(m_mask);
    if (region) {
        // On success the system owns the region; on failure it is deleted here so it is not
        // leaked.
        if (::SetWindowRgn(hwnd_, region, TRUE)) {
            m_region = region;  // the window owns it now
        } else {
            ::DeleteObject(region);
            m_region = nullptr;
        }
    }
    // Copy mode draws unscaled, so the window is sized to the mask to keep region and picture
    // aligned.
    if (m_drawMode == SkinImage::kCopy) {
        const SIZE size = SkinImage::Size(m_mask);
        ::SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void SkinStatic::SetState(int index)
{
    if (index < 0 || index >= kStates)
        return;
    // Repaints only on a real change of state.
    const bool changed = index != m_state;
    m_state = index;
    if (hwnd_ && changed)
        Redraw();
}

void SkinStatic::Paint(HDC dc, const RECT& client)
{
    SkinImage::DrawImage(dc, m_images[m_state], m_mask, client, m_drawMode);
    PaintText(dc, client);
}
