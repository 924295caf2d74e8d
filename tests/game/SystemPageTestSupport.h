#pragma once

#include <string>
#include <vector>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "game/LobbyTestSupport.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/common/TopTip.h"
#include "support/FeedbackRoute.h"

namespace testsupport {

// The lobby after a guest login with the feedback stand-in and the notices of the top of the screen
// recorded; helpers open the system page and find its tab page.
class SystemPageHarness {
  public:
    explicit SystemPageHarness(const nlohmann::json& loginFields = {}, int width = LobbyHarness::kWidth,
                               int height = LobbyHarness::kHeight)
        : lobby("", width, height), feedback(lobby.web) {
        if (!loginFields.is_null()) {
            lobby.login.setFields(loginFields);
        }
    }
    ~SystemPageHarness() {
        if (auto* bus = framework::FrameworkGlobal::context()) {
            bus->removeEventListenersOf(this);
        }
    }

    // Starts the client and logs in as a guest; false when the lobby did not show.
    bool logIn() {
        lobby.start();
        framework::FrameworkGlobal::context()->dispatchEventWith("DO_LOGIN", false, "LOGIN_TYPE_GUEST");
        if (!lobby.pump([&] { return lobby.activeScreen() == "mainPage"; })) {
            return false;
        }
        lobby.h.driver.advance(1000);
        listenForTips();
        return true;
    }
    // Records every "SHOW_TOP_TIP" text in `tips`.
    void listenForTips() {
        framework::FrameworkGlobal::context()->addEventListener(
            "SHOW_TOP_TIP", framework::FrameworkContext::Listener(this, [this](const framework::BusEvent& e) {
                tips.push_back(e.data.isText() ? e.data.asText() : e.data["message"].asText());
            }));
    }
    game::MainPageScreen* screen() const {
        return dynamic_cast<game::MainPageScreen*>(
            framework::FrameworkGlobal::screenNavigator()->activeScreen());
    }
    // The page the main screen's container shows, as T, or nullptr.
    template <typename T>
    T* shownPage() const {
        game::MainPageScreen* main = screen();
        return main && main->page()->numChildren() > 0 ? dynamic_cast<T*>(main->page()->getChildAt(0))
                                                       : nullptr;
    }
    // Opens the system page from the main menu and lets it slide in.
    void openSystemPage() {
        framework::FrameworkGlobal::context()->dispatchEventWith("ENTER_SUB_PAGE", false, 3);
        lobby.h.driver.advance(2000);  // the old page slides out, the new one in
    }
    // Whether the top-of-screen notice shows or queues `message`.
    static bool topTipHas(const std::string& message) {
        const auto& tip = game::TopTip::instance();
        if (tip.showing() && tip.showing()->message == message) {
            return true;
        }
        for (const auto& waiting : tip.waiting()) {
            if (waiting.message == message) {
                return true;
            }
        }
        return false;
    }
    framework::Value feedbackList() const {
        return framework::Model::instance().getData("USER_FEEDBACK_LIST");
    }
    static std::string text(const std::string& key) {
        return framework::Localization::getText(key).value_or(key);
    }

    LobbyHarness lobby;
    FeedbackRoute feedback;
    std::vector<std::string> tips;
};

}  // namespace testsupport
