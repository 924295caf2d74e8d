#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "HallTablesTestSupport.h"
#include "game/events/UIEventNames.h"
#include "game/module/normalHall/RoomListDataProvider.h"
#include "game/screens/component/normalHall/createRoom/CreateRoomPopUp.h"
#include "platform/ui/PopUpManager.h"

using framework::BusEvent;
using framework::Value;
using game::CreateRoomPopUp;
using testsupport::HallTablesFixture;

namespace {

// The picker over a store whose field holds the worked example: empty rooms (sb 100, 9 seats, flag 1),
// (100, 5, 2) and (50, 9, 4) among rooms with players.
struct CreateRoomPickerTest : HallTablesFixture {
    std::shared_ptr<game::RoomListDataProvider> store = std::make_shared<game::RoomListDataProvider>(&h.app);
    std::shared_ptr<CreateRoomPopUp> picker = std::make_shared<CreateRoomPopUp>();
    std::vector<Value> entered;
    std::vector<std::string> notices;

    CreateRoomPickerTest() {
        context.addEventListener(game::UIEventNames::SHOW_TOP_TIP,
                                 {this, [this](const BusEvent& e) { notices.push_back(e.data.asText()); }});
        picker->addEventListener(game::UIEventNames::START_ENTER_ROOM, [this](platform::Event& e) {
            if (const Value* record = std::any_cast<Value>(&e.data())) {
                entered.push_back(*record);
            }
        });
        store->setCurrentField(2);
        setRooms(nlohmann::json::array({room(1, 3, 9, 100, 1), room(2, 0, 9, 100, 1), room(3, 2, 5, 100, 2),
                                        room(4, 0, 5, 100, 2), room(5, 0, 9, 50, 4), room(6, 1, 9, 50, 2)}));
        picker->setRoomListDataProvider(store);
    }
    ~CreateRoomPickerTest() override { platform::PopUpManager::removeAllPopUps(); }
    void setRooms(const nlohmann::json& rooms) { store->setRoomInfoList(value(rooms), 2); }
    void open() {
        platform::PopUpManager::addPopUp(picker, true, true);
        h.driver.advance(600);
    }
    bool isOpen() const { return platform::PopUpManager::isPopUp(picker.get()); }
    // Sets the seat and speed buttons to their states by tapping them round.
    void choose(int seatState, int speedState) {
        while (picker->seatSelector()->statusFlag() != seatState) {
            h.driver.tap(*picker->seatSelector());
        }
        while (picker->speedSelector()->statusFlag() != speedState) {
            h.driver.tap(*picker->speedSelector());
        }
    }
    void chooseBlind(int index) {
        while (picker->blindSelector()->selectedIndex() < index) {
            h.driver.tap(*picker->blindSelector()->plusButton());
            h.driver.advance(300);
        }
    }
};

TEST_F(CreateRoomPickerTest, TheWorkedExampleFindsTheSecondRoomOrShowsTheNotice) {
    open();
    game::BlindSelector& blinds = *picker->blindSelector();
    ASSERT_EQ(blinds.labelCount(), 2);
    EXPECT_EQ(blinds.labelText(0), "$50/$100");
    EXPECT_EQ(blinds.labelText(1), "$100/$200");
    EXPECT_EQ(blinds.currentSmallBlind(), 50);

    // 50, 9 seats, fast: the only such room has flag 4, which is no 2.
    choose(0, 1);
    h.driver.tap(*picker->startButton());
    EXPECT_TRUE(entered.empty());
    EXPECT_EQ(notices, std::vector<std::string>{"No table matches. Try other settings."});
    EXPECT_TRUE(isOpen()) << "the picker stays open with its choices";
    EXPECT_EQ(picker->speedSelector()->statusFlag(), 1);

    // 100, 5 seats, fast: the empty one of the two five-seat rooms.
    chooseBlind(1);
    choose(1, 1);
    h.driver.tap(*picker->startButton());
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0]["tid"].asNumber(), 4);
    EXPECT_FALSE(isOpen()) << "it closes after raising";
}

TEST_F(CreateRoomPickerTest, TheServersOrderDecidesWhateverTheHallShows) {
    // Two matches: the earlier in the server's list wins, whatever the sort or the filter show; a room the
    // filter hides is found all the same.
    setRooms(nlohmann::json::array(
        {room(7, 1, 2, 100, 1), room(8, 0, 2, 300, 1), room(9, 0, 2, 100, 1), room(10, 0, 2, 100, 1)}));
    store->setSortKey("sb");
    store->setSortOrder(1);
    auto filter = std::make_shared<game::FilterData>(game::FilterData{2, 1, 9, 5, 0, 0, 0});
    store->setFilterData(filter);
    ASSERT_TRUE(store->currentIndexList().empty()) << "every two-seat room is filtered out";
    open();
    choose(2, 0);
    h.driver.tap(*picker->startButton());
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0]["tid"].asNumber(), 9);

    // A search result on show is the list scanned.
    store->setSearchRoomInfo(value(nlohmann::json::array({room(11, 0, 2, 100, 1)})), 2);
    open();
    h.driver.tap(*picker->startButton());
    ASSERT_EQ(entered.size(), 2u);
    EXPECT_EQ(entered[1]["tid"].asNumber(), 11);
}

