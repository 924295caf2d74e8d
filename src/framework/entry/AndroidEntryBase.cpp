/*
 * Turns on lost-context handling before the display exists, then switches off multi-touch
 * simulation and error checking after the base's settings.
 */
#include "framework/entry/AndroidEntryBase.h"

#include "framework/entry/GpuDisplay.h"

namespace framework {

void AndroidEntryBase::onBeforeDisplayCreate() {
    GpuDisplay::handleLostContext = true;
}

void AndroidEntryBase::onDisplayCreated() {
    PlatformEntryBase::onDisplayCreated();
    display()->simulateMultitouch = false;
    display()->enableErrorChecking = false;
}

}  // namespace framework
