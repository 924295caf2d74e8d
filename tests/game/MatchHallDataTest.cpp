#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/service/ServiceLocator.h"
#include "game/data/hall/MatchHallData.h"
#include "game/model/KnockoutVO.h"
#include "game/module/matchHall/MatchHallModule.h"
#include "game/util/DecimalText.h"
#include "support/HeadlessApp.h"
#include "support/Pump.h"
#include "support/TempFolder.h"
#include "support/WebCgiServer.h"

using framework::BusEvent;
using framework::InternalTestAccess;
using framework::Model;
using framework::ServiceLocator;
using framework::Value;
using game::DecimalText;
using game::KnockoutVO;
using game::MatchHallData;
using game::MatchHallModule;
using testsupport::WebCgiServer;

namespace {

// Gives an empty vector when the value is not a list, so the tests check the size before they
// index into it.
std::vector<std::shared_ptr<KnockoutVO>> records(const Value& list) {
    std::vector<std::shared_ptr<KnockoutVO>> out;
    if (auto items = list.asList()) {
        for (const Value& item : *items) {
            out.push_back(item.as<KnockoutVO>());
        }
    }
    return out;
}

// Holds what the reader must step over: a comment before the root, a match nested one level too
// deep, and a newline at the end. The second match leaves out its name, ip, num and service_charge
// to show what absent elements read as.
const char* kTwoMatches =
    "<?xml version=\"1.0\"?><!-- open matches --><list>"
    "<match><field>7</field><name>Sit and go</name><service_charge>10</service_charge>"
    "<min_buyin>100</min_buyin><max_num>9</max_num><num>4</num><ip>127.0.0.1</ip><port>9001</port></match>"
    "<other><match><field>99</field></match></other>"
    "<match><field>8</field><min_buyin>300</min_buyin><max_num>5</max_num><port>9002</port></match>"
    "</list>\n";

}  // namespace

TEST(MatchHallReply, TextsAreReadAsNoMatchNotFoundOrAListOfMatches) {
    struct Case {
        std::string text;
        int count;  // -1: no match to show
    };
    // Only the exact text "0" means no match; "0 " and "00" are ordinary texts without markup,
    // which read as an empty list. Once there is markup the document must be well formed, with one
    // root and nothing but white space around it, or the result is no list at all.
    const std::vector<Case> cases = {
        {"0", -1},
        {"0 ", 0},
        {"00", 0},
        {"0\n", 0},
        {"", 0},
        {"no markup", 0},
        {"<list/>", 0},
        {kTwoMatches, 2},
        {"<list><match><field>1</field><na", -1},  // breaks off in a tag
        {"<list><match/></list><list/>", -1},      // two top-level elements
        {"abc<list><match/></list>", -1},          // text beside an element
        {"<list><match/></list> tail", -1},
        {"<list><match></list>", -1},
        {"  <list><match/></list>  ", 1},
    };
    for (const Case& c : cases) {
        const auto list = MatchHallModule::readKnockoutList(framework::HttpReply(c.text));
        if (c.count < 0) {
            EXPECT_FALSE(list) << c.text;
        } else {
            // An assertion and not an expectation, because the next line dereferences the list.
            ASSERT_TRUE(list) << c.text;
            EXPECT_EQ(list->size(), static_cast<std::size_t>(c.count)) << c.text;
        }
    }
}

TEST(MatchHallReply, MatchesAreReadInOrderWithTheirPrizes) {
    const auto matches = records(*MatchHallModule::readKnockoutList(framework::HttpReply(kTwoMatches)));
    ASSERT_EQ(matches.size(), 2u);
    const KnockoutVO& first = *matches[0];
    EXPECT_EQ(first.mid, 7);
    EXPECT_EQ(first.matchName, "Sit and go");
    EXPECT_EQ(first.serviceCharge, 10);
    EXPECT_EQ(first.applyCharge, 100);
    EXPECT_EQ(first.needPlayer, 9);
    EXPECT_EQ(first.playerCount, 4);
    EXPECT_EQ(first.ip, "127.0.0.1");
    EXPECT_EQ(first.port, 9001);
    // The prizes are 50, 30 and 20 per cent of buy-in times needed players: 100 x 9 = 900 gives
    // 450, 270 and 180. The second match has 300 x 5 = 1500. The service charge of 10 plays no
    // part.
    EXPECT_EQ(first.detailedReward, (std::vector<double>{450, 270, 180}));
    EXPECT_EQ(matches[1]->mid, 8) << "the nested match is not one";
    EXPECT_EQ(matches[1]->detailedReward, (std::vector<double>{750, 450, 300}));
    EXPECT_EQ(matches[1]->matchName, "");
    EXPECT_EQ(matches[1]->ip, "");
}

