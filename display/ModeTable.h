// The table of display modes offered to the user: the driver's modes that
// pass the filter, sorted, grouped into resolutions, their colour depths and
// each depth's refresh rates. Pure data; the enumeration is done by the
// caller, one mode at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/DisplayMode.h"

class ModeTable {
public:
    // Capacity of the table; entries beyond these are dropped.
    static constexpr size_t kMaxResolutions = 50;
    static constexpr size_t kMaxDepths = 5;
    static constexpr size_t kMaxRates = 50;
    static constexpr size_t kMaxTriples = 400;

    struct Triple {
        uint16_t width;
        uint16_t height;
        uint16_t bitsPerPixel;
    };
    struct Depth {
        uint16_t bitsPerPixel = 0;
        std::vector<int32_t> rates;
    };
    struct Resolution {
        uint16_t width = 0;
        uint16_t height = 0;
        std::vector<Depth> depths;
    };

    // At least 640 pixels wide, at least 8 bits per pixel, and a refresh of
    // 60 Hz or more, or 0 / 1 (the adapter's default).
    static bool Accepts(const DisplayMode& mode);

    void Clear();
    // Offers one mode reported by the driver. Kept when it passes the filter
    // and, for a default rate (0 or 1), when its width, height and depth are
    // not in the list yet. True when kept.
    bool Add(const DisplayMode& mode);
    // Sorts the kept modes and builds triples, resolutions and depths. With
    // `ratesFromRegistry` (Windows 9x) every sorted mode becomes a triple and
    // the rate lists stay empty for SetRates; otherwise each depth gets the
    // rates of its modes, 0 and 1 both stored as 0.
    void Build(bool ratesFromRegistry);
    // Replaces the rates of one depth (at most kMaxRates are kept).
    void SetRates(size_t resolution, size_t depth, const std::vector<int32_t>& rates);

    const std::vector<DisplayMode>& Modes() const { return modeList; }
    const std::vector<Triple>& Triples() const { return triples; }
    const std::vector<Resolution>& Resolutions() const { return resolutions; }

    // Index of the resolution / depth / rate equal to the given values, or -1.
    int FindResolution(uint16_t width, uint16_t height) const;
    int FindDepth(int resolution, uint16_t bitsPerPixel) const;
    int FindRate(int resolution, int depth, int32_t rate) const;
    // The depth entry, or null when an index is out of range.
    const Depth* DepthAt(int resolution, int depth) const;

private:
    void RebuildResolutions(const std::vector<std::vector<int32_t>>& tripleRates);

    std::vector<DisplayMode> modeList;
    std::vector<Triple> triples;
    std::vector<Resolution> resolutions;
};