TEST_F(CreateRoomPickerTest, ButtonsStepWithinTheEndsAndTheChoicesOnReopening) {
    setRooms(nlohmann::json::array(
        {room(1, 0, 9, 50), room(2, 0, 9, 100), room(3, 0, 9, 200), room(4, 0, 9, 2500000)}));
    open();
    game::BlindSelector& blinds = *picker->blindSelector();
    ASSERT_EQ(blinds.labelCount(), 4);
    EXPECT_EQ(blinds.labelText(3), "$2.5M/$5M");
    h.driver.tap(*blinds.minusButton());
    h.driver.advance(300);
    EXPECT_EQ(blinds.selectedIndex(), 0) << "minus at the first does nothing";
    for (int k = 1; k <= 3; ++k) {
        h.driver.tap(*blinds.plusButton());
        h.driver.advance(300);
        EXPECT_EQ(blinds.selectedIndex(), k);
        EXPECT_DOUBLE_EQ(blinds.window()->horizontalScrollPosition(), 214.0 * k);
    }
    h.driver.tap(*blinds.plusButton());
    h.driver.advance(300);
    EXPECT_EQ(blinds.selectedIndex(), 3) << "plus at the last does nothing";
    EXPECT_EQ(blinds.currentSmallBlind(), 2500000);

    // A drag that rests between two labels settles on the nearer within 0.25 s.
    blinds.window()->validate();
    const platform::Rectangle window = blinds.window()->getBounds(&h.stage());
    const double y = window.y + window.height / 2;
    h.driver.touch(window.x + 300, y, platform::TouchPhase::Began);
    h.driver.step();
    for (double x = window.x + 300; x <= window.x + 300 + 300; x += 20) {
        h.driver.touch(x, y, platform::TouchPhase::Moved);
        h.driver.step();
    }
    h.driver.advance(300);
    h.driver.touch(window.x + 600, y, platform::TouchPhase::Ended);
    h.driver.advance(300);
    EXPECT_EQ(blinds.selectedIndex(), 2);
    EXPECT_DOUBLE_EQ(blinds.window()->horizontalScrollPosition(), 214.0 * 2);

    // Seats cycle 9, 5, 2, 9 and speed normal, fast, normal; the choices stay, the blinds start again.
    std::vector<std::string> seatLabels;
    for (int i = 0; i < 4; ++i) {
        h.driver.tap(*picker->seatSelector());
        seatLabels.push_back(picker->seatSelector()->shownLabel());
    }
    EXPECT_EQ(seatLabels, (std::vector<std::string>{"5 seats", "2 seats", "9 seats", "5 seats"}));
    h.driver.tap(*picker->speedSelector());
    h.driver.tap(*picker->speedSelector());
    h.driver.tap(*picker->speedSelector());
    EXPECT_EQ(picker->speedSelector()->shownLabel(), "Fast");
    platform::PopUpManager::removePopUp(picker.get());
    open();
    EXPECT_EQ(blinds.selectedIndex(), 0);
    EXPECT_DOUBLE_EQ(blinds.window()->horizontalScrollPosition(), 0);
    EXPECT_EQ(picker->seatSelector()->statusFlag(), 1);
    EXPECT_EQ(picker->seatSelector()->labelControl()->text(), "5 seats");
    EXPECT_EQ(picker->speedSelector()->statusFlag(), 1);
    EXPECT_EQ(blinds.pooledLabelCount(), 1u) << "five made ready, four of them reused again";

    // No empty room: no label, no blind, and a start shows the notice.
    setRooms(nlohmann::json::array({room(5, 1, 9, 100)}));
    picker->setRoomListDataProvider(store);
    EXPECT_EQ(blinds.labelCount(), 0);
    EXPECT_FALSE(blinds.currentSmallBlind());
    h.driver.tap(*picker->startButton());
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_TRUE(entered.empty());
}

TEST_F(CreateRoomPickerTest, QuickStepsAndAnImmediateStartEnterTheBlindOnShow) {
    setRooms(nlohmann::json::array(
        {room(1, 0, 9, 50), room(2, 0, 9, 100), room(3, 0, 9, 200), room(4, 0, 9, 400)}));
    open();
    game::BlindSelector& blinds = *picker->blindSelector();
    ASSERT_EQ(blinds.labelCount(), 4);
    // Two pluses one frame apart, well inside the 0.25 s ease: the choice is the third blind at once and at
    // every frame of the ease, which ends on it.
    h.driver.tap(*blinds.plusButton());
    h.driver.step();
    h.driver.tap(*blinds.plusButton());
    for (int frame = 0; frame < 20; ++frame) {
        EXPECT_EQ(blinds.currentSmallBlind(), 200) << "frame " << frame;
        h.driver.step();
    }
    EXPECT_DOUBLE_EQ(blinds.window()->horizontalScrollPosition(), 214.0 * 2);
    // Two minuses a frame apart and Start at once, mid-ease: the room of the blind stepped to.
    h.driver.tap(*blinds.minusButton());
    h.driver.step();
    h.driver.tap(*blinds.minusButton());
    h.driver.tap(*picker->startButton());
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0]["sb"].asNumber(), 50);
}

}  // namespace
