/*
 * Makes a windowless renderer and runs an application on it, one frame at a time on a manual
 * clock. When the renderer cannot be made, both pointers stay null and the calls do nothing.
 */
#include "support/SoftwareBackend.h"

#include <utility>

namespace testsupport {

std::unique_ptr<SoftwareBackend> SoftwareBackend::create(int width, int height) {
    auto device = platform::SdlRenderDevice::createSoftware(width, height);
    if (!device) {
        return nullptr;
    }
    return std::unique_ptr<SoftwareBackend>(new SoftwareBackend(std::move(device), width, height));
}

SoftwareBackend::SoftwareBackend(std::unique_ptr<platform::SdlRenderDevice> device, int width, int height)
    : device_(std::move(device)), width_(width), height_(height) {}

SoftwareApp::SoftwareApp(int width, int height, int fps) {
    if (auto backend = SoftwareBackend::create(width, height)) {
        // Taken before the backend is moved into the application, which owns it from then on.
        backend_ = backend.get();
        app_ = std::make_unique<platform::Application>(std::move(backend), fps);
    }
}

void SoftwareApp::setDrawsScreen(bool draws) {
    if (backend_) {
        backend_->setDrawsScreen(draws);
    }
}

void SoftwareApp::advance(double ms) {
    if (!app_) {
        return;
    }
    // Frames are counted from the start, so that they never drift.
    requestedMs_ += ms;
    const double interval = app_->frameIntervalMs();
    // The small allowance lets a frame due at the requested moment run despite rounding. At 50 ms
    // a frame, advancing 30 ms twice runs none, then one at 50.
    while ((frames_ + 1) * interval <= requestedMs_ + 1e-9) {
        ++frames_;
        backend_->manualClock().advanceTo(frames_ * interval);
        app_->runFrame();
    }
}

}  // namespace testsupport
