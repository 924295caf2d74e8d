/*
 * Runs an application without a window and moves its time by hand. The driver counts frames from a
 * base time; advance turns requested milliseconds into whole frames and sets the manual clock
 * before each runFrame. The tap and drag helpers inject touches and run frames through
 * advanceFrames, while touch, keys, text and lifecycle events are only injected, so the caller
 * advances time afterwards.
 */
#include "platform/app/HeadlessBackend.h"

#include "platform/app/Application.h"
#include "platform/display/DisplayObject.h"

namespace platform {

HeadlessBackend::HeadlessBackend(int width, int height, double dpi)
    : width_(width), height_(height), device_(width, height) {
    info_.operatingSystem = "Linux 6.1.0-headless";
    info_.manufacturer = "Android desktop host";
    info_.screenDpi = dpi;
    info_.preferredLanguages = {"en-US"};
}

bool HeadlessBackend::openUrl(const std::string& url) {
    openedUrls_.push_back(url);
    return true;
}

HeadlessDriver::HeadlessDriver(Application& app)
    : app_(app), backend_(dynamic_cast<HeadlessBackend&>(app.backend())) {
    baseMs_ = backend_.manualClock().nowMs();
    baseFps_ = app.frameRate();
}

void HeadlessDriver::advance(double ms) {
    if (app_.frameRate() != baseFps_) {
        // Start counting anew at the new rate from the last frame's time.
        requestedMs_ -= frames_ * 1000.0 / baseFps_;
        baseMs_ += frames_ * 1000.0 / baseFps_;
        frames_ = 0;
        baseFps_ = app_.frameRate();
    }
    requestedMs_ += ms > 0 ? ms : 0;
    const double interval = 1000.0 / baseFps_;
    // At 60 frames a second advance(40) runs frames at 16.67 and 33.33 ms and keeps 6.67 ms; a
    // further advance(10) reaches 50 and runs the third. The 1e-6 absorbs rounding, which could
    // otherwise hold back a frame that is due exactly now.
    while ((frames_ + 1) * interval <= requestedMs_ + 1e-6) {
        ++frames_;
        backend_.manualClock().advanceTo(baseMs_ + frames_ * interval);
        app_.runFrame();
    }
}

void HeadlessDriver::advanceFrames(int frames) {
    // Takes over a changed frame rate first, so that frames_ and the interval below belong to the
    // same rate.
    advance(0);
    const double interval = 1000.0 / baseFps_;
    double target = (frames_ + frames) * interval;
    if (target > requestedMs_) {
        advance(target - requestedMs_);
    }
}

void HeadlessDriver::tap(const DisplayObject& node) {
    Rectangle b = node.getBounds(nullptr);
    tapAt(b.x + b.width / 2, b.y + b.height / 2);
}

void HeadlessDriver::tapAt(double x, double y) {
    app_.injectTouch(0, x, y, TouchPhase::Began);
    app_.injectTouch(0, x, y, TouchPhase::Ended);
    advanceFrames(1);
}

void HeadlessDriver::touch(double x, double y, TouchPhase phase, int id) {
    app_.injectTouch(id, x, y, phase);
}

void HeadlessDriver::drag(Point from, Point to, int steps, bool release) {
    app_.injectTouch(0, from.x, from.y, TouchPhase::Began);
    advanceFrames(1);
    steps = steps < 1 ? 1 : steps;
    for (int i = 1; i <= steps; ++i) {
        // The count starts at 1, so the last move lands on `to`: four steps from x 0 to 100 give
        // 25, 50, 75 and 100.
        Point p = from + (to - from) * (double(i) / steps);
        app_.injectTouch(0, p.x, p.y, TouchPhase::Moved);
        advanceFrames(1);
    }
    if (release) {
        app_.injectTouch(0, to.x, to.y, TouchPhase::Ended);
        advanceFrames(1);
    }
}

void HeadlessDriver::pressKey(KeyCode key) {
    KeyEventData data;
    data.key = key;
    app_.injectKey(data, true);
    app_.injectKey(data, false);
}

void HeadlessDriver::typeText(const std::string& utf8) {
    app_.injectText(utf8);
}

void HeadlessDriver::lifecycle(LifecycleEvent event) {
    app_.injectLifecycle(event);
}

}  // namespace platform
