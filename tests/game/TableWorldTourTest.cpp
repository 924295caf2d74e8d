#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "framework/core/localization/Localization.h"
#include "game/HallListTestSupport.h"
#include "game/TableWorldTestSupport.h"
#include "game/data/room/UserOutKData.h"
#include "game/screens/component/common/HeaderMultiStatusButton.h"
#include "game/screens/component/common/HeaderSmallButton.h"
#include "game/screens/component/normalHall/BottomButtonGroup.h"
#include "game/screens/component/normalHall/Setting/SettingPanel.h"
#include "game/screens/component/normalHall/createRoom/BlindSelector.h"
#include "game/screens/component/normalHall/createRoom/CreateRoomPopUp.h"
#include "game/screens/component/normalHall/createRoom/FilterButton.h"
#include "game/screens/component/normalHall/listMode/ListRender.h"
#include "game/screens/component/normalHall/listMode/ListRenderContainer.h"
#include "game/screens/component/normalHall/roomFlag/RoomFlagPanel.h"
#include "game/screens/component/normalHall/tableMode/PlusButton.h"
#include "game/screens/component/normalHall/tableMode/TableRender.h"
#include "game/screens/component/normalHall/tableMode/TableRenderContainer.h"
#include "game/screens/component/room/KnockoutResult.h"
#include "game/screens/component/room/KnockoutTip.h"
#include "platform/ui/List.h"
#include "platform/ui/TextInput.h"

using framework::FrameworkGlobal;
using framework::Model;
using framework::Value;
using game::SeatManager;

