#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "game/GameTestSupport.h"
#include "game/ViewsTestSupport.h"
#include "platform/app/Application.h"
#include "platform/app/SdlBackend.h"
#include "support/SoftwareBackend.h"

namespace testsupport {

// An offscreen SDL application (960 × 640 unless given) with the started services, the shipped language and
// the main atlas: what a test needs to draw a view and write what the player would see. `app` is none when
// no SDL window could be made. On the real clock by default; on the manual clock (SDL's software renderer,
// drawing only the pictures taken) frames run when advance() says, each at its own time, however slow the
// machine is.
struct ViewScreenshotApp {
    enum class Clock { Real, Manual };

    explicit ViewScreenshotApp(int width = 960, int height = 640, Clock clock = Clock::Real) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::unique_ptr<platform::Backend> backend;
        if (clock == Clock::Manual) {
            if (auto software = SoftwareBackend::create(width, height)) {
                software->setDrawsScreen(false);
                manual_ = software.get();
                backend = std::move(software);
            }
        } else {
            platform::SdlBackend::Options options;
            options.width = width;
            options.height = height;
            backend = platform::SdlBackend::create(options);
        }
        if (backend) {
            app = std::make_unique<platform::Application>(std::move(backend));
            services = std::make_unique<GameServices>(*app);
            loadLanguage();
            loadMainAtlas(*app);
        }
    }

    // On the manual clock: runs the frames of `ms`, one frame interval apart.
    void advance(double ms) {
        const double end = app->nowMs() + ms;
        while (app->nowMs() + app->frameIntervalMs() <= end + 1e-9) {
            manual_->manualClock().advance(app->frameIntervalMs());
            app->runFrame();
        }
    }
    // On the manual clock: runs frames until `done`, for at most `ms` of the clock.
    bool advanceUntil(const std::function<bool()>& done, double ms = 10000) {
        const double end = app->nowMs() + ms;
        while (!done() && app->nowMs() < end) {
            advance(app->frameIntervalMs());
        }
        return done();
    }

    FrameworkScope scope;
    std::unique_ptr<platform::Application> app;
    std::unique_ptr<GameServices> services;

  private:
    SoftwareBackend* manual_ = nullptr;  // owned by the app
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
        std::this_thread::yield();  // the loopback servers answer on their own threads
    }
    return true;
}

// Runs frames until `ms` have passed on the app's own clock, which its animations follow, with no pause
// between frames (a loaded machine runs fewer of them, the animations still reach their ends).
inline bool runFramesFor(platform::Application& app, double ms) {
    const double until = app.nowMs() + ms;
    return runFramesUntil(app, [&] { return app.nowMs() >= until; });
}

}  // namespace testsupport
