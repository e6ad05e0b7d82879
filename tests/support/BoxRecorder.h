// Message boxes shown while a recorder lives are kept instead of shown: the
// owner, text, caption and type of each, in order. Each is answered with the
// recorder's answer: OK unless the test gives a button, or a function that
// picks one from the box (and may act on the window first).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct Box {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};

class BoxRecorder {
public:
    // The list emptied and the answer OK.
    BoxRecorder();
    // The system's message box back.
    ~BoxRecorder();
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    // The boxes shown so far, and their texts alone.
    static std::vector<Box> boxes;
    static std::vector<std::string> Texts();

    // The button that answers the following boxes.
    static void Answer(int button);
    static void Answer(std::function<int(const Box&)> pick);
};

}  // namespace testsupport