namespace {

std::string text(const std::string& key, const framework::List& args = {}) {
    return framework::Localization::getText(key, args).value_or("?");
}

// The tables of local play reached by taps alone, as a new player meets them in scripts/play: the cash
// hall's room list and carousel in every field, a room search that finds a room and one that does not,
// the create-room picker into a table that deals, and a knockout match that fills, plays and ends in a
// place. Each page shows the world's live data, and the whole session logs no warning.
class TableWorldTourTest : public ::testing::Test, protected testsupport::TableWorldLobby {
  protected:
    game::NormalHallScreen* hall() { return active<game::NormalHallScreen>(); }
    bool viewReady(game::IRenderContainer* view) {
        return settled("normalHall") && hall() && hall()->currentView() == view && !view->isLoading();
    }
    // The tids of the rooms the world's hall lists for a field, in the server's order.
    std::vector<int> fieldTids(int field) {
        std::vector<int> tids;
        for (const auto& room : world.hall().rooms()) {
            if (room.field == field) {
                tids.push_back(room.tid);
            }
        }
        return tids;
    }
    std::vector<int> listed() { return testsupport::listedTids(*hall()); }
    std::vector<int> carousel() {
        std::vector<int> tids;
        for (const Value& room : hall()->tableView()->shownRooms()) {
            tids.push_back(static_cast<int>(room["tid"].asNumber()));
        }
        return tids;
    }
    // A tab of the hall's bottom bar, then its list or carousel.
    void chooseField(int index, game::IRenderContainer* view) {
        ASSERT_TRUE(waitFor([&] { return !hall()->isSettingPanelShown(); }));
        lobby.h.driver.tap(*hall()->bottomBar()->tabButton(index));
        ASSERT_TRUE(waitFor([&] { return hall()->requestField() == index + 2 && viewReady(view); }))
            << "field " << index + 2 << ": on field " << hall()->requestField();
    }
    // The record the world would answer now for a room: the seats taken and the table's size.
    void expectLive(const Value& record) {
        const int tid = static_cast<int>(record["tid"].asNumber());
        testsupport::TableServer& table = world.hall().table(tid);
        EXPECT_EQ(record["all"].asNumber(), static_cast<double>(table.seatedPlayers().size())) << tid;
        EXPECT_EQ(record["pc"].asNumber(), table.seatCount()) << tid;
        EXPECT_EQ(record["port"].asNumber(), table.port()) << tid;
    }
    void search(const std::string& id) {
        ASSERT_TRUE(waitFor([&] { return !hall()->isSettingPanelShown(); }))
            << "the last search's panel went";
        lobby.h.driver.tap(*hall()->settingButton());
        ASSERT_TRUE(
            waitFor([&] { return hall()->isSettingPanelShown() && !hall()->settingPanel()->isSliding(); }));
        game::SettingPanel& panel = *hall()->settingPanel();
        lobby.h.driver.tap(*panel.searchField());
        for (int i = 0; i < 5; ++i) {
            lobby.h.driver.pressKey(platform::KeyCode::Backspace);
        }
        lobby.h.driver.typeText(id);
        lobby.h.driver.tap(*panel.searchButton());
    }
    // Leaves the table by the return button, confirming the question a seated player gets.
    void leaveTable(const std::string& to) {
        lobby.h.driver.tap(*room()->returnButton());
        ASSERT_TRUE(waitFor([&] {
            if (game::Dialog* d = dialog()) {
                lobby.h.driver.tap(*d->confirmButton());
            }
            return settled(to);
        }));
    }
};

TEST_F(TableWorldTourTest, TheHallsRoomsSearchPickerAndAKnockoutMatchAreReachedByTapsWithTheWorldsData) {
    ASSERT_TRUE(logIn());
    const testsupport::AccountStore::Account start = account();

    // The cash hall: every field's list holds the world's rooms of that field, with the live seat counts.
    lobby.h.driver.tap(*active<game::MainPageScreen>()->bottomMenuGroup()->rightButton());
    ASSERT_TRUE(waitFor([&] { return viewReady(hall() ? hall()->listView() : nullptr); }));
    ASSERT_NE(hall()->flagButton(), nullptr) << "the world's flags have a legend";
    EXPECT_EQ(hall()->roomFlagPanel()->flags().size(), 3u);
    for (int tab = 0; tab < 4; ++tab) {
        chooseField(tab, hall()->listView());
        EXPECT_EQ(listed(), fieldTids(tab + 2)) << "field " << tab + 2;
        for (int i = 0; i < hall()->listView()->list()->dataProvider()->length(); ++i) {
            expectLive(std::any_cast<Value>(hall()->listView()->list()->dataProvider()->getItemAt(i)));
        }
    }

    // The carousel of every field: its tables, and the centred one's players in their photos.
    lobby.h.driver.tap(*hall()->switchButton());
    for (int tab = 0; tab < 4; ++tab) {
        chooseField(tab, hall()->tableView());
        EXPECT_EQ(carousel(), fieldTids(tab + 2)) << "field " << tab + 2;
        ASSERT_TRUE(waitFor([&] { return hall()->tableView()->centredTable() != nullptr; }));
        const Value record = hall()->tableView()->centredTable()->record();
        for (std::size_t i = 0; i < record["users"].size(); ++i) {
            const Value& user = record["users"][i];
            if (user["img"].asText().size() > 5) {
                const std::string photoUid =
                    user["uid"].isText() ? user["uid"].asText()
                                         : std::to_string(static_cast<long long>(user["uid"].asNumber()));
                EXPECT_TRUE(waitFor([&] { return lobby.web.photoGets(photoUid) >= 1; })) << photoUid;
            }
        }
    }

    // The room search: a hit shows that room alone, a miss the empty tip.
    search("20301");
    ASSERT_TRUE(
        waitFor([&] { return viewReady(hall()->tableView()) && carousel() == std::vector<int>{20301}; }));
    search("99999");
    ASSERT_TRUE(waitFor([&] { return viewReady(hall()->tableView()) && hall()->tableView()->isTipShown(); }));
    EXPECT_TRUE(carousel().empty());
    EXPECT_EQ(hall()->tableView()->tip().text(), text("HALL.CAN_NOT_FIND_TABLE"));

    // The junior field's picker: the blinds of its empty rooms; 9 seats, normal speed and the lowest blind
    // find the empty nine-seat room, where guests come and a hand is dealt.
    chooseField(0, hall()->tableView());
    ASSERT_TRUE(waitFor([&] { return hall()->tableView()->leftPlusButton()->visible(); }));
    lobby.h.driver.tap(*hall()->tableView()->leftPlusButton());
    ASSERT_TRUE(waitFor([&] { return hall()->createRoomPopUp() && hall()->createRoomPopUp()->stage(); }));
    game::CreateRoomPopUp& picker = *hall()->createRoomPopUp();
    EXPECT_EQ(picker.blindSelector()->labelCount(), 3);
    EXPECT_EQ(picker.blindSelector()->currentSmallBlind().value_or(-1), 50);
    lobby.h.driver.tap(*picker.startButton());
    ASSERT_TRUE(waitFor([&] { return atTable() && !world.hall().table(10205).loginTableIds().empty(); }))
        << (notices.empty() ? "" : notices.back());
    EXPECT_EQ(world.hall().table(10205).loginTableIds(), std::vector<int>{10205});
    platform::PopUpManager::removeAllPopUps();  // an offer of another table, if one came
    ASSERT_TRUE(waitFor([] { return SeatManager::selfInSeat && SeatManager::selfInGame; }, 60000))
        << "seated, and dealt in once the guests have come";
    EXPECT_GE(world.hall().table(10205).seatedPlayers().size(), 2u);
    leaveTable("normalHall");
    ASSERT_TRUE(waitFor([&] { return world.hall().table(10205).seatedPlayers().empty(); }))
        << "the guests go with the player";
    EXPECT_EQ(account().money + account().tableChips, money()) << "the lobby's chips are the account's";

    // The match hall: the first match fills within seconds of the player's seat, raises its blinds and
    // plays to the player's place, which the result names and the account is paid for.
    lobby.h.driver.tap(*hall()->returnButton());
    ASSERT_TRUE(waitFor([] { return settled("mainPage"); }));
    ASSERT_TRUE(enterMatchHall());
    const double beforeMatch = account().money;
    ASSERT_TRUE(joinMatch(0));
    EXPECT_EQ(account().money, beforeMatch - 110) << "the buy-in and the fee";
    ASSERT_TRUE(waitFor([&] { return money() == account().money; })) << "the lobby's chips follow";
    int outs = 0;
    Model::instance().watchData("ROOM_USER_OUT_K", {this, [&](const Value&) { ++outs; }}, false);
    ASSERT_TRUE(waitFor([&] { return room()->knockoutTip()->parent() == nullptr; }, 20000))
        << "the missing players come and the match starts";
    ASSERT_TRUE(waitFor(
        [&] {
            if (ownTurn()) {
                allIn();
            }
            return outs > 0;
        },
        240000));
    Model::instance().clearWatchersOf(this);
    const auto out = Model::instance().getData("ROOM_USER_OUT_K").as<game::UserOutKData>();
    ASSERT_TRUE(out);
    const int place = out->ranking;
    EXPECT_EQ(out->chip, world.matches().table(0).prizeOf(place));
    ASSERT_TRUE(waitFor([&] {
        return place <= 3
                   ? room()->knockoutResult() && platform::PopUpManager::isPopUp(room()->knockoutResult())
                   : dialog() != nullptr;
    }));
    EXPECT_EQ(account().money, beforeMatch - 110 + out->chip);
    EXPECT_EQ(place == 1 ? account().mwin : account().mlose, (place == 1 ? start.mwin : start.mlose) + 1);
    // Back to the lobby, by the result's button or the dialog's; a tap while the popup still grows in may
    // miss it, so it is tapped until the table is left.
    ASSERT_TRUE(waitFor([&] {
        if (room() && place <= 3 && platform::PopUpManager::isPopUp(room()->knockoutResult())) {
            lobby.h.driver.tap(*room()->knockoutResult()->returnButton());
        } else if (room() && place > 3 && dialog()) {
            lobby.h.driver.tap(*dialog()->cancelButton());
        }
        return settled("matchHall");
    })) << "place "
        << place << " on " << lobby.activeScreen() << (dialog() ? " with a dialog" : "");
    ASSERT_TRUE(waitFor([&] { return money() == account().money; }));

    EXPECT_EQ(log.unexpected(), "") << log.platformLines().joined();
}

}  // namespace