TEST(MatchHallReply, ValuesReadAsDecimalNumbersWithoutUndefinedConversions) {
    struct Case {
        std::string text;
        int whole;
        bool nan;
    };
    // Blank text reads as 0, while text that is not a decimal number from end to end reads as NaN,
    // as "12abc" and "0x1A" do. wholePart cuts towards zero and gives 0 for NaN and for values an
    // int cannot hold, so 9999999999 is a valid number whose whole part is 0, and 1e999 is too
    // large but still not NaN.
    const std::vector<Case> cases = {
        {"", 0, false},           {"  ", 0, false},          {" 12 ", 12, false},
        {"1.9", 1, false},        {"-1.9", -1, false},       {"+3", 3, false},
        {".5", 0, false},         {"2e3", 2000, false},      {"abc", 0, true},
        {"12abc", 0, true},       {"0x1A", 0, true},         {"inf", 0, true},
        {"nan", 0, true},         {"--1", 0, true},          {"1 2", 0, true},
        {"9999999999", 0, false}, {"-9999999999", 0, false}, {"1e999", 0, false},
    };
    for (const Case& c : cases) {
        const double n = DecimalText::read(c.text);
        EXPECT_EQ(std::isnan(n), c.nan) << c.text;
        EXPECT_EQ(DecimalText::wholePart(n), c.whole) << c.text;
    }

    const auto odd = records(*MatchHallModule::readKnockoutList(framework::HttpReply(
        "<l><match><name>x</name><min_buyin>lots</min_buyin><max_num>many</max_num><port>70000</port>"
        "</match><match><min_buyin>1</min_buyin><max_num>3</max_num></match></l>")));
    ASSERT_EQ(odd.size(), 2u);
    EXPECT_EQ(odd[0]->mid, 0) << "a match without a field reads 0, not the initial -1";
    // The charge is kept as a double, so unreadable text stays NaN and carries into the prizes
    // below, while the player count is an int and falls back to 0.
    EXPECT_TRUE(std::isnan(odd[0]->applyCharge));
    EXPECT_EQ(odd[0]->needPlayer, 0);
    EXPECT_EQ(odd[0]->port, 70000) << "no value is bounded here; the room controller checks addresses";
    EXPECT_TRUE(std::isnan(odd[0]->detailedReward[0]));
    // The pool is 1 x 3 = 3, and 3 x 0.3 as a double is 0.8999999999999999. The comparison is
    // exact, so rounding the prizes or changing the order of the multiplications can break it.
    EXPECT_EQ(odd[1]->detailedReward, (std::vector<double>{1.5, 0.8999999999999999, 0.6000000000000001}));
}

TEST(MatchHallReply, NoDocumentTypeOrExternalEntityIsLoaded) {
    const auto list = MatchHallModule::readKnockoutList(framework::HttpReply(
        "<!DOCTYPE l [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><l><match><name>&x;</name></match></l>"));
    // The reply must still read as a list with its one match; refusing the whole text would fail
    // here.
    ASSERT_TRUE(list);
    const auto matches = records(*list);
    ASSERT_EQ(matches.size(), 1u);
    // On Unix-like systems the named file normally has an entry for root, so that word in the name
    // would mean the entity had been loaded.
    EXPECT_EQ(matches[0]->matchName.find("root"), std::string::npos);
}

namespace {

// The controller on the framework against the stand-in web CGI, on the manual clock.
struct MatchHallModuleTest : ::testing::Test {
    // Declared first, so the server is running before the rest is set up and is destroyed after
    // the other members.
    WebCgiServer cgi;
    testsupport::FrameworkScope scope;
    testsupport::TempFolder temp;
    testsupport::HeadlessApp h;
    std::unique_ptr<framework::FrameworkContext> context;
    std::unique_ptr<MatchHallModule> module;
    // Every write of the two keys, in order: "loading:true", "state:0:2" (tab, records), "state:100".
    std::vector<std::string> writes;
    std::vector<std::string> notices;

