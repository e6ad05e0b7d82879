// One library call's hold on the shared board: locks it, brings the physical
// model up to the present and unlocks at the end of the scope. Every process
// keeps one store (one mapping of the state file) for all its calls.
#pragma once

#include "vboard/BoardState.h"
#include "vboard/BoardStore.h"

namespace vboard {

class BoardSession {
public:
    BoardSession();
    State* state() const { return lock_.state(); }
    static BoardStore& Store();

private:
    BoardLock lock_;
};

}  // namespace vboard
