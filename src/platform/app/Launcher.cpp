/*
 * Carries one run of the application from options to exit code: environment and signals, then the
 * backend, the scene, the optional screenshot timer, the loop and the teardown. The order matters,
 * since SDL reads its driver setting when the backend starts the video system, and tearDown needs
 * the Application that leaves scope at return.
 */
#include "platform/app/Launcher.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/app/Application.h"
#include "platform/app/SdlBackend.h"
#include "platform/app/Snapshot.h"
#include "platform/app/StopSignals.h"
#include "platform/media/ImageDecoder.h"
#include "platform/util/Guard.h"
#include "platform/util/Log.h"

namespace platform {

int Launcher::run(const LaunchOptions& options, const std::string& title,
                  const std::function<void(Application&)>& setUp,
                  const std::function<void(Application&)>& tearDown) {
    if (options.screenshotPath) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    // SIGTERM and SIGINT end the run through the loop's normal quit, also while a frame is busy.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    StopSignals::install();
    SdlBackend::Options backendOptions;
    backendOptions.width = options.width;
    backendOptions.height = options.height;
    backendOptions.title = title;
    // The command line over the setting; an unknown setting is reported and left at auto.
    const char* setting = std::getenv("POKER_RENDERER");
    const std::string renderer = options.renderer ? *options.renderer : setting != nullptr ? setting : "auto";
    // A renderer from LaunchOptions::parse has already been checked, so the warning concerns the
    // setting; a POKER_RENDERER that is set but empty also lands there.
    if (auto choice = SdlBackend::parseRendererChoice(renderer)) {
        backendOptions.renderer = *choice;
    } else {
        Log::warn("Launcher",
                  "POKER_RENDERER wants software, gpu or auto; drawing with the automatic choice");
    }
    auto backend = SdlBackend::create(backendOptions);
    if (!backend) {
        return 1;
    }
    Application app(std::move(backend));
    if (!guarded("Launcher.setUp", [&] { setUp(app); })) {
        // setUp may have stopped halfway, so tearDown must cope with a partly built scene.
        if (tearDown) {
            guarded("Launcher.tearDown", [&] { tearDown(app); });
        }
        return 1;
    }
    if (options.screenshotPath) {
        const std::string path = *options.screenshotPath;
        // The delay is measured on the application's clock. `path` is copied into the callback,
        // while `app` can be held by reference because it outlives the loop.
        app.timers().setTimeout(options.afterMs, [&app, path] {
            auto picture = Snapshot::ofStage(app);
            bool written = picture && ImageDecoder::writePng(*picture, path);
            if (written) {
                Log::info("Launcher", "wrote the screenshot " + path);
            } else {
                Log::error("Launcher", "could not write the screenshot " + path);
            }
            app.quit(written ? 0 : 1);
        });
    }
    const int exitCode = app.run();
    if (tearDown) {
        guarded("Launcher.tearDown", [&] { tearDown(app); });
    }
    return exitCode;
}

}  // namespace platform
