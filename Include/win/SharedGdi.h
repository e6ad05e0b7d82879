// GDI objects shared between controls: every holder of the same key gets the
// same handle, made once and deleted when the last holder lets it go. The
// skinned controls share their pictures (keyed by file), fonts (by font
// record) and brushes (by colour) this way, so twenty readouts with the same
// alert pictures hold one copy of each.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace win {

// The untyped holder: one reference to an entry of the process-wide table.
class SharedGdiRef {
public:
    using MakeFn = HGDIOBJ (*)(const void* context);

    SharedGdiRef() = default;
    ~SharedGdiRef() { Reset(); }
    SharedGdiRef(const SharedGdiRef& other);
    SharedGdiRef& operator=(const SharedGdiRef& other);
    SharedGdiRef(SharedGdiRef&& other) noexcept : entry_(other.entry_) { other.entry_ = nullptr; }
    SharedGdiRef& operator=(SharedGdiRef&& other) noexcept;

    // The object held under `key`; made by make(context) when none is held.
    // Empty when the object cannot be made (nothing is kept then).
    static SharedGdiRef Acquire(const std::string& key, MakeFn make, const void* context);
    // Sole ownership of an object made elsewhere (deleted with its last holder).
    static SharedGdiRef Adopt(HGDIOBJ object);
    // Objects held under a key in this process (for checks that nothing leaks).
    static size_t KeyedCount();

    HGDIOBJ Object() const;
    void Reset();

    struct Entry;  // the table's record of one object

private:
    explicit SharedGdiRef(Entry* entry) : entry_(entry) {}
    Entry* entry_ = nullptr;
};

// A typed holder: HBITMAP, HFONT or HBRUSH.
template <typename T>
class Shared {
public:
    Shared() = default;
    explicit Shared(SharedGdiRef ref) : ref_(static_cast<SharedGdiRef&&>(ref)) {}

    // Sole ownership of `object` (null: empty).
    static Shared Adopt(T object) { return Shared(object ? SharedGdiRef::Adopt(object) : SharedGdiRef()); }

    T Get() const { return static_cast<T>(ref_.Object()); }
    operator T() const { return Get(); }
    bool IsValid() const { return Get() != nullptr; }
    void Reset() { ref_.Reset(); }

private:
    SharedGdiRef ref_;
};

using SharedBitmap = Shared<HBITMAP>;
using SharedFont = Shared<HFONT>;
using SharedBrush = Shared<HBRUSH>;

// The font made from `record`, shared with every holder of the same record.
SharedFont ShareFont(const LOGFONTA& record);
// A solid brush of `color`, shared.
SharedBrush ShareBrush(COLORREF color);

}  // namespace win
