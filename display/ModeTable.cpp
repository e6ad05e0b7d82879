/*
 * modeList holds the driver's accepted modes. Build sorts them and folds them into triples (size
 * and depth) with their rates, and RebuildResolutions groups those triples into resolutions with
 * depths and rates, which the panel's lists index. Each stage drops entries beyond its cap rather
 * than failing, and SetRates can replace a depth's rates afterwards.
 */
#include "display/ModeTable.h"

#include <algorithm>

namespace {

// Both 0 and 1 count as the default rate, and AddRate stores either one as 0.
bool IsDefaultRate(int32_t rate) { return rate == 0 || rate == 1; }

bool SameTriple(const DisplayMode& a, const DisplayMode& b) {
    return a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel;
}

bool SameTriple(const ModeTable::Triple& a, const ModeTable::Triple& b) {
    return a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel;
}

// Orders by width, height, depth and then rate, so the rates within a triple come out ascending,
// with defaults first.
bool ModeLess(const DisplayMode& a, const DisplayMode& b) {
    if (a.width != b.width) return a.width < b.width;
    if (a.height != b.height) return a.height < b.height;
    if (a.bitsPerPixel != b.bitsPerPixel) return a.bitsPerPixel < b.bitsPerPixel;
    return a.refreshRate < b.refreshRate;
}

void AddRate(std::vector<int32_t>& rates, int32_t rate) {
    if (IsDefaultRate(rate)) rate = 0;
    // The driver may report one mode several times (different output flags).
    if (std::find(rates.begin(), rates.end(), rate) != rates.end()) return;
    if (rates.size() < ModeTable::kMaxRates) rates.push_back(rate);
}

}  // namespace

bool ModeTable::Accepts(const DisplayMode& mode) {
    // For example, 640x480 at 8 bits is accepted at 60 Hz or at rate 1, but not at 56 Hz, and not
    // at 4 bits.
    return mode.width >= 640 && mode.bitsPerPixel >= 8 && (mode.refreshRate >= 60 || IsDefaultRate(mode.refreshRate));
}

void ModeTable::Clear() {
    modeList.clear();
    triples.clear();
    resolutions.clear();
}

bool ModeTable::Add(const DisplayMode& mode) {
    if (!Accepts(mode)) return false;
    // A default-rate mode is dropped when its triple is already kept at any rate, but a triple
    // first added at a default rate is still joined by later specific rates.
    if (IsDefaultRate(mode.refreshRate)) {
        for (const DisplayMode& kept : modeList)
            if (SameTriple(kept, mode)) return false;
    }
    modeList.push_back(mode);
    return true;
}

void ModeTable::Build(bool ratesFromRegistry) {
    std::stable_sort(modeList.begin(), modeList.end(), ModeLess);
    triples.clear();
    std::vector<std::vector<int32_t>> tripleRates;
    bool dropping = false;  // the current triple did not fit
    for (size_t i = 0; i < modeList.size(); ++i) {
        const DisplayMode& mode = modeList[i];
        // With rates from the registry, each mode starts its own triple, even a repeated one, and
        // no rates are collected; RebuildResolutions folds the repeats back into one depth.
        const bool newTriple = ratesFromRegistry || i == 0 || !SameTriple(mode, modeList[i - 1]);
        if (newTriple) {
            // Once kMaxTriples triples exist, every later triple and its rates are skipped.
            dropping = triples.size() >= kMaxTriples;
            if (!dropping) {
                triples.push_back(Triple{mode.width, mode.height, mode.bitsPerPixel});
                tripleRates.emplace_back();
            }
        }
        // For example, 800x600x16 reported at 1, 60, 75 and 60 gives the rates 0, 60, 75.
        if (!dropping && !ratesFromRegistry) AddRate(tripleRates.back(), mode.refreshRate);
    }
    RebuildResolutions(tripleRates);
}

void ModeTable::RebuildResolutions(const std::vector<std::vector<int32_t>>& tripleRates) {
    resolutions.clear();
    bool resolutionDropped = false;
    for (size_t i = 0; i < triples.size(); ++i) {
        const Triple& t = triples[i];
        const bool newResolution = i == 0 || t.width != triples[i - 1].width || t.height != triples[i - 1].height;
        if (newResolution) {
            // Once the resolution cap is reached, the flag stays set through every triple of that
            // size, and each later size is dropped too because the count no longer grows.
            resolutionDropped = resolutions.size() >= kMaxResolutions;
            if (resolutionDropped) continue;
            Resolution r;
            r.width = t.width;
            r.height = t.height;
            resolutions.push_back(r);
        }
        if (resolutionDropped) continue;
        std::vector<Depth>& depths = resolutions.back().depths;
        const bool newDepth = newResolution || !SameTriple(t, triples[i - 1]);
        if (newDepth) {
            if (depths.size() >= kMaxDepths) continue;
            Depth d;
            d.bitsPerPixel = t.bitsPerPixel;
            depths.push_back(d);
        } else if (depths.empty() || depths.back().bitsPerPixel != t.bitsPerPixel) {
            continue;  // a repeated triple whose depth was dropped
        }
        // AddRate merges again, so repeated triples add only new rates, still within kMaxRates.
        if (i < tripleRates.size())
            for (int32_t rate : tripleRates[i]) AddRate(depths.back().rates, rate);
    }
}

void ModeTable::SetRates(size_t resolution, size_t depth, const std::vector<int32_t>& rates) {
    if (resolution >= resolutions.size() || depth >= resolutions[resolution].depths.size()) return;
    std::vector<int32_t>& target = resolutions[resolution].depths[depth].rates;
    // Out-of-range indexes are ignored. The rates are copied as given and trimmed to the first
    // kMaxRates, without the merging and default folding that AddRate does.
    target.assign(rates.begin(), rates.begin() + std::min(rates.size(), kMaxRates));
}

// Each Find returns the first matching index, or -1 when nothing matches or an index is out of
// range.
int ModeTable::FindResolution(uint16_t width, uint16_t height) const {
    for (size_t i = 0; i < resolutions.size(); ++i)
        if (resolutions[i].width == width && resolutions[i].height == height) return int(i);
    return -1;
}

int ModeTable::FindDepth(int resolution, uint16_t bitsPerPixel) const {
    if (resolution < 0 || size_t(resolution) >= resolutions.size()) return -1;
    const std::vector<Depth>& depths = resolutions[size_t(resolution)].depths;
    for (size_t i = 0; i < depths.size(); ++i)
        if (depths[i].bitsPerPixel == bitsPerPixel) return int(i);
    return -1;
}

int ModeTable::FindRate(int resolution, int depth, int32_t rate) const {
    const Depth* d = DepthAt(resolution, depth);
    if (!d) return -1;
    for (size_t i = 0; i < d->rates.size(); ++i)
        if (d->rates[i] == rate) return int(i);
    return -1;
}

const ModeTable::Depth* ModeTable::DepthAt(int resolution, int depth) const {
    if (resolution < 0 || size_t(resolution) >= resolutions.size()) return nullptr;
    const std::vector<Depth>& depths = resolutions[size_t(resolution)].depths;
    if (depth < 0 || size_t(depth) >= depths.size()) return nullptr;
    return &depths[size_t(depth)];
}
