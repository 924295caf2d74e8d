/*
 * Turns the command line into a LaunchOptions value, or into one error text. The argc overload
 * drops the program name and hands the rest to the vector overload, which reads name and value
 * pairs from left to right and stops at the first bad one. `error` is written only on failure, so
 * callers should test the returned optional, not the text.
 */
#include "platform/app/LaunchOptions.h"

#include <charconv>

namespace platform {
namespace {

// A whole decimal number in [min, max], nothing else.
std::optional<int> parseNumber(std::string_view text, int min, int max) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars skips no spaces and takes no plus sign, and `ptr` must reach the end, so " 5",
    // "+5" and "5px" are refused. A number too large for int sets `ec`, so the range check only
    // judges a value that was really parsed.
    if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<LaunchOptions> LaunchOptions::parse(const std::vector<std::string>& args, std::string& error) {
    LaunchOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // Checked before the value is fetched, so an unknown last option is reported as unknown,
        // not as lacking a value. A new option needs its name here and a branch below, or it ends
        // in the final else and is read as --after-ms.
        if (name != "--size" && name != "--screenshot" && name != "--after-ms" && name != "--config" &&
            name != "--storage" && name != "--log" && name != "--renderer") {
            error = "unknown option \"" + name + "\"";
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        // The value is taken as it stands, even when it looks like an option: in "--config --log"
        // the file name is "--log". A repeated option overwrites the earlier one.
        const std::string& value = args[++i];
        if (name == "--size") {
            // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves
            // "720x2" for the height and is refused.
            auto x = value.find('x');
            auto w = x == std::string::npos ? std::nullopt
                                            : parseNumber(std::string_view(value).substr(0, x), 1, kMaxSide);
            auto h = x == std::string::npos ? std::nullopt
                                            : parseNumber(std::string_view(value).substr(x + 1), 1, kMaxSide);
            if (!w || !h) {
                error = "--size wants WIDTHxHEIGHT, each 1 to " + std::to_string(kMaxSide) + ", not \"" +
                        value + "\"";
                return std::nullopt;
            }
            options.width = *w;
            options.height = *h;
        } else if (name == "--config" || name == "--storage") {
            if (value.empty()) {
                error = name + (name == "--config" ? " needs a file name" : " needs a folder name");
                return std::nullopt;
            }
            (name == "--config" ? options.configPath : options.storagePath) = value;
        } else if (name == "--log") {
            static const char* const levels[] = {"debug", "info", "warn", "error", "fatal", "none"};
            bool known = false;
            for (const char* level : levels) {
                known = known || value == level;
            }
            if (!known) {
                error = "--log wants debug, info, warn, error, fatal or none, not \"" + value + "\"";
                return std::nullopt;
            }
            options.logLevel = value;
        } else if (name == "--renderer") {
            if (value != "software" && value != "gpu" && value != "auto") {
                error = "--renderer wants software, gpu or auto, not \"" + value + "\"";
                return std::nullopt;
            }
            options.renderer = value;
        } else if (name == "--screenshot") {
            if (value.empty()) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
            options.screenshotPath = value;
        } else {
            auto ms = parseNumber(value, 0, kMaxAfterMs);
            if (!ms) {
                error = "--after-ms wants milliseconds from 0 to " + std::to_string(kMaxAfterMs) +
                        ", not \"" + value + "\"";
                return std::nullopt;
            }
            options.afterMs = *ms;
        }
    }
    return options;
}

std::optional<LaunchOptions> LaunchOptions::parse(int argc, const char* const* argv, std::string& error) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        // A null entry becomes an empty string, since std::string must not be built from a null
        // pointer.
        args.emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
    return parse(args, error);
}

const char* LaunchOptions::usage() {
    return "usage: poker_client [--size WxH] [--config FILE] [--storage DIR] [--screenshot FILE [--after-ms "
           "N]] "
           "[--log LEVEL] [--renderer software|gpu|auto]";
}

}  // namespace platform
