#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The client's command line: --size WxH (the window), --config FILE (another game-config.xml), --storage DIR
// (the writable storage folder), --screenshot FILE (run offscreen, write what the player would see as PNG,
// quit), --after-ms N (how long to run before the screenshot), --log LEVEL (debug, info, warn, error, fatal
// or none), --renderer software|gpu|auto (which renderer draws; auto, the default, leaves GPU renderers that
// rasterise on the CPU for SDL's software renderer; the POKER_RENDERER setting gives the same choice).
struct LaunchOptions {
    int width = 1280;
    int height = 720;
    std::optional<std::string> screenshotPath;
    int afterMs = 1500;
    std::optional<std::string> configPath;
    std::optional<std::string> storagePath;
    std::optional<std::string> logLevel;
    std::optional<std::string> renderer;

    static constexpr int kMaxSide = 8192;
    static constexpr int kMaxAfterMs = 600000;

    // The options of `args` (without the program name); none with a reason in `error` for an unknown
    // option, a missing value or a value out of range.
    static std::optional<LaunchOptions> parse(const std::vector<std::string>& args, std::string& error);
    static std::optional<LaunchOptions> parse(int argc, const char* const* argv, std::string& error);
    static const char* usage();
};

}  // namespace platform
