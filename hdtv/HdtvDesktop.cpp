/*
 * Adapts DisplayProperties and the desktop-mode code to DesktopSteps. Each adjustment builds a new
 * DisplayModeSettings from the stored OS and display system.
 */
#include "hdtv/HdtvDesktop.h"

#include "hdtv/DesktopMode.h"
#include "display/DisplayModeSettings.h"
#include "hdtv/DisplayProperties.h"

HdtvDesktop::HdtvDesktop(DisplayProperties& properties_, const OS& os_, DisplaySystem* system_)
    : properties(properties_), os(os_), system(system_) {}

void HdtvDesktop::OpenDisplayProperties() { properties.Open(); }

void HdtvDesktop::CloseDisplayProperties() { properties.Close(); }

void HdtvDesktop::AdjustDesktopMode(int width, int height) {
    DisplayModeSettings settings(os, system);
    DesktopMode::Adjust(settings, width, height);
}
