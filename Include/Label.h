// A text label on MyStatic. The display buttons' captions use it as a plain
// transparent label; the border and sunken look are the only extras so far.
#pragma once

#include "MyStatic.h"

class Label : public MyStatic {
public:
    Label();
    ~Label() override;

    // Static-edge extended style on or off.
    void SetSunken(bool sunken);
    // Border style on or off.
    void SetBorder(bool border);
};
