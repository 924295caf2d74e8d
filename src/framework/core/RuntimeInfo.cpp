/*
 * Works out the stage size, layout scale, platform and folders once at start-up, then loads the
 * XML configuration that later lookups read. The folder overrides sit in a function-local static
 * outside the instance, so they can be set before it exists, but they take effect only when
 * initialize runs. Lookups without a loaded configuration give empty results instead of failing.
 */
#include "framework/core/RuntimeInfo.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "framework/core/pattern/Singleton.h"
#include "framework/util/Logger.h"
#include "platform/app/Application.h"

namespace framework {
namespace {

// An unset optional means "use the default folder", whereas an empty path in it counts as set. For
// `configuration` an empty path itself means "not set".
struct Folders {
    std::optional<std::filesystem::path> application;
    std::optional<std::filesystem::path> storage;
    std::filesystem::path configuration;
};

Folders& folders() {
    static Folders f;
    return f;
}

std::filesystem::path defaultApplicationDirectory() {
    if (const char* dir = std::getenv("POKER_ASSETS_DIR"); dir && *dir) {
        return dir;
    }
    return "assets";
}

// The first variable that is set and not empty wins; the temporary folder is the last resort.
std::filesystem::path defaultStorageDirectory() {
    if (const char* dir = std::getenv("POKER_STORAGE_DIR"); dir && *dir) {
        return dir;
    }
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        return std::filesystem::path(data) / "poker-client";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "poker-client";
    }
    return std::filesystem::temp_directory_path() / "poker-client";
}

}  // namespace

RuntimeInfo::RuntimeInfo() : logger_(Logger::getLogger<RuntimeInfo>()) {}

RuntimeInfo::~RuntimeInfo() = default;

RuntimeInfo& RuntimeInfo::instance() {
    return Singleton::getInstance<RuntimeInfo>();
}

void RuntimeInfo::setFolders(std::filesystem::path applicationDirectory,
                             std::filesystem::path storageDirectory) {
    folders().application = std::move(applicationDirectory);
    folders().storage = std::move(storageDirectory);
}

void RuntimeInfo::setConfigurationFile(std::filesystem::path file) {
    folders().configuration = std::move(file);
}

void RuntimeInfo::setLayoutStatics(double scale, double width, double height, OrvelaInternal) {
    sLayoutScale = scale;
    sStageWidth = width;
    sStageHeight = height;
}

// Steps of 0.25 for each 160 pixels up to 1280, then 0.5 for each 320, rounded down: 720 gives 1,
// 1080 gives 1.5, 1440 gives 2. Both formulas give 2 at 1280. A height below 160 gives 0.
double RuntimeInfo::scaleForHeight(double h) {
    return h <= 1280 ? std::floor(h / 160) * 0.25 : std::floor(h / 320) * 0.5;
}

// The search is case-sensitive. Android is tested first for the device word, and a text that
// matches nothing leaves the word empty.
RuntimeInfo::Platform RuntimeInfo::classify(std::string_view os) {
    Platform p{};
    p.android = os.find("AND") != std::string_view::npos || os.find("Linux") != std::string_view::npos;
    p.ios = os.find("iPhone") != std::string_view::npos || os.find("iPad") != std::string_view::npos ||
            os.find("iPod") != std::string_view::npos;
    if (p.android) {
        p.device = "android";
    } else if (p.ios) {
        p.device = os.find("iPad") != std::string_view::npos ? "ipad" : "iphone";
    }
    return p;
}

// Spaces around the number are accepted, other trailing text is not: "59.9 " gives 59, "-1.5"
// gives -1, "60fps" gives 0. Values beyond the int range are clamped first, because casting them
// would be undefined behaviour.
int RuntimeInfo::wholeNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double number = std::strtod(begin, &end);
    if (end == begin) {
        return 0;
    }
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') {
        ++end;
    }
    if (*end != '\0' || std::isnan(number)) {
        return 0;
    }
    if (number >= 2147483647.0) {
        return 2147483647;
    }
    if (number <= -2147483648.0) {
        return -2147483647 - 1;
    }
    return static_cast<int>(number);
}

void RuntimeInfo::initialize(platform::Application& app, OrvelaInternal key) {
    const double w = app.stage().stageWidth();
    const double h = app.stage().stageHeight();
    // The longer side becomes the width whatever the orientation at start: 1080 by 1920 is stored
    // as 1920 by 1080, with scale 1.5.
    stageWidth_ = std::max(w, h);
    stageHeight_ = std::min(w, h);
    layoutScale_ = scaleForHeight(stageHeight_);
    setLayoutStatics(layoutScale_, stageWidth_, stageHeight_, key);
    logger_->info("stage resolution is " + toLogText(stageWidth_) + "×" + toLogText(stageHeight_) +
                  ". set scale to " + toLogText(layoutScale_));

    const Platform platform = classify(app.deviceInfo().operatingSystem);
    isAndroid_ = platform.android;
    isIOS_ = platform.ios;
    device_ = platform.device;

    applicationDirectory_ = folders().application.value_or(defaultApplicationDirectory());
    // On iOS the storage folder is derived from the application folder, and one given to
    // setFolders is ignored.
    if (isIOS_) {
        storagePath_ = applicationDirectory_ / ".." / "Library" / "Caches";
    } else {
        storagePath_ = folders().storage.value_or(defaultStorageDirectory());
    }

    // Needs applicationDirectory_ from above, and must run before frameRate is read; without a
    // configuration the frame rate becomes 0.
    loadConfiguration();
    frameRate_ = wholeNumber(getConfigText("frameRate"));
}

void RuntimeInfo::loadConfiguration() {
    // Resetting the document invalidates nodes handed out earlier by getConfigXML. The loaded flag
    // stays false on every early return, so lookups see either a fully parsed document or none.
    config_.reset();
    configLoaded_ = false;
    const std::filesystem::path file =
        folders().configuration.empty() ? applicationDirectory_ / "game-config.xml" : folders().configuration;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        logger_->error("game-config.xml not exists");
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened also ends here, as its stream has failed without reaching
    // the end.
    if (!in.good() && !in.eof()) {
        logger_->error("load game-config.xml error", "the file cannot be read");
        return;
    }
    const std::string content = text.str();
    const pugi::xml_parse_result result =
        config_.load_buffer(content.data(), content.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        logger_->error("load game-config.xml error", result.description());
        config_.reset();
        return;
    }
    configLoaded_ = true;
}

// Texts are joined without a separator, so two elements holding "a" and "b" give "ab".
std::string RuntimeInfo::getConfigText(std::string_view name) const {
    std::string joined;
    for (const pugi::xml_node& node : getConfigXML(name)) {
        joined += node.text().get();
    }
    return joined;
}

std::vector<pugi::xml_node> RuntimeInfo::getConfigXML(std::string_view elementName) const {
    std::vector<pugi::xml_node> nodes;
    if (!configLoaded_) {
        return nodes;
    }
    const std::string name(elementName);
    // Looks only at direct children of the root element. The returned nodes are handles into
    // config_, not copies.
    for (pugi::xml_node node : config_.document_element().children(name.c_str())) {
        nodes.push_back(node);
    }
    return nodes;
}

}  // namespace framework
