/*
 * Runs the ranking feature end to end against a scripted web server. Login publishes the friends
 * and a first friend ranking to the model; chooseTab then requests the global ranking (tab 0) or
 * the friends (tab 1). The reply lands under RANKING_LIST_DISPLAY, as a list of rows or as an
 * error text, and the player's own place and sentence go into fields of the user data, from which
 * the page draws. Replies arrive asynchronously, so tests script them before the request and pump
 * until the model shows the expected state.
 */
#include <gtest/gtest.h>

#include "SocialTestSupport.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/module/ModuleManager.h"
#include "game/model/RankingVO.h"
#include "game/module/RankingModule.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/screens/component/ranking/RankingItemRenderer.h"
#include "game/screens/component/ranking/RankingPage.h"
#include "game/util/MainAtlas.h"
#include "platform/ui/List.h"

using framework::Value;
using game::RankingItemRenderer;
using game::RankingModule;
using game::RankingPage;
using game::RankingVO;

namespace {

// The fifth player has 1,000,000 chips and the player 125,000, which leaves 875,000.
constexpr const char* kGlobalSentence = "Win 875,000 more chips to reach No. 5 in the ranking.";

class RankingFlowTest : public testsupport::SocialLobby {
  protected:
    RankingModule* module() {
        return framework::FrameworkGlobal::context()->moduleManager()->module<RankingModule>();
    }
    // A key that holds a text or nothing gives an empty vector, so comparisons fail with a
    // readable difference instead of a crash.
    std::vector<std::shared_ptr<RankingVO>> rows(const char* key) {
        std::vector<std::shared_ptr<RankingVO>> out;
        if (const auto list = model().getData(key).asList()) {
            for (const Value& item : *list) {
                out.push_back(item.as<RankingVO>());
            }
        }
        return out;
    }
    std::vector<std::string> uids(const char* key) {
        std::vector<std::string> out;
        for (const auto& row : rows(key)) {
            // A row without a uid appears as "-" and so keeps its place in the compared order.
            out.push_back(row->uid.value_or("-"));
        }
        return out;
    }
    // After a failed request the key holds the hint text, so a list means that a readable reply
    // was shown. Tests that choose a tab several times rely on the earlier list being gone by
    // then; otherwise a wait on this could end before the new reply.
    bool displayIsList() { return model().getData(game::ModelKeys::RANKING_LIST_DISPLAY).isList(); }
    // Null when another page is open or the list has no renderer for that row. Waits therefore
    // test row(2) before asking for its photo.
    RankingItemRenderer* row(int i) {
        auto* p = page<RankingPage>();
        return p ? dynamic_cast<RankingItemRenderer*>(p->list()->rendererForRow(i)) : nullptr;
    }
    std::string photoPath(int w, int h, const std::string& name) {
        const std::string url = lobby.web.pictureUrl(w, h, name);
        // Keeps the path from "/photos/" on, the form in which the server counts picture requests.
        return url.substr(url.find("/photos/"));
    }
    // A tap (or, with `dragBy`, a drag) on the middle of a row.
    void touchRow(int i, double dragBy = 0) {
        // The row must have a renderer. Its middle is converted to stage coordinates because
        // touches are given in those.
        const platform::Point at = row(i)->localToGlobal({row(i)->width() / 2, row(i)->height() / 2});
        lobby.h.driver.touch(at.x, at.y, platform::TouchPhase::Began);
        // A frame between the phases lets the list handle the press before the move or the release
        // arrives.
        lobby.h.driver.step();
        if (dragBy != 0) {
            lobby.h.driver.touch(at.x, at.y + dragBy, platform::TouchPhase::Moved);
            lobby.h.driver.step();
        }
        lobby.h.driver.touch(at.x, at.y + dragBy, platform::TouchPhase::Ended);
        // Gives the selection change time to reach the rows before a test reads them.
        lobby.h.driver.advanceFrames(30);
    }
    // Five friends, the richest first, who are also the top five of all players (the player is sixth).
    void fiveRichFriends() {
        // The pictures cover the cases of the photo view: wide, tall and square downloads, a
        // number for a built-in avatar, and none. The amounts fall from 5 to 1 million, all above
        // the player's 125,000.
        addAccount(2001, 5e6, lobby.web.pictureUrl(100, 50, "a"), "Alice");
        addAccount(2002, 4e6, lobby.web.pictureUrl(50, 100, "b"), "Bruno");
        addAccount(2003, 3e6, lobby.web.pictureUrl(80, 80, "c"), "Chen");
        addAccount(2004, 2e6, "12",
                   "Dana with a really long nick that cannot fit into the player column of the ranking list "
                   "however wide the screen may be, not even on a tablet");
        addAccount(2005, 1e6, "", "Eve");
        befriend({2001, 2002, 2003, 2004, 2005});
    }
};

TEST_F(RankingFlowTest, LoginPublishesTheFriendsThenTheGlobalPageShowsMedalsBadgesPhotosAndTheOwnPlace) {
    start();
    fiveRichFriends();
    std::vector<std::string> order;
    for (const char* key : {game::ModelKeys::FRIEND_UID_LIST, game::ModelKeys::RANKING_LIST_INITIAL_FRIEND,
                            game::ModelKeys::FRIEND_LIST}) {
        // Watching starts before the login so that the first publication of each key is caught.
        // The key is captured by value, as the loop variable changes, and the order list by
        // reference.
        model().watchData(key,
                          {this,
                           [&order, key](const Value& v) {
                               // Notifications without data are skipped, so clearing a key does
                               // not count as publishing it.
                               if (v.holdsData()) {
                                   order.push_back(key);
                               }
                           }},
                          false);
    }
    logIn();
    ASSERT_TRUE(lobby.pump([&] { return model().hasData(game::ModelKeys::FRIEND_LIST); }));
    // The watchers refer to a local vector and must not outlive the test.
    model().clearWatchersOf(this);
    EXPECT_EQ(order, (std::vector<std::string>{game::ModelKeys::FRIEND_UID_LIST,
                                               game::ModelKeys::RANKING_LIST_INITIAL_FRIEND,
                                               game::ModelKeys::FRIEND_LIST}));
    // Every uid as decimal text, in reply order, though the stand-in sends every other one as a number.
    const Value friendUids = model().getData(game::ModelKeys::FRIEND_UID_LIST);
    ASSERT_EQ(friendUids.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(friendUids[i], Value(std::to_string(2001 + i)));
    }
    // The player's own row, 1001, is ranked among the friends and comes last with the fewest
    // chips.
    EXPECT_EQ(uids(game::ModelKeys::RANKING_LIST_INITIAL_FRIEND),
              (std::vector<std::string>{"2001", "2002", "2003", "2004", "2005", "1001"}));
    // Readers compare by value, also with the numbers the room controller appends.
    EXPECT_TRUE(RankingModule::isFriend(Value(2002)));
    EXPECT_TRUE(RankingModule::isFriend(Value("2002")));
    // The value taken from the model shares its list, so this push changes what isFriend looks
    // through. The uid goes in as a number and is asked for as text.
    friendUids.asList()->push_back(Value(4242));
    EXPECT_TRUE(RankingModule::isFriend(Value("4242")));
    // The own uid is in the ranking rows but not in the list of friends.
    EXPECT_FALSE(RankingModule::isFriend(Value(1001)));

    openPage(game::MainMenuIds::RANKING_PAGE);
    // Photos load after the rows appear, so waiting for the list alone would read their sizes too
    // early.
    ASSERT_TRUE(lobby.pump([&] {
        return displayIsList() && row(2) && row(0)->photo()->isLoaded() && row(1)->photo()->isLoaded() &&
               row(2)->photo()->isLoaded();
    }));
    EXPECT_EQ(user()["my_global_ranking"], Value("6"));
    EXPECT_EQ(user()["my_ranking_display"], Value("6"));
    EXPECT_EQ(user()["my_ranking_desc_display"], Value(kGlobalSentence));
    auto* p = page<RankingPage>();
    EXPECT_EQ(p->positionLabel()->text(), "No. 6");
    EXPECT_EQ(p->descLabel()->text(), kGlobalSentence);
    // With rows on display, neither the busy sign nor a hint may remain over the list.
    EXPECT_EQ(game::JuhuaAndHintManager::status(p->listBox()), game::JuhuaAndHintManager::STATUS_NONE);

    // Medals by list position, each a single image; then number badges, flattened two frames after drawing.
    for (int i = 0; i < 3; ++i) {
        // The first three places have a medal and no badge; from the fourth on it is the other way
        // round.
        ASSERT_TRUE(row(i)->medal()) << i;
        EXPECT_EQ(row(i)->numberBadge(), nullptr);
    }
    EXPECT_NE(row(0)->medal(), row(1)->medal());
    ASSERT_TRUE(row(3)->numberBadge());
    EXPECT_EQ(row(3)->medal(), nullptr);
    EXPECT_EQ(row(3)->numberBadge()->text(), "4");
    EXPECT_TRUE(row(3)->numberBadge()->isFlattened());
    // Photos: downloaded ones fitted from the top left, a built-in avatar, none for an empty picture.
    EXPECT_DOUBLE_EQ(row(0)->photo()->image()->width(), 50);
    EXPECT_DOUBLE_EQ(row(0)->photo()->image()->height(), 25);
    EXPECT_DOUBLE_EQ(row(1)->photo()->image()->width(), 25);
    EXPECT_EQ(row(3)->photo()->image()->texture(), game::MainAtlas::texture("imgface_12"));
    // The wait above covered rows 0 to 2, so this row's renderer is checked before use.
    ASSERT_TRUE(row(4));
    EXPECT_EQ(row(4)->photo()->image(), nullptr);
    EXPECT_EQ(row(0)->chipsLabel()->text(), "5M");
    // The long nick has to be cut to its column, which shows in the two dots at its end.
    const std::string& nick = row(3)->nickLabel()->text();
    EXPECT_EQ(nick.substr(nick.size() - 2), "..");

    // A tap unfolds a row, another moves the selection, tapping the selected one folds it; a drag does
    // nothing.
    platform::List* list = p->list();
    touchRow(1);
    EXPECT_EQ(list->selectedIndex(), 1);
    EXPECT_TRUE(row(1)->unfolded());
    EXPECT_TRUE(row(1)->firstLine()->visible());
    EXPECT_EQ(row(1)->firstLine()->text(), "Level 5   Win rate 57%");  // 340 experience
    touchRow(2);
    // A single row is open at a time: selecting row 2 also folds row 1.
    EXPECT_EQ(list->selectedIndex(), 2);
    EXPECT_FALSE(row(1)->unfolded());
    touchRow(2);
    EXPECT_EQ(list->selectedIndex(), -1);
    touchRow(0, 40);
    EXPECT_EQ(list->selectedIndex(), -1);
    // A long press changes nothing either.
    const platform::Point at = row(0)->localToGlobal({row(0)->width() / 2, row(0)->height() / 2});
    lobby.h.driver.touch(at.x, at.y, platform::TouchPhase::Began);
    lobby.h.driver.advance(400);
    lobby.h.driver.touch(at.x, at.y, platform::TouchPhase::Ended);
    lobby.h.driver.advanceFrames(30);
    EXPECT_EQ(list->selectedIndex(), -1);

    // A second visit shows the photos again from the cache.
    openPage(game::MainMenuIds::HOME_PAGE);
    openPage(game::MainMenuIds::RANKING_PAGE);
    ASSERT_TRUE(lobby.pump([&] { return displayIsList() && row(2) && row(2)->photo()->isLoaded(); }));
    // The second visit requests the ranking again, whereas the photos below are still at one
    // download apiece.
    EXPECT_EQ(lobby.web.count("rank", "money"), 2);
    for (const auto& path : {photoPath(100, 50, "a"), photoPath(50, 100, "b"), photoPath(80, 80, "c")}) {
        EXPECT_EQ(lobby.web.pictureGets(path), 1) << path;
    }
}

TEST_F(RankingFlowTest, SixtyFriendsShowThirtyRowsWithTheTruePlaceAndTheSentenceNamesPlaceThirty) {
    start();
    std::vector<int> friends;
    // Friend 0 has 244,000 chips, friend 29 has 215,000 and friend 43 has 201,000. The other 16
    // start at 100,000 and go down.
    for (int i = 0; i < 60; ++i) {
        // 44 friends above the player's 125,000 chips, 16 below: the player is 45th.
        addAccount(3001 + i, i < 44 ? 200000 + (44 - i) * 1000 : 100000 - i);
        friends.push_back(3001 + i);
    }
    befriend(friends);
    logIn();
    ASSERT_TRUE(lobby.pump([&] { return model().hasData(game::ModelKeys::FRIEND_LIST); }));
    EXPECT_EQ(model().getData(game::ModelKeys::FRIEND_UID_LIST).size(), 60u);
    EXPECT_EQ(rows(game::ModelKeys::RANKING_LIST_INITIAL_FRIEND).size(), 30u);

    openPage(game::MainMenuIds::RANKING_PAGE);
    // Lets the global tab, with which the page opens, finish first, so that the list seen after
    // the switch is the friends' one.
    ASSERT_TRUE(lobby.pump([&] { return displayIsList(); }));
    gotoTab(1);
    ASSERT_TRUE(lobby.pump([&] { return module()->currentTab() == 1 && displayIsList(); }));
    const auto shown = rows(game::ModelKeys::RANKING_LIST_DISPLAY);
    ASSERT_EQ(shown.size(), 30u);
    for (const auto& r : shown) {
        // At place 45 the player falls outside the thirty rows, so the own row is not in the list.
        EXPECT_NE(r->uid, std::optional<std::string>("1001"));
        EXPECT_EQ(r->upOrDown, "") << "nobody moved since login";
    }
    EXPECT_EQ(shown[29]->friendRanking, 30);
    // The place is counted over all sixty friends, before the list is cut to thirty.
    EXPECT_EQ(user()["my_friend_ranking"], Value("45"));
    EXPECT_EQ(user()["my_ranking_display"], Value("45"));
    // Row 30 has 215,000 chips: 90,000 more than the player.
    EXPECT_EQ(user()["my_ranking_desc_display"],
              Value("Win 90,000 more chips to reach No. 30 in the ranking."));
    EXPECT_EQ(page<RankingPage>()->list()->dataProvider()->length(), 30);
}

TEST_F(RankingFlowTest, GlobalRepliesReadTheOwnPlaceAndTheirSentenceOnlyWithRows) {
    start();
    logIn();
    struct Case {
        const char* rankField;  // JSON text of `rank`, or none
        const char* expected;
    };
    const std::string row = R"({"uid":7,"score":900,"nick":"N"})";
    // Ranks are shown as numbers up to 10000. Zero, none at all, a larger number or a text that is
    // no number give ">10000", while the text "12" is read as 12.
    for (const Case c : {Case{"0", ">10000"}, Case{nullptr, ">10000"}, Case{"10000", "10000"},
                         Case{"10001", ">10000"}, Case{"\"abc\"", ">10000"}, Case{"\"12\"", "12"}}) {
        // A null field leaves the rank out of the reply altogether, which differs from sending 0.
        const std::string rank = c.rankField ? std::string(R"(,"rank":)") + c.rankField : "";
        lobby.web.script("rank", "money",
                         testsupport::WebCgiServer::body(R"({"list":[)" + row + "]" + rank +
                                                         R"(,"c_r":1,"c_d":5000000000,"data":3000000000})"));
        module()->chooseTab(0);
        ASSERT_TRUE(lobby.pump([&] { return displayIsList(); }));
        EXPECT_EQ(user()["my_global_ranking"], Value(c.expected)) << (c.rankField ? c.rankField : "absent");
        EXPECT_EQ(user()["my_ranking_display"], Value(c.expected));
    }
    // The sentence of the last reply: second place, amounts held in full.
    EXPECT_EQ(user()["my_global_ranking_desc"], Value("Only 2,000,000,000 more chips and you are No. 1!"));
    // An empty list: the no-data hint, and the fields keep the earlier reply's values, which the display
    // copies.
    lobby.web.script("rank", "money", testsupport::WebCgiServer::body(R"({"list":[],"rank":3})"));
    module()->chooseTab(0);
    ASSERT_TRUE(lobby.pump([&] { return displayIsList(); }));
    // The empty reply says rank 3, but 12 from the last reply with rows stays.
    EXPECT_EQ(user()["my_ranking_display"], Value("12"));
}

TEST_F(RankingFlowTest, FriendRowsSortByFullAmountsWithTheOwnRowFirstAmongEquals) {
    start();
    logIn();
    ASSERT_TRUE(lobby.pump([&] { return model().hasData(game::ModelKeys::FRIEND_LIST); }));
    // The amount comes as money or as score, and the uid as number or text. Friend 4 has exactly
    // the player's 125,000 chips, so the two tie for third place and the own row goes first.
    lobby.web.script(
        "friend", "getOnlineFriends",
        testsupport::WebCgiServer::body(R"([{"uid":1,"money":3000000000},{"uid":"2","score":5000000000},)"
                                        R"({"uid":3,"money":10},{"uid":4,"money":125000,"stat":"1"}])"));
    module()->chooseTab(1);
    ASSERT_TRUE(lobby.pump([&] { return displayIsList(); }));
    EXPECT_EQ(uids(game::ModelKeys::RANKING_LIST_DISPLAY),
              (std::vector<std::string>{"2", "1", "1001", "4", "3"}));
    EXPECT_EQ(user()["my_friend_ranking"], Value("3"));
    // Third: the gap to the second, 3,000,000,000 − 125,000.
    EXPECT_EQ(user()["my_friend_ranking_desc"],
              Value("Win 2,999,875,000 more chips to reach No. 2 in the ranking."));
}

TEST_F(RankingFlowTest, SentencesForFirstSecondAndThirdPlace) {
    start();
    struct Case {
        int toReach, own;
        RankingModule::Ranking ranking;
        const char* sentence;
    };
    // The place to reach and the own place choose the sentence: both 1 praises the player, with
    // separate wording for each ranking; 1 from below gives the short form; a later place is named
    // by its number. The amount is passed in already formatted.
    for (const Case c : {
             Case{1, 1, RankingModule::Ranking::Global, "You are the richest player of all. Well played!"},
             Case{1, 1, RankingModule::Ranking::Friends, "You are the richest of your friends. Well played!"},
             Case{1, 2, RankingModule::Ranking::Friends, "Only 1,500 more chips and you are No. 1!"},
             Case{2, 3, RankingModule::Ranking::Global,
                  "Win 1,500 more chips to reach No. 2 in the ranking."},
         }) {
        EXPECT_EQ(RankingModule::formateEnc("1,500", c.toReach, c.own, c.ranking), c.sentence);
    }
}

TEST_F(RankingFlowTest, TrendArrowsCompareWithTheLoginRanking) {
    start();
    addAccount(2001, 5e5);
    addAccount(2002, 4e5);
    addAccount(2003, 3e5);
    addAccount(2004, 2e5);
    befriend({2001, 2002, 2003, 2004});
    logIn();
    ASSERT_TRUE(lobby.pump([&] { return model().hasData(game::ModelKeys::FRIEND_LIST); }));
    // Since login: 2003 passed 2001 and 2002, a new friend came, 2004 stayed fourth.
    store().update(2003, [](auto& a) { a.money = 6e5; });
    addAccount(2005, 1e3);
    befriend({2001, 2002, 2003, 2004, 2005});
    module()->chooseTab(1);
    ASSERT_TRUE(lobby.pump([&] { return displayIsList(); }));
    std::map<std::string, std::string> arrows;
    for (const auto& r : rows(game::ModelKeys::RANKING_LIST_DISPLAY)) {
        arrows[*r->uid] = r->upOrDown;
    }
    // The login order was 2001, 2002, 2003, 2004, 1001; now it is 2003, 2001, 2002, 2004, 1001,
    // 2005. So 2003 rose from third to first, 2001 and 2002 fell by one, and 2004 and the player
    // kept their places. A friend who was not ranked at login counts as risen, even in last place.
    EXPECT_EQ(
        arrows,
        (std::map<std::string, std::string>{
            {"2003", "up"}, {"2001", "down"}, {"2002", "down"}, {"2004", ""}, {"1001", ""}, {"2005", "up"}}));
}

TEST_F(RankingFlowTest, AFriendTabAnswerBeforeTheLoginReplySnapshotsTheSortedRowsWithTheOwnRow) {
    start();
    addAccount(2001, 5e5);
    befriend({2001});
    // The login-time friend reply comes late; the friends' tab answers first.
    lobby.web.script("friend", "getOnlineFriends", testsupport::WebCgiServer::delayed(3000, "[]"));
    logIn();
    module()->chooseTab(1);
    ASSERT_TRUE(lobby.pump([&] { return displayIsList(); }));
    // Proves that the login reply is still under way, so the snapshot below can come only from the
    // tab's answer.
    EXPECT_FALSE(model().hasData(game::ModelKeys::FRIEND_LIST));
    EXPECT_EQ(uids(game::ModelKeys::RANKING_LIST_INITIAL_FRIEND), (std::vector<std::string>{"2001", "1001"}));
    for (const auto& r : rows(game::ModelKeys::RANKING_LIST_DISPLAY)) {
        // The rows are compared with the snapshot made from the same answer, so nobody has moved.
        EXPECT_EQ(r->upOrDown, "") << *r->uid;
    }
}

TEST_F(RankingFlowTest, OnlyTheReplyOfTheCurrentTabReachesTheDisplay) {
    start();
    addAccount(2001, 5e5);
    befriend({2001});
    logIn();
    ASSERT_TRUE(lobby.pump([&] { return model().hasData(game::ModelKeys::FRIEND_LIST); }));
    // The global reply is held back for 1.5 seconds so that the friends' reply, requested first,
    // arrives while tab 0 is already current.
    lobby.web.script("rank", "money",
                     testsupport::WebCgiServer::delayed(1500, R"({"list":[{"uid":9,"score":1}],"rank":2})"));
    std::vector<std::size_t> shown;
    model().watchData(game::ModelKeys::RANKING_LIST_DISPLAY,
                      {this,
                       [&](const Value& v) {
                           // Counts lists alone; a notification with another kind of value is no
                           // shown result.
                           if (v.isList())
                               shown.push_back(v.size());
                       }},
                      false);
    module()->chooseTab(1);
    module()->chooseTab(0);
    // Waiting for the friend list too makes sure that this reply did arrive and was stored, so its
    // absence from the display is not just a matter of time.
    ASSERT_TRUE(
        lobby.pump([&] { return model().hasData(game::ModelKeys::RANKING_LIST_FRIEND) && displayIsList(); }));
    model().clearWatchersOf(this);
    EXPECT_EQ(shown, std::vector<std::size_t>{1});  // the global row alone, never the two friends' rows
    EXPECT_EQ(user()["my_ranking_display"], Value("2"));
}

TEST_F(RankingFlowTest, FailedUnreadableAndLateRepliesShowTheHintOnBothTabs) {
    start();
    logIn();
    ASSERT_TRUE(lobby.pump([&] { return model().hasData(game::ModelKeys::FRIEND_LIST); }));
    openPage(game::MainMenuIds::RANKING_PAGE);
    ASSERT_TRUE(lobby.pump([&] { return displayIsList(); }));
    auto* p = page<RankingPage>();
    const std::string hint = text("COMMON.PHP_REQUEST_ERROR_MSG");
    struct Case {
        int tab;
        testsupport::WebCgiServer::Reply reply;
    };
    using testsupport::WebCgiServer;
    // Covers a server error, a body that is not JSON and a reply slower than the client waits, for
    // both tabs. The page stays open throughout, so each case starts from what the one before
    // left.
    for (const Case& c : {Case{0, WebCgiServer::status(500)}, Case{0, WebCgiServer::notJson()},
                          Case{0, WebCgiServer::delayed(25000)}, Case{1, WebCgiServer::status(500)},
                          Case{1, WebCgiServer::notJson()}, Case{1, WebCgiServer::delayed(25000)}}) {
        // Each tab has its own request, so the reply is scripted for the one this case will send.
        lobby.web.script(c.tab == 0 ? "rank" : "friend", c.tab == 0 ? "money" : "getOnlineFriends", c.reply);
        module()->chooseTab(c.tab);
        if (c.reply.delayMs > 0) {
            lobby.h.driver.advance(21000);  // past the web request's time-out on the client's clock
        }
        // A failure is published as text under the key that otherwise holds the rows, which is how
        // the page tells a hint from a list.
        ASSERT_TRUE(lobby.pump([&] {
            return model().getData(game::ModelKeys::RANKING_LIST_DISPLAY).isText();
        })) << c.tab
            << " " << c.reply.body;
        EXPECT_EQ(model().getData(game::ModelKeys::RANKING_LIST_DISPLAY), Value(hint));
        EXPECT_EQ(game::JuhuaAndHintManager::status(p->listBox()), game::JuhuaAndHintManager::STATUS_HINT);
        // The list is emptied and the own place blanked, so that nothing from an earlier reply
        // stands beside the hint.
        EXPECT_EQ(p->list()->dataProvider()->length(), 0);
        EXPECT_EQ(user()["my_ranking_display"], Value(""));
    }
}

}  // namespace