    MatchHallModuleTest() {
        // The store folder and the asset folders are set before the context is created and
        // initialized, so that the services start out in this test's temporary folder.
        setenv("POKER_LOCAL_STORE_DIR", (temp / "store").c_str(), 1);
        framework::RuntimeInfo::setFolders(POKER_TEST_ASSETS_DIR, temp / "storage");
        context = std::make_unique<framework::FrameworkContext>();
        context->initialize(h.app, InternalTestAccess::key());
        auto* http = ServiceLocator::httpService();
        http->setDefaultURL(cgi.cgiUrl());
        // In milliseconds: the delayed replies of 200 and 300 arrive in time, and those of 900 end
        // as time-outs.
        http->setTimeout(500);
        const auto session = cgi.openSession(1001);
        http->addDefaultParams("uid", "1001");
        http->addDefaultParams("mtkey", session.mtkey);
        http->addDefaultParams("skey", session.skey);
        // The values stand in the order id, name, service charge, buy-in, needed players, present
        // players, address and port. These two matches are the ":2" in the expected writes.
        cgi.setKnockoutMatches({{"1", "A", "10", "100", "9", "3", "127.0.0.1", "9001"},
                                {"2", "B", "20", "200", "5", "1", "127.0.0.1", "9002"}});
        Model& model = Model::instance();
        // Both watchers are in place before the module is made, so anything it wrote while
        // starting would be recorded too. The first test expects "loading:true" as the very first
        // entry, so initialize() must write neither key.
        model.watchData("MATCH_HALL_IS_LOADING",
                        {this,
                         [this](const Value& v) {
                             writes.push_back(std::string("loading:") + (v.asFlag() ? "true" : "false"));
                         }},
                        false);
        model.watchData("MATCH_HALL_CURRENT_MATCH_DATA",
                        {this,
                         [this](const Value& v) {
                             std::string w = "state:" + std::to_string(v["tab"].asInteger(-1));
                             if (v.has("data")) {
                                 // A state without "data" gets no second number. That is how
                                 // "state:100", nothing to show, differs from "state:0:0", an
                                 // empty list.
                                 w += ":" + std::to_string(v["data"].size());
                             }
                             writes.push_back(w);
                         }},
                        false);
        context->addEventListener("SHOW_TOP_TIP",
                                  {this, [this](const BusEvent& e) { notices.push_back(e.data.asText()); }});
        module = std::make_unique<MatchHallModule>();
        module->initialize();
    }
    // The order matters. The watchers and listeners hold this and go first, then the module, while
    // the services and the context it works with still exist, and the context last. The
    // environment variable is removed so that later tests in the same process do not inherit the
    // folder.
    ~MatchHallModuleTest() override {
        Model::instance().clearWatchersOf(this);
        context->removeEventListenersOf(this);
        module.reset();
        ServiceLocator::reset(InternalTestAccess::key());  // the services hold the application
        context.reset();
        unsetenv("POKER_LOCAL_STORE_DIR");
    }

    void raise(const char* name, int tab) { context->dispatchEventWith(name, false, tab); }
    int requests() const { return cgi.count("knockout", "list"); }
    // Pumps the application until no request is active. It says nothing about success: a time-out
    // or an error status settles as well.
    bool settled() {
        return testsupport::pumpUntil(h,
                                      [] { return ServiceLocator::httpService()->activeRequestNum() == 0; });
    }
    void advanceSeconds(double s) { h.driver.advance(s * 1000); }
};

}  // namespace

TEST_F(MatchHallModuleTest, AListIsFetchedKeptForSixtySecondsAndRefreshAlwaysAsks) {
    raise("MATCH_HALL_TAB_CHANGE", 0);
    EXPECT_EQ(writes, (std::vector<std::string>{"loading:true"}));
    ASSERT_TRUE(settled());
    EXPECT_EQ(writes, (std::vector<std::string>{"loading:true", "loading:false", "state:0:2"}))
        << "the flag turns false before the state";
    const Value shown = Model::instance().getData("MATCH_HALL_CURRENT_MATCH_DATA")["data"];
    EXPECT_EQ(records(shown)[1]->applyCharge, 200);

    // From the store: the same list at once, no request, the flag untouched.
    writes.clear();
    advanceSeconds(20);
    raise("MATCH_HALL_TAB_CHANGE", 0);
    EXPECT_EQ(writes, (std::vector<std::string>{"state:0:2"}));
    // The text "state:0:2" would also fit a fresh copy of the list; same() shows that the stored
    // list itself is published again.
    EXPECT_TRUE(Model::instance().getData("MATCH_HALL_CURRENT_MATCH_DATA")["data"].same(shown));
    EXPECT_EQ(requests(), 1);

    // A refresh asks although the list is stored, and stores again; the first store's clearing still
    // comes 60 s after the first store.
    raise("MATCH_HALL_REFRESH", 0);
    ASSERT_TRUE(settled());
    EXPECT_EQ(requests(), 2);
    // The clock now stands about 61 s after the first store but only 41 s after the second. The
    // newer list is dropped all the same, because storing again does not put off the clearing
    // already due.
    advanceSeconds(41);
    writes.clear();
    raise("MATCH_HALL_TAB_CHANGE", 0);
    EXPECT_EQ(writes, (std::vector<std::string>{"loading:true"})) << "cleared 60 s after the first store";
    ASSERT_TRUE(settled());
    EXPECT_EQ(requests(), 3);
}

