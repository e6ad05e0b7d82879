#include "Include/win/SharedGdi.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "Include/win/Lock.h"

namespace win {

struct SharedGdiRef::Entry {
    HGDIOBJ object = nullptr;
    long holders = 0;
    bool keyed = false;  // in the table (else adopted: deleted with its last holder)
    std::map<std::string, Entry>::iterator at;
};

namespace {

// The table of keyed objects and its lock. Controls live on one thread, but
// a worker may make a picture too.
struct Table {
    CriticalSection lock;
    std::map<std::string, SharedGdiRef::Entry> entries;
};

// Never destroyed: a holder that outlives the statics can still let go.
Table& TheTable() {
    static Table* table = new Table();
    return *table;
}

// Holds the table's lock for a scope.
class Lock : public Guard {
public:
    Lock() : Guard(TheTable().lock) {}
};

HGDIOBJ MakeFont(const void* record) { return ::CreateFontIndirectA(static_cast<const LOGFONTA*>(record)); }

HGDIOBJ MakeBrush(const void* color) { return ::CreateSolidBrush(*static_cast<const COLORREF*>(color)); }

}  // namespace

SharedGdiRef::SharedGdiRef(const SharedGdiRef& other) : entry_(other.entry_) {
    if (entry_) {
        Lock lock;
        ++entry_->holders;
    }
}

SharedGdiRef& SharedGdiRef::operator=(const SharedGdiRef& other) {
    if (this != &other) {
        SharedGdiRef copy(other);
        *this = static_cast<SharedGdiRef&&>(copy);
    }
    return *this;
}

SharedGdiRef& SharedGdiRef::operator=(SharedGdiRef&& other) noexcept {
    if (this != &other) {
        Reset();
        entry_ = other.entry_;
        other.entry_ = nullptr;
    }
    return *this;
}

SharedGdiRef SharedGdiRef::Acquire(const std::string& key, MakeFn make, const void* context) {
    Lock lock;
    auto& entries = TheTable().entries;
    auto found = entries.find(key);
    if (found != entries.end()) {
        ++found->second.holders;
        return SharedGdiRef(&found->second);
    }
    HGDIOBJ object = make(context);
    if (!object) return SharedGdiRef();
    auto added = entries.emplace(key, Entry()).first;
    Entry& entry = added->second;
    entry.object = object;
    entry.holders = 1;
    entry.keyed = true;
    entry.at = added;
    return SharedGdiRef(&entry);
}

SharedGdiRef SharedGdiRef::Adopt(HGDIOBJ object) {
    if (!object) return SharedGdiRef();
    Entry* entry = new Entry();
    entry->object = object;
    entry->holders = 1;
    return SharedGdiRef(entry);
}

size_t SharedGdiRef::KeyedCount() {
    Lock lock;
    return TheTable().entries.size();
}

HGDIOBJ SharedGdiRef::Object() const { return entry_ ? entry_->object : nullptr; }

void SharedGdiRef::Reset() {
    Entry* entry = entry_;
    if (!entry) return;
    entry_ = nullptr;
    HGDIOBJ release = nullptr;
    {
        Lock lock;
        if (--entry->holders > 0) return;
        release = entry->object;
        if (entry->keyed) TheTable().entries.erase(entry->at);
        else delete entry;
    }
    ::DeleteObject(release);
}

SharedFont ShareFont(const LOGFONTA& record) {
    // The key is the record up to the end of the face name's text: what
    // follows the terminating zero does not matter.
    LOGFONTA clean{};
    std::memcpy(&clean, &record, offsetof(LOGFONTA, lfFaceName));
    lstrcpynA(clean.lfFaceName, record.lfFaceName, LF_FACESIZE);
    std::string key("font:");
    key.append(reinterpret_cast<const char*>(&clean), offsetof(LOGFONTA, lfFaceName));
    key.append(clean.lfFaceName);
    return SharedFont(SharedGdiRef::Acquire(key, &MakeFont, &clean));
}

SharedBrush ShareBrush(COLORREF color) {
    char key[32];
    std::snprintf(key, sizeof key, "brush:%08lx", static_cast<unsigned long>(color));
    return SharedBrush(SharedGdiRef::Acquire(key, &MakeBrush, &color));
}

}  // namespace win
