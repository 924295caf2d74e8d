/*
 * Gives sign-in tests a ready client on a headless clock, with the HTTP service pointed at a local
 * web CGI and a session opened there. Set-up registers one listener for three bus events and
 * stores what they carry, and the helpers filter that store by name or turn it into texts. Tests
 * pump frames until a condition holds, then look at the stored events or at the number of sign-in
 * calls the server received.
 */
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/common/UIControl.h"
#include "platform/ui/PopUpManager.h"
#include "support/MobileSignRoute.h"
#include "support/Pump.h"
#include "support/WebCgiServer.h"

namespace testsupport {

// The sign-in views on the headless clock over the stand-in web CGI with its sign-in route and a session for
// player 1001 (not VIP), today the 27th of December 2026 for the route, every bus event of `recorded` kept.
struct SignInFixture : ::testing::Test {
    // The order of the members matters: the route is built on the server and the services on the
    // app, and destruction runs in reverse.
    WebCgiServer web;
    MobileSignRoute sign{web};
    FrameworkScope scope;
    HeadlessApp h{960, 640};
    framework::FrameworkContext context;
    GameServices services{h.app};
    std::vector<framework::BusEvent> events;

    void SetUp() override {
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        loadLanguage();
        loadMainAtlas(h.app);
        game::DefaultPopUp::init();
        game::UIControl::instance().initialize(h.stage());
        auto* http = framework::ServiceLocator::httpService();
        http->setDefaultURL(web.cgiUrl());
        // The server issues the keys and the client sends them as default parameters, so both
        // sides agree on the session without a login.
        const auto session = web.openSession(1001);
        http->addDefaultParams("uid", "1001");
        http->addDefaultParams("mtkey", session.mtkey);
        http->addDefaultParams("skey", session.skey);
        setVip(0);
        sign.setToday({2026, 12, 27});
        for (const char* name : {"SHOW_TOP_TIP", "OPEN_STORE_POPUP", "OPEN_DIALOG"}) {
            // Registered under the fixture as owner, so that one call in TearDown removes all
            // three.
            context.addEventListener(name,
                                     {this, [this](const framework::BusEvent& e) { events.push_back(e); }});
        }
    }
    // Runs before the members are destroyed, so the pop-ups close while the context and the
    // services still exist.
    void TearDown() override {
        platform::PopUpManager::removeAllPopUps();
        context.removeEventListenersOf(this);
    }
    // Passes a fresh record with nothing but uid and vip, so a test that needs further fields has
    // to set them afterwards.
    void setVip(int vip) {
        framework::Model::instance().setData("USER_DATA",
                                             framework::Value::record({{"uid", 1001}, {"vip", vip}}));
    }
    bool pump(const std::function<bool()>& done) { return pumpUntil(h, done); }
    int calls() const { return web.count("mobilesign", "get"); }
    // Returns copies in the order the events were raised, and an empty list when there were none.
    std::vector<framework::BusEvent> raised(const std::string& name) const {
        std::vector<framework::BusEvent> out;
        for (const auto& e : events) {
            if (e.type == name) {
                out.push_back(e);
            }
        }
        return out;
    }
    std::vector<std::string> notices() const {
        std::vector<std::string> out;
        for (const auto& e : raised("SHOW_TOP_TIP")) {
            out.push_back(e.data.asText());
        }
        return out;
    }
    // Falls back to the key itself when there is no text for it.
    static std::string text(const std::string& key, std::initializer_list<framework::Value> args = {}) {
        return framework::Localization::getText(key, args).value_or(key);
    }
    // The tm fields count years from 1900 and months from 0, so 27 December 2026 becomes 126, 11,
    // 27. With -1 mktime works out daylight saving itself, and the default of noon keeps an hour's
    // shift within the same day. The seconds are then turned into milliseconds.
    static double localEpochMs(int year, int month, int day, int hour = 12) {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_isdst = -1;
        return static_cast<double>(std::mktime(&t)) * 1000.0;
    }
};

}  // namespace testsupport
