/*
 * Keeps one store per process; each session locks it and brings the chip model up to the current
 * tick.
 */
#include "vboard/BoardSession.h"

#include "vboard/ChipModel.h"

namespace vboard {

namespace {
BoardStore g_store;
}

BoardStore& BoardSession::Store() { return g_store; }

BoardSession::BoardSession() : lock_(g_store) {
    if (lock_.state()) ChipModel::Advance(*lock_.state(), GetTickCount());
}

}  // namespace vboard
