/*
 * While a recorder lives, RecordBox is installed through the show-box seam. Each box is appended
 * to the shared static list and answered by the stored pick, or IDOK when there is none. The
 * constructor resets the list and the pick before installing the hook, and the destructor hands
 * nullptr back to the seam.
 */
#include "tests/support/BoxRecorder.h"

#include "Include/base/Seams.h"

namespace testsupport {

std::vector<Box> BoxRecorder::boxes;

namespace {

std::function<int(const Box&)> g_pick;

int RecordBox(HWND owner, const char* text, const char* caption, UINT type) {
    // A null text or caption is stored as an empty string.
    BoxRecorder::boxes.push_back(Box{owner, text ? text : "", caption ? caption : "", type});
    // The box is already in the list when the pick runs.
    return g_pick ? g_pick(BoxRecorder::boxes.back()) : IDOK;
}

}  // namespace

BoxRecorder::BoxRecorder() {
    boxes.clear();
    g_pick = nullptr;
    seam::SetShowBox(&RecordBox);
}

BoxRecorder::~BoxRecorder() {
    seam::SetShowBox(nullptr);
    g_pick = nullptr;
}

std::vector<std::string> BoxRecorder::Texts() {
    std::vector<std::string> texts;
    for (const Box& box : boxes) texts.push_back(box.text);
    return texts;
}

void BoxRecorder::Answer(int button) {
    g_pick = [button](const Box&) { return button; };
}

void BoxRecorder::Answer(std::function<int(const Box&)> pick) { g_pick = std::move(pick); }

}  // namespace testsupport
