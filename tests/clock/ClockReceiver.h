// A stand-in for the maker's clock display program: a window on a thread of
// its own that publishes its handle as "HID" and keeps every packet it gets.
// Made to hang, it stops answering messages for a while.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "Include/win/Handles.h"
#include "Include/win/Lock.h"

namespace clocktest {

class ClockReceiver {
public:
    // hangMs > 0: the window's thread sleeps that long before it answers
    // its first message.
    explicit ClockReceiver(DWORD hangMs = 0, bool publish = true);
    ~ClockReceiver();

    HWND Window() const { return window; }
    // Packets received so far (copied under a lock).
    std::vector<std::vector<uint8_t>> Packets();
    // Waits until `count` packets arrived or the wait ran out.
    bool WaitFor(size_t count, DWORD ms);

    static void Publish(HWND window);
    static void PublishRaw(DWORD value);
    static void Unpublish();

private:
    static DWORD WINAPI ThreadMain(void* self);
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    DWORD hangMs;
    win::AutoHandle thread;
    win::AutoHandle ready;
    HWND window = nullptr;
    win::CriticalSection lock;
    std::vector<std::vector<uint8_t>> packets;
};

}  // namespace clocktest
