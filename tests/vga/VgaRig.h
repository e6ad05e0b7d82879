// A monitor on the virtual board with a private config tree; every transfer
// of its items is recorded on the way to the real library binding.
#pragma once

#include <memory>
#include <string>

#include "VGA/VgaMonitor.h"
#include "VgaTestSupport.h"

namespace vgatest {

// Registers of the board's monitor chip.
enum : uint8_t {
    kVolt1 = 0x20,
    kVolt2 = 0x21,
    kVolt3 = 0x22,
    kVolt4 = 0x23,
    kTemp1 = 0x26,
    kTemp2 = 0x27,
    kFan1 = 0x28,
    kFan2 = 0x29,
    kConfig = 0x40,
    kDivisor = 0x47,
    kDuty1 = 0x4A,
    kDuty2 = 0x4B,
    kLed = 0x4C,
    kLevel = 0x4D,
};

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
