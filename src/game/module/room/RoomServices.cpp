/*
 * Gives the table code static entry points to the framework's services and the poker rules'
 * helpers, and keeps no state of its own besides a logger. Services are looked up at the moment of
 * the call, so one registered later is picked up by the next call. Where a lookup finds nothing,
 * the caller gets a neutral value instead of an error. wireRules works the other way round: it
 * hands the rule classes lambdas that reach back to the same texts, pictures and formatters.
 */
#include "game/module/room/RoomServices.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/service/ICommonNativeService.h"
#include "framework/core/service/ICookieService.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Logger.h"
#include "game/util/CommonFunction.h"
#include "game/util/DealerUtil.h"
#include "game/util/ExpUtil.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TableLimit.h"

namespace game {
namespace {

// The static local is built on first use, so logging does not depend on the order in which global
// objects are initialised.
framework::ILogger& logger() {
    static const auto log = framework::Logger::getLogger<RoomServices>();
    return *log;
}

}  // namespace

bool RoomServices::post(const framework::Value& params, Result result, Failure failure) {
    auto* http = framework::ServiceLocator::httpService();
    if (!http) {
        logger().error("no HTTP service; not posted:", params);
        return false;
    }
    // Both handlers stay empty when no failure was given. Wrapping an empty failure in the lambda
    // would make onError look set, and calling it would throw std::bad_function_call.
    framework::IHttpService::ErrorFunc onError;
    framework::IHttpService::TimeoutFunc onTimeout;
    if (failure) {
        onError = [failure](const framework::Value&) { failure(); };
        onTimeout = failure;
    }
    http->POST(params, std::move(result), std::move(onError), std::move(onTimeout));
    return true;
}

void RoomServices::setDefaultParam(const std::string& key, const std::string& value) {
    // Without an HTTP service the value is dropped, not kept for later, so the caller has to set
    // it again.
    if (auto* http = framework::ServiceLocator::httpService()) {
        http->addDefaultParams(key, value);
    }
}

std::string RoomServices::text(const std::string& key, const framework::List& args) {
    return framework::Localization::getText(key, args).value_or(key);
}

std::vector<std::string> RoomServices::textArray(const std::string& key) {
    return framework::Localization::getStringArray(key).value_or(std::vector<std::string>{});
}

std::string RoomServices::gloryName(int id) {
    const auto xml = framework::Localization::getXml("XML_RESOURCE.GLORY_LIST");
    if (!xml || !xml->hasXml()) {
        return {};
    }
    // A missing node is a null handle in pugixml, and reading its child or text is allowed, so an
    // unknown id ends as an empty string without a check here.
    const auto item = xml->xml().find_child_by_attribute("a", "id", std::to_string(id).c_str());
    return item.child("b").text().as_string();
}

bool RoomServices::leftToRight() {
    // Only the exact text "rtl" gives false.
    return framework::Localization::getText("COMMON.TEXT_DIRECTION").value_or("ltr") != "rtl";
}

bool RoomServices::isNetworkAvailable() {
    const auto native = framework::ServiceLocator::firstService<framework::ICommonNativeService>();
    return native ? native->isNetworkAvailable() : true;
}

void RoomServices::playSound(const std::string& name) {
    SoundManager::playSound(name);
}

bool RoomServices::hasMainTexture(const std::string& name) {
    return MainAtlas::texture(name) != nullptr;
}

bool RoomServices::readCookieBoolean(const std::string& key, bool fallback) {
    auto* cookies = framework::ServiceLocator::cookieService();
    return cookies ? cookies->readBoolean(key, fallback) : fallback;
}

std::string RoomServices::titleByExp(double experience) {
    // NaN and the infinities must leave before the cast below, because std::clamp lets NaN through
    // and casting it to int is undefined.
    if (!std::isfinite(experience)) {
        return {};
    }
    // Keeps the cast within int: 3000000000 becomes 2147483647, while 149.9 is simply cut to 149.
    const double clamped = std::clamp(experience, double(std::numeric_limits<int>::min()),
                                      double(std::numeric_limits<int>::max()));
    return ExpUtil::instance().getTitleByExp(static_cast<int>(clamped));
}

bool RoomServices::tableForbidsSitDown(int tableLevel, int roomType) {
    return !TableLimit::checkSitDown(tableLevel, roomType);
}

void RoomServices::wireRules() {
    TableLimit::setWiring({
        [](const std::string& key, const framework::List& args) { return text(key, args); },
        [](double amount) { return Formatter::formatBigNumber(amount); },
        [] { CommonFunction::playNow(); },
    });
    // The level table is fetched when the lambda runs, not at wiring time. Without one the rules
    // receive an empty list.
    ExpUtil::setLevelListSource([] {
        const auto xml = framework::Localization::getXml("XML_RESOURCE.LEVEL_LIST");
        if (!xml || !xml->hasXml()) {
            logger().error("no level table in the language");
            return std::vector<ExpUtil::Level>{};
        }
        return ExpUtil::readLevelList(xml->xml());
    });
    // This text lambda passes the lookup result on unchanged, so a missing text stays
    // recognisable, whereas the one for TableLimit goes through text() and yields the key.
    DealerUtil::setWiring({
        [](const std::string& key) { return framework::Localization::getText(key); },
        [](const std::string& name) { return MainAtlas::texture(name); },
    });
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