TEST_F(MatchHallModuleTest, RepliesThatSayNothingOrAnEmptyListArePublished) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0", "state:100"}, {"", "state:0:0"}, {"00", "state:0:0"}, {"<a/><b/>", "state:100"}};
    for (const auto& [body, state] : cases) {
        cgi.script("knockout", "list", WebCgiServer::body(body));
        writes.clear();
        // A refresh and not a tab change, since after the second case the stored empty list would
        // answer a tab change without a request.
        raise("MATCH_HALL_REFRESH", 0);
        ASSERT_TRUE(settled());
        EXPECT_EQ(writes, (std::vector<std::string>{"loading:true", "loading:false", state})) << body;
    }
    // The empty list was stored; "0" and the unreadable reply store nothing, so the last store holds.
    writes.clear();
    raise("MATCH_HALL_TAB_CHANGE", 0);
    // There is no "loading:true" ahead of the state, so the answer came from the store: an empty
    // list counts as stored, not as missing.
    EXPECT_EQ(writes, (std::vector<std::string>{"state:0:0"}));
}

TEST_F(MatchHallModuleTest, TournamentAndPromotionAnswerAtOnceAndALateKnockoutReplyIsIgnored) {
    for (int tab : {1, 2}) {
        writes.clear();
        raise("MATCH_HALL_TAB_CHANGE", tab);
        EXPECT_EQ(writes, (std::vector<std::string>{"state:100"})) << tab;
    }
    EXPECT_EQ(requests(), 0);

    // The reply is slow enough for the tab to change while it is still on its way, yet within the
    // time-out, so it does arrive and has to be ignored.
    cgi.script("knockout", "list", WebCgiServer::delayed(200, kTwoMatches));
    raise("MATCH_HALL_TAB_CHANGE", 0);
    raise("MATCH_HALL_TAB_CHANGE", 1);
    // Cleared after both events, so the knockout tab's "loading:true" and the tournament tab's
    // "state:100" are left out and only the late reply could add an entry.
    writes.clear();
    ASSERT_TRUE(settled());
    EXPECT_EQ(requests(), 1);
    EXPECT_TRUE(writes.empty()) << "nothing published, the flag not touched";
    // The flag stays as the knockout request set it, because neither the tab change nor the
    // ignored reply turns it off.
    EXPECT_TRUE(module->data()->isLoading());
    raise("MATCH_HALL_TAB_CHANGE", 0);
    ASSERT_TRUE(settled());
    EXPECT_EQ(requests(), 2) << "nothing was stored: a new request";
}

TEST_F(MatchHallModuleTest, AFailureShowsTheNoticeAndKeepsTheSpinner) {
    // The second failure is a time-out: 900 ms is longer than the 500 set in the fixture. Both
    // kinds must end alike, with one notice and no state written.
    for (const WebCgiServer::Reply& failure : {WebCgiServer::status(500), WebCgiServer::delayed(900)}) {
        cgi.script("knockout", "list", failure);
        writes.clear();
        notices.clear();
        raise("MATCH_HALL_REFRESH", 0);
        ASSERT_TRUE(settled());
        EXPECT_EQ(writes, (std::vector<std::string>{"loading:true"})) << failure.status;
        EXPECT_TRUE(module->data()->isLoading());
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find("the connection"), std::string::npos) << "the bad-network notice";
    }
}

TEST_F(MatchHallModuleTest, ARequestStillOutWhenTheControllerGoesIsDropped) {
    // A reply and a time-out, each arriving after a shutdown took the controller away.
    for (const WebCgiServer::Reply& late :
         {WebCgiServer::delayed(300, kTwoMatches), WebCgiServer::delayed(900)}) {
        cgi.script("knockout", "list", late);
        raise("MATCH_HALL_REFRESH", 0);
        // Makes sure the request is really out before the module goes; without this the test could
        // pass with nothing left to arrive.
        ASSERT_EQ(ServiceLocator::httpService()->activeRequestNum(), 1);
        module.reset();
        writes.clear();
        notices.clear();
        ASSERT_TRUE(settled());
        // Two more frames give work put off by the reply a chance to run. The watchers belong to
        // the fixture and outlive the module, so a late write would still be recorded.
        h.driver.advanceFrames(2);
        EXPECT_TRUE(writes.empty()) << late.status;
        EXPECT_TRUE(notices.empty()) << late.status;
        // The next round needs a module to hear its refresh event, so a new one takes the place of
        // the one destroyed above.
        module = std::make_unique<MatchHallModule>();
        module->initialize();
    }
}
