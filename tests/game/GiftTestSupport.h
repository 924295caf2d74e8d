/*
 * Drives a logged-in client for the gift tests and records what it raises on the event bus. The
 * constructor starts the lobby and then subscribes to a fixed set of events; copies go into one
 * vector, which the counting and notice helpers search. The other helpers step frames until a
 * condition holds, or reach the open popup, its tiles and the language texts. Popups and listeners
 * live in shared framework objects, so the destructor clears them.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "game/LobbyTestSupport.h"
#include "game/TableStateReset.h"
#include "game/screens/component/gift/GiftItemRenderer.h"
#include "game/screens/component/gift/GiftPopupPage.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "platform/ui/PopUpManager.h"
#include "support/Pump.h"
#include "support/TableFlow.h"

namespace testsupport {

// The whole client logged in as a guest against the stand-ins, with the gift events it raises recorded and
// helpers to reach the gift popup and its tiles.
struct GiftClient {
    GiftClient() {
        lobby.start();
        auto* bus = framework::FrameworkGlobal::context();
        // The helpers that count or find events see these names and no others: a name missing here
        // gives a count of 0 even if the client raises it, so a new test may need to extend the
        // list.
        for (const char* name : {"SHOW_TOP_TIP", "GIFT_NOTIFY_GIFT_USED", "GIFT_NOTIFY_GIFT_FOR_TABLE",
                                 "GIFT_TAB_CHANGE", "GIFT_USE", "OPEN_GIFT_POPUP"}) {
            bus->addEventListener(name,
                                  {this, [this](const framework::BusEvent& e) { events.push_back(e); }});
        }
    }
    ~GiftClient() {
        // The listeners capture this, so they must be gone before the object is. They were
        // registered with this as owner, which lets one call remove them together.
        framework::FrameworkGlobal::context()->removeEventListenersOf(this);
        platform::PopUpManager::removeAllPopUps();
    }
    bool logIn() { return logInAsGuest(lobby); }
    // Steps frames until `done`, at most one frame per 15 ms of real time.
    bool waitFor(const std::function<bool()>& done, double realMs = 60000) {
        // The last argument is in microseconds: 15000 are the 15 ms above. Callers must check the
        // result, as running out of real time is reported by false.
        return stepUntil(lobby.h.driver, done, realMs, 15000);
    }
    // A missing key gives "?" instead of an error.
    static std::string text(const char* key) { return framework::Localization::getText(key).value_or("?"); }
    static std::string mapText(const char* map, const char* code) {
        return framework::Localization::getMap(map)->at(code).getText();
    }
    int uid() { return static_cast<int>(lobby.userData()["uid"].asInteger()); }

    void open(bool inRoom, const framework::Value& uid, int seatId) {
        framework::FrameworkGlobal::context()->dispatchEventWith(
            "OPEN_GIFT_POPUP", false,
            framework::Value::record({{"isInRoom", inRoom}, {"uid", uid}, {"seatId", seatId}}));
    }
    void raise(const char* name, framework::Value data) {
        framework::FrameworkGlobal::context()->dispatchEventWith(name, false, std::move(data));
    }
    // Null when nothing is open or when the topmost modal popup is of another kind, so a gift
    // popup lying under another one is not found.
    static game::GiftPopupPage* popup() {
        return dynamic_cast<game::GiftPopupPage*>(platform::PopUpManager::topModalPopUp().first);
    }
    static framework::Value list(const char* key) { return framework::Model::instance().getData(key); }
    static std::vector<std::string> ids(const framework::Value& list) {
        std::vector<std::string> out;
        // Model data that is not a list, such as a value not loaded yet, counts as empty.
        if (list.isList()) {
            for (const framework::Value& v : *list.asList()) {
                out.push_back(v.as<game::GiftVO>()->id);
            }
        }
        return out;
    }
    static game::GiftItemRenderer* tile(game::GiftPopupPage& p, int row) {
        return dynamic_cast<game::GiftItemRenderer*>(p.tileList()->rendererForRow(row));
    }
    // Whether every tile the grid shows has its picture.
    static bool picturesDrawn(game::GiftPopupPage& p) {
        const int rows = p.tileList()->dataProvider()->length();
        for (int row = 0; row < rows; ++row) {
            game::GiftItemRenderer* t = tile(p, row);
            // Rows without a renderer are skipped, so a tile the grid has not created does not
            // hold up the wait.
            if (t && t->pictureContainer()->numChildren() == 0) {
                return false;
            }
        }
        // An empty grid counts as not drawn. This keeps a wait from ending before the gifts have
        // loaded, but it also means that waiting on a tab without gifts runs into the time limit.
        return rows > 0;
    }
    int raised(const std::string& name) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [&](const framework::BusEvent& e) { return e.type == name; }));
    }
    std::vector<std::string> notices() const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            if (e.type == "SHOW_TOP_TIP") {
                out.push_back(e.data.asText());
            }
        }
        return out;
    }
    // The notices that are texts of the gift maps (the table shows notices of its own).
    std::vector<std::string> giftNotices() const {
        std::vector<std::string> out;
        for (const std::string& notice : notices()) {
            for (const char* map : {"GIFT.BUY_GIFT_RESULT_MSG", "GIFT.BUY_GIFT_TO_TABLE_RESULT_MSG",
                                    "GIFT.USE_GIFT_RESULT_MSG"}) {
                // Matching is by displayed text, since a notice carries no key or code.
                for (const auto& [code, entry] : *framework::Localization::getMap(map)) {
                    if (entry.getText() == notice) {
                        out.push_back(notice);
                        // Leaves both inner loops at once, so a notice whose text occurs under
                        // several codes or maps is added once. The same notice raised twice still
                        // counts twice.
                        goto next;
                    }
                }
            }
        next:;
        }
        return out;
    }
    // Gives the newest event of that name, or null. The pointer leads into the events vector and
    // may dangle once another event is recorded, so use it before stepping further frames.
    const framework::BusEvent* last(const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->type == name) {
                return &*it;
            }
        }
        return nullptr;
    }

    LobbyHarness lobby;
    std::vector<framework::BusEvent> events;
};

}  // namespace testsupport
