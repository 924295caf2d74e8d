#include "game/module/room/RoomServices.h"

#include "framework/core/RuntimeInfo.h"
#include "framework/util/Logger.h"

namespace game {
namespace {

framework::ILogger& logger() {
    static const auto log = framework::Logger::getLogger<RoomServices>();
    return *log;
}

// "{0}", "{1}"… replaced by the arguments' texts.
std::string fill(std::string text, const framework::List& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        const std::string value = args[i].isText() ? args[i].asText() : args[i].toString();
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + value.size())) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

}  // namespace

bool RoomServices::post(const framework::Value& params, Result, Failure) {
    logger().error("no HTTP service; not posted:", params);
    return false;
}

void RoomServices::setDefaultParam(const std::string& key, const std::string&) {
    logger().error("no HTTP service; default parameter not set:", key);
}

std::string RoomServices::text(const std::string& key, const framework::List& args) {
    return fill(key, args);
}

std::vector<std::string> RoomServices::textArray(const std::string&) {
    return {};
}

std::string RoomServices::gloryName(int) {
    return {};
}

bool RoomServices::leftToRight() {
    return true;
}

bool RoomServices::isNetworkAvailable() {
    return true;
}

void RoomServices::playSound(const std::string&) {}

bool RoomServices::hasMainTexture(const std::string&) {
    return false;
}

bool RoomServices::readCookieBoolean(const std::string&, bool fallback) {
    return fallback;
}

std::string RoomServices::titleByExp(double) {
    return {};
}

bool RoomServices::tableForbidsSitDown(int, int) {
    return false;
}

std::string RoomServices::platformName() {
    const auto& info = framework::RuntimeInfo::instance();
    return info.isAndroid() ? "android" : info.isIOS() ? "ios" : "desktop";
}

std::string RoomServices::deviceText() {
    return framework::RuntimeInfo::instance().device();
}

std::string RoomServices::versionText() {
    return framework::RuntimeInfo::instance().getConfigText("version");
}

}  // namespace game
