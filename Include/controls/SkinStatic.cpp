/*
 * Keeps five state pictures and an optional mask for a static control, paints the current state's
 * picture under the window text, and shapes the window by the mask. Both SetImages forms build
 * Picture values and hand them to TakeImages, which normalizes the draw mode and, once a window
 * exists, reshapes and repaints. Before a window exists, OnAttached applies the mask when the
 * window arrives.
 */
#include "Include/controls/SkinStatic.h"

#include "Include/controls/SkinImage.h"

SkinStatic::SkinStatic() { m_style.transparent = true; }

SkinStatic::~SkinStatic() {}

// Indices outside 0 .. 4 give null instead of reading past the array; Get decodes a file picture
// at its first call.
HBITMAP SkinStatic::Image(int index) const { return index >= 0 && index < kStates ? m_images[index].Get() : nullptr; }

void SkinStatic::OnAttached() {
    MyStatic::OnAttached();
    if (m_mask.IsValid()) ApplyMask();
}

void SkinStatic::SetImages(const char* image0, const char* image1, const char* image2, const char* image3,
                           const char* image4, const char* mask, int drawMode) {
    const char* names[kStates] = {image0, image1, image2, image3, image4};
    SkinImage::Picture images[kStates];
    // A null or empty name gives an empty Picture; files are only named here and decoded when
    // first drawn.
    for (int i = 0; i < kStates; ++i) images[i] = SkinImage::Picture::File(names[i]);
    TakeImages(images, SkinImage::Picture::File(mask), drawMode);
}

void SkinStatic::SetImages(UINT image0, UINT image1, UINT image2, UINT image3, UINT image4, UINT mask, int drawMode) {
    // Resource 0 or a missing one gives an empty picture, through ShareResource.
    auto load = [](UINT id) { return SkinImage::Picture::Ready(SkinImage::ShareResource(id)); };
    const SkinImage::Picture images[kStates] = {load(image0), load(image1), load(image2), load(image3), load(image4)};
    TakeImages(images, load(mask), drawMode);
}

void SkinStatic::TakeImages(const SkinImage::Picture images[kStates], const SkinImage::Picture& mask, int drawMode) {
    for (int i = 0; i < kStates; ++i) m_images[i] = images[i];
    m_mask = mask;
    // For example -3 becomes 0 (kCopy) and 7 becomes 2 (kTile).
    m_drawMode = SkinImage::NormalizeDrawMode(drawMode);
    // Without a window the mask waits for OnAttached.
    if (hwnd_ && m_mask.IsValid()) ApplyMask();
    if (hwnd_) Redraw();
}

void SkinStatic::ApplyMask() { SkinImage::ShapeWindow(hwnd_, m_mask, m_drawMode); }

void SkinStatic::SetState(int index) {
    if (index < 0 || index >= kStates) return;
    // The same state again skips the repaint.
    const bool changed = index != m_state;
    m_state = index;
    if (hwnd_ && changed) Redraw();
}

void SkinStatic::Paint(HDC dc, const RECT& client) {
    // The state's picture converts to HBITMAP here, so it is decoded at the first paint that shows
    // it. Without an image DrawImage does nothing, and the text is still painted.
    SkinImage::DrawImage(dc, m_images[m_state], m_mask, client, m_drawMode);
    PaintText(dc, client);
}
