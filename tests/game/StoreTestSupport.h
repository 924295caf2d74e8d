#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../framework/ServiceTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/service/impl/PlatformServices.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/AnalysisUtil.h"
#include "game/LobbyTestSupport.h"
#include "game/model/ModelKeys.h"
#include "game/model/ProductVO.h"
#include "game/module/store/PlayStoreAndroidPurchaseService.h"
#include "game/screens/MainPageScreen.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/ScreenNavigator.h"
#include "support/SandboxStore.h"

namespace testsupport {

inline void raise(const char* name, framework::Value data = {}) {
    framework::FrameworkGlobal::context()->dispatchEventWith(name, false, data);
}

// The sub-page the main screen shows now, when it is a `Page`.
template <typename Page>
Page* storePage() {
    auto* screen =
        dynamic_cast<game::MainPageScreen*>(framework::FrameworkGlobal::screenNavigator()->activeScreen());
    return screen && screen->page()->numChildren() > 0 ? dynamic_cast<Page*>(screen->page()->getChildAt(0))
                                                       : nullptr;
}

// The text of a result code in "STORE.BUY_RESULT_MSG".
inline std::string buyResultText(const std::string& code) {
    const auto map = framework::Localization::getMap("STORE.BUY_RESULT_MSG");
    const auto it = map ? map->find(code) : decltype(map->find(code)){};
    return map && it != map->end() ? it->second.getText() : "<no text for " + code + ">";
}

// Points the configuration file at `path` to the sandbox store: its address and public key.
inline void useSandbox(const std::filesystem::path& path, const SandboxStore& sandbox) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    std::string config = text.str();
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{
              "<PlayStorePublicKey></PlayStorePublicKey>",
              "<PlayStorePublicKey>" + sandbox.publicKey() + "</PlayStorePublicKey>"},
          {"<PlayStoreSandboxURL></PlayStoreSandboxURL>",
           "<PlayStoreSandboxURL>" + sandbox.url("") + "</PlayStoreSandboxURL>"}}) {
        if (const auto at = config.find(from); at != std::string::npos) {
            config.replace(at, from.size(), to);
        }
    }
    std::ofstream(path) << config;
}

// The whole client against the loopback stand-ins and a sandbox store whose address and key are in the
// client's configuration (none with `withSandbox` false). Records every top-of-screen notice.
class StoreLobby {
  public:
    explicit StoreLobby(bool withSandbox = true, bool supportOrvela = true) {
        const auto path = lobby.configFolder->path() / "game-config.xml";
        if (withSandbox) {
            useSandbox(path, sandbox);
        }
        if (!supportOrvela) {
            std::stringstream text;
            text << std::ifstream(path).rdbuf();
            std::string config = text.str();
            replace(config, "<supported_orvela>true</supported_orvela>",
                    "<supported_orvela>false</supported_orvela>");
            std::ofstream(path) << config;
        }
        lobby.web.setPayPublicKey(sandbox.publicKey());
        framework::AnalysisUtil::setStandardBackend(analytics);
    }
    ~StoreLobby() {
        if (auto* bus = framework::FrameworkGlobal::context()) {
            bus->removeEventListenersOf(this);
        }
    }

    // Starts the client (the login screen shows) and records the notices.
    void start() {
        lobby.start();
        framework::FrameworkGlobal::context()->addEventListener(
            "SHOW_TOP_TIP", framework::FrameworkContext::Listener(this, [this](const framework::BusEvent& e) {
                tips.push_back(e.data.isText() ? e.data.asText() : e.data["message"].asText());
            }));
    }
    // Logs in as a guest; the main page shows.
    bool logIn() {
        framework::FrameworkGlobal::context()->dispatchEventWith("DO_LOGIN", false, "LOGIN_TYPE_GUEST");
        return lobby.pump([&] { return lobby.activeScreen() == "mainPage" && lobby.userData().isRecord(); });
    }
    // Starts the client with billing running, logs in and loads the catalogue.
    bool startWithCatalogue() {
        start();
        if (!logIn()) {
            return false;
        }
        framework::FrameworkGlobal::context()->dispatchEventWith("ENTER_STORE_PAGE");
        return lobby.pump([&] { return chips().isList(); });
    }
    game::PlayStoreAndroidPurchaseService* service() const {
        return dynamic_cast<game::PlayStoreAndroidPurchaseService*>(
            framework::ServiceLocator::firstService<framework::IPurchaseService>().get());
    }
    framework::Value chips() const {
        return framework::Model::instance().getData(game::ModelKeys::STORE_PRODUCT_LIST_CHIPS);
    }
    game::ProductVOPtr chip(int i) const { return chips()[i].as<game::ProductVO>(); }
    void buy(const game::ProductVOPtr& product) {
        framework::FrameworkGlobal::context()->dispatchEventWith("STORE_MAKE_PURCHASE", false,
                                                                 framework::Value(product));
    }
    int tipCount(const std::string& text) const {
        return static_cast<int>(std::count(tips.begin(), tips.end(), text));
    }
    bool idle() const { return service() && !service()->busyBuying() && service()->deliveringCount() == 0; }
    // Runs until nothing is on the way: no purchase open, no request in flight (deliveries, consumes and the
    // sandbox's calls among them), no reply waiting to be handled, for 30 frames in a row.
    bool settle() {
        int quiet = 0;
        const auto requests = [] {
            return framework::ServiceLocator::platformServices()->http().activeCount();
        };
        const bool settled = lobby.pump([&] {
            const bool still =
                idle() && requests() == 0 && framework::TaskExecutor::instance().queuedTaskCount() == 0;
            quiet = still ? quiet + 1 : 0;
            return quiet >= 30;
        });
        if (!settled) {
            ADD_FAILURE() << "still busy: buying " << service()->busyBuying() << ", delivering "
                          << service()->deliveringCount() << ", consumes " << service()->consumeCount()
                          << ", requests " << requests() << ", tasks "
                          << framework::TaskExecutor::instance().queuedTaskCount();
        }
        return settled;
    }
    double money(int uid) { return lobby.web.accounts()->get(uid).money; }
    int uid() const { return static_cast<int>(lobby.userData()["uid"].asNumber()); }

    SandboxStore sandbox;
    LobbyHarness lobby;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::vector<std::string> tips;

  private:
    static void replace(std::string& text, const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        if (at != std::string::npos) {
            text.replace(at, from.size(), to);
        }
    }
};

}  // namespace testsupport
