#include "hdtv/DesktopMode.h"

#include "display/DisplayModeSettings.h"
#include "display/ModeTable.h"

std::vector<int32_t> DesktopMode::RateList(const ModeTable& table, int resolution, uint16_t bitsPerPixel) {
    std::vector<int32_t> rates{0, -1};
    const ModeTable::Depth* depth = table.DepthAt(resolution, table.FindDepth(resolution, bitsPerPixel));
    if (!depth) return rates;
    // The table keeps its rates ascending; its default rate is the leading 0.
    for (int32_t rate : depth->rates)
        if (rate > 0) rates.push_back(rate);
    return rates;
}

int32_t DesktopMode::ChooseRate(const std::vector<int32_t>& rates, int32_t rate) {
    if (rates.empty()) return rate;
    // The two leading entries are not in ascending order: take them by value.
    for (int32_t entry : rates)
        if (entry == rate) return entry;
    for (size_t i = 0; i < rates.size(); ++i) {
        if (rates[i] > rate) return i > 0 ? rates[i - 1] : rates[0];
    }
    return rates.back();
}

namespace {

// The first resolution (width, then height ascending) of at least W x H, or -1.
int FirstAtLeast(const ModeTable& table, int width, int height) {
    const std::vector<ModeTable::Resolution>& resolutions = table.Resolutions();
    for (size_t i = 0; i < resolutions.size(); ++i)
        if (resolutions[i].height >= height && resolutions[i].width >= width) return int(i);
    return -1;
}

}  // namespace

void DesktopMode::Adjust(DisplayModeSettings& settings, int width, int height) {
    const DisplayMode cur = settings.Current();
    const ModeTable& table = settings.Table();
    const std::vector<ModeTable::Resolution>& resolutions = table.Resolutions();

    // A resolution without a mode at the current depth is left alone: the
    // switch would ask for a mode the driver does not list.
    auto hasDepth = [&](int resolution) { return table.FindDepth(resolution, cur.bitsPerPixel) >= 0; };

    if (cur.height < height || cur.width < width) {
        const int target = FirstAtLeast(table, width, height);
        if (target < 0 || !hasDepth(target)) return;
        const ModeTable::Resolution& r = resolutions[size_t(target)];
        const int32_t rate = ChooseRate(RateList(table, target, cur.bitsPerPixel), cur.refreshRate);
        settings.SwitchMode(r.width, r.height, cur.bitsPerPixel, rate, false);
        return;
    }

    const int here = FirstAtLeast(table, cur.width, cur.height);
    if (here < 0) return;
    const size_t next = size_t(here) + 1 < resolutions.size() ? size_t(here) + 1 : size_t(here);
    if (!hasDepth(here) || !hasDepth(int(next))) return;
    const ModeTable::Resolution hereRes = resolutions[size_t(here)];
    const ModeTable::Resolution nextRes = resolutions[next];
    const int32_t rate = ChooseRate(RateList(table, here, cur.bitsPerPixel), cur.refreshRate);
    // A bounce the display refused changed nothing, so there is no way back.
    if (!settings.SwitchMode(nextRes.width, nextRes.height, cur.bitsPerPixel, kBounceRate, false)) return;
    settings.SwitchMode(hereRes.width, hereRes.height, cur.bitsPerPixel, rate, false);
}
