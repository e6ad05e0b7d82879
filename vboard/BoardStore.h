// Keeps the board state in a file shared by every process on the machine,
// like the registers of a powered board: a file mapping guarded by a named
// mutex. The state file is created and initialised from the board
// description on first use, and re-initialised when it is found damaged.
#pragma once

#include <windows.h>

#include <string>

#include "vboard/BoardState.h"
#include "Include/win/Handles.h"
#include "Include/win/Lock.h"

namespace vboard {

class BoardStore {
public:
    BoardStore();
    ~BoardStore();
    BoardStore(const BoardStore&) = delete;
    BoardStore& operator=(const BoardStore&) = delete;

    // VBOARD_STATE, else <local application data>\Orvo\VirtualBoard\board.dat.
    static std::string StatePath();
    // VBOARD_INI, else vboard.ini beside the module (DLL or program) that
    // carries this code.
    static std::string IniPath();

    // Locks the board and returns its state; null on failure (see Error).
    // The paths are looked up again on every call.
    State* Lock();
    void Unlock();
    // Puts the board back to power-on from the description; call while locked.
    bool Reset(std::string& message);
    // The same on any state block: false (a board without devices, `message`
    // set) when the description is missing or faulty.
    static bool ResetState(State& state, std::string& message);
    // Closes the mapping (the next Lock opens it again).
    void Close();

    // Why the last Lock had to re-initialise a damaged state file; empty
    // when it found a valid state or created a new one.
    const std::string& Notice() const { return notice_; }
    const std::string& Error() const { return error_; }

private:
    bool Open(const std::string& path);
    bool Valid() const;

    win::CriticalSection lock_;
    std::string path_;
    win::AutoHandle mutex_;
    win::AutoHandle file_;
    win::AutoHandle mapping_;
    win::AutoView view_;
    State* state_ = nullptr;  // the view, typed
    bool owned_ = false;
    std::string notice_;
    std::string error_;
};

// Holds the board locked for one scope.
class BoardLock {
public:
    explicit BoardLock(BoardStore& store) : store_(store), state_(store.Lock()) {}
    ~BoardLock() {
        if (state_) store_.Unlock();
    }
    BoardLock(const BoardLock&) = delete;
    BoardLock& operator=(const BoardLock&) = delete;
    State* state() const { return state_; }

private:
    BoardStore& store_;
    State* state_;
};

}  // namespace vboard
