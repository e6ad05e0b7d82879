#include "ClockReceiver.h"

#include "Tacmon/clock/ClockPacket.h"

namespace clocktest {

namespace {
const char kClass[] = "OrvoTestClockReceiver";
}

ClockReceiver::ClockReceiver(DWORD hang, bool publish) : hangMs(hang) {
    ready.Reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    thread.Reset(CreateThread(nullptr, 0, &ThreadMain, this, 0, nullptr));
    // The first window of a process loads the display driver; under
    // emulation on a loaded machine that alone has taken over 10 s.
    WaitForSingleObject(ready, 60000);
    // One answered message first, so that the window's thread is in its
    // message loop before a test sends with the product's short limit.
    DWORD_PTR answer = 0;
    if (window && !hangMs) SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer);
    if (publish) Publish(window);
}

ClockReceiver::~ClockReceiver() {
    Unpublish();
    if (window) PostMessageA(window, WM_CLOSE, 0, 0);
    if (thread.IsValid()) WaitForSingleObject(thread, 20000);
    thread.Reset();
    ready.Reset();
}

void ClockReceiver::Publish(HWND hwnd) { PublishRaw(static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(hwnd))); }

void ClockReceiver::PublishRaw(DWORD value) {
    HKEY opened = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, ClockPacket::kReceiverKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened,
                        nullptr) == ERROR_SUCCESS) {
        const win::AutoKey key(opened);
        RegSetValueExA(key, ClockPacket::kReceiverValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value);
    }
}

void ClockReceiver::Unpublish() {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, ClockPacket::kReceiverKey, 0, KEY_SET_VALUE, &opened) == ERROR_SUCCESS) {
        const win::AutoKey key(opened);
        RegDeleteValueA(key, ClockPacket::kReceiverValue);
    }
}

std::vector<std::vector<uint8_t>> ClockReceiver::Packets() {
    const win::Guard guard(lock);
    return packets;
}

bool ClockReceiver::WaitFor(size_t count, DWORD ms) {
    for (DWORD waited = 0;; waited += 10) {
        if (Packets().size() >= count) return true;
        if (waited >= ms) return false;
        Sleep(10);
    }
}

LRESULT CALLBACK ClockReceiver::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<ClockReceiver*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (msg == WM_COPYDATA && self) {
        // A hung receiver answers only after the sender gave up; within one
        // process the sender's data is gone by then, so it is not read.
        if (self->hangMs) return FALSE;
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lp);
        const auto* bytes = static_cast<const uint8_t*>(data->lpData);
        const win::Guard guard(self->lock);
        self->packets.emplace_back(bytes, bytes + data->cbData);
        return TRUE;
    }
    if (msg == WM_CLOSE) {
        DestroyWindow(hwnd);
        return 0;
    }
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

DWORD WINAPI ClockReceiver::ThreadMain(void* param) {
    auto* self = static_cast<ClockReceiver*>(param);
    WNDCLASSA wc{};
    wc.lpfnWndProc = &Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClass;
    RegisterClassA(&wc);
    self->window =
        CreateWindowExA(0, kClass, "receiver", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrA(self->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    SetEvent(self->ready);
    if (self->hangMs) Sleep(self->hangMs);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

}  // namespace clocktest
