/*
 * Tests the analytics front end with recording back ends, and the photo cache with small real
 * textures. The analytics tests set user data in the Model, raise login events and compare what
 * the back end was told, in order. The cache tests mark entries as in use or free and watch which
 * one an addition pushes out. Back ends are set before AnalysisUtil::init, and init comes before
 * the login event it has to react to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/ServiceTestSupport.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "framework/util/PhotoCache.h"
#include "platform/display/Texture.h"

using namespace framework;

namespace {

// Stores one entry per event in three parallel lists, so the same index in ids, labels and
// properties belongs to the same report.
struct PreferredRecorder : IPreferredAnalytics {
    std::vector<std::string> ids;
    std::vector<std::optional<std::string>> labels;
    std::vector<Value> properties;
    void onEvent(const std::string& id, const std::optional<std::string>& label, const Value& p) override {
        ids.push_back(id);
        labels.push_back(label);
        properties.push_back(p);
    }
};

struct AnalysisTest : ::testing::Test {
    testsupport::ServiceScope s;
    AnalysisTest() {
        RuntimeInfo::setFolders(POKER_TEST_ASSETS_DIR, s.temp / "storage");
        RuntimeInfo::instance().initialize(s.headless.app, InternalTestAccess::key());
    }
    // The user goes into the Model first because the event carries no data: whoever handles the
    // login has to find the user there.
    void login(Value user) {
        Model::instance().setData("USER_DATA", user);
        s.context.dispatchEventWith("USER_LOGGED_IN");
    }
};

TEST_F(AnalysisTest, TheStandardBackEndRunsTheSessionAndGetsTheProfileWithPurchases) {
    AnalysisUtil::init();
    AnalysisUtil::init();  // once
    EXPECT_TRUE(AnalysisUtil::initialized());
    AnalysisUtil::onEvent("EVT_PURCHASE", "chips_1");  // before login: no profile
    // Just the label. The same event sent after login has twelve properties.
    EXPECT_EQ(s.analytics->properties.back().size(), 1u);
    // The win count is given as text on purpose and must still count as a number: 3 / (3 + 1)
    // gives 0.75 and ply_num 4. With mwin and mlose both 0 the rate must be 0.00 and not a
    // division by zero.
    login(Value::record({{"uid", 1001},
                         {"sex", "f"},
                         {"vip", 2},
                         {"money", 5000},
                         {"level", 3},
                         {"bank_money", 10},
                         {"orvela", 4},
                         {"win", "3"},
                         {"lose", 1},
                         {"mwin", 0},
                         {"mlose", 0}}));
    Model::instance().setData("RANKING_LIST_INITIAL_FRIEND", Value::list({1, 2}));
    AnalysisUtil::onEvent("EVT_PURCHASE", "chips_3");
    AnalysisUtil::onEvent("NORMAL_HALL_FIND_ROOM_BY_ID", "SUCCESS");
    AnalysisUtil::onEvent("ROOM_CHAT");
    s.context.dispatchEventWith("USER_LOGGED_OUT");
    // The order is part of the check: user and gender reach the back end before the session
    // starts. A single version entry shows that the second init did nothing.
    EXPECT_EQ(s.analytics->calls,
              (std::vector<std::string>{"version:1.0.3", "event:EVT_PURCHASE", "user:1001", "gender:f",
                                        "start:", "event:EVT_PURCHASE", "event:NORMAL_HALL_FIND_ROOM_BY_ID",
                                        "event:ROOM_CHAT", "end"}));
    // Index 0 is the purchase before login. The session calls leave no entry in properties, so its
    // indexes do not match those of calls.
    const Value& purchase = s.analytics->properties[1];
    EXPECT_EQ(purchase.size(), 12u) << "the label and the eleven profile properties";
    EXPECT_EQ(purchase["label"].asText(), "chips_3");
    EXPECT_EQ(purchase["age"], Value(0));
    EXPECT_EQ(purchase["vip"].asText(), "Y");
    EXPECT_EQ(purchase["win_pct"].asText(), "0.75");
    EXPECT_EQ(purchase["mat_win_pct"].asText(), "0.00");
    EXPECT_EQ(purchase["ply_num"], Value(4));
    EXPECT_EQ(purchase["friend_num"], Value(2));
    // The profile goes with certain events: this one has its label alone, and ROOM_CHAT, sent
    // without a label, has no properties at all.
    EXPECT_EQ(s.analytics->properties[2], Value::record({{"label", "SUCCESS"}}));
    EXPECT_TRUE(s.analytics->properties[3].isNone());

    login(Value::record({{"uid", 7}, {"sex", ""}, {"vip", 0}}));
    // Starting the session is the last call of a login, so gender is the one before it. An empty
    // sex is reported as m.
    EXPECT_EQ(s.analytics->calls[s.analytics->calls.size() - 2], "gender:m");
}

TEST_F(AnalysisTest, APreferredBackEndTakesEveryReportWithTheLabelMovedIntoTheProfile) {
    auto preferred = std::make_shared<PreferredRecorder>();
    AnalysisUtil::setPreferredBackend(preferred);
    AnalysisUtil::init();
    Model::instance().setData("USER_DATA", Value::record({{"uid", 1}, {"win", 0}, {"lose", 0}}));
    AnalysisUtil::onEvent("EVT_LOGIN_SUCCESS", "LOGIN_TYPE_GUEST");
    AnalysisUtil::onEvent("NORMAL_HALL_LIST_VIEW_MODE", "TABLE");
    ASSERT_EQ(preferred->ids.size(), 2u);
    // For an event with a profile the label becomes a property and the separate label stays unset.
    // The second event has no profile, so its label is passed on its own.
    EXPECT_EQ(preferred->labels[0], std::nullopt);
    EXPECT_EQ(preferred->properties[0]["label"].asText(), "LOGIN_TYPE_GUEST");
    EXPECT_EQ(preferred->properties[0]["win_pct"].asText(), "0.00");
    EXPECT_EQ(preferred->labels[1], "TABLE");
    EXPECT_TRUE(s.analytics->calls.empty()) << "the standard back end is not used";
}

TEST_F(AnalysisTest, AFailingOrUnsupportedBackEndNeverReachesTheCaller) {
    // Built with false to report itself as unsupported, and throws when an event is logged.
    struct Failing : testsupport::RecordingAnalytics {
        Failing() : RecordingAnalytics(false) {}
        void logEvent(const std::string&, const Value&) override {
            throw std::runtime_error("back end down");
        }
    };
    auto failing = std::make_shared<Failing>();
    AnalysisUtil::setStandardBackend(failing);
    AnalysisUtil::init();
    EXPECT_FALSE(AnalysisUtil::initialized());
    // The event still reaches the back end although initialized() is false. The exception ends in
    // the log, as the next check shows.
    EXPECT_NO_THROW(AnalysisUtil::onEvent("ROOM_CHAT"));
    EXPECT_TRUE(s.scope.log->contains("back end down"));
    login(Value::record({{"uid", 1}}));
    EXPECT_TRUE(failing->calls.empty()) << "no session handlers without support";
}

// Each call of texture() makes a new 2 x 2 texture, so entries can be told apart by pointer.
struct PhotoCacheTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless;
    PhotoCache& cache = PhotoCache::instance();
    platform::TexturePtr texture() {
        return platform::Texture::fromPixels(headless.device(), platform::PixelBuffer(2, 2));
    }
};

TEST_F(PhotoCacheTest, TheFirstEntryNotInUseIsEvictedAtTheLimitElseTheCacheGrows) {
    // A weak pointer watches the first texture without keeping it alive. Once the loop's own t is
    // gone, the cache holds the last owner.
    std::weak_ptr<platform::Texture> oldest;
    for (int i = 0; i < 100; ++i) {
        auto t = texture();
        if (i == 0) {
            oldest = t;
        }
        cache.addToCache(std::to_string(i), t);
    }
    auto kept = texture();
    cache.addToCache("5", kept);
    EXPECT_NE(cache.getCache("5")->texture, kept) << "an id already cached keeps its first texture";
    EXPECT_EQ(kept.use_count(), 1) << "the given texture stays the caller's";

    cache.addToCache("100", texture());  // all in use: grows
    EXPECT_EQ(cache.size(), 101u);
    EXPECT_FALSE(oldest.expired());
    // getCache marks the entry as in use, so the flag has to be cleared on the entry it returns,
    // after the call.
    cache.getCache("0")->using_ = false;
    cache.getCache("1")->using_ = false;
    cache.getCache("2")->using_ = false;
    cache.getCache("1");  // taken again: in use
    // Entry 0 is the first free one and leaves, which keeps the size at 101 - 1 + 1. Entry 2 is
    // free as well but stays until the next addition.
    cache.addToCache("101", texture());
    EXPECT_EQ(cache.size(), 101u) << "one eviction per addition";
    EXPECT_FALSE(cache.hasCache("0"));
    EXPECT_TRUE(oldest.expired()) << "the evicted texture is disposed";
    cache.addToCache("102", texture());
    // Entry 1 is older than 2 but was taken again, so the search passes over it and 2 goes.
    EXPECT_TRUE(cache.hasCache("1"));
    EXPECT_FALSE(cache.hasCache("2"));

    cache.removeFromCache("50");  // in use, removed anyway
    cache.removeFromCache("nobody");
    EXPECT_FALSE(cache.hasCache("50"));
    EXPECT_EQ(cache.getCache("nobody"), nullptr);
    // Back from 101 to 100 through the removal of "50"; the unknown id changes nothing.
    EXPECT_EQ(cache.size(), 100u);
}

}  // namespace
