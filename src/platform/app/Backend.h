#pragma once

#include <string>

#include "platform/app/Clock.h"
#include "platform/app/DeviceInfo.h"
#include "platform/display/RenderDevice.h"

namespace platform {

class Application;

// What an application runs on: a window and a GPU, or nothing at all in tests.
class Backend {
  public:
    virtual ~Backend() = default;

    virtual Clock& clock() = 0;
    virtual RenderDevice& renderDevice() = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    virtual DeviceInfo deviceInfo() const = 0;

    // Feeds pending input into the application (touches, keys, text, lifecycle).
    virtual void pollInput(Application& app) = 0;
    // Waits until `untilMs` on the clock (real backends sleep, and may wake early for input; the headless
    // one returns at once).
    virtual void waitUntil(double untilMs) = 0;
    // Whether the loop of run() should go on by itself (false for the headless backend, driven by advance()).
    virtual bool runsItself() const = 0;
    // Whether the application should skip drawing frames in which nothing changed (see Application).
    virtual bool skipsUnchangedFrames() const { return false; }

    virtual void setKeepAwake(bool keepAwake) = 0;
    virtual void startTextInput() = 0;
    virtual void stopTextInput() = 0;
    // Opens an http(s) address in the system's browser; the address is already checked.
    virtual bool openUrl(const std::string& url) = 0;
    // A window that is not in front asks the desktop for the player's attention (the task bar flashes).
    virtual void requestAttention() {}
};

}  // namespace platform
