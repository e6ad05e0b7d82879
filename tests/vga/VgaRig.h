// A monitor on the virtual board with a private config tree; every transfer
// of its items is recorded on the way to the real library binding.
#pragma once

#include <memory>
#include <string>

#include "VGA/VgaMonitor.h"
#include "vboard/ChipModel.h"
#include "VgaTestSupport.h"

namespace vgatest {

// The monitor chip's registers, as the virtual board names them.
using namespace vboard::mon;

struct Rig {
    // The readings start at the board's nominal values, fans running.
    explicit Rig(const std::string& name) : board(name), tree(name) {
        board.Set(kFan1, 100);
        board.Set(kFan2, 100);
        board.Set(kTemp1, 45);
        board.Set(kTemp2, 214);
    }
    ~Rig() { mon.reset(); }
    // A new monitor on the tree (the old one, if any, is destroyed first).
    VgaMonitor& Make() {
        mon.reset();
        mon.reset(new VgaMonitor(tree.Folder(), "atipdlxx.dll"));
        rec.reset(new RecordingPort(mon->Bus()));
        mon->RouteBus(rec.get());
        mon->SetCardName("0002");
        return *mon;
    }
    // A loaded monitor; the recording starts empty.
    VgaMonitor& Loaded() {
        Make();
        loaded = mon->Load();
        rec->Clear();
        return *mon;
    }
    void Drop() { mon.reset(); }

    Board board;
    WorkTree tree;
    std::unique_ptr<VgaMonitor> mon;
    std::unique_ptr<RecordingPort> rec;
    bool loaded = false;
};

}  // namespace vgatest
