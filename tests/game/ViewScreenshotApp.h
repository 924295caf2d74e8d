#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "platform/app/Application.h"
#include "platform/app/SdlBackend.h"

namespace testsupport {

// An offscreen SDL application (960 × 640 unless given) with the started services, the shipped language and
// the main atlas: what a test needs to draw a view and write what the player would see. `app` is none when
// no SDL window could be made.
struct ViewScreenshotApp {
    explicit ViewScreenshotApp(int width = 960, int height = 640) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::SdlBackend::Options options;
        options.width = width;
        options.height = height;
        if (auto backend = platform::SdlBackend::create(options)) {
            app = std::make_unique<platform::Application>(std::move(backend));
            services = std::make_unique<GameServices>(*app);
            loadLanguage();
            loadMainAtlas(*app);
        }
    }

    FrameworkScope scope;
    std::unique_ptr<platform::Application> app;
    std::unique_ptr<GameServices> services;
};

// Runs frames on the real clock until `done`, for at most `realMs`: far more than a loaded machine needs.
inline bool runFramesUntil(platform::Application& app, const std::function<bool()>& done,
                           int realMs = 60000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        app.runFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace testsupport
