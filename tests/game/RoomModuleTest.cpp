/*
 * Exercises the room controller from outside: tests put events on the bus or values in the model,
 * and read the outcome from bus events, model keys and the requests that local web, table and
 * calculator servers recorded. Two plain tests cover the static rules for table addresses and chat
 * masking. The others share a fixture that builds the framework with a signed-in user, and they
 * start with a play-now when they need a table. Work that crosses a socket is awaited by pumping
 * the app until a condition holds, while reactions inside a dispatch are checked at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/service/ServiceLocator.h"
#include "game/data/room/LoginSuccData.h"
#include "game/data/room/OperationRequestData.h"
#include "game/data/room/OperationTurnToData.h"
#include "game/data/room/RequestBuyInData.h"
#include "game/data/room/RequestLoginData.h"
#include "game/module/room/RoomModule.h"
#include "game/module/room/RoomServices.h"
#include "game/screens/component/common/Dialog.h"
#include "game/util/Formatter.h"
#include "support/HeadlessApp.h"
#include "support/Pump.h"
#include "support/SlotServer.h"
#include "support/TableServer.h"
#include "support/TempFolder.h"
#include "support/WebCgiServer.h"

using framework::BusEvent;
using framework::InternalTestAccess;
using framework::Model;
using framework::ServiceLocator;
using framework::Value;
using game::RoomModule;
using testsupport::WebCgiServer;

// Accepted values may be numbers or numeric text, and a table id of 0 passes. The port must be a
// whole number from 1 to 65535, so 0, 65536, 9001.5 and "90x1" all fail. A host that is empty,
// missing, or contains a blank or a line break is refused, which keeps a crafted host from adding
// lines to whatever is sent to it.
TEST(RoomModuleRules, TableAddressesAreCheckedOnce) {
    struct Case {
        Value tid, ip, port;
        bool ok;
    };
    const std::vector<Case> cases = {
        {12, "127.0.0.1", 9001, true},   {"57", "table.example", "9001", true},
        {0, "10.0.0.1", 1, true},        {12, "127.0.0.1", 0, false},
        {12, "127.0.0.1", 65536, false}, {12, "127.0.0.1", "90x1", false},
        {"x", "127.0.0.1", 9001, false}, {12, "", 9001, false},
        {12, "evil host", 9001, false},  {12, "host\r\nX: 1", 9001, false},
        {12, Value(), 9001, false},      {12, "127.0.0.1", 9001.5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoomModule::validAddress(c.tid, c.ip, c.port).has_value(), c.ok)
            << c.tid.toString() << " " << c.ip.toString() << " " << c.port.toString();
    }
}

// Each whole name becomes two asterisks, whatever its length, and the blanks inside it disappear
// with it. Part of a name stays as typed, and so does a name with another character in its middle.
// The last case holds characters that are special in regular expressions: they must be taken
// literally and survive unchanged.
TEST(RoomModuleRules, ChatMaskingMatchesNamesWithBlanksBetweenTheirCharacters) {
    const std::vector<std::string> names = {"钓鱼岛", "尖阁诸岛"};
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"hello", "hello"},       {"钓鱼岛", "**"}, {"a钓 鱼\t岛b钓鱼岛", "a**b**"},
        {"尖阁 诸  岛!", "**!"},  {"钓鱼", "钓鱼"}, {"钓 x 鱼岛", "钓 x 鱼岛"},
        {"*.+钓鱼岛[", "*.+**["},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(RoomModule::maskChat(in, names), out) << in;
    }
}

namespace {

// The room controller on the framework, against the stand-in web CGI, table and calculator servers.
struct RoomModuleTest : ::testing::Test {
    // The servers come first, so they are constructed before the framework objects and destroyed
    // after them. The context and the room module can then still close their connections against
    // servers that exist.
    WebCgiServer cgi;
    testsupport::TableServer table;
    testsupport::SlotServer slot;
    testsupport::FrameworkScope scope;
    testsupport::TempFolder temp;
    testsupport::HeadlessApp h;
    std::unique_ptr<framework::FrameworkContext> context;
    std::unique_ptr<RoomModule> room;
    std::vector<BusEvent> bus;
    std::vector<std::string> keys;
    Model* model = nullptr;

    RoomModuleTest() {
        // The store directory and folders are set before the context is built, so start-up already
        // sees the temporary ones. The destructor removes the variable again, so that it does not
        // reach later tests in the same process.
        setenv("POKER_LOCAL_STORE_DIR", (temp / "store").c_str(), 1);
        framework::RuntimeInfo::setFolders(POKER_TEST_ASSETS_DIR, temp / "storage");
        context = std::make_unique<framework::FrameworkContext>();
        context->initialize(h.app, InternalTestAccess::key());
        model = &Model::instance();
        auto* http = ServiceLocator::httpService();
        http->setDefaultURL(cgi.cgiUrl());
        // This limit is below the 1500 of the delayed reply in the retry test; that is what makes
        // the late reply count as a failed call. Keep the two apart when changing either.
        http->setTimeout(1000);
        const auto session = cgi.openSession(1001);
        // The same id and keys go into the default parameters of web calls and into USER_DATA
        // below. A relogin has to renew both, otherwise later calls would carry stale keys.
        http->addDefaultParams("uid", "1001");
        http->addDefaultParams("mtkey", session.mtkey);
        http->addDefaultParams("skey", session.skey);
        model->setData("USER_DATA",
                       Value::record({{"uid", 1001},
                                      {"mtkey", session.mtkey},
                                      {"skey", session.skey},
                                      {"s_picture", "http://p/1.jpg"},
                                      {"user_gift", 3},
                                      {"money", 100000},
                                      {"TIGER_IP", "127.0.0.1"},
                                      {"TIGER_PORT", slot.port()}}),
                       true);
        cgi.setTable(12, "127.0.0.1", table.port());
        // Events are stored in the order they arrive, and some tests read bus[0] as the first
        // event after a clear. Adding a name to this list can therefore shift what they find
        // there.
        for (const char* name : {"OPEN_DIALOG", "ROOM_PASSIVE_LEAVE_ROOM", "ROOM_SOCKET_ERROR",
                                 "SHOW_TOP_TIP", "ROOM_SOCKET_CLOSE"}) {
            context->addEventListener(name, {this, [this](const BusEvent& e) { bus.push_back(e); }});
        }
        // Stores one entry per notification, not the value, so logins can be counted even when the
        // same key is set repeatedly.
        for (const char* key : {"ROOM_LOGIN_SUCC_DATA", "ROOM_LOGIN_FAIL_DATA", "ROOM_GAME_START_DATA",
                                "ROOM_GAME_OVER_DATA", "ROOM_OPERATION_TURN_TO"}) {
            model->watchData(key, {this, [this, key](const Value&) { keys.push_back(key); }}, false);
        }
        // As the table screen does.
        model->watchData("ROOM_LOGIN_SUCC_DATA",
                         {this,
                          [this](const Value& v) {
                              model->setData("USER_LOGINED_ROOM", v.holdsData());
                              model->setData("USER_IN_ROOM", true);
                          }},
                         false);
        room = std::make_unique<RoomModule>(h.app);
        room->initialize();
    }
    // The order matters: the room module goes first, while the model and services it works with
    // still exist. Then the singletons, the service locator and finally the context are taken
    // down, leaving nothing for the next test to inherit.
    ~RoomModuleTest() override {
        room.reset();
        framework::Singleton::destroyAll();
        ServiceLocator::reset(InternalTestAccess::key());
        context.reset();
        unsetenv("POKER_LOCAL_STORE_DIR");
    }

    // Runs the app until the condition holds or the limit is used up, and returns the outcome.
    // Callers wrap it in ASSERT_TRUE, because the checks after it make no sense when the wait
    // failed.
    bool pump(const std::function<bool()>& done, double ms = 60000) {
        return testsupport::pumpUntil(h, done, ms);
    }
    // Counts since the last bus.clear(). Tests clear the bus before a new phase so that they can
    // expect exactly one event again.
    int count(const std::string& name) const {
        int n = 0;
        for (const BusEvent& e : bus) {
            n += e.type == name ? 1 : 0;
        }
        return n;
    }
    // Unlike the bus, this list is not cleared by the tests, so login counts run on: a second
    // login is awaited as 2, a third as 3.
    int keyCount(const std::string& key) const {
        return static_cast<int>(std::count(keys.begin(), keys.end(), key));
    }
    // Searches from the newest event backwards and returns null if there is none. The pointer
    // leads into the bus vector, so it goes stale once another event is stored or the bus is
    // cleared; read it before pumping.
    const BusEvent* last(const std::string& name) const {
        for (auto it = bus.rbegin(); it != bus.rend(); ++it) {
            if (it->type == name) {
                return &*it;
            }
        }
        return nullptr;
    }
    // Answers the last dialog as the player would.
    void answer(const std::string& result) {
        const BusEvent* dialog = last("OPEN_DIALOG");
        ASSERT_TRUE(dialog);
        (*dialog->data["callback"].as<game::DialogCallbackFn>())(result);
    }
    // Fields of the extra record are added to the standard ones and replace those of the same
    // name. The default argument is no record and changes nothing.
    void playNow(Value extra = {}) {
        Value data = Value::record({{"playNow", true}, {"enterFrom", 1}});
        if (extra.isRecord()) {
            for (const auto& [k, v] : extra.asRecord()->fields()) {
                data.set(k, v);
            }
        }
        context->dispatchEventWith("PREPARE_LOGIN_ROOM", false, data);
    }
    // Fetches the login record from the model on each call, so that a test sees the current one
    // after a relogin and not the one it started with.
    std::shared_ptr<game::RequestLoginData> record() const {
        return model->getData("ROOM_REQUEST_LOGIN_DATA").as<game::RequestLoginData>();
    }
};

}  // namespace

TEST_F(RoomModuleTest, PlayNowEntersATablePlaysAHandAndLeaves) {
    playNow();
    ASSERT_TRUE(pump([&] { return keyCount("ROOM_LOGIN_SUCC_DATA") == 1; }));
    ASSERT_EQ(cgi.count("table", "quickIn"), 1);
    EXPECT_EQ(cgi.calls()[0].params.count("field"), 0u) << "play-now from the main page sends no field";
    const auto r = record();
    EXPECT_EQ(r->tid, 12);
    EXPECT_EQ(r->uid, 1001);
    EXPECT_EQ(r->imgUrl, "http://p/1.jpg");
    EXPECT_EQ(r->giftId, 3);
    EXPECT_TRUE(r->playNow);
    ASSERT_TRUE(pump([&] { return slot.logins() == 1; })) << "the calculator connection opens with the visit";

    // Sit down and call every turn through the bus until the hand is over.
    model->watchData(
        "ROOM_OPERATION_TURN_TO",
        {this,
         [this](const Value& v) {
             auto turn = v.as<game::OperationTurnToData>();
             if (turn && turn->seatId == 0) {
                 context->dispatchEventWith(
                     "PLAY_CARD_OPERATION", false,
                     Value(std::make_shared<game::OperationRequestData>(game::OperationRequestData{
                         game::OperationRequestData::OP_TYPE_CALL, turn->callChips})));
             }
         }},
        false);
    // No table view exists here to record the seat, so the test sets it. The value matches the
    // seat that the watcher above answers for.
    model->setData("USER_SELF_SEAT_ID", 0);
    context->dispatchEventWith(
        "USER_BUY_IN", false,
        Value(std::make_shared<game::RequestBuyInData>(game::RequestBuyInData{0, 20000})));
    table.startHand();
    ASSERT_TRUE(pump([&] { return keyCount("ROOM_GAME_OVER_DATA") == 1; }));
    EXPECT_GE(keyCount("ROOM_GAME_START_DATA"), 1);

    // Two events are sent but a single request is awaited: an empty card list gives the calculator
    // nothing to work on, the two cards do.
    context->dispatchEventWith("USER_CALCULATE_POKER", false, Value::list());
    context->dispatchEventWith("USER_CALCULATE_POKER", false, Value::list({0x30E, 0x20D}));
    ASSERT_TRUE(pump([&] { return slot.requests() == 1; }));

    context->dispatchEventWith("LEAVE_GAME_ROOM");
    ASSERT_TRUE(pump([&] { return count("ROOM_SOCKET_CLOSE") == 1; }));
    EXPECT_EQ(count("OPEN_DIALOG"), 0);
}

TEST_F(RoomModuleTest, RefusedLoginsTakeTheirOwnWay) {
    struct Case {
        int code;
        std::string message;
        bool relogin;
    };
    // Codes that share a text are grouped by outcome, and 40000 takes the general connection
    // failure text. The two codes that do lead to a relogin, 36865 and 36869, are left to the
    // relogin test.
    const std::vector<Case> cases = {
        {36866, "COMMON.USER_FORBIDDEN", false},     {36868, "COMMON.ROOM_FULL", false},
        {36872, "ROOM.TABLE_SERVER_STOP", false},    {36871, "COMMON.CONNECT_ROOM_FAIL", false},
        {36873, "COMMON.CONNECT_ROOM_FAIL", false},  {40000, "COMMON.CONNECT_ROOM_FAIL", false},
        {36867, "COMMON.DOUBLE_LOGIN_ERROR", false}, {36870, "COMMON.DOUBLE_LOGIN_ERROR", false},
    };
    for (const Case& c : cases) {
        bus.clear();
        // Setting the key is enough to act out a refusal, with no table connection involved. The
        // module reacts within the call, so the dialog can be looked up without pumping.
        model->setData("ROOM_LOGIN_FAIL_DATA", c.code);
        const BusEvent* dialog = last("OPEN_DIALOG");
        ASSERT_TRUE(dialog) << c.code;
        EXPECT_EQ(dialog->data["message"].asText(), game::RoomServices::text(c.message)) << c.code;
        EXPECT_FALSE(dialog->data.has("cancel")) << c.code;
        answer("CLOSE");
        const BusEvent* leave = last("ROOM_PASSIVE_LEAVE_ROOM");
        ASSERT_TRUE(leave) << c.code;
        EXPECT_TRUE(leave->data.isNone()) << c.code << ": closing leaves for the screen of origin";
    }
    // None of these codes may ask the web server for new keys; that call belongs to the relogin
    // path.
    EXPECT_EQ(cgi.count("user", "setmtkey"), 0);
}

TEST_F(RoomModuleTest, ReloginRenewsTheKeyAndFollowsTheTableTheServerNames) {
    playNow();
    ASSERT_TRUE(pump([&] { return keyCount("ROOM_LOGIN_SUCC_DATA") == 1; }));
    // Copied as a string, since the relogin below changes the key that the record holds.
    const std::string oldKey = record()->mtkey;

    // tid 0: the same table, with the new key.
    model->setData("ROOM_LOGIN_FAIL_DATA", 36865);
    ASSERT_TRUE(pump([&] { return keyCount("ROOM_LOGIN_SUCC_DATA") == 2; }));
    const auto s1 = cgi.session(1001);
    // The new key has to show up in three places: the server's session, the login record and
    // USER_DATA. Comparing it with the old one first proves that a renewal took place.
    EXPECT_NE(s1.mtkey, oldKey);
    EXPECT_EQ(record()->mtkey, s1.mtkey);
    EXPECT_EQ(record()->tid, 12);
    EXPECT_EQ(model->getData("USER_DATA")["skey"].asText(), s1.skey);
    EXPECT_EQ(count("ROOM_SOCKET_ERROR"), 0) << "the refused connection was closed before the new dial";

    // tid 57 on another table server: the relogin goes there.
    testsupport::TableServer other;
    cgi.setSeatedTable(57, "127.0.0.1", other.port());
    model->setData("ROOM_LOGIN_FAIL_DATA", 36869);
    ASSERT_TRUE(pump([&] { return keyCount("ROOM_LOGIN_SUCC_DATA") == 3; }));
    EXPECT_EQ(record()->tid, 57);
    EXPECT_EQ(record()->port, other.port());
    EXPECT_EQ(other.acceptedCount(), 1);
    // Later web CGI calls carry the renewed pair (the stand-in refuses stale keys).
    context->dispatchEventWith("GET_USER_HDDJ_NUMBER");
    ASSERT_TRUE(pump([&] { return model->hasData("USER_HDDJ_NUMBER"); }));
    EXPECT_EQ(model->getData("USER_HDDJ_NUMBER").asNumber(), 3);
    EXPECT_EQ(cgi.refused(), 0);
}

// Replies naming no usable table are logged by the field at fault, never whole: they carry session keys.
TEST_F(RoomModuleTest, ATableAddressThatIsNotUsableIsLoggedByItsFieldNeverByTheReply) {
    const auto session = cgi.session(1001);
    const std::string keys = R"("mtkey":")" + session.mtkey + R"(","skey":")" + session.skey + R"(")";
    // The scripted reply serves one request, so the later play-now in this test gets the ordinary
    // table again. Port 70000 is above 65535, and the session keys are in the body so that logging
    // the whole reply would reveal them.
    cgi.script("table", "quickIn",
               WebCgiServer::body(R"({"tid":12,"ip":"127.0.0.1","port":70000,)" + keys + "}"));
    playNow();
    ASSERT_TRUE(pump([&] { return count("OPEN_DIALOG") == 1; }));
    EXPECT_TRUE(scope.log->contains("quickIn named no usable table: `port` is no port number"));
    answer("CONFIRM");

    bus.clear();
    playNow(Value::record(
        {{"roomInfo",
          Value::record({{"tid", 12}, {"ip", "bad host"}, {"port", 9000}, {"mtkey", session.mtkey}})}}));
    // No pumping here: the address comes with the event itself, so it is checked and refused
    // before the dispatch returns.
    ASSERT_EQ(count("OPEN_DIALOG"), 1);
    EXPECT_TRUE(scope.log->contains("table address not usable: `ip` is no host name"));
    answer("CONFIRM");

    // At a table, a relogin whose renewed keys come with a table of no whole number.
    bus.clear();
    playNow();
    ASSERT_TRUE(pump([&] { return keyCount("ROOM_LOGIN_SUCC_DATA") == 1; }));
    // 57.5 makes the table id unusable while the reply still brings new keys. Those get names of
    // their own, so the log can be searched for them as well as for the old pair.
    cgi.script("user", "setmtkey",
               WebCgiServer::body(
                   R"({"mtkey":"RENEWED-MTKEY","skey":"RENEWED-SKEY","tid":57.5,"ip":"h","port":1})"));
    model->setData("ROOM_LOGIN_FAIL_DATA", 36865);
    ASSERT_TRUE(pump([&] { return count("OPEN_DIALOG") == 1; }));
    EXPECT_TRUE(scope.log->contains("setmtkey named no usable table: `tid` is no whole number"));
    // The log covers the whole test, so this one pass checks all three refused addresses and the
    // successful login between them.
    for (const std::string& secret :
         {session.mtkey, session.skey, std::string("RENEWED-MTKEY"), std::string("RENEWED-SKEY")}) {
        EXPECT_FALSE(scope.log->contains(secret)) << secret;
    }
}

TEST_F(RoomModuleTest, DoubleLoginConfirmEntersAgain) {
    playNow();
    ASSERT_TRUE(pump([&] { return keyCount("ROOM_LOGIN_SUCC_DATA") == 1; }));
    bus.clear();
    context->dispatchEventWith("ROOM_DOUBLE_LOGIN_ERROR");
    // The leave event is expected within the dispatch. Because the bus was just cleared, the next
    // check also fixes the order: leaving the table comes before the dialog opens.
    ASSERT_EQ(count("ROOM_PASSIVE_LEAVE_ROOM"), 1);
    EXPECT_TRUE(bus[0].data.asFlag()) << "the table view waits for a new login";
    EXPECT_EQ(last("OPEN_DIALOG")->data["confirm"].asText(), game::RoomServices::text("COMMON.RELOGIN_ROOM"));
    answer("CONFIRM");
    ASSERT_TRUE(pump([&] { return keyCount("ROOM_LOGIN_SUCC_DATA") == 2; }));
    // Entering again goes through the key renewal once, rather than redialling with the old key.
    EXPECT_EQ(cgi.count("user", "setmtkey"), 1);
}

TEST_F(RoomModuleTest, RetryDialsTheLastTableWithoutAskingTheWebCgiAgain) {
    // A failed play-now before any table address: only "back" is offered.
    cgi.script("table", "quickIn", WebCgiServer::notJson());
    playNow();
    ASSERT_TRUE(pump([&] { return count("OPEN_DIALOG") == 1; }));
    EXPECT_FALSE(last("OPEN_DIALOG")->data.has("cancel"));
    EXPECT_EQ(last("OPEN_DIALOG")->data["confirm"].asText(), game::RoomServices::text("COMMON.RETURN"));
    answer("CONFIRM");
    EXPECT_TRUE(last("ROOM_PASSIVE_LEAVE_ROOM")->data.isNone());

    playNow(Value::record({{"field", 4}}));
    ASSERT_TRUE(pump([&] { return keyCount("ROOM_LOGIN_SUCC_DATA") == 1; }));
    // The number 4 arrives as text because web parameters are strings.
    EXPECT_EQ(cgi.calls().back().params.at("field"), "4");

    // Three ways for play-now to fail once a table address is known: an HTTP error, a reply slower
    // than the client's limit, and a reply whose host is not usable. Each must offer the same
    // retry.
    for (const auto& reply : {WebCgiServer::status(500), WebCgiServer::delayed(1500),
                              WebCgiServer::body("{\"tid\":12,\"ip\":\"bad host\",\"port\":9}")}) {
        // Leave the table first, as the game room does before a new play-now.
        context->dispatchEventWith("LEAVE_GAME_ROOM");
        ASSERT_TRUE(pump([&] { return count("ROOM_SOCKET_CLOSE") == 1; }));
        bus.clear();
        cgi.script("table", "quickIn", reply);
        // Taken before the play-now, so the expected rise of one is the failed request itself. A
        // retry that asked the web server again would make it two.
        const int asked = cgi.count("table", "quickIn");
        playNow();
        ASSERT_TRUE(pump([&] { return count("OPEN_DIALOG") == 1; }));
        const BusEvent* dialog = last("OPEN_DIALOG");
        EXPECT_EQ(dialog->data["confirm"].asText(), game::RoomServices::text("COMMON.RETRY"));
        EXPECT_EQ(dialog->data["cancel"].asText(), game::RoomServices::text("COMMON.RETURN"));
        EXPECT_TRUE(dialog->data["cancelSP"].asFlag());
        // Read before answering, because the count runs on over all passes of the loop; the retry
        // must add one login to it.
        const int logins = keyCount("ROOM_LOGIN_SUCC_DATA");
        answer("CONFIRM");
        ASSERT_TRUE(pump([&] { return keyCount("ROOM_LOGIN_SUCC_DATA") == logins + 1; }));
        EXPECT_EQ(cgi.count("table", "quickIn"), asked + 1) << "retry does not ask again";
        EXPECT_EQ(record()->tid, 12);
    }
}

TEST_F(RoomModuleTest, SuspensionAtATableLeavesAndActivationEntersAgain) {
    playNow();
    ASSERT_TRUE(pump([&] { return keyCount("ROOM_LOGIN_SUCC_DATA") == 1; }));
    h.app.dispatchEventWith("deactivate");
    EXPECT_TRUE(model->getData("APP_DEACTIVATE").asFlag());
    // Cleared after the deactivation, so that the leave event caused by the suspension is the
    // first entry on the bus.
    bus.clear();
    h.app.dispatchEventWith("suspend");
    ASSERT_EQ(count("ROOM_PASSIVE_LEAVE_ROOM"), 1);
    EXPECT_TRUE(bus[0].data.asFlag());
    h.app.dispatchEventWith("activate");
    EXPECT_FALSE(model->getData("APP_DEACTIVATE").asFlag());
    // Waits for both the new login and the activation report, as they travel over separate
    // connections and either may finish first. The report is then read as the last web call, which
    // holds as long as nothing else calls the web server after it.
    ASSERT_TRUE(
        pump([&] { return keyCount("ROOM_LOGIN_SUCC_DATA") == 2 && cgi.count("tj", "loginNineOne") == 1; }));
    const auto report = cgi.calls().back();
    EXPECT_EQ(report.params.at("platform"), game::RoomServices::platformName());
    EXPECT_EQ(report.params.at("version"), framework::RuntimeInfo::instance().getConfigText("version"));
    EXPECT_EQ(cgi.count("table", "quickIn"), 1) << "the same table, no new play-now";
}

TEST_F(RoomModuleTest, ATableLimitOrTheAutoBuyInSettingShapeTheBuyIn) {
    playNow();
    ASSERT_TRUE(pump([&] { return keyCount("ROOM_LOGIN_SUCC_DATA") == 1; }));
    const auto buyIn = [&] {
        context->dispatchEventWith(
            "USER_BUY_IN", false,
            Value(std::make_shared<game::RequestBuyInData>(game::RequestBuyInData{0, 20000})));
    };
    buyIn();
    ASSERT_TRUE(pump([&] {
        // The commands are taken once into a local, so that begin and end belong to the same
        // container.
        const auto c = table.receivedCommands();
        return std::count(c.begin(), c.end(), 4099) == 1;
    }));
    // The setting is changed while seated at the table, without a new login. The same buy-in must
    // now go out as command 4102 instead of 4099, so the setting has to be looked up for each
    // buy-in.
    ServiceLocator::cookieService()->writeBoolean("ROOM.AUTO_BUY_IN", true);
    buyIn();
    ASSERT_TRUE(pump([&] {
        const auto c = table.receivedCommands();
        return std::count(c.begin(), c.end(), 4102) == 1;
    }));
}

TEST_F(RoomModuleTest, ASeatLimitOpensItsDialogInsteadOfTheBuyInAndOffersPlayNow) {
    table.setTableLevel(4);
    Value user = model->getData("USER_DATA");
    // No setData follows: the Value shares its record with the model, so changes made through it
    // reach the module. The later change of totalMoney relies on this as well.
    user.set("totalMoney", 5000);
    user.set("TABLE_MONEY_LIMIT", 200000);
    user.set("table_limit_level", 8);
    user.set("level", 3);
    // Auto buy-in is on, yet the buy-in that passes further down is expected as 4099 and not 4102:
    // at a table with a limit the plain command is used regardless of the setting.
    ServiceLocator::cookieService()->writeBoolean("ROOM.AUTO_BUY_IN", true);
    playNow();
    ASSERT_TRUE(pump([&] { return keyCount("ROOM_LOGIN_SUCC_DATA") == 1; }));

    context->dispatchEventWith(
        "USER_BUY_IN", false,
        Value(std::make_shared<game::RequestBuyInData>(game::RequestBuyInData{0, 20000})));
    const BusEvent* dialog = last("OPEN_DIALOG");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->data["message"].asText(),
              game::RoomServices::text("COMMON.TOO_POOR", {game::Formatter::formatBigNumber(200000)}));
    EXPECT_EQ(dialog->data["confirm"].asText(), game::RoomServices::text("COMMON.GO_NOW"));

    // A stand-up sent after the buy-in arrives after it would have: by then neither request came.
    context->dispatchEventWith("USER_STAND_UP");
    ASSERT_TRUE(pump([&] {
        const auto c = table.receivedCommands();
        return std::count(c.begin(), c.end(), 4101) == 1;
    }));
    const auto commands = table.receivedCommands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), 4099), 0);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), 4102), 0);

    // Enough money now: the same buy-in goes out.
    answer("CANCEL");
    // Exactly the limit of 200000, so this also pins the boundary: a player is refused below the
    // limit, not at it.
    user.set("totalMoney", 200000);
    context->dispatchEventWith(
        "USER_BUY_IN", false,
        Value(std::make_shared<game::RequestBuyInData>(game::RequestBuyInData{0, 20000})));
    ASSERT_TRUE(pump([&] {
        const auto c = table.receivedCommands();
        return std::count(c.begin(), c.end(), 4099) == 1;
    }));

    // Confirming a refusal starts play-now: the web CGI is asked for a table again.
    user.set("totalMoney", 5000);
    context->dispatchEventWith(
        "USER_BUY_IN", false,
        Value(std::make_shared<game::RequestBuyInData>(game::RequestBuyInData{0, 20000})));
    // The bus was not cleared in this test, so the two dialogs are the first refusal and this one;
    // the buy-in that passed in between opened none.
    EXPECT_EQ(count("OPEN_DIALOG"), 2);
    answer("CONFIRM");
    ASSERT_TRUE(pump([&] { return cgi.count("table", "quickIn") == 2; }));
    EXPECT_EQ(record()->enterFrom, 1);
}

TEST_F(RoomModuleTest, ABetterHandIsStoredAsTheBestHandAndReported) {
    // The stored text is the card type as one hexadecimal digit followed by the five card codes:
    // type 9 gives "9" and type 10 gives "a". The type thus takes a single character and the text
    // stays 11 characters long.
    context->dispatchEventWith(
        "ROOM_SET_BEST_POKER", false,
        Value::record({{"cardType", 9}, {"cards", Value::list({"4e", "3e", "2d", "1c", "4b"})}}));
    EXPECT_EQ(model->getData("USER_DATA")["bestpoker"].asText(), "94e3e2d1c4b");
    ASSERT_TRUE(pump([&] { return cgi.count("user", "setMostStat") == 1; }));
    EXPECT_EQ(cgi.calls().back().params.at("bestpoker"), "94e3e2d1c4b");

    context->dispatchEventWith(
        "ROOM_SET_BEST_POKER", false,
        Value::record({{"cardType", 10}, {"cards", Value::list({"4e", "3e", "2d", "1c", "4b"})}}));
    // The second hand is checked in the model straight after the dispatch, since the stored value
    // does not wait for the report to the web server.
    EXPECT_EQ(model->getData("USER_DATA")["bestpoker"].asText(), "a4e3e2d1c4b");
}
