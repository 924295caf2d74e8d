/*
 * Checks the store of room lists on its own, then the module that fills it over HTTP from a local
 * web server. A list arrives for a field, is filtered and sorted into a list of indexes, and is
 * published through the model under HALL_ROOM_LIST; the tests count those publications and map the
 * indexes back to room ids. The module turns bus events into store calls or requests, and asks the
 * server only when the field has no valid list in memory. Time is advanced by hand, since a list
 * expires after fifteen seconds.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/JsonValue.h"
#include "game/data/hall/RoomFlag.h"
#include "game/module/normalHall/NormalHallModule.h"
#include "support/HeadlessApp.h"
#include "support/Pump.h"
#include "support/RoomListRoute.h"
#include "support/WebCgiServer.h"

using framework::Value;
using game::FilterData;
using game::RoomListDataProvider;
using testsupport::WebCgiServer;

namespace {

// Used both to open the session and as the default request parameter, so that the two agree.
constexpr int UID = 71;

// Text that does not parse gives an empty value and not an error, so a slip in a fixture shows up
// as a missing list.
Value rooms(const std::string& json) {
    return framework::JsonValue::parse(json).value_or(Value());
}

// A room record with the fields the filter and the sort read.
std::string room(int tid, double sb, int all, int pc, int flag = 1) {
    // The blind is written with six decimals, 50 as 50.000000, which reads back as the same
    // number.
    return "{\"tid\":" + std::to_string(tid) + ",\"sb\":" + std::to_string(sb) +
           ",\"all\":" + std::to_string(all) + ",\"pc\":" + std::to_string(pc) +
           ",\"flag\":" + std::to_string(flag) + "}";
}

// The store keeps positions in the server's list, not rooms, so each index has to be looked up. An
// index past the end, or a missing list, gives -1, which keeps a dangling index visible in a
// failed comparison.
std::vector<int> tidsOf(const RoomListDataProvider& store) {
    std::vector<int> tids;
    const auto list = store.currentRoomInfoList().asList();
    for (int i : store.currentIndexList()) {
        tids.push_back(list && i < static_cast<int>(list->size())
                           ? static_cast<int>((*list)[static_cast<std::size_t>(i)]["tid"].asNumber())
                           : -1);
    }
    return tids;
}

// The store on the manual clock, fed fixture lists directly.
struct RoomListStoreTest : ::testing::Test {
    RoomListStoreTest() {
        // Registered with this fixture as the key, so that it can be removed again. Values without
        // data are not counted, only those that carry a list.
        framework::Model::instance().watchData("HALL_ROOM_LIST", {this, [this](const Value& v) {
                                                                      if (v.holdsData()) {
                                                                          ++publications;
                                                                      }
                                                                  }});
        store->setFilterData(filter);
    }
    // The model is a shared instance and the watcher captures this fixture, so it has to go before
    // the fixture does. The members, the framework scope among them, are still alive while this
    // body runs.
    ~RoomListStoreTest() override { framework::Model::instance().clearWatchersOf(this); }

    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp h{960, 640, 52};
    // Takes the address of the app, so it must stay below it in the order of members.
    std::shared_ptr<RoomListDataProvider> store = std::make_shared<RoomListDataProvider>(&h.app);
    // The fields in order: fast rooms, normal rooms, the seat counts nine, five and two, hide full
    // rooms, hide empty rooms. A 0 switches that choice off; here every speed and seat count is
    // let through and nothing is hidden.
    std::shared_ptr<FilterData> filter = std::make_shared<FilterData>(FilterData{2, 1, 9, 5, 2, 0, 0});
    int publications = 0;
};

TEST_F(RoomListStoreTest, AListStaysValidFifteenSecondsFromEachStoreAndSuspensionMakesItStale) {
    store->setCurrentField(3);
    store->setRoomInfoList(rooms("[" + room(1, 50, 1, 9) + "]"), 3);
    EXPECT_EQ(publications, 1);
    h.driver.advance(10000);
    // A second store does not cancel the first expiry.
    store->setRoomInfoList(rooms("[" + room(2, 50, 1, 9) + "]"), 3);
    EXPECT_TRUE(store->dataValid(3));
    // The clock is now 15.1 s past the first store but only 5.1 s past the second. The field turns
    // stale all the same, because the first timer still runs.
    h.driver.advance(5100);
    EXPECT_FALSE(store->dataValid(3)) << "stale 15 s after the first store";
    EXPECT_EQ(store->currentIndexList().size(), 1u) << "expiry neither drops nor publishes";
    const int before = publications;
    // Selecting the field is what notices the staleness: the old list is let go and the watchers
    // hear nothing until a new one is stored.
    store->setCurrentField(3);
    EXPECT_EQ(publications, before) << "a stale list is dropped, nothing published";
    store->setRoomInfoList(rooms("[" + room(3, 50, 1, 9) + "]"), 3);
    store->setRoomInfoList(rooms("[" + room(4, 50, 1, 9) + "]"), 4);
    EXPECT_TRUE(store->dataValid(3) && store->dataValid(4));
    // Suspension makes all fields stale at once, without waiting for their timers; both were valid
    // a line earlier.
    h.app.dispatchEventWith(platform::Event::SUSPEND);
    EXPECT_FALSE(store->dataValid(3) || store->dataValid(4));
}

TEST_F(RoomListStoreTest, FilterCasesAndTheBlindListOfTheWholeList) {
    // Server order: flags 1, 4 (fast), 9 (normal), 2 (fast); full, empty and seated rooms of 9, 5 and 2.
    const Value list =
        rooms("[" + room(11, 200, 0, 9, 1) + "," + room(12, 50, 9, 9, 1) + "," + room(13, 200, 0, 5, 4) +
              "," + room(14, 100, 0, 2, 9) + "," + room(15, 10, 3, 9, 2) + "," + room(16, 30, 2, 9, 1) + "]");
    struct Case {
        const char* what;
        FilterData filter;
        std::vector<int> tids;
    };
    // In the second case room 12 goes as full (9 of 9), 13 and 15 as fast and 14 as a two-seat
    // room, which leaves 11 and 16. The results keep the server's order, since no sort is set.
    for (const Case& c : {
             Case{"everything", {2, 1, 9, 5, 2, 0, 0}, {11, 12, 13, 14, 15, 16}},
             Case{"normal nine-seat non-full", {0, 1, 9, 0, 0, 1, 0}, {11, 16}},
             Case{"fast only: flags 4 and 2", {2, 0, 9, 5, 2, 0, 0}, {13, 15}},
             Case{"hide empty", {2, 1, 9, 5, 2, 0, 1}, {12, 15, 16}},
             Case{"both speeds off", {0, 0, 9, 5, 2, 0, 0}, {}},
             Case{"all seats off", {2, 1, 0, 0, 0, 0, 0}, {}},
         }) {
        *filter = c.filter;
        store->setFilterData(filter);
        store->setCurrentField(2);
        store->setRoomInfoList(list, 2);
        EXPECT_EQ(tidsOf(*store), c.tids) << c.what;
        // Rooms 11, 13 and 14 are empty, with blinds 200, 200 and 100. The repeated 200 appears
        // once and the list ascends, the same under every filter.
        EXPECT_EQ(store->currentSmallBlindList(), (std::vector<double>{100, 200})) << c.what;
    }
    // An empty array is stored and published: no rooms, no blinds.
    store->setRoomInfoList(rooms("[]"), 2);
    EXPECT_TRUE(store->currentIndexList().empty());
    EXPECT_TRUE(store->currentSmallBlindList().empty());
    EXPECT_TRUE(store->currentRoomInfoList().isList());
}

TEST_F(RoomListStoreTest, BlindsOfEmptyRoomsAscendEvenWhenTheFilterHidesThem) {
    *filter = {0, 0, 0, 0, 0, 0, 0};
    store->setCurrentField(2);
    store->setRoomInfoList(
        rooms("[" + room(1, 200, 0, 9) + "," + room(2, 50, 0, 9) + "," + room(3, 200, 0, 5) + "," +
              room(4, 100, 0, 2) + "," + room(5, 20, 4, 9) + "]"),
        2);
    EXPECT_TRUE(store->currentIndexList().empty());
    // 20 is missing because its room has four players, and the two empty rooms at 200 give one
    // entry.
    EXPECT_EQ(store->currentSmallBlindList(), (std::vector<double>{50, 100, 200}));
}

TEST_F(RoomListStoreTest, SortingKeepsKeyAndOrderAcrossFieldsAndTiesKeepServerOrder) {
    store->setCurrentField(2);
    store->setRoomInfoList(rooms("[" + room(30, 100, 3, 9) + "," + room(10, 300, 1, 9) + "," +
                                 room(20, 100, 2, 9) + "," + room(40, 200, 0, 9) + "]"),
                           2);
    struct Case {
        const char* key;
        int order;
        std::vector<int> tids;
    };
    // Order 1 descends, 2 ascends and 0 restores the server's order. Rooms 30 and 20 share the
    // blind 100 and stay in that sequence in both directions, so descending is not simply the
    // ascending list reversed.
    for (const Case& c : {Case{"tid", 1, {40, 30, 20, 10}}, Case{"tid", 2, {10, 20, 30, 40}},
                          Case{"tid", 0, {30, 10, 20, 40}}, Case{"sb", 2, {30, 20, 40, 10}},
                          Case{"sb", 1, {10, 40, 30, 20}}, Case{"all", 2, {40, 10, 20, 30}}}) {
        store->setSortKey(c.key);
        store->setSortOrder(c.order);
        EXPECT_EQ(tidsOf(*store), c.tids) << c.key << " " << c.order;
    }
    // The key and order stay with the store: another field arrives sorted.
    store->setCurrentField(3);
    // The key is still "all" and the order still 2 from the last case: 1 and 3 players give rooms
    // 5, 6, and order 1 turns them round.
    store->setRoomInfoList(rooms("[" + room(5, 1, 1, 9) + "," + room(6, 1, 3, 9) + "]"), 3);
    EXPECT_EQ(tidsOf(*store), (std::vector<int>{5, 6}));
    store->setSortOrder(1);
    EXPECT_EQ(tidsOf(*store), (std::vector<int>{6, 5}));
}

TEST_F(RoomListStoreTest, MissingOrNonNumericFieldsReadZero) {
    store->setCurrentField(2);
    store->setRoomInfoList(
        rooms(R"([{"tid":"x","sb":null,"all":"2","pc":9},{"tid":7,"pc":9,"all":1},{"tid":3}])"), 2);
    // The record without `pc` and `all` counts as a full room of 0 seats: no seat box matches 0.
    EXPECT_EQ(tidsOf(*store), (std::vector<int>{0, 7}));
    // The record without `all` counts as empty: its missing small blind, 0, is a blind of an empty room.
    EXPECT_EQ(store->currentSmallBlindList(), std::vector<double>{0});
    store->setSortKey("tid");
    store->setSortOrder(2);
    EXPECT_EQ(tidsOf(*store), (std::vector<int>{0, 7}));
}

TEST_F(RoomListStoreTest, ASearchIsHeldApartUntilTheFieldIsPublishedAgain) {
    store->setCurrentField(2);
    store->setRoomInfoList(rooms("[" + room(1, 50, 0, 9) + "," + room(2, 50, 3, 9) + "]"), 2);
    // This is {50}, from empty room 1. The list stored in the third case has the same empty room,
    // so the comparison holds for all four cases.
    const auto blinds = store->currentSmallBlindList();
    struct Case {
        const char* what;
        std::function<void()> bringBack;
    };
    // The cases share one store and run in turn. Each starts with a search of its own, so it does
    // not matter what the one before left on show.
    for (const Case& c :
         {Case{"header press", [&] { store->setSortOrder(1); }},
          Case{"filter change", [&] { store->setFilterData(filter); }},
          Case{"new list", [&] { store->setRoomInfoList(rooms("[" + room(1, 50, 0, 9) + "]"), 2); }},
          Case{"field change", [&] { store->setCurrentField(2); }}}) {
        // The search result is not stored under a field: the current field stays 2 although 0 is
        // passed here, and the blinds still describe the field's own list.
        store->setSearchRoomInfo(rooms("[" + room(77777, 500, 1, 5) + "," + room(88888, 1, 1, 5) + "]"), 0);
        EXPECT_EQ(tidsOf(*store), std::vector<int>{77777}) << "only the first record is shown";
        EXPECT_EQ(store->currentField(), 2);
        EXPECT_EQ(store->currentSmallBlindList(), blinds);
        c.bringBack();
        EXPECT_NE(tidsOf(*store), std::vector<int>{77777}) << c.what;
        EXPECT_EQ(store->currentField(), 2) << c.what;
    }
    // A room not found: the index list points into nothing, which the views show as their empty tip.
    store->setSearchRoomInfo(rooms("[]"), 0);
    // Index 0 is listed even though there is no record 0, so code that reads the list through the
    // indexes must check the bounds first.
    EXPECT_EQ(store->currentIndexList(), std::vector<int>{0});
    EXPECT_EQ(store->currentRoomInfoList().size(), 0u);
}

TEST(RoomFlagTest, SpeedClassAndDisplayFlagWithoutListedFlags) {
    testsupport::FrameworkScope scope;
    // The list of supported flags is static and outlives a test, so it is reset before its empty
    // state is relied on.
    game::RoomFlag::resetSupportFlags();
    EXPECT_TRUE(game::RoomFlag::supportFlags().empty()) << "the shipped configuration lists none";
    struct Case {
        int flag, speed, display;
    };
    // Flags 2, 4 and 7 count as fast and every other value tried, negative and large ones
    // included, as normal. With no flags listed, the flag to display is the same number as the
    // speed class.
    for (const Case c : {Case{1, 1, 1}, Case{2, 2, 2}, Case{3, 1, 1}, Case{4, 2, 2}, Case{7, 2, 2},
                         Case{9, 1, 1}, Case{12, 1, 1}, Case{101, 1, 1}, Case{-5, 1, 1}, Case{999, 1, 1}}) {
        EXPECT_EQ(game::RoomFlag::toNormalOrFast(c.flag), c.speed) << c.flag;
        EXPECT_EQ(game::RoomFlag::toSupportFlag(c.flag), c.display) << c.flag;
    }
}

// The controller against the stand-in web CGI: requests, replies, failures and the field switch.
struct NormalHallModuleTest : ::testing::Test {
    void SetUp() override {
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        testsupport::loadLanguage();
        const auto session = web.openSession(UID);
        // The service belongs to the locator; this pointer only borrows it and is good as long as
        // the services member lives.
        http = framework::ServiceLocator::httpService();
        http->setDefaultURL(web.cgiUrl());
        http->addDefaultParams("uid", std::to_string(UID));
        http->addDefaultParams("mtkey", session.mtkey);
        http->addDefaultParams("skey", session.skey);
        // Listeners and watcher are in place before the module starts, so nothing it raises goes
        // uncounted.
        context.addEventListener("SHOW_TOP_TIP", {this, [this](const framework::BusEvent&) { ++notices; }});
        framework::Model::instance().watchData("HALL_ROOM_LIST", {this, [this](const Value& v) {
                                                                      if (v.holdsData()) {
                                                                          ++publications;
                                                                      }
                                                                  }});
        module.initialize();
        // The filter goes in before any list is requested, so the first list to arrive is already
        // filtered with every speed and seat count allowed.
        raise("FILTER_ROOM_INFO_LIST", Value(std::make_shared<FilterData>(FilterData{2, 1, 9, 5, 2, 0, 0})));
    }
    void TearDown() override { framework::Model::instance().clearWatchersOf(this); }

    void raise(const char* name, Value data) { context.dispatchEventWith(name, false, std::move(data)); }
    void ask(int field) { raise("GET_ROOM_INFO_LIST", Value::record({{"field", field}})); }
    // Waits until every request is answered and its outcome handled.
    void settle() {
        // Real replies are awaited here, for 15 seconds at most. A failed assertion only leaves
        // this helper; the calling test goes on.
        ASSERT_TRUE(testsupport::pumpUntil(
            h, [this] { return http->activeRequestNum() == 0; }, 15000));
        // The request count can reach 0 before the outcome has been passed on, so two more frames
        // are run to let it arrive.
        h.driver.advanceFrames(2);
    }
    // Gives the fields in the order in which the server saw the calls. Calls pile up during a
    // test, so callers compare with the whole history or with an earlier count.
    std::vector<std::string> fieldsAsked() const {
        std::vector<std::string> fields;
        for (const auto& call : web.calls()) {
            if (call.mod == "table" && call.act == "info") {
                // A soft check, because the fatal assertions of the test library cannot be used in
                // a function that returns a value.
                EXPECT_EQ(call.params.at("tab"), "1");
                fields.push_back(call.params.at("field"));
            }
        }
        return fields;
    }
    RoomListDataProvider& store() { return *module.store(); }

    testsupport::FrameworkScope scope;
    // Declared above the services so that it is destroyed after them.
    WebCgiServer web;  // outlives the HTTP service
    testsupport::RoomListRoute hall{web};
    testsupport::HeadlessApp h{960, 640, 52};
    framework::FrameworkContext context;
    testsupport::GameServices services{h.app};
    framework::IHttpService* http = nullptr;
    game::NormalHallModule module;
    int notices = 0;
    int publications = 0;
};

TEST_F(NormalHallModuleTest, AValidFieldIsShownFromMemoryAndAStaleOneIsAskedAgain) {
    ask(3);
    settle();
    EXPECT_EQ(fieldsAsked(), std::vector<std::string>{"3"});
    EXPECT_EQ(publications, 1);
    EXPECT_EQ(store().currentIndexList().size(), 3u);
    EXPECT_EQ(store().currentRoomInfoList()[0]["fld"].asNumber(), 3);
    h.driver.advance(5000);
    ask(3);
    EXPECT_EQ(publications, 2) << "published at once from memory";
    settle();
    EXPECT_EQ(fieldsAsked().size(), 1u);
    // Together with the 5 seconds before, at least 16 have passed since the list was stored.
    // Showing it from memory in between did not renew its fifteen seconds.
    h.driver.advance(11000);
    ask(3);
    EXPECT_EQ(publications, 2) << "stale: nothing until the reply";
    settle();
    EXPECT_EQ(fieldsAsked(), (std::vector<std::string>{"3", "3"}));
    EXPECT_EQ(publications, 3);
}

TEST_F(NormalHallModuleTest, AFieldSwitchMidRequestDropsOnlyTheHallsOwnRequest) {
    // The reply for field 2 is held back so that its request is still open when field 3 is asked
    // for.
    hall.delayNextList(2, 800);
    ask(2);
    ask(2);  // the same field while pending: nothing sent
    // Another component's request in flight at the same time.
    std::string otherReply;
    // Sent through the same service but not by the module. It shows that the field switch gives up
    // one request and does not clear the whole service.
    http->POST(Value::record({{"mod", "user"}, {"act", "getUserFun"}}),
               [&](const std::string& text) { otherReply = text; });
    ask(3);
    EXPECT_EQ(module.requestingField(), 3);
    settle();
    auto asked = fieldsAsked();
    std::sort(asked.begin(), asked.end());  // both in flight at once: the server may see either first
    // Field 2 appears once although it was asked for twice: the repeat found it pending.
    EXPECT_EQ(asked, (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(otherReply, "3") << "the other request is still answered";
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(store().currentField(), 3);
    EXPECT_EQ(store().currentRoomInfoList()[0]["fld"].asNumber(), 3);
    EXPECT_FALSE(store().dataValid(2)) << "the late reply of field 2 is never stored";
    EXPECT_FALSE(module.isRequesting());
}

TEST_F(NormalHallModuleTest, FailuresShowTheNoticeEndThePendingStateAndOtherRepliesAreIgnored) {
    // Well below the 2000 of the delayed reply, so that case ends as a time-out.
    http->setTimeout(300);
    struct Case {
        const char* what;
        WebCgiServer::Reply reply;
        int notices;
        bool stored;
    };
    // Only a failed transfer raises the notice. A reply that arrives but is not an array is
    // dropped silently and leaves the field without a list, while an empty array is a proper list
    // and is stored.
    for (const Case& c : {Case{"status 500", WebCgiServer::status(500), 1, false},
                          Case{"time-out", WebCgiServer::delayed(2000, "[]"), 1, false},
                          Case{"not JSON", WebCgiServer::notJson(), 0, false},
                          Case{"an object", WebCgiServer::body("{\"tid\":1}"), 0, false},
                          Case{"empty body", WebCgiServer::body(""), 0, false},
                          Case{"an array", WebCgiServer::body("[]"), 0, true}}) {
        notices = 0;
        web.script("table", "info", c.reply);
        // Taken before the request, because the calls of earlier cases are still in the record.
        const auto asked = fieldsAsked().size();
        ask(4);
        settle();
        EXPECT_EQ(notices, c.notices) << c.what;
        EXPECT_EQ(store().dataValid(4), c.stored) << c.what;
        EXPECT_FALSE(module.isRequesting()) << c.what;
        EXPECT_EQ(fieldsAsked().size(), asked + 1) << c.what << ": asked anew";
        // Anything a case stored is made stale, so a later request for field 4 could not be met
        // from memory.
        store().markAllStale();
    }
}

TEST_F(NormalHallModuleTest, SortFilterAndSearchEvents) {
    ask(2);
    settle();
    // Has no bounds check, so it may only be used while the indexes point at real records. After a
    // search that finds nothing, the test looks at the size of the list instead.
    auto tids = [&] {
        std::vector<int> out;
        for (int i : store().currentIndexList()) {
            out.push_back(static_cast<int>(
                store().currentRoomInfoList()[static_cast<std::size_t>(i)]["tid"].asNumber()));
        }
        return out;
    };
    EXPECT_EQ(tids(), (std::vector<int>{10201, 10202, 10203, 10204}));
    // Header 3 (buy-in) sorts by the small blind; ids 5 leave the key.
    raise("SORT_ROOM_INFO_LIST", Value::record({{"id", 3}, {"status", 2}}));
    EXPECT_EQ(store().sortKey(), "sb");
    EXPECT_EQ(tids(), (std::vector<int>{10201, 10203, 10202, 10204}));
    // The id leaves the key alone but the status still counts: the rooms are now sorted by
    // descending blind. Rooms 10201 and 10203 tie and keep their sequence.
    raise("SORT_ROOM_INFO_LIST", Value::record({{"id", 5}, {"status", 1}}));
    EXPECT_EQ(store().sortKey(), "sb");
    EXPECT_EQ(tids(), (std::vector<int>{10204, 10202, 10201, 10203}));
    raise("SORT_ROOM_INFO_LIST", Value());  // no data: ignored
    // Status 0 brings back the server's order, whatever the key.
    raise("SORT_ROOM_INFO_LIST", Value::record({{"id", 1}, {"status", 0}}));
    EXPECT_EQ(tids(), (std::vector<int>{10201, 10202, 10203, 10204}));

    raise("SEARCH_ROOM_BY_ID", Value("30401"));
    settle();
    EXPECT_EQ(tids(), std::vector<int>{30401});
    EXPECT_EQ(store().currentField(), 2);
    raise("SEARCH_ROOM_BY_ID", Value("01234"));
    settle();
    EXPECT_EQ(store().currentRoomInfoList().size(), 0u) << "not found: the empty tip";
    bool sawSearch = false;
    for (const auto& call : web.calls()) {
        if (call.act == "search" && call.params.at("tid") == "01234") {
            sawSearch = true;  // sent as it was typed, the leading zero kept
        }
    }
    EXPECT_TRUE(sawSearch);
    // The scripted failure applies to the search that follows and raises the same notice as a
    // failed list request.
    web.script("table", "search", WebCgiServer::status(500));
    raise("SEARCH_ROOM_BY_ID", Value("10201"));
    settle();
    EXPECT_EQ(notices, 1);
    raise("SEARCH_ROOM_BY_ID", Value());  // no id: nothing sent
    settle();
    // The three are 30401, 01234 and 10201. The failed search counts, since it reached the server;
    // the one without an id does not.
    EXPECT_EQ(web.count("table", "search"), 3);
    // A filter change brings the field back.
    auto filter = std::make_shared<FilterData>(FilterData{2, 1, 9, 0, 0, 0, 0});
    // The failed search left the empty result of 01234 on show. The new filter publishes field 2
    // again from memory, now with nine-seat rooms only.
    raise("FILTER_ROOM_INFO_LIST", Value(filter));
    EXPECT_EQ(tids(), (std::vector<int>{10201, 10204}));
}

}  // namespace
