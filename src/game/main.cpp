// The client's entry point: runs the English Google Play edition's entry on the SDL backend.
#include <iostream>
#include <memory>
#include <string>

#include "framework/core/RuntimeInfo.h"
#include "framework/util/Logger.h"
#include "game/ConsoleLevelOutput.h"
#include "game/entry/RalventAndroidPlayStoreEN.h"
#include "platform/app/Application.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/Launcher.h"
#include "platform/display/FontRegistry.h"
#include "platform/storage/FileSystem.h"
#include "platform/ui/GtkWebHost.h"
#include "platform/util/Log.h"

namespace {

// Sets two separate loggers from one level name: the platform log by enum, the framework logger by
// a numeric threshold. Names outside the tested ones, "error" among them, end as Error and
// threshold 3. "fatal" is known only to the threshold, so it gives Error on the platform side and
// 4 on the framework side.
void applyLogLevel(const std::string& level) {
    using platform::LogLevel;
    const LogLevel platformLevel = level == "debug"  ? LogLevel::Debug
                                   : level == "info" ? LogLevel::Info
                                   : level == "warn" ? LogLevel::Warn
                                   : level == "none" ? LogLevel::None
                                                     : LogLevel::Error;
    platform::Log::setLevel(platformLevel);
    // Leaves before a console output is added, so "none" both turns the diagnostics off and
    // registers no output.
    if (level == "none") {
        framework::Logger::setDiagnostics(false);
        return;
    }
    // "warn" has no case of its own here: it sets Warn on the platform log but shares threshold 3
    // with "error".
    const int threshold = level == "debug" ? 1 : level == "info" ? 2 : level == "fatal" ? 4 : 3;
    // Adds an output rather than replacing one, so this function is meant to run once per process,
    // as main does.
    framework::Logger::addOutputFunc(std::make_shared<game::ConsoleLevelOutput>(threshold));
    framework::Logger::setDiagnostics(true);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = platform::LaunchOptions::parse(argc, argv, error);
    // Bad arguments end the program with exit code 2 before anything is set up; the reason comes
    // from the text that parse put into `error`.
    if (!options) {
        std::cerr << "poker_client: " << error << "\n" << platform::LaunchOptions::usage() << "\n";
        return 2;
    }
    // Without a level option neither logger is touched and both keep their defaults.
    if (options->logLevel) {
        applyLogLevel(*options->logLevel);
    }
    const auto appFolder = platform::FileSystem::defaultApplicationFolder();
    const auto fonts = appFolder / "fonts";
    // A result of 0 is only reported, and the start goes on without fonts.
    if (platform::FontRegistry::setFolder(fonts.string()) == 0) {
        std::cerr << "poker_client: no fonts in " << fonts.string() << "\n";
    }
    // The folders and the optional configuration file are set before Launcher::run, because the
    // entry is launched inside its first callback.
    framework::RuntimeInfo::setFolders(
        appFolder, options->storagePath ? std::filesystem::path(*options->storagePath)
                                        : platform::FileSystem::defaultStorageFolder("poker-client"));
    if (options->configPath) {
        framework::RuntimeInfo::setConfigurationFile(*options->configPath);
    }
    // Both owners live in main because one callback fills them and the other empties them by
    // reference, so they must outlast run. Locals are destroyed in reverse order, so the entry
    // would go before the web host even if the second callback did not run.
    std::unique_ptr<platform::GtkWebHost> webHost;
    std::unique_ptr<game::RalventAndroidPlayStoreEN> entry;
    return platform::Launcher::run(
        *options, "Poker",
        [&webHost, &entry](platform::Application& app) {
            // Web pages open in WebKitGTK where the game window is on a display, else in the test layer.
            webHost = platform::GtkWebHost::start(app);
            entry = framework::PlatformEntryBase::launch<game::RalventAndroidPlayStoreEN>(app);
        },
        [&webHost, &entry](platform::Application&) {
            // The entry goes first, the reverse of the creation order, so the web host still
            // exists while the entry is being destroyed.
            entry.reset();
            webHost.reset();
        });
}
