// The steps of an apply that act on the desktop rather than on the board: the
// system's display properties (opened so that they take up the new TV output,
// then closed again) and a desktop mode large enough for the chosen format.
#pragma once

class DesktopSteps {
public:
    virtual ~DesktopSteps() = default;
    virtual void OpenDisplayProperties() = 0;
    virtual void CloseDisplayProperties() = 0;
    virtual void AdjustDesktopMode(int width, int height) = 0;
};
