#pragma once

#include <cstdlib>
#include <memory>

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

}  // namespace testsupport
