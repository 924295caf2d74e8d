/*
 * Drives the table screen through whole visits without a server: records are put into the Model
 * and bus events dispatched as a room controller would, and the tests then look at the events,
 * dialogs and screen state that follow. The fixture records selected bus events and counts the
 * moves back to the hall, while simulated time advances only when a test asks for it. Two kinds of
 * memory outlast a table login, the run state and the device cookies, so tests reset or preload
 * them on purpose. Many tests walk through a table of cases on one screen, where the state left by
 * one case matters to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "SeatViewsTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/data/room/GameOverData.h"
#include "game/data/room/GameStartData.h"
#include "game/data/room/RequestLoginData.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/DialogCallback.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/common/UIControl.h"
#include "game/screens/component/room/CalculatorPanel.h"
#include "game/screens/component/room/ChatBubble.h"
#include "game/screens/component/room/ChatButtonGroup.h"
#include "game/screens/component/room/DealerButtonGroup.h"
#include "game/screens/component/room/OperationButton.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/RaiseSlider.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/SuperLottoIcon.h"
#include "game/util/Formatter.h"
#include "platform/app/Keys.h"
#include "platform/display/Image.h"
#include "platform/ui/PopUpManager.h"
#include "support/HeadlessApp.h"
#include "support/RoomManagerState.h"

namespace {

using framework::Value;
using game::LoginSuccData;
using game::SeatManager;
using game::TableUserData;

constexpr int kOwnSeat = 4;
constexpr int kOwnUid = 1000;

// A key without text yields "?" instead of throwing on an empty optional, so a missing entry shows
// up in the comparisons as a question mark.
std::string text(const std::string& key, const framework::List& args = {}) {
    return framework::Localization::getText(key, args).value_or("?");
}

// The player's place at a table login: not seated, seated waiting for the next hand, or dealt in.
enum class Own { Watching, Waiting, InHand };

// The table screen on the stage fed with the records the room controller publishes in the Model: the
// request-login record of a visit entered from the normal hall, then table logins built per case. The
// automatic sit-down is off, so the player stays where a login puts them.
class TableVisitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The layout, the task executor, the language and the atlas are set up before the scene,
        // which is built on top of them further down.
        framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(h.app);
        setUser(100000);
        testsupport::resetRoomScreenRunState();
        services.cookies().writeBoolean("FUNCTION.AUTO_SIT_DOWN_SWITCH", false);
        // The listeners are in place before the scene exists, so events raised while it is being
        // built are recorded too. Tests call events.clear() after the login to count only what
        // follows.
        for (const char* name : {"OPEN_DIALOG", "SHOW_TOP_TIP", "PREPARE_LOGIN_ROOM", "LEAVE_GAME_ROOM",
                                 "ROOM_PASSIVE_LEAVE_ROOM"}) {
            context.addEventListener(
                name, framework::FrameworkContext::Listener(
                          this, [this](const framework::BusEvent& e) { events.push_back(e); }));
        }
        // The visit's origin. The offer of a higher table hands it on when confirmed, and the
        // return flow ends in the move to the normal hall that is counted below.
        auto request = std::make_shared<game::RequestLoginData>();
        request->tid = 12;
        request->enterFrom = game::RequestLoginData::NORMAL_HALL;
        put("ROOM_REQUEST_LOGIN_DATA", Value(request));
        scene = std::make_unique<testsupport::TableScene>(h.app);
        screen().addEventListener(
            "gameRoom2NormalHall", [this](platform::Event&) { ++movesBack; }, this);
    }
    void TearDown() override {
        // Pop-ups go first and the listeners last, because the listeners capture the fixture and
        // must not remain on the bus after the scene is gone.
        platform::PopUpManager::removeAllPopUps();
        scene.reset();
        context.removeEventListenersOf(this);
    }

    game::GameRoomScreen& screen() { return *scene->screen; }
    void put(const char* key, Value value) { framework::Model::instance().setData(key, std::move(value)); }
    bool flag(const char* key) { return framework::Model::instance().getData(key).asFlag(); }
    void run(double ms) { h.driver.advance(ms); }
    // The player's record; a limit left out is not in it.
    void setUser(double money, std::optional<double> limit1 = {}, std::optional<double> limit2 = {}) {
        Value user = Value::record({{"uid", double(kOwnUid)}, {"money", money}});
        // An absent limit and a limit of zero are different records, and the offer test covers
        // both.
        if (limit1) {
            user.set("tableLimit1", *limit1);
        }
        if (limit2) {
            user.set("tableLimit2", *limit2);
        }
        put("USER_DATA", user);
    }

    // Nine seats, two opponents, blinds 50/100, buy-in 100 to 2000.
    static std::shared_ptr<LoginSuccData> table(Own own, int roomType = LoginSuccData::ROOM_TYPE_NORMAL) {
        // Seats 0 and 2 are taken by opponents, so the own seat 4 never collides with them. For a
        // watching player the list simply has no entry with the own uid.
        std::vector<std::shared_ptr<TableUserData>> players = {testsupport::tablePlayer(0, 2, "Ann", 1000),
                                                               testsupport::tablePlayer(2, 3, "Bob", 1000)};
        if (own != Own::Watching) {
            players.push_back(testsupport::tablePlayer(
                kOwnSeat, kOwnUid, "Me", 1000,
                own == Own::InHand ? TableUserData::SEAT_READY : TableUserData::SEAT_WAIT));
        }
        // The fields set from here on are defaults that a test may overwrite on the returned
        // record before it passes it to login().
        auto record = std::make_shared<LoginSuccData>(testsupport::tableLogin(9, std::move(players)));
        record->roomType = roomType;
        record->smallBlind = 50;
        record->roundCount = 4;
        return record;
    }
    // The table login accepted, and the controls slid in.
    void login(const std::shared_ptr<LoginSuccData>& record) {
        put("ROOM_LOGIN_SUCC_DATA", Value(record));
        run(1000);
    }
    // The screen shown again for a new visit, as the navigator does after the player went back.
    void newVisit() {
        // The same screen object goes back on the stage, so whatever it remembers from the visit
        // before is still there; only a single frame runs before the test goes on.
        scene->screen->removeFromParent();
        h.app.stage().addChild(scene->screen);
        scene->frames(1);
    }
    // A hand of the three seats that seat 0 wins.
    void handEnds(int round) {
        // Start and end are published back to back with no time in between, so delays measured
        // after this call count from the end of the hand. The two record objects are reused for
        // every hand, and `round` is what tells the hands apart.
        start_->roundCount = round;
        start_->dealerSeatId = 0;
        start_->playerCount = 3;
        start_->seatArray = std::make_shared<std::vector<game::GameStartData::Seat>>(
            std::vector<game::GameStartData::Seat>{{0, 2, 1000}, {2, 3, 1000}, {kOwnSeat, kOwnUid, 1000}});
        start_->handCard1 = 0x20e;
        start_->handCard2 = 0x30e;
        put("ROOM_GAME_START_DATA", Value(start_));
        game::GameOverData::Pot pot;
        // A single winner takes the whole pot, so the total and the share per winner are both 300.
        pot.winMoney = 300;
        pot.perMoney = 300;
        pot.winNumbers = 1;
        game::GameOverData::Winner winner;
        winner.seatId = 0;
        winner.cardType = game::GameOverData::TYPE_PAIR;
        pot.winner.push_back(winner);
        over_->chipsPotsCount = 1;
        over_->chipsPotsInfo = std::make_shared<std::vector<game::GameOverData::Pot>>(1, pot);
        over_->playerList = std::make_shared<std::vector<game::GameOverData::ShownHand>>();
        put("ROOM_GAME_OVER_DATA", Value(over_));
    }
    void socketClosed() { context.dispatchEventWith("ROOM_SOCKET_CLOSE", false, Value()); }

    int raised(const std::string& name) const {
        // Counts since the last events.clear(), or since SetUp when there was none.
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [&](const framework::BusEvent& e) { return e.type == name; }));
    }
    // The pointer leads into `events`, so it is valid only until the next recorded event or clear.
    // It is null when nothing matched, which is why the tests assert raised() before they
    // dereference it.
    const framework::BusEvent* last(const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->type == name) {
                return &*it;
            }
        }
        return nullptr;
    }
    // The dialogs opened with the given message.
    std::vector<Value> dialogs(const std::string& messageKey) const {
        // Returns copies, so a dialog can still be answered after `events` has grown or been
        // cleared.
        std::vector<Value> found;
        for (const auto& e : events) {
            if (e.type == "OPEN_DIALOG" && e.data["message"].asText() == text(messageKey)) {
                found.push_back(e.data);
            }
        }
        return found;
    }
    static void answer(const Value& dialog, const char* result) {
        // Plays the user's press by calling the callback carried in the dialog's data. ASSERT_NE
        // leaves only this function on failure, so the calling test carries on after it.
        const auto callback = dialog["callback"].as<game::DialogCallbackFn>();
        ASSERT_NE(callback, nullptr);
        (*callback)(result);
    }

    // Members are destroyed in reverse order, so this scope outlives the app, the bus, the
    // services and the scene declared after it.
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp h{960, 640, 50};
    framework::FrameworkContext context;
    testsupport::GameServices services{h.app};
    std::unique_ptr<testsupport::TableScene> scene;
    std::vector<framework::BusEvent> events;
    int movesBack = 0;
    std::shared_ptr<game::GameStartData> start_ = std::make_shared<game::GameStartData>();
    std::shared_ptr<game::GameOverData> over_ = std::make_shared<game::GameOverData>();
};

TEST_F(TableVisitTest, TheHigherTableIsOfferedThreeSecondsAfterAHandByBalanceAndTableLevel) {
    struct Case {
        const char* what;
        double money;
        int level;
        std::optional<double> limit1;
        std::optional<double> limit2;
        bool offer;
        int roomType = LoginSuccData::ROOM_TYPE_NORMAL;
    };
    // Levels 1 and 2 are measured against the first limit and level 3 against the second, both
    // inclusive: 49999 gets no offer and 50000 does, while at level 3 it takes 200000, not 199999.
    // Level 4 gets none at any balance tried here, and neither does a record with one limit
    // missing or zero, or a knockout table.
    const Case cases[] = {
        {"below the first limit", 49999, 1, 50000, 200000, false},
        {"exactly the first limit, primary", 50000, 2, 50000, 200000, true},
        {"the first limit, newbie", 120000, 1, 50000, 200000, true},
        {"the first limit, intermediate", 199999, 3, 50000, 200000, false},
        {"exactly the second limit, intermediate", 200000, 3, 50000, 200000, true},
        {"the second limit, senior", 5000000, 4, 50000, 200000, false},
        {"no first limit", 5000000, 2, std::nullopt, 200000, false},
        {"no second limit", 5000000, 2, 50000, std::nullopt, false},
        {"a zero limit", 5000000, 2, 0, 200000, false},
        {"a knockout table", 5000000, 2, 50000, 200000, false, LoginSuccData::ROOM_TYPE_KNOCKOUT},
    };
    // The login record carries roundCount 4, so the first hand played is number 5 and each case
    // takes the next number.
    int round = 5;
    for (const Case& c : cases) {
        // Both limits on the offer have to be lifted for each case: the run state allows it once a
        // run and the cookie counts it per device. Without this the first offer would silence the
        // later cases.
        testsupport::resetRoomScreenRunState();
        services.cookies().writeInteger("TO_HIGH_LEVEL_TABLE", 0);
        setUser(c.money, c.limit1, c.limit2);
        auto record = table(Own::InHand, c.roomType);
        record->tableLevel = c.level;
        login(record);
        events.clear();
        handEnds(round++);
        // 2960 ms is just short of the 3 s delay, and the further 60 ms bring it to 3020, just
        // past it.
        run(2960);
        EXPECT_TRUE(dialogs("ROOM.TO_HIGH_LEVEL_TABLE").empty()) << c.what << ": not before 3 s";
        run(60);
        const auto offers = dialogs("ROOM.TO_HIGH_LEVEL_TABLE");
        ASSERT_EQ(offers.size(), c.offer ? 1u : 0u) << c.what;
        // The counter moves only with an offer that was really made; a case without one leaves it
        // at 0.
        EXPECT_EQ(services.cookies().readInteger("TO_HIGH_LEVEL_TABLE", 0), c.offer ? 1 : 0) << c.what;
        if (c.offer) {
            EXPECT_EQ(offers[0]["confirm"].asText(), text("COMMON.CONFIRM"));
            EXPECT_EQ(offers[0]["cancel"].asText(), text("COMMON.CANCEL"));
        }
        // Lets the timed work after the hand finish, so that it does not run into the next case's
        // login.
        run(6000);  // the hand's refresh
    }
}

TEST_F(TableVisitTest, TheHigherTableIsOfferedOnceARunAndThreeTimesADeviceAndConfirmPlaysNow) {
    setUser(5000000, 50000, 200000);
    // Two offers are already used up on this device, so exactly one remains.
    services.cookies().writeInteger("TO_HIGH_LEVEL_TABLE", 2);
    auto record = table(Own::InHand);
    record->tableLevel = LoginSuccData::ROOM_LEVEL_PRIMARY;
    login(record);
    events.clear();
    handEnds(5);
    run(3100);
    const auto offers = dialogs("ROOM.TO_HIGH_LEVEL_TABLE");
    ASSERT_EQ(offers.size(), 1u) << "the third offer on this device";
    EXPECT_EQ(services.cookies().readInteger("TO_HIGH_LEVEL_TABLE", 0), 3);
    // Declining must not start a new login, but the offer still counts, as the counter of 3 shows.
    answer(offers[0], game::DialogCallback::CANCEL);
    EXPECT_EQ(raised("PREPARE_LOGIN_ROOM"), 0);
    run(6000);

    handEnds(6);
    // Long enough to pass the 3 s delay of the offer and the 6 s that follow it.
    run(9000);
    EXPECT_EQ(dialogs("ROOM.TO_HIGH_LEVEL_TABLE").size(), 1u) << "once a run";
    testsupport::resetRoomScreenRunState();  // the next run on the same device
    // The run state is fresh now, so only the device counter of 3 can hold the offer back.
    handEnds(7);
    run(9000);
    EXPECT_EQ(dialogs("ROOM.TO_HIGH_LEVEL_TABLE").size(), 1u) << "three times a device";
    EXPECT_EQ(services.cookies().readInteger("TO_HIGH_LEVEL_TABLE", 0), 3);

    // A new device: confirming plays now from the visit's origin.
    testsupport::resetRoomScreenRunState();
    services.cookies().writeInteger("TO_HIGH_LEVEL_TABLE", 0);
    handEnds(8);
    run(3100);
    // `events` is never cleared after the first hand, so the earlier offer is still in the list
    // and the new one has index 1.
    ASSERT_EQ(dialogs("ROOM.TO_HIGH_LEVEL_TABLE").size(), 2u);
    answer(dialogs("ROOM.TO_HIGH_LEVEL_TABLE")[1], game::DialogCallback::CONFIRM);
    ASSERT_EQ(raised("PREPARE_LOGIN_ROOM"), 1);
    EXPECT_EQ(last("PREPARE_LOGIN_ROOM")->data["playNow"], Value(true));
    // The origin comes from the request record put into the Model in SetUp.
    EXPECT_EQ(last("PREPARE_LOGIN_ROOM")->data["enterFrom"].asInteger(), game::RequestLoginData::NORMAL_HALL);
}

TEST_F(TableVisitTest, TheBigBetRuleShowsOnceARunOnACashTableFlaggedSixOrSeven) {
    struct Case {
        const char* what;
        int roomType;
        int tableFlag;
        bool shown;
    };
    // The order matters, since the run state is not reset between cases. The first two must not
    // use up the single showing, the third uses it, and the fourth has a matching flag but comes
    // too late.
    const Case cases[] = {
        {"a knockout table", LoginSuccData::ROOM_TYPE_KNOCKOUT, 6, false},
        {"another flag", LoginSuccData::ROOM_TYPE_NORMAL, 5, false},
        {"flag 6", LoginSuccData::ROOM_TYPE_NORMAL, 6, true},
        {"flag 7 later in the run", LoginSuccData::ROOM_TYPE_NORMAL, 7, false},
    };
    for (const Case& c : cases) {
        events.clear();
        auto record = table(Own::Watching, c.roomType);
        record->tableFlag = c.tableFlag;
        login(record);
        // The amount is ten times the small blind that table() sets: 10 x 50 = 500. Matching the
        // complete text means that a dialog with another amount is not counted.
        const std::string rule = text("ROOM.ROOM_RULE_DA_BI", {game::Formatter::formatBigNumber(500)});
        int shown = 0;
        for (const auto& e : events) {
            if (e.type == "OPEN_DIALOG" && e.data["message"].asText() == rule) {
                ++shown;
                EXPECT_NE(rule.find("500"), std::string::npos) << "ten small blinds";
                EXPECT_EQ(e.data["confirm"].asText(), text("COMMON.CONFIRM"));
                EXPECT_FALSE(e.data.has("cancel")) << "a single button";
            }
        }
        EXPECT_EQ(shown, c.shown ? 1 : 0) << c.what;
    }
}

TEST_F(TableVisitTest, TheBigBetRuleIsMarkedShownWhenTheLanguageLacksItsText) {
    std::ifstream in(
        std::string(POKER_TEST_ASSETS_DIR) + "/" + framework::Localization::languageFilePath("en_EN"),
        std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    std::string language = all.str();
    const std::size_t at = language.find("<text name=\"ROOM_RULE_DA_BI\"");
    // Erasing at npos would throw, so the test stops here if the entry can't be found.
    ASSERT_NE(at, std::string::npos);
    // Cuts from the opening tag up to the line break, which stays. This relies on the entry
    // standing on one line, and the hasText check below confirms that the key is really gone.
    language.erase(at, language.find('\n', at) - at);
    testsupport::loadLanguage(language);
    ASSERT_FALSE(framework::Localization::hasText("ROOM.ROOM_RULE_DA_BI"));

    auto record = table(Own::Watching);
    // Flag 7 here and flag 6 below: either one uses up the same single showing.
    record->tableFlag = 7;
    login(record);
    EXPECT_EQ(raised("OPEN_DIALOG"), 0);
    // The text is available again before the second login, so only the mark left by the first can
    // keep the dialog away.
    testsupport::loadLanguage();
    record = table(Own::Watching);
    record->tableFlag = 6;
    login(record);
    EXPECT_EQ(raised("OPEN_DIALOG"), 0) << "marked shown at the first table";
}

TEST_F(TableVisitTest, TheDealerThanksWithThePhraseNamedOrAnyPhraseWhenTheIndexIsNotOne) {
    const auto phrases = framework::Localization::getStringArray("ROOM.DEALER_SPEEK_ARRAY")
                             .value_or(std::vector<std::string>{});
    // Index 3 is used below, so at least four phrases are needed.
    ASSERT_GE(phrases.size(), 4u);
    struct Case {
        const char* what;
        std::optional<Value> textIndex;
        int phrase;  // -1: any
    };
    // Valid indexes run from 0 to size - 1. A missing, negative, non-numeric or too large index
    // still has to produce some phrase from the list, and the size itself is the first value past
    // the end.
    const Case cases[] = {
        {"index 3", Value(3), 3},
        {"no index", std::nullopt, -1},
        {"past the end", Value(static_cast<double>(phrases.size())), -1},
        {"negative", Value(-1), -1},
        {"not a number", Value("first"), -1},
    };
    game::ChatBubble* bubble = nullptr;
    for (const Case& c : cases) {
        Value data = Value::record({{"seatId", 2}, {"userName", "Bob"}});
        if (c.textIndex) {
            data.set("textIndex", *c.textIndex);
        }
        context.dispatchEventWith("SHOW_DEALER_ACTION", false, data);
        ASSERT_NE(screen().dealerBubble(), nullptr) << c.what;
        if (bubble) {
            // A later speech has to reuse the bubble of the earlier one, which comparing the
            // pointers shows.
            EXPECT_EQ(screen().dealerBubble(), bubble) << "one bubble";
        }
        bubble = screen().dealerBubble();
        EXPECT_NE(bubble->parent(), nullptr) << c.what;
        const std::string said = bubble->chatText();
        if (c.phrase >= 0) {
            // The name follows the phrase directly, with no separator added.
            EXPECT_EQ(said, phrases[static_cast<std::size_t>(c.phrase)] + "Bob") << c.what;
        } else {
            EXPECT_TRUE(std::any_of(phrases.begin(), phrases.end(),
                                    [&](const std::string& p) { return said == p + "Bob"; }))
                << c.what << ": " << said;
        }
        run(1000);
    }
    // The last speech was 1000 ms ago, so this reaches 3960 ms and the next step 4020, either side
    // of the 4 s limit. The speech before it was made 4960 ms ago by now, so its own 4 s must not
    // have taken the bubble down.
    run(2960);
    EXPECT_NE(bubble->parent(), nullptr);
    run(60);
    // The bubble is read after it left the screen, so this relies on the screen keeping the object
    // and only detaching it.
    EXPECT_EQ(bubble->parent(), nullptr) << "4 s after the last speech";
}

TEST_F(TableVisitTest, AClosedTableLinkLeavesWithTheNoticeUnlessTheScreenAskedForTheClose) {
    // At the table, nothing pending: left as a lost link is.
    login(table(Own::InHand));
    events.clear();
    socketClosed();
    ASSERT_EQ(raised("ROOM_PASSIVE_LEAVE_ROOM"), 1);
    // The leave event carries no data; the reason reaches the player through the tip alone.
    EXPECT_TRUE(last("ROOM_PASSIVE_LEAVE_ROOM")->data.isNone());
    ASSERT_EQ(raised("SHOW_TOP_TIP"), 1);
    EXPECT_EQ(last("SHOW_TOP_TIP")->data.asText(), text("COMMON.BAD_NETWORK"));
    EXPECT_FALSE(flag("USER_LOGINED_ROOM"));
    EXPECT_FALSE(flag("USER_IN_ROOM"));
    EXPECT_TRUE(screen().labelLoadingShown());
    EXPECT_EQ(screen().labelLoading()->status(), text("ROOM.LEAVE_GAME"));
    run(300);
    // The move back follows the close with a delay, so it is counted only after time has advanced.
    EXPECT_EQ(movesBack, 1);
    // A later close of the same link, off the table: nothing more.
    socketClosed();
    EXPECT_EQ(raised("ROOM_PASSIVE_LEAVE_ROOM"), 1);
    EXPECT_EQ(raised("SHOW_TOP_TIP"), 1);

    // The close the return flow waits for ends the departure, without the notice.
    newVisit();
    login(table(Own::Watching));
    events.clear();
    // A watching player is not asked, so the tap requests the departure at once and the flow then
    // waits for the link to close.
    h.driver.tap(*screen().returnButton());
    ASSERT_EQ(raised("LEAVE_GAME_ROOM"), 1);
    socketClosed();
    EXPECT_EQ(raised("ROOM_PASSIVE_LEAVE_ROOM"), 0);
    EXPECT_EQ(raised("SHOW_TOP_TIP"), 0);
    EXPECT_FALSE(flag("USER_IN_ROOM"));
    // Still the move from the first visit: the close itself does not move the screen yet.
    EXPECT_EQ(movesBack, 1);
    run(300);
    EXPECT_EQ(movesBack, 2) << "250 ms after the close";
    // Runs well on after the departure, so a leave time-out that was still pending would show up
    // as a third move.
    run(6000);
    EXPECT_EQ(movesBack, 2) << "the leave time-out was cancelled";
}

TEST_F(TableVisitTest, TheDefaultBuyInIsHalfTheMaximumOrTheWholeBalanceAndNeverBelowTheMinimum) {
    struct Case {
        double money;
        double minBuyIn;
        double maxBuyIn;
        double buyIn;  // 777: the one before the login
    };
    // Half of 2000 is 1000, which a balance of 999 can't cover, so all 999 is taken. With a
    // minimum of 1500 the half is raised to 1500, and a balance of 1600 covers that. Balances of
    // 99 and 1400 lie below their minimum and leave the old value alone.
    const Case cases[] = {
        {99, 100, 2000, 777},       {100, 100, 2000, 100},     {999, 100, 2000, 999},
        {1000, 100, 2000, 1000},    {100000, 100, 2000, 1000}, {1600, 1500, 2000, 1500},
        {100000, 1500, 2000, 1500}, {1400, 1500, 2000, 777},
    };
    for (const Case& c : cases) {
        // A value that no case could produce by calculation, so an untouched default can be told
        // from a computed one.
        SeatManager::selfBuyInChips = 777;
        setUser(c.money);
        auto record = table(Own::Watching);
        record->minBuyIn = c.minBuyIn;
        record->maxBuyIn = c.maxBuyIn;
        // Put directly and not through login(): the default has to be there as soon as the record
        // is published, without any frame running.
        put("ROOM_LOGIN_SUCC_DATA", Value(record));
        EXPECT_EQ(SeatManager::selfBuyInChips, c.buyIn)
            << c.money << " at " << c.minBuyIn << " to " << c.maxBuyIn;
    }
}

TEST_F(TableVisitTest, ReturningAsksByRoomTypeAndSeatAndLeavesOnConfirm) {
    struct Case {
        const char* what;
        int roomType;
        Own own;
        const char* question;  // none: leaves at once
    };
    // A knockout table asks the same question whether or not the seated player is in the hand,
    // while a cash table has a separate one for each. Watching never leads to a question.
    const Case cases[] = {
        {"knockout, dealt in", LoginSuccData::ROOM_TYPE_KNOCKOUT, Own::InHand, "ROOM.LEAVE_MATCH_CONFIRM"},
        {"knockout, seated", LoginSuccData::ROOM_TYPE_KNOCKOUT, Own::Waiting, "ROOM.LEAVE_MATCH_CONFIRM"},
        {"knockout, watching", LoginSuccData::ROOM_TYPE_KNOCKOUT, Own::Watching, nullptr},
        {"cash, dealt in", LoginSuccData::ROOM_TYPE_NORMAL, Own::InHand, "ROOM.LEAVE_TABLE_CONFIRM"},
        {"cash, seated", LoginSuccData::ROOM_TYPE_NORMAL, Own::Waiting, "ROOM.LEAVE_TABLE_CONFIRM2"},
        {"cash, watching", LoginSuccData::ROOM_TYPE_NORMAL, Own::Watching, nullptr},
    };
    int visits = 0;
    for (const Case& c : cases) {
        // The first case uses the scene built in SetUp; the later ones need the screen back on the
        // stage, because the case before ended with leaving. Afterwards `visits` is the number of
        // the current visit.
        if (visits++ > 0) {
            newVisit();
        }
        login(table(c.own, c.roomType));
        events.clear();
        h.driver.tap(*screen().returnButton());
        if (c.question) {
            ASSERT_EQ(raised("OPEN_DIALOG"), 1) << c.what;
            const Value dialog = last("OPEN_DIALOG")->data;
            EXPECT_EQ(dialog["message"].asText(), text(c.question)) << c.what;
            EXPECT_EQ(dialog["confirm"].asText(), text("COMMON.CONFIRM"));
            EXPECT_EQ(dialog["cancel"].asText(), text("COMMON.CANCEL"));
            // One recorded dialog is answered twice: cancelling must leave the player logged in,
            // and confirming the same dialog must then start the departure.
            answer(dialog, game::DialogCallback::CANCEL);
            EXPECT_EQ(raised("LEAVE_GAME_ROOM"), 0) << c.what;
            EXPECT_TRUE(flag("USER_LOGINED_ROOM")) << c.what;
            answer(dialog, game::DialogCallback::CONFIRM);
        } else {
            EXPECT_EQ(raised("OPEN_DIALOG"), 0) << c.what;
        }
        ASSERT_EQ(raised("LEAVE_GAME_ROOM"), 1) << c.what;
        EXPECT_EQ(screen().labelLoading()->status(), text("ROOM.LEAVE_GAME"));
        socketClosed();
        run(300);
        // Each visit adds exactly one move back, so the running total has to equal the number of
        // visits.
        EXPECT_EQ(movesBack, visits) << c.what;
    }
}

TEST_F(TableVisitTest, TheBackKeyWhileADialogIsOpenOnlyClosesIt) {
    // With UIControl initialized on the stage, the event below opens a real dialog that the back
    // key can act on. Tests without it only read the recorded event.
    game::UIControl::instance().initialize(h.app.stage());
    login(table(Own::Watching));
    std::vector<std::string> results;
    // The callback refers to the local `results`, so the dialog must be closed before the test
    // body ends; the pop-up check further down confirms that it is.
    context.dispatchEventWith(
        "OPEN_DIALOG", false,
        Value::record({{"message", "Ready?"},
                       {"confirm", text("COMMON.CONFIRM")},
                       {"cancel", text("COMMON.CANCEL")},
                       {"callback", Value(std::make_shared<game::DialogCallbackFn>(
                                        [&](const std::string& r) { results.push_back(r); }))}}));
    run(500);
    ASSERT_NE(dynamic_cast<game::Dialog*>(platform::PopUpManager::topModalPopUp().first), nullptr);
    events.clear();
    h.driver.pressKey(platform::KeyCode::Back);
    run(500);
    // Exactly one answer, and it is CLOSE: the back key counts neither as confirming nor as
    // cancelling.
    EXPECT_EQ(results, std::vector<std::string>{game::DialogCallback::CLOSE});
    EXPECT_EQ(platform::PopUpManager::topModalPopUp().first, nullptr);
    EXPECT_EQ(raised("LEAVE_GAME_ROOM"), 0);
    EXPECT_TRUE(flag("USER_LOGINED_ROOM"));
    h.driver.pressKey(platform::KeyCode::Back);
    // The player is only watching, so the return flow leaves at once without a question.
    EXPECT_EQ(raised("LEAVE_GAME_ROOM"), 1) << "no dialog open: the return flow";
}

// Whatever lies over the table, the back key closes that first, one thing a press; only over a bare table
// does it run the return flow, which asks before leaving a hand.
TEST_F(TableVisitTest, TheBackKeyClosesWhatLiesOverTheTableBeforeItAsksToLeave) {
    game::UIControl::instance().initialize(h.app.stage());
    // Written directly because setUser() has no way to add the two lotto fields.
    Value user = Value::record(
        {{"uid", double(kOwnUid)}, {"money", 100000.0}, {"superLotto", "1"}, {"superLottoSB", 10.0}});
    put("USER_DATA", user);
    auto record = table(Own::InHand);
    record->gameStatus = 1;
    record->betInSeatId = kOwnSeat;  // the player's turn: the raise panel can open
    record->minRaiseChips = 400;
    record->maxRaiseChips = 800;
    login(record);
    // The raise panel, opened last, depends on the action bar being in the state for the player's
    // turn, so this is settled before the loop starts.
    ASSERT_EQ(game::OperationManager::currentCase, 1);

    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<bool()> isOpen;
    };
    // Each entry knows how to open one thing and how to tell that it is open. The dealer menu
    // counts as open only while its group is on the stage, and the group may still be null before
    // the first opening.
    const Case cases[] = {
        {"the hand-odds panel", [&] { h.driver.tap(*screen().calculatorButton()); },
         [&] { return screen().calculatorPanel()->isOpen(); }},
        {"the chat panel", [&] { screen().chatButtonGroup()->openChatPanel(); },
         [&] { return screen().chatButtonGroup()->panelOpen(); }},
        {"the expression panel", [&] { screen().chatButtonGroup()->openExpressionPanel(); },
         [&] { return screen().chatButtonGroup()->panelOpen(); }},
        {"the dealer menu", [&] { h.driver.tap(*screen().dealerImage()); },
         [&] { return screen().dealerButtonGroup() && screen().dealerButtonGroup()->stage(); }},
        {"the lotto panel", [&] { screen().superLottoIcon()->setChecked(true, false); },
         [&] { return screen().superLottoIcon()->checked(); }},
        {"the raise panel", [&] { h.driver.tap(*game::OperationManager::raiseButton()); },
         [&] { return game::OperationManager::raiseSlider()->visible(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        // Gives the opening movement time to finish; the same wait follows the key press before
        // the state is read again.
        run(700);
        ASSERT_TRUE(c.isOpen());
        // Opening may have raised events of its own, so only what the back key causes is counted.
        events.clear();
        h.driver.pressKey(platform::KeyCode::Back);
        run(700);
        EXPECT_FALSE(c.isOpen());
        EXPECT_EQ(raised("OPEN_DIALOG"), 0) << "no leave question while something lay over the table";
        EXPECT_EQ(raised("LEAVE_GAME_ROOM"), 0);
    }
    EXPECT_TRUE(game::OperationManager::raiseButton()->visible()) << "Raise is back in its place";
    h.driver.pressKey(platform::KeyCode::Back);
    // Nothing was recorded after the last clear in the loop, so this single dialog comes from the
    // final key press.
    ASSERT_EQ(raised("OPEN_DIALOG"), 1) << "over the bare table: the return flow asks";
    EXPECT_EQ(last("OPEN_DIALOG")->data["message"].asText(), text("ROOM.LEAVE_TABLE_CONFIRM"));
}

}  // namespace
