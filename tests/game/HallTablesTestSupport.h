#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/JsonValue.h"
#include "framework/util/PhotoCache.h"
#include "game/module/room/RoomServices.h"
#include "game/util/DealerUtil.h"
#include "support/HeadlessApp.h"
#include "support/Pump.h"
#include "support/WebCgiServer.h"

namespace testsupport {

// The hall's table views alone on a 1280 × 720 stage (layout scale 1) at 320 dots an inch, on the manual
// clock, with the language, the main atlas, the context bus and a web CGI stand-in whose photo route counts
// every GET by uid.
struct HallTablesFixture : ::testing::Test {
    static constexpr double DPI = 320;

    FrameworkScope scope;
    HeadlessApp h{1280, 720, 60, DPI};
    WebCgiServer web;  // stops after the client's HTTP connections are closed
    GameServices services{h.app};
    framework::FrameworkContext context;

    HallTablesFixture() {
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        loadLanguage();
        loadMainAtlas(h.app);
        game::RoomServices::wireRules();  // the dealer pictures
    }
    ~HallTablesFixture() override {
        // The views go while the HTTP client their downloads use still exists.
        h.stage().removeChildren();
        game::DealerUtil::setWiring({});
        for (const std::string& uid : cachedUids) {
            framework::PhotoCache::instance().removeFromCache(uid);
        }
    }

    // A room record; `users` are {id, uid, img, nick, sex} entries.
    static nlohmann::json room(int tid, int all, int pc, double sb = 100, int flag = 1,
                               nlohmann::json users = nlohmann::json::array()) {
        return {{"tid", tid}, {"sb", sb}, {"bb", sb * 2}, {"minb", sb * 20}, {"maxb", sb * 400},
                {"all", all}, {"pc", pc}, {"flag", flag}, {"fld", 2},        {"users", std::move(users)}};
    }
    static nlohmann::json user(int id, int uid, const std::string& img, const std::string& nick = "Nick",
                               const std::string& sex = "m") {
        return {{"id", id}, {"uid", uid}, {"img", img}, {"nick", nick}, {"sex", sex}};
    }
    static framework::Value value(const nlohmann::json& json) {
        return framework::JsonValue::parse(json.dump()).value_or(framework::Value());
    }
    // Every position of a list of `n` rooms.
    static std::vector<int> allOf(std::size_t n) {
        std::vector<int> all;
        for (std::size_t i = 0; i < n; ++i) {
            all.push_back(static_cast<int>(i));
        }
        return all;
    }
    // Photos the test puts in the cache or downloads are dropped again at its end.
    void forgetLater(const std::string& uid) { cachedUids.push_back(uid); }

    std::vector<std::string> cachedUids;
};

}  // namespace testsupport
