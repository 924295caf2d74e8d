/*
 * Drives the player popup through a headless application: the fixture opens it over the event bus,
 * tests tap its controls, then read back what it draws, raises, reports and leaves in the model.
 * Requests go to a local CGI server and answers arrive later, so a test that depends on one pumps
 * until a condition holds before it asserts. Recorded events, sounds and analytics calls
 * accumulate for the whole test, which is why repeated steps compare against a count taken
 * beforehand. The own seat and the room type are statics that select the case under test. Two
 * plain tests cover text and amount rules without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/FrameworkTestSupport.h"
#include "framework/ServiceTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/AnalysisUtil.h"
#include "framework/util/JsonValue.h"
#include "framework/util/PhotoCache.h"
#include "game/data/room/HddjData.h"
#include "game/data/room/SendChipsData.h"
#include "game/data/room/TableUserData.h"
#include "game/module/room/RoomModule.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/UIControl.h"
#include "game/screens/component/room/PropItem.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/SendChipPanel.h"
#include "game/screens/component/room/UserInfoPopUp.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "platform/ui/PopUpManager.h"
#include "support/HeadlessApp.h"
#include "support/Pump.h"
#include "support/TempFolder.h"
#include "support/WebCgiServer.h"

using framework::BusEvent;
using framework::InternalTestAccess;
using framework::Model;
using framework::Value;
using game::SeatManager;
using game::UserInfoPopUp;
using platform::PopUpManager;
using testsupport::WebCgiServer;

namespace {

// The session, the USER_DATA record and the default request parameters share this uid. A record
// carrying it opens the popup with the own panel, while other uids get the panel for another
// player.
constexpr int kOwnUid = 1001;

// A key without a text gives "?" instead of reading an empty optional, so a missing key shows up
// as a failed comparison with the drawn text.
std::string text(const std::string& key, const framework::List& args = {}) {
    return framework::Localization::getText(key, args).value_or("?");
}

// The parse result is dereferenced without a check, so callers must pass well-formed JSON.
Value json(const std::string& text) {
    return *framework::JsonValue::parse(text);
}

// The shipped English texts with one text replaced, loaded as the language of `locale`.
void loadLanguageAs(const std::string& locale, const std::string& from = {}, const std::string& to = {}) {
    std::ifstream in(std::string(POKER_TEST_ASSETS_DIR) + "/lang/en_EN.xml");
    std::stringstream read;
    read << in.rdbuf();
    std::string language = read.str();
    // A non-empty `from` has to occur in the asset: otherwise find returns npos and replace throws
    // std::out_of_range, which stops the test rather than letting it run on unchanged texts. Just
    // the first occurrence is replaced.
    if (!from.empty()) {
        language.replace(language.find(from), from.size(), to);
    }
    // The edited text is installed first, then localization starts with `locale` as its one entry.
    // English wording can thus be served under an id such as th_TH, which lets a test check
    // edition rules while still comparing English strings.
    framework::Localization::setEnvironment(
        std::make_unique<testsupport::AssetLanguageEnvironment>(language));
    framework::Localization::initalize({locale}, locale);
}

// The player popup as the popup controller opens it, with the room controller answering its requests from
// the stand-in web CGI. Every bus event the popup raises is recorded, with the analytics events and sounds.
struct PlayerPopupTest : ::testing::Test {
    // Members are destroyed in reverse order of declaration, so the server, the scope, the folder
    // and the application outlive the context and the room. Keep these first when adding members.
    WebCgiServer cgi;
    testsupport::FrameworkScope scope;
    testsupport::TempFolder temp;
    testsupport::HeadlessApp h;
    std::unique_ptr<framework::FrameworkContext> context;
    std::unique_ptr<game::RoomModule> room;
    std::shared_ptr<testsupport::RecordingAnalytics> analytics =
        std::make_shared<testsupport::RecordingAnalytics>();
    std::vector<BusEvent> bus;
    std::vector<std::string> sounds;

    PlayerPopupTest() {
        // setenv copies the text, so the temporary path may end with this statement. The variable
        // belongs to the whole process and is therefore removed again in the destructor.
        setenv("POKER_LOCAL_STORE_DIR", (temp / "store").c_str(), 1);
        framework::RuntimeInfo::setFolders(POKER_TEST_ASSETS_DIR, temp / "storage");
        context = std::make_unique<framework::FrameworkContext>();
        context->initialize(h.app, InternalTestAccess::key());
        auto* http = framework::ServiceLocator::httpService();
        // From here on requests carry the uid and both keys of the session just opened on the test
        // server, so the server can tie them to this player.
        http->setDefaultURL(cgi.cgiUrl());
        const auto session = cgi.openSession(kOwnUid);
        http->addDefaultParams("uid", std::to_string(kOwnUid));
        http->addDefaultParams("mtkey", session.mtkey);
        http->addDefaultParams("skey", session.skey);
        Model::instance().setData("USER_DATA", Value::record({{"uid", kOwnUid}, {"nick", "Ann"}}), true);
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(h.app);
        framework::AnalysisUtil::setStandardBackend(analytics);
        framework::AnalysisUtil::init();
        // The observer captures the fixture, so the destructor has to clear it before `sounds`
        // goes away.
        game::SoundManager::setPlayObserver(
            [this](const std::string& name, double) { sounds.push_back(name); });
        // Just these names are recorded. For a name missing here raised() returns 0 and last()
        // returns null, so an expectation that nothing was raised would pass without proving
        // anything; add the name before testing a further event.
        for (const char* name : {"GET_USER_HDDJ_NUMBER", "ROOM_GET_USER_PROPS", "ROOM_GET_USER_RANKING",
                                 "ROOM_BROADCAST_SEND_HDDJ", "ROOM_BROADCAST_ADD_FRIEND",
                                 "ROOM_REQUEST_ADD_FRIEND", "ROOM_BROADCAST_SEND_CHIP", "SHOW_TOP_TIP",
                                 "OPEN_DIALOG", "OPEN_STORE_POPUP", "ROOM_USE_EXP_CARD"}) {
            // The fixture is given as the owner of the listener, which lets the destructor drop
            // the whole set with one removeEventListenersOf(this).
            context->addEventListener(name, {this, [this](const BusEvent& e) { bus.push_back(e); }});
        }
        room = std::make_unique<game::RoomModule>(h.app);
        room->initialize();
        game::UIControl::instance().initialize(h.stage());
        // The starting case is seat 4 in room type 1, the combination in which throws and chip
        // gifts go out. A seat of -1 means the player is standing.
        SeatManager::selfSeatId = 4;
        SeatManager::roomType = 1;
    }
    ~PlayerPopupTest() override {
        // Teardown runs from the outside in: popups leave while the context still exists,
        // listeners are removed through the context before it is reset, and the room goes before
        // the singletons are destroyed. The seat and room statics outlive the fixture, so they are
        // put back for the next test.
        PopUpManager::removeAllPopUps();
        SeatManager::selfSeatId = -1;
        SeatManager::roomType = 1;
        game::SoundManager::setPlayObserver(nullptr);
        framework::AnalysisUtil::reset(InternalTestAccess::key());
        context->removeEventListenersOf(this);
        room.reset();
        framework::Singleton::destroyAll();
        framework::ServiceLocator::reset(InternalTestAccess::key());
        context.reset();
        unsetenv("POKER_LOCAL_STORE_DIR");
    }

    bool pump(const std::function<bool()>& done) { return testsupport::pumpUntil(h, done); }
    // The defaults have known results: photo "3" names a built-in face, so no download starts,
    // 12500 chips read "$12.5K" and 340 experience is level 5. A seat of -1 makes a record without
    // a seat.
    static std::shared_ptr<game::TableUserData> player(int seatId, int uid, const std::string& name = "Ben") {
        auto record = std::make_shared<game::TableUserData>();
        record->seatId = seatId;
        record->uid = uid;
        record->name = name;
        record->gender = "m";
        record->photoUrl = "3";
        record->totalChips = 12500;
        record->exp = 340;
        return record;
    }
    // Opens the popup on the record, as a seat tap does, and lets it draw.
    UserInfoPopUp& show(const std::shared_ptr<game::TableUserData>& record) {
        // The event carries the shared pointer, so a test can alter the same record and show it
        // again. The returned reference stays in use across close() and later showings, because
        // the popup object is kept and reused.
        context->dispatchEventWith("SHOW_USER_INFO", false, Value(record));
        h.driver.advanceFrames(2);
        return *game::UIControl::instance().userInfoPopUp();
    }
    UserInfoPopUp& popup() { return *game::UIControl::instance().userInfoPopUp(); }
    bool shown() { return PopUpManager::isPopUp(&popup()); }
    // Removes the popup through the manager, without a tap or a bus event, so closing leaves no
    // trace in `bus` that later counts would have to allow for.
    void close() {
        PopUpManager::removePopUp(&popup());
        h.driver.advanceFrames(1);
    }
    // Counts from the start of the test, not from the latest showing.
    int raised(const std::string& name) const {
        return static_cast<int>(
            std::count_if(bus.begin(), bus.end(), [&](const BusEvent& e) { return e.type == name; }));
    }
    // Searches from the newest event backwards and returns null when none matches. The pointer
    // leads into `bus`, so a further recorded event may move the storage and invalidate it; read
    // or copy what is needed before pumping or tapping again.
    const BusEvent* last(const std::string& name) const {
        for (auto it = bus.rbegin(); it != bus.rend(); ++it) {
            if (it->type == name) {
                return &*it;
            }
        }
        return nullptr;
    }
    // Analytics calls are stored as text, and an event appears as "event:" followed by its name,
    // so the match is on the full string.
    int reported(const std::string& event) const {
        return static_cast<int>(
            std::count(analytics->calls.begin(), analytics->calls.end(), "event:" + event));
    }
    // At least one report with properties must have been made before this is called, since back()
    // on an empty vector is undefined.
    const Value& lastProperties() const { return analytics->properties.back(); }
};

}  // namespace

// ---- the data and the ranking reply
// ------------------------------------------------------------------------

TEST(PlayerPopupRules, WinRateAndRankingAreWrittenAsThePlayerReadsThem) {
    // One win in three rounds gives 33.3. No rounds at all gives a plain "0", which avoids
    // dividing by zero and differs from the "0.0" of a player who lost all five rounds.
    const std::vector<std::tuple<int, int, std::string>> rates = {
        {0, 0, "0"}, {1, 2, "33.3"}, {2, 0, "100.0"}, {0, 5, "0.0"}, {2, 1, "66.7"}};
    for (const auto& [won, lost, shown] : rates) {
        EXPECT_EQ(UserInfoPopUp::winRateText(won, lost), shown) << won << "/" << lost;
    }
    // 10000 is the last place written out and 10001 becomes ">10000". A number sent as text
    // follows the same limit, other text passes through unchanged, and a null place leaves the
    // text empty.
    const std::vector<std::pair<Value, std::string>> places = {
        {Value(10000), "10000"}, {Value(10001), ">10000"}, {Value("10001"), ">10000"},
        {Value(1), "1"},         {Value("n/a"), "n/a"},    {Value(), ""}};
    for (const auto& [place, shown] : places) {
        EXPECT_EQ(UserInfoPopUp::rankingText(place), shown) << place.toString();
    }
}

TEST_F(PlayerPopupTest, EachShowingAsksForTheCountAndTheRankingAndDrawsTheRecord) {
    cgi.setOtherMain(902, R"({"rankMoney":10001,"achi":[{"id":1}]})");
    // The delay of 300 keeps this reply back long enough for the empty ranking line of the second
    // showing to be asserted before it arrives.
    cgi.setOtherMain(903, R"({"rankMoney":10000})", 300);
    auto ben = player(2, 902, "Benedict Cumberbatch-Oyelaran the Third");
    ben->winRound = 1;
    ben->loseRound = 2;
    ben->homeTown = "Ponta Delgada";
    UserInfoPopUp& info = show(ben);
    EXPECT_EQ(raised("GET_USER_HDDJ_NUMBER"), 1);
    // Asserted rather than expected, because the next line dereferences the pointer.
    ASSERT_TRUE(last("ROOM_GET_USER_RANKING"));
    EXPECT_EQ(last("ROOM_GET_USER_RANKING")->data.asInteger(), 902);
    // The prop list is requested for the own record, not for another player's; the own-record test
    // below expects one such request.
    EXPECT_EQ(raised("ROOM_GET_USER_PROPS"), 0);
    EXPECT_TRUE(info.showsOtherPanel());
    EXPECT_FALSE(info.showsOwnPanel());
    EXPECT_EQ(info.chipsText(), "$12.5K");
    EXPECT_EQ(info.winRateLine(), text("ROOM.USERINFO_WINRATE", {"33.3"}));
    EXPECT_EQ(info.levelText(), text("ROOM.USERINFO_LEVEL", {5}));  // 340 reaches level 5
    EXPECT_EQ(info.locationText(), text("ROOM.USERINFO_LOCATION", {"Ponta Delgada"}));
    // The long name is cut with ".." to the column.
    EXPECT_NE(info.nameText(), ben->name);
    EXPECT_EQ(info.nameText().substr(info.nameText().size() - 2), "..");
    // Both answers are awaited, since they come from separate requests and the ranking line alone
    // would not show that the prop count has arrived.
    ASSERT_TRUE(pump([&] {
        return info.rankingLine() == text("ROOM.USERINFO_RANKING", {">10000"}) &&
               Model::instance().hasData("USER_HDDJ_NUMBER");
    }));
    // Another player's achievement never reaches the own panel's row.
    EXPECT_EQ(info.achievementText(), "");

    // The second showing: the same seat record, changed in place, is drawn again; the ranking line waits
    // with an empty value for the late reply.
    close();
    ben->uid = 903;
    ben->winRound = 0;
    ben->loseRound = 0;
    ben->homeTown.clear();
    show(ben);
    EXPECT_EQ(raised("GET_USER_HDDJ_NUMBER"), 2);
    EXPECT_EQ(raised("ROOM_GET_USER_RANKING"), 2) << "one request a showing";
    EXPECT_EQ(info.winRateLine(), text("ROOM.USERINFO_WINRATE", {"0"}));
    // The first showing ended with ">10000" here, so the empty value proves that a new showing
    // clears the line before its own reply comes.
    EXPECT_EQ(info.rankingLine(), text("ROOM.USERINFO_RANKING", {""}));
    EXPECT_EQ(info.locationText(), text("ROOM.USERINFO_LOCATION", {""}));
    ASSERT_TRUE(pump([&] { return info.rankingLine() == text("ROOM.USERINFO_RANKING", {"10000"}); }));

    // Setting the record shown again redraws it.
    ben->totalChips = 2000000;
    // The popup already holds this very pointer. A setter that skipped equal pointers would leave
    // the old chip count on screen, because the change was made inside the record.
    info.setSeatData(ben);
    h.driver.advanceFrames(1);
    EXPECT_EQ(info.chipsText(), "$2M");
}

TEST_F(PlayerPopupTest, RightToLeftAnEmptyHomeTownLosesTheLabelsColon) {
    // The whole attribute pair is matched, so the direction entry alone is altered and the
    // location label stays English, as the literal strings below require.
    loadLanguageAs("en_EN", R"(name="TEXT_DIRECTION" value="ltr")", R"(name="TEXT_DIRECTION" value="rtl")");
    auto record = player(2, 902);
    UserInfoPopUp& info = show(record);
    // With no town the colon goes but the space stays. Once a town is set, the same label is drawn
    // with its colon again.
    EXPECT_EQ(info.locationText(), "Location ");
    close();
    record->homeTown = "Porto";
    show(record);
    EXPECT_EQ(info.locationText(), "Location: Porto");
}

TEST_F(PlayerPopupTest, ALateRankingReplyForAnEarlierPlayerLeavesTheShownOneAlone) {
    // The delay of 1500 reverses the order of the answers: 7 for the second player comes first,
    // then 55 for the first player while the second is on screen.
    cgi.setOtherMain(902, R"({"rankMoney":55})", 1500);
    cgi.setOtherMain(903, R"({"rankMoney":7})");
    int replies = 0;
    Model::instance().watchData("ROOM_USER_RANKING_DATA", {this, [&](const Value&) { ++replies; }}, false);
    UserInfoPopUp& info = show(player(2, 902));
    close();
    show(player(3, 903, "Cleo"));
    // Waiting for both answers matters: after the first one the line would read 7 even if the
    // popup accepted stale replies.
    ASSERT_TRUE(pump([&] { return replies == 2; }));
    // Confirms that the stale answer really was the last one published. The popup has to compare
    // its `puid` with the shown uid, or the line would now read 55.
    EXPECT_EQ(Model::instance().getData("ROOM_USER_RANKING_DATA")["puid"].asInteger(), 902);
    EXPECT_EQ(info.rankingLine(), text("ROOM.USERINFO_RANKING", {"7"}));
    // The watcher captures the local counter by reference, so it must be removed before the test
    // returns.
    Model::instance().clearWatchersOf(this);
}

TEST_F(PlayerPopupTest, PhotosComeFromTheCacheABuiltInFaceTheDefaultOrADownload) {
    struct Case {
        std::string url;
        std::string gender;
        std::string texture;  // the picture shown at once
        bool loads;
    };
    const std::vector<Case> cases = {
        {"3", "m", "imgface_3", false},
        {"12345", "f", "room-default-female-photo", false},  // five characters that name no face
        {"", "m", "room-default-male-photo", false},
        {cgi.photoUrl("ben"), "m", "room-default-male-photo", true},
        {"ftp://127.0.0.1/ben.png", "f", "room-default-female-photo", true},  // asked, refused by the loader
    };
    // The photo cache is keyed by uid. A new uid for each case, 951 to 955, keeps a photo cached
    // for one case from answering the next.
    int uid = 950;
    for (const Case& c : cases) {
        auto record = player(2, ++uid);
        record->photoUrl = c.url;
        record->gender = c.gender;
        UserInfoPopUp& info = show(record);
        ASSERT_TRUE(info.photo()->image());
        // A download is asked for behind the default photo (which it may have replaced already on loopback).
        const bool downloaded = framework::PhotoCache::instance().hasCache(std::to_string(uid));
        if (!downloaded) {
            EXPECT_EQ(info.photo()->image()->texture(), game::MainAtlas::texture(c.texture)) << c.url;
        }
        // The alternative held by the photo's data tells which source was chosen: a URL record
        // means the loader was asked, even if the request is refused later.
        EXPECT_EQ(std::holds_alternative<game::PhotoLoader::UrlDataPtr>(info.photo()->data()), c.loads)
            << c.url;
        EXPECT_EQ(info.showsMaleFrame(), c.gender == "m");
        // The ftp case also counts as a load but is left out here, since its photo does not reach
        // the cache and the wait could not succeed.
        if (c.loads && c.url.starts_with("http")) {
            ASSERT_TRUE(
                pump([&] { return framework::PhotoCache::instance().hasCache(std::to_string(uid)); }));
            // The next showing takes the cached photo and loads nothing.
            close();
            show(record);
            EXPECT_FALSE(info.photo()->isLoading());
            EXPECT_TRUE(
                std::holds_alternative<std::shared_ptr<framework::PhotoCacheData>>(info.photo()->data()));
        }
        close();
    }
}

// ---- throwing a prop
// ---------------------------------------------------------------------------------------

TEST_F(PlayerPopupTest, AThrowIsRefusedStandingSentWithPropsAndOffersTheStoreWithout) {
    // Standing: a notice, nothing sent, the popup stays.
    SeatManager::selfSeatId = -1;
    UserInfoPopUp& info = show(player(2, 902));
    h.driver.tap(*info.hddjButton(3));
    ASSERT_TRUE(last("SHOW_TOP_TIP"));
    EXPECT_EQ(last("SHOW_TOP_TIP")->data.asText(), text("ROOM.SIT_DOWN_PLAY_HDDJ"));
    EXPECT_TRUE(shown());
    EXPECT_EQ(raised("ROOM_BROADCAST_SEND_HDDJ"), 0);
    // A refused throw is reported too, with the reason in its properties, so this event counts
    // attempts and not throws that went out.
    EXPECT_EQ(reported("ROOM_HDDJ_USE"), 1);
    EXPECT_EQ(lastProperties()["reason"].asText(), "not_sit_down");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), game::SoundManager::ButtonClick), 1);

    // Seated with props: sent, closed, and the throw is published at once; the server counts it.
    SeatManager::selfSeatId = 4;
    // The popup chooses between throwing and offering the store by this count, so the tap has to
    // wait for it.
    ASSERT_TRUE(pump([&] { return Model::instance().hasData("USER_HDDJ_NUMBER"); }));
    std::shared_ptr<game::HddjData> thrown;
    Model::instance().watchData("ROOM_HDDJ_DATA",
                                {this,
                                 [&](const Value& v) {
                                     thrown = v.as<game::HddjData>();
                                     EXPECT_FALSE(shown());  // closed before the flight starts
                                 }},
                                false);
    // The popup has been open since the player was standing and is not shown again. That the same
    // button now works means the own seat is read at the tap, not when the popup opens.
    h.driver.tap(*info.hddjButton(3));
    EXPECT_FALSE(shown());
    ASSERT_TRUE(last("ROOM_BROADCAST_SEND_HDDJ"));
    // This reference leads into the recorded events, so its fields are read before the pump below,
    // which may record more and move them.
    const Value& sent = last("ROOM_BROADCAST_SEND_HDDJ")->data;
    EXPECT_EQ(sent["sendSeatId"].asInteger(), 4);
    EXPECT_EQ(sent["hddjId"].asInteger(), 3);
    EXPECT_EQ(sent["sendedSeatId"].asInteger(), 2);
    ASSERT_TRUE(thrown);
    EXPECT_EQ(thrown->sendSeatId, 4);
    EXPECT_EQ(thrown->hddjId, 3);
    EXPECT_EQ(thrown->receiveSeatId, 2);
    EXPECT_EQ(thrown->uid, kOwnUid);
    EXPECT_TRUE(lastProperties()["success"].asFlag());
    // The request goes out behind the popup's back, so the server's count can be read just after
    // it has arrived. One use takes the count there from 3 to 2.
    ASSERT_TRUE(pump([&] { return cgi.count("user", "useUserFun") == 1; }));
    EXPECT_EQ(cgi.hddjCount(kOwnUid), "2");
    EXPECT_EQ(Model::instance().getData("USER_HDDJ_NUMBER").asNumber(), 3);  // never lowered by the client
    Model::instance().clearWatchersOf(this);
}

TEST_F(PlayerPopupTest, WithoutPropsTheDialogLeadsToTheStoresPropsTab) {
    struct Case {
        std::string count;
        bool orvela;
        int storeIndex;
    };
    // A count that is not a number is treated like zero. The second value picks the index sent to
    // the store: 2 when it is set, 1 otherwise.
    for (const Case& c : {Case{"0", true, 2}, Case{"abc", false, 1}}) {
        cgi.setHddjCount(kOwnUid, c.count);
        Model::instance().setData("STORE_SUPPORT_ORVELA", c.orvela);
        // Without this the second round would find the count of the first still in the model, and
        // the wait below would end before the new reply.
        Model::instance().clearData("USER_HDDJ_NUMBER");
        UserInfoPopUp& info = show(player(2, 902));
        ASSERT_TRUE(pump([&] { return Model::instance().hasData("USER_HDDJ_NUMBER"); }));
        const int dialogs = raised("OPEN_DIALOG");
        h.driver.tap(*info.hddjButton(7));
        ASSERT_EQ(raised("OPEN_DIALOG"), dialogs + 1) << c.count;
        const Value& dialog = last("OPEN_DIALOG")->data;
        EXPECT_EQ(dialog["message"].asText(), text("ROOM.NOT_ENOUGH_HDDJ"));
        EXPECT_EQ(dialog["confirm"].asText(), text("COMMON.BUY"));
        EXPECT_EQ(lastProperties()["reason"].asText(), "not_enough");
        EXPECT_TRUE(shown());  // under the dialog
        // The callback is copied out of the event before it is called. Confirming records an
        // OPEN_STORE_POPUP event, which may move the storage that `dialog` refers to.
        const auto callback = dialog["callback"].as<game::DialogCallbackFn>();
        ASSERT_TRUE(callback);
        (*callback)("CLOSE");
        EXPECT_TRUE(shown());
        // Cancelling opens no store: the first round still has none, and the second has the one
        // from the first round's confirmation.
        EXPECT_EQ(raised("OPEN_STORE_POPUP"), c.storeIndex == 2 ? 0 : 1);
        (*callback)("CONFIRM");
        EXPECT_FALSE(shown());
        EXPECT_EQ(last("OPEN_STORE_POPUP")->data.asInteger(), c.storeIndex);
        EXPECT_EQ(analytics->calls.back(), "event:ROOM_HDDJ_TO_STORE");
        EXPECT_EQ(raised("ROOM_BROADCAST_SEND_HDDJ"), 0);
        PopUpManager::removeAllPopUps();
    }
}

// ---- friend requests
// ---------------------------------------------------------------------------------------

TEST_F(PlayerPopupTest, AFriendRequestFliesFromTheSeatOrTheCornerAndDisablesTheButtonOnceAccepted) {
    // Uids compare loosely: a friend listed as text is still a friend.
    Model::instance().setData("FRIEND_UID_LIST", Value::list({"555"}));
    // The record holds the number 555 while the list holds the text "555"; a strict comparison
    // would leave the button enabled.
    UserInfoPopUp& info = show(player(1, 555));
    EXPECT_TRUE(info.isFriend());
    EXPECT_TRUE(info.addFriendButton()->visible());
    EXPECT_FALSE(info.addFriendButton()->isEnabled());
    close();
    EXPECT_FALSE(info.isFriend());

    struct Case {
        int ownSeat;
        int uid;
    };
    // Seated, the request is also broadcast to the table. Standing, there is no seat to fly from,
    // so the letter is marked `notInSeat` and the broadcast is left out, but the server is asked
    // in both cases.
    for (const Case& c : {Case{4, 902}, Case{-1, 903}}) {
        SeatManager::selfSeatId = c.ownSeat;
        show(player(2, c.uid));
        ASSERT_TRUE(info.addFriendButton()->isEnabled());
        Value letter;
        Model::instance().watchData("ROOM_ADD_FRIEND_DATA", {this, [&](const Value& v) { letter = v; }},
                                    false);
        const int broadcasts = raised("ROOM_BROADCAST_ADD_FRIEND");
        h.driver.tap(*info.addFriendButton());
        EXPECT_FALSE(shown());
        EXPECT_EQ(letter["sendSeatId"].asInteger(), c.ownSeat);
        EXPECT_EQ(letter["receiveSeatId"].asInteger(), 2);
        EXPECT_EQ(letter["notInSeat"].asFlag(), c.ownSeat == -1);
        EXPECT_EQ(raised("ROOM_BROADCAST_ADD_FRIEND"), broadcasts + (c.ownSeat == -1 ? 0 : 1));
        EXPECT_EQ(last("ROOM_REQUEST_ADD_FRIEND")->data.asInteger(), c.uid);
        EXPECT_EQ(lastProperties()["is_in_seat"].asFlag(), c.ownSeat != -1);
        // `letter` belongs to this round of the loop and is captured by reference, so its watcher
        // has to go before the round ends.
        Model::instance().clearWatchersOf(this);
        // The server's "1" puts the uid in the list: the next showing has the button disabled.
        ASSERT_TRUE(pump(
            [&] { return Model::instance().getData("FRIEND_UID_LIST").size() == (c.uid == 902 ? 2u : 3u); }));
        // The list began with one uid, so the wait above looks for two entries after 902 and three
        // after 903.
        show(player(2, c.uid));
        EXPECT_FALSE(info.addFriendButton()->isEnabled());
        close();
    }
}

// ---- the own record
// ----------------------------------------------------------------------------------------

TEST_F(PlayerPopupTest, TheOwnRecordFromTheMatchHallShowsTheOwnPropsAndTheNewestAchievement) {
    cgi.setUserProps(kOwnUid, R"([{"a":1,"b":30,"c":" days","d":1},{"a":2,"b":0,"c":" days"},)"
                              R"({"a":3,"b":2,"c":" cards","e":0},{"a":4,"b":9}])");
    // The replies come late, so that the first look can be seen before them.
    cgi.setOtherMain(kOwnUid, R"({"rankMoney":88,"achi":[{"id":1002},{"id":1}]})", 300);
    // As the match hall's own card makes it: from the login reply, without a seat.
    auto own = player(-1, kOwnUid, "Ann");
    UserInfoPopUp& info = show(own);
    EXPECT_EQ(raised("ROOM_GET_USER_PROPS"), 1);
    EXPECT_TRUE(info.showsOwnPanel());
    EXPECT_FALSE(info.showsOtherPanel());
    EXPECT_FALSE(info.addFriendButton()->visible());
    // This is the icon before a reply has come. It is checked ahead of the pump, which the delayed
    // answer makes possible.
    EXPECT_EQ(info.achievementIcon(), "glory_1001");
    // Props and ranking are separate requests, so both must be visible: the use button comes from
    // the prop list, the achievement text from the ranking reply.
    ASSERT_TRUE(
        pump([&] { return info.propItem(3)->useButton()->visible() && !info.achievementText().empty(); }));
    EXPECT_EQ(info.propItem(1)->stateText(), text("ROOM.PROP_USING"));
    EXPECT_EQ(info.propItem(1)->countText(), text("ROOM.PROP_REMAIN") + "30 days");
    EXPECT_EQ(info.propItem(2)->stateText(), text("ROOM.NO_HDDJ_CARD"));
    // Of the two achievements in the reply the first one, 1002, decides both text and icon; the
    // later id 1 is not drawn.
    EXPECT_EQ(info.achievementText(), text("ROOM.USERINFO_ACHI", {"Big pot"}));
    EXPECT_EQ(info.achievementIcon(), "glory_1002");

    // Using the experience card at the stand-in: one card fewer, an hour of effect.
    h.driver.tap(*info.propItem(3)->useButton());
    EXPECT_EQ(last("ROOM_USE_EXP_CARD")->data.asInteger(), 3);
    ASSERT_TRUE(pump([&] { return info.propItem(3)->countText() == text("ROOM.PROP_REMAIN") + "1 cards"; }));
    EXPECT_EQ(info.propItem(3)->stateText(), text("ROOM.PROP_REMAIN") + "1" + text("ROOM.HOUR"));

    // The buy button of the prop card leads to the store and closes the popup.
    Model::instance().setData("STORE_SUPPORT_ORVELA", true);
    h.driver.tap(*info.propItem(2)->buyButton());
    EXPECT_EQ(last("OPEN_STORE_POPUP")->data.asInteger(), 2);
    EXPECT_FALSE(shown());

    // An achievement of 4000 or more changes nothing, and each own showing starts from the first look.
    cgi.setOtherMain(kOwnUid, R"({"rankMoney":88,"achi":[{"id":4001}]})", 300);
    show(own);
    // The previous showing left "glory_1002" here, so the starting icon proves a reset and not a
    // leftover.
    EXPECT_EQ(info.achievementIcon(), "glory_1001");
    EXPECT_EQ(info.achievementText(), "");
    // The ranking line comes from the same reply as the achievement. Once it reads 88 the reply
    // has been handled, and an unchanged icon means that 4001 was passed over.
    ASSERT_TRUE(pump([&] { return info.rankingLine() == text("ROOM.USERINFO_RANKING", {"88"}); }));
    EXPECT_EQ(info.achievementIcon(), "glory_1001");
}

TEST_F(PlayerPopupTest, PropRowsFollowTheirEntriesByTheRulesOfEachCard) {
    using game::PropItem;
    struct Case {
        int id;
        std::string entry;
        std::string state;
        std::string count;
        bool buy, use;
    };
    const std::string remain = text("ROOM.PROP_REMAIN");
    const std::string hour = text("ROOM.HOUR");
    // Cards 1 and 2 count as in use when `d` is set and non-zero, and leave the count empty
    // otherwise. Card 3 writes its count even at 0. Its state follows `e`: 7200 gives 2 hours,
    // 3601 is rounded up to 2, 0 with a card left invites a click. Its use button depends on `b`
    // and stays while an effect is running.
    const std::vector<Case> cases = {
        {1, R"({"a":1,"b":5,"c":" days"})", text("ROOM.NO_VIP_CARD"), "", false, false},  // d unset
        {1, R"({"a":1,"b":5,"c":" days","d":true})", text("ROOM.PROP_USING"), remain + "5 days", false,
         false},
        {2, R"({"a":2,"b":3,"c":" days","d":0})", text("ROOM.NO_HDDJ_CARD"), "", true, false},
        {2, R"({"a":2,"b":3,"c":" days","d":2})", text("ROOM.PROP_USING"), remain + "3 days", true, false},
        {3, R"({"a":3,"b":1,"c":" cards","e":0})", text("ROOM.CLICK_TO_USE"), remain + "1 cards", false,
         true},
        {3, R"({"a":3,"b":0,"c":" cards","e":7200})", remain + "2" + hour, remain + "0 cards", false, false},
        {3, R"({"a":3,"b":2,"c":" cards","e":3601})", remain + "2" + hour, remain + "2 cards", false, true},
        {3, R"({"a":3,"b":0,"c":" cards"})", text("ROOM.NO_EXP_CARD"), remain + "0 cards", false, false},
        {3, R"({"b":4})", text("ROOM.NO_EXP_CARD"), "", false, false},  // no id: no entry
    };
    for (const Case& c : cases) {
        // A new row for each case keeps the result of one entry from covering for an entry that
        // fails to update the row.
        auto row = std::make_shared<PropItem>(c.id);
        row->setData(json(c.entry));
        EXPECT_EQ(row->stateText(), c.state) << c.entry;
        EXPECT_EQ(row->countText(), c.count) << c.entry;
        EXPECT_EQ(row->buyButton()->visible(), c.buy) << c.entry;
        EXPECT_EQ(row->useButton()->visible(), c.use) << c.entry;
    }
    // Hours are rounded up, so a started hour counts in full: 3600 is 1, 3601 is 2, and a single
    // second still reads as 1.
    EXPECT_EQ(PropItem::hoursLeft(3600), 1);
    EXPECT_EQ(PropItem::hoursLeft(3601), 2);
    EXPECT_EQ(PropItem::hoursLeft(1), 1);
}

TEST_F(PlayerPopupTest, AUseLowersTheSharedEntryOnlyOnSuccess) {
    auto item = std::make_shared<game::PropItem>(game::PropItem::EXP_CARD);
    game::PropItem& row = *item;
    // `list` is kept so that the change can be seen from outside: the row works on the entry
    // inside this list, and a copy made by the row would leave `b` here at 1.
    const Value list = json(R"([{"a":3,"b":1,"c":" cards","e":0}])");
    row.setData(list[0]);
    Model& model = Model::instance();
    // An answer counts as refused when `ret` is another number, is not a number, or is missing. A
    // missing `ret` must not be read as 0, and the `expire` of a refusal is ignored.
    for (const char* refused : {R"({"ret":1,"expire":3600})", R"({"ret":"x"})", R"({})"}) {
        model.setData("ROOM_USE_EXP_CARD_DATA", json(refused));
        EXPECT_EQ(list[0]["b"].asInteger(), 1) << refused;
        EXPECT_EQ(row.stateText(), text("ROOM.CLICK_TO_USE"));
    }
    // Success as text too: the entry of the published list itself drops to 0, the buttons go.
    model.setData("ROOM_USE_EXP_CARD_DATA", json(R"({"ret":"0","expire":3601})"));
    EXPECT_EQ(list[0]["b"].asInteger(), 0);
    EXPECT_EQ(list[0]["e"].asInteger(), 3601);
    EXPECT_EQ(row.countText(), text("ROOM.PROP_REMAIN") + "0 cards");
    EXPECT_EQ(row.stateText(), text("ROOM.PROP_REMAIN") + "2" + text("ROOM.HOUR"));
    // With `b` down from 1 to 0 there is no card left to use, although the effect of the one just
    // used is still running.
    EXPECT_FALSE(row.useButton()->visible());
    EXPECT_FALSE(row.buyButton()->visible());
    // An entry without `e` does not get one.
    const Value other = json(R"({"a":3,"b":2,"c":" cards"})");
    row.setData(other);
    model.setData("ROOM_USE_EXP_CARD_DATA", json(R"({"ret":0,"expire":3600})"));
    EXPECT_EQ(other["b"].asInteger(), 1);
    EXPECT_FALSE(other.has("e"));
    // The hour is drawn although the entry has no `e`, so the row takes it from the answer. With
    // `b` going from 2 to 1 a card is left, and the use button stays.
    EXPECT_EQ(row.stateText(), text("ROOM.PROP_REMAIN") + "1" + text("ROOM.HOUR"));
    EXPECT_TRUE(row.useButton()->visible());
}

TEST_F(PlayerPopupTest, AnswersFillOnlyTheRowsTheyNameByNumberAndTheVipBuyIsThai) {
    UserInfoPopUp& info = show(player(-1, kOwnUid, "Ann"));
    Model& model = Model::instance();
    // The first look, before any answer.
    EXPECT_EQ(info.propItem(2)->stateText(), text("ROOM.NO_HDDJ_CARD"));
    EXPECT_TRUE(info.propItem(2)->buyButton()->visible());
    EXPECT_FALSE(info.propItem(1)->buyButton()->visible());
    // An id sent as text fits no row; 4 is ignored.
    model.setData("ROOM_USER_PROP_DATA", json(R"([{"a":"2","b":3,"c":" days","d":1},{"a":4,"b":1,"d":1}])"));
    // Converting the id "2" to a number would have put this row in use, as the next answer does
    // with a numeric 2.
    EXPECT_EQ(info.propItem(2)->stateText(), text("ROOM.NO_HDDJ_CARD"));
    model.setData("ROOM_USER_PROP_DATA", json(R"([{"a":2,"b":3,"c":" days","d":1}])"));
    EXPECT_EQ(info.propItem(2)->stateText(), text("ROOM.PROP_USING"));
    // An answer without the prop card keeps its row as it was.
    model.setData("ROOM_USER_PROP_DATA", json(R"([{"a":1,"b":3,"c":" days","d":1}])"));
    // The rows are updated one by one from the entries present; an answer does not reset the rows
    // it leaves out.
    EXPECT_EQ(info.propItem(2)->stateText(), text("ROOM.PROP_USING"));
    EXPECT_EQ(info.propItem(1)->stateText(), text("ROOM.PROP_USING"));
    close();
    // Closed: answers reach no row.
    model.setData("ROOM_USER_PROP_DATA", json(R"([{"a":2,"b":0,"c":" days"}])"));
    // Had the closed popup taken the answer, the entry without `d` would have turned this row back
    // to the text for no card.
    EXPECT_EQ(info.propItem(2)->stateText(), text("ROOM.PROP_USING"));

    // The Thai edition sells the VIP card.
    loadLanguageAs("th_TH");
    // Guards the checks below, which would otherwise judge the button by the rules of another
    // edition.
    ASSERT_EQ(framework::Localization::currentLocaleId(), "th_TH");
    auto thai = std::make_shared<game::PropItem>(game::PropItem::VIP_CARD);
    // The button is there before any entry is set, and must survive setData with a card in use.
    EXPECT_TRUE(thai->buyButton()->visible());
    thai->setData(json(R"({"a":1,"b":3,"c":" days","d":1})"));
    EXPECT_TRUE(thai->buyButton()->visible());
    EXPECT_FALSE(thai->useButton()->visible());
}

// ---- sending chips
// -----------------------------------------------------------------------------------------

TEST(SendChipPanelRules, TheSliderRunsFromOneChipToAThousandTimesTheMultiple) {
    // The results match value times 10 times the multiple with the fraction dropped: 33.37 gives
    // 333. They do not fall below one chip, so 0.05 gives 1, and the multiple does not raise that
    // minimum: 0 at multiple 2 is still 1.
    const std::vector<std::tuple<double, int, double>> cases = {
        {0, 1, 1},   {50, 1, 500},    {100, 1, 1000}, {0.05, 1, 1},  {0.1, 1, 1},
        {0.2, 1, 2}, {33.37, 1, 333}, {100, 2, 2000}, {50, 2, 1000}, {0, 2, 1},
    };
    for (const auto& [value, multiple, amount] : cases) {
        EXPECT_EQ(game::SendChipPanel::amountFor(value, multiple), amount) << value << " x" << multiple;
    }
}

TEST_F(PlayerPopupTest, TheSliderStartsInTheMiddleAtEachShowingAndTicksOnlyWhileDragged) {
    UserInfoPopUp& info = show(player(2, 902));
    game::SendChipPanel& panel = *info.sendChipPanel();
    EXPECT_EQ(panel.currencyMultiple(), 1);
    // The middle of the slider is 50, which gives 500 at multiple 1. Putting it there is silent,
    // as the tick count below shows.
    EXPECT_EQ(panel.amount(), 500);
    EXPECT_EQ(panel.amountText(), "$500");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), game::SoundManager::WheelTick), 0);

    // A drag: one tick for each change of the amount.
    platform::Button* thumb = panel.slider()->thumb();
    // The bounds are taken in stage coordinates, the space in which the driver's touches are
    // given, so the drag starts at the centre of the thumb.
    const platform::Rectangle at = thumb->getBounds(&h.stage());
    const platform::Point from{at.x + at.width / 2, at.y + at.height / 2};
    // Seeded with the starting amount, so the number of changes is the size minus one. Steps that
    // leave the amount unchanged add nothing and must make no sound.
    std::vector<double> amounts{panel.amount()};
    h.driver.touch(from.x, from.y, platform::TouchPhase::Began);
    for (int step = 1; step <= 12; ++step) {
        h.driver.touch(from.x + step * 7, from.y, platform::TouchPhase::Moved);
        h.driver.advanceFrames(1);
        if (panel.amount() != amounts.back()) {
            amounts.push_back(panel.amount());
        }
    }
    // Twelve steps of 7 end at 84, so the finger is lifted where it last moved and the release
    // adds no further change.
    h.driver.touch(from.x + 84, from.y, platform::TouchPhase::Ended);
    h.driver.advanceFrames(1);
    // Requires at least three changes, or the comparison of ticks with changes could pass on a
    // drag that moved nothing.
    ASSERT_GT(amounts.size(), 3u);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), game::SoundManager::WheelTick),
              static_cast<long>(amounts.size() - 1));
    EXPECT_GT(panel.amount(), 500);

    // The next showing puts it back in the middle without a tick.
    const auto ticks = std::count(sounds.begin(), sounds.end(), game::SoundManager::WheelTick);
    close();
    show(player(3, 903));
    // The drag left the amount above 500, so returning to the middle is a real change, and the
    // unchanged tick count shows that it stays silent.
    EXPECT_EQ(panel.amount(), 500);
    EXPECT_EQ(panel.amountText(), "$500");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), game::SoundManager::WheelTick), ticks);
}

TEST_F(PlayerPopupTest, ASendGoesOutSeatedAtACashTableAndIsRefusedElsewhere) {
    struct Case {
        int roomType;
        int ownSeat;
        std::string notice;  // empty: sent
        bool reported;
    };
    // In the last case both reasons for a refusal apply, and the table notice wins, so the room
    // type is judged before the seat. Attempts in room type 1 are reported even when refused for
    // standing; those in types 3 and 4 are not.
    const std::vector<Case> cases = {
        {1, 4, "", true},
        {1, -1, "ROOM.SIT_DOWN_SEND_CHIPS", true},
        {4, 4, "ROOM.MATCH_TABLE_SEND_CHIPS", false},
        {3, -1, "ROOM.MATCH_TABLE_SEND_CHIPS", false},
    };
    for (const Case& c : cases) {
        SeatManager::roomType = c.roomType;
        SeatManager::selfSeatId = c.ownSeat;
        UserInfoPopUp& info = show(player(2, 902));
        const int sends = raised("ROOM_BROADCAST_SEND_CHIP");
        const int tips = raised("SHOW_TOP_TIP");
        const int reports = reported("ROOM_CHIPS_PRESENT");
        h.driver.tap(*info.sendChipPanel()->sendButton());
        EXPECT_EQ(reported("ROOM_CHIPS_PRESENT"), reports + (c.reported ? 1 : 0)) << c.roomType << c.ownSeat;
        if (c.notice.empty()) {
            ASSERT_EQ(raised("ROOM_BROADCAST_SEND_CHIP"), sends + 1);
            const auto gift = last("ROOM_BROADCAST_SEND_CHIP")->data.as<game::SendChipsData>();
            ASSERT_TRUE(gift);
            EXPECT_EQ(gift->senderSeatId, 4);
            // The slider has not been touched, so the gift is the 500 of its middle position.
            EXPECT_EQ(gift->sendChips, 500);
            EXPECT_EQ(gift->recieverSeatId, 2);
            EXPECT_FALSE(shown());
        } else {
            EXPECT_EQ(raised("ROOM_BROADCAST_SEND_CHIP"), sends);
            ASSERT_EQ(raised("SHOW_TOP_TIP"), tips + 1);
            EXPECT_EQ(last("SHOW_TOP_TIP")->data.asText(), text(c.notice));
            EXPECT_TRUE(shown());
            // A refusal leaves the popup open, so it is closed here for the next case; a
            // successful send has closed it already.
            close();
        }
    }
}

TEST_F(PlayerPopupTest, RemovalDropsTheWatchersAndTheCloseRequestsComeFromEverySide) {
    UserInfoPopUp& info = show(player(2, 902));
    context->dispatchEventWith("REMOVE_USER_INFO");
    EXPECT_FALSE(shown());
    // Closed: neither a reply nor a close request reaches it.
    Model::instance().setData("ROOM_USER_RANKING_DATA", Value::record({{"rankMoney", 3}, {"puid", 902}}));
    // The published reply names the uid last shown, so its `puid` would be accepted. The line
    // stays empty because the closed popup no longer watches the data.
    EXPECT_EQ(info.rankingLine(), text("ROOM.USERINFO_RANKING", {""}));
    show(player(2, 902));
    context->dispatchEventWith("ROOM_PASSIVE_LEAVE_ROOM");
    EXPECT_FALSE(shown());
    // Shown again: one registration of each watcher, however often it was shown.
    show(player(2, 902));
    int calls = 0;
    Model::instance().watchData("ROOM_USER_RANKING_DATA", {this, [&](const Value&) { ++calls; }}, false);
    Model::instance().setData("ROOM_USER_RANKING_DATA", Value::record({{"rankMoney", 3}, {"puid", 902}}));
    // Being shown again restores the watcher, and the same reply that was ignored while closed is
    // now drawn.
    EXPECT_EQ(info.rankingLine(), text("ROOM.USERINFO_RANKING", {"3"}));
    EXPECT_EQ(calls, 1);
    // The counter is a local captured by reference, so its watcher must not outlive the test.
    Model::instance().clearWatchersOf(this);
}
