/*
 * Turns a failed adapter-layer result into an error box without owner window, choosing the caption
 * by the failure code and fetching both caption and text through the given string lookup.
 */
#include "Tacmon/app/LayerFailure.h"

#include "Include/base/MsgHandle.h"
#include "adapter/AdapterStrings.h"
#include "Tacmon/res/resource.h"
#include "Tacmon/res/resource_clock.h"

void ShowLayerFailure(const LayerResult& result, const std::function<std::string(UINT)>& text) {
    if (!result.Failed()) return;
    // The identification failures have a caption of their own.
    const bool detection = result.code == LayerResult::kNoDisplayDevice || result.code == LayerResult::kNotMakersBoard;
    const std::string caption = text(detection ? IDS_DEVICE_DETECT_ERROR : IDS_VGA_ERROR_CAPTION);
    MsgHandle().Error(result.Text(text(result.textId)).c_str(), caption.c_str());
}
