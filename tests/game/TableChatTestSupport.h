/*
 * Puts a full table screen on a headless stage for tests and records selected bus events while
 * they run. A test calls line() to set chat data in the shared Model, run() to move the manual
 * clock, and raised() or last() to read what was recorded. The constructor wires the rules, the
 * chat watcher and the listeners before it builds the screen, so events raised during building are
 * recorded too. The Model, the pop-up manager and the seat manager's static fields outlive a
 * fixture, so the destructor clears them for the next test.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "SeatViewsTestSupport.h"
#include "TableScreenshotSetup.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/data/room/ChatData.h"
#include "game/module/room/ChatHistory.h"
#include "game/module/room/RoomServices.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/room/SeatManager.h"
#include "platform/ui/PopUpManager.h"
#include "support/HeadlessApp.h"

namespace testsupport {

inline std::string langText(const std::string& key, const framework::List& args = {}) {
    // A key without a text gives "?" here, so a lookup does not throw.
    return framework::Localization::getText(key, args).value_or("?");
}

// The table screen on a headless stage at the manual clock, with the room controller's chat-history watcher
// registered first as at start-up, and every bus event the table extras raise recorded.
class TableExtrasFixture {
  public:
    TableExtrasFixture() {
        framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        loadLanguage();
        loadMainAtlas(h.app);
        game::RoomServices::wireRules();
        setOwnPlayer(5000);
        framework::Model::instance().watchData("ROOM_CHAT_DATA",
                                               {this,
                                                [](const framework::Value& v) {
                                                    // A value that holds no ChatData adds nothing to the
                                                    // history.
                                                    if (auto line = v.as<game::ChatData>()) {
                                                        game::ChatHistory::add(framework::Model::instance(),
                                                                               *line);
                                                    }
                                                }},
                                               false);
        // Only these five names are recorded. For another name raised() gives 0 and last() gives
        // null, even if the event was raised.
        for (const char* name : {"ROOM_CHAT_SEND_MESSAGE", "ROOM_CHAT_SEND_EXPRESSION", "SHOW_TOP_TIP",
                                 "ROOM_BROADCAST_SEND_DEALER_CHIP", "ROOM_DEALER_CHANGE_CONFIRM"}) {
            context.addEventListener(
                name, framework::FrameworkContext::Listener(
                          this, [this](const framework::BusEvent& e) { events.push_back(e); }));
        }
        scene = std::make_unique<TableScene>(h.app);
        // The header and the bottom row in their places, as a table login leaves them.
        TableScreenshotSetup::showAsAfterTableLogin(screen());
    }
    // Pop-ups and the screen go first, while the context and the app still exist. The watchers are
    // dropped before the data is cleared, so clearing cannot run the history lambda.
    ~TableExtrasFixture() {
        platform::PopUpManager::removeAllPopUps();
        scene.reset();
        context.removeEventListenersOf(this);
        framework::Model::instance().clearWatchersOf(this);
        framework::Model::instance().clearData("ROOM_CHAT_HISTORY");
        framework::Model::instance().clearData("ROOM_CHAT_DATA");
        framework::Model::instance().clearData("ROOM_DEALER_DATA");
        game::SeatManager::selfInSeat = false;
        game::SeatManager::selfSeatId = -1;
        game::SeatManager::roomType = 1;
    }

    game::GameRoomScreen& screen() { return *scene->screen; }
    void run(double ms) { h.driver.advance(ms); }
    // A chat line as the table client publishes it.
    static void line(int seat, const std::string& name, const std::string& message) {
        framework::Model::instance().setData(
            "ROOM_CHAT_DATA",
            framework::Value(std::make_shared<game::ChatData>(game::ChatData{seat, name, message})));
    }
    int raised(const std::string& name) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [&](const framework::BusEvent& e) { return e.type == name; }));
    }
    // Searches from the newest event back. The pointer leads into events, whose storage can move
    // when another event is recorded, so read it before running the clock again.
    const framework::BusEvent* last(const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->type == name) {
                return &*it;
            }
        }
        return nullptr;
    }

    // Members are built in this order and destroyed in reverse, so the app in h exists before the
    // scene that is built from it.
    FrameworkScope scope;
    HeadlessApp h{960, 640, 52};
    framework::FrameworkContext context;
    std::unique_ptr<TableScene> scene;
    std::vector<framework::BusEvent> events;
};

}  // namespace testsupport
