// The desktop steps of the HDTV program's apply sequences on the real system:
// the display properties and the desktop mode.
#pragma once

#include "hdtv/DesktopSteps.h"
#include "Include/base/OS.h"

class DisplayProperties;
class DisplaySystem;

class HdtvDesktop : public DesktopSteps {
public:
    // `system` stands in for the display (null: the real one); it and the
    // display properties must outlive this object.
    HdtvDesktop(DisplayProperties& properties, const OS& os = OS(), DisplaySystem* system = nullptr);

    void OpenDisplayProperties() override;
    void CloseDisplayProperties() override;
    // On a mode object built at this moment, so that its table reflects the
    // new output.
    void AdjustDesktopMode(int width, int height) override;

private:
    DisplayProperties& properties;
    OS os;
    DisplaySystem* system;
};
