/*
 * Puts hall tables built from room records on a test stage and checks what they show: seat
 * markers, player photos, labels, flag icons and the dealer. A record goes in through setData,
 * addUserPhoto enlarges the photos with a short pop-in, downloads are asked for only after that,
 * and addDefaultPhoto shrinks the photos and cancels what is still loading. The photo cache, the
 * label and flag pools, the configuration and the event context are shared beyond a single table.
 * The tests therefore compare pool counts with a count taken earlier, or use uids of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include "HallTablesTestSupport.h"
#include "framework/core/model/Model.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/common/PoolManager.h"
#include "game/screens/component/normalHall/tableMode/TableRender.h"
#include "game/util/DealerUtil.h"
#include "game/util/MainAtlas.h"
#include "platform/ui/Label.h"

using framework::Value;
using game::HallImageLoader;
using game::PhotoLoader;
using game::TableRender;
using testsupport::HallTablesFixture;

namespace {

struct TableRenderTest : HallTablesFixture {
    TableRenderTest() { TableRender::init(); }

    // The record is set before the table joins the stage, and validate runs at once, so a test can
    // read positions and visibility without advancing the driver. The stage holds a share of the
    // table too: dropping the returned pointer does not destroy it until removeChild is called.
    std::shared_ptr<TableRender> table(const nlohmann::json& record) {
        auto t = std::make_shared<TableRender>();
        t->setData(std::any(value(record)));
        h.stage().addChild(t);
        t->validate();
        return t;
    }
    // Places are collected in ascending order, so an expected list must be sorted to compare
    // equal.
    static std::vector<int> markerPlaces(const TableRender& t) {
        std::vector<int> places;
        for (int p = 0; p < 9; ++p) {
            if (t.markerAt(p)->visible()) {
                places.push_back(p);
            }
        }
        return places;
    }
    static bool shows(const HallImageLoader& photo, const std::string& texture) {
        return photo.image() && photo.image()->texture() == game::MainAtlas::texture(texture);
    }
    // Null means either that the source is of another kind, such as a cached entry, or that it
    // holds an empty address pointer. The result is borrowed from the photo's source, so read it
    // before the source changes.
    static const PhotoLoader::UrlData* request(const HallImageLoader& photo) {
        const auto* url = std::get_if<PhotoLoader::UrlDataPtr>(&photo.source());
        return url && *url ? url->get() : nullptr;
    }
    // Grows the table's photos and lets the 0.3 s pop-in end.
    void grow(TableRender& t) {
        t.addUserPhoto();
        h.driver.advance(350);
    }
    // A label counts only while it has a parent, so one that a photo still refers to but that has
    // left the display is not counted.
    int labelsShown(const TableRender& t) const {
        int n = 0;
        for (int p = 0; p < 9; ++p) {
            n += t.photoAt(p)->nameLabel() != nullptr && t.photoAt(p)->nameLabel()->parent() != nullptr;
        }
        return n;
    }
};

TEST_F(TableRenderTest, SeatPlacesMarkersAndTheBarFollowTheRecord) {
    struct Case {
        int pc, all;
        nlohmann::json users;
        std::vector<int> markers;
        bool fill, yellow;
    };
    // A place is the seat id less one. The bar is filled as soon as somebody sits, and turns
    // yellow only when the count reaches the size: 2 of 2 is yellow, 3 of 9 is merely filled.
    const std::vector<Case> cases = {
        {2, 0, nlohmann::json::array(), {2, 6}, false, false},
        {5, 0, nlohmann::json::array(), {0, 2, 4, 6, 8}, false, false},
        // Seat ids 3 and 7 sit at places 2 and 6: a full two-seat table.
        {2, 2, {user(3, 41, "1"), user(7, 42, "2", "Eve", "f")}, {}, true, true},
        // Seat ids outside 1 to 9 have no place; the others hide their marker.
        {9,
         3,
         {user(1, 43, "1"), user(0, 44, "2"), user(10, 45, "3")},
         {1, 2, 3, 4, 5, 6, 7, 8},
         true,
         false},
        // A size other than 2, 5 and 9 has no markers.
        {7, 0, nlohmann::json::array(), {}, false, false},
    };
    for (const Case& c : cases) {
        // room takes the number of players before the table size, the reverse of the order in
        // Case.
        auto t = table(room(10001, c.all, c.pc, 100, 1, c.users));
        EXPECT_EQ(markerPlaces(*t), c.markers) << "pc " << c.pc << " all " << c.all;
        EXPECT_EQ(t->bar()->isEnabled(), c.fill) << c.pc;
        EXPECT_EQ(t->showsFullFill(), c.yellow) << c.pc;
        int photos = 0;
        for (int p = 0; p < 9; ++p) {
            photos += t->photoAt(p)->visible();
        }
        EXPECT_EQ(photos, static_cast<int>(TableRender::seatsOf(t->record()).size()));
        // Takes the table off the stage before the next case adds its own; t keeps it alive until
        // the iteration ends.
        h.stage().removeChild(t.get());
    }
    // The seated players of the two-seat table, small and dark.
    auto two = table(room(10002, 2, 2, 100, 1, {user(3, 41, "1"), user(7, 42, "2", "Eve", "f")}));
    EXPECT_TRUE(shows(*two->photoAt(2), "hall-default-male-photo-dark"));
    EXPECT_TRUE(shows(*two->photoAt(6), "hall-default-female-photo-dark"));
    EXPECT_EQ(two->photoAt(2)->imageWidth(), 48);
    EXPECT_FALSE(two->photoAt(2)->frame()->visible());
    // A photo's origin is its centre: 34 is half of the 68 units that an enlarged picture
    // measures, so the position is the same for the small and the large form.
    EXPECT_DOUBLE_EQ(two->photoAt(2)->x(), 216 + 34);
    EXPECT_DOUBLE_EQ(two->photoAt(2)->y(), 20 + 34);
}

TEST_F(TableRenderTest, EveryKindOfPictureAndOnlyPhotoAddressesAreFetched) {
    const std::string photo = web.photoUrl("51");
    const std::string missing = web.missingPhotoUrl("54");
    const std::string stalled = web.stallingPhotoUrl("55");
    auto t = table(room(
        10003, 8, 9, 100, 1,
        {user(1, 51, photo, "Ana"), user(2, 52, "1", "Ben"), user(3, 53, "20", "Cleo", "f"),
         user(4, 54, missing, "Dario"), user(5, 55, stalled, "Eva", "f"), user(6, 56, "99999", "Finn", "f"),
         user(7, 57, "file:///etc/hostname", "Gus"), user(8, 58, "", "Hana")}));
    // These are the players whose picture is an address. The cache is one instance for the whole
    // process, so an entry left under such a uid could change what a later test sees.
    for (const char* uid : {"51", "54", "55", "57"}) {
        forgetLater(uid);
    }
    t->addUserPhoto();
    // Pop-in: large, framed, named, from 0.1 of their size, with no request yet.
    EXPECT_DOUBLE_EQ(t->photoAt(0)->scaleX(), 0.1);
    EXPECT_EQ(t->photoAt(0)->imageWidth(), 68);
    EXPECT_TRUE(t->photoAt(0)->frame()->visible());
    // The request must wait for the end of the pop-in; the same check after 350 ms finds it.
    EXPECT_EQ(request(*t->photoAt(0)), nullptr);
    EXPECT_EQ(labelsShown(*t), 8);
    EXPECT_TRUE(shows(*t->photoAt(1), "imgface_1"));
    EXPECT_TRUE(shows(*t->photoAt(2), "imgface_20"));
    EXPECT_TRUE(shows(*t->photoAt(5), "hall-default-female-photo")) << "no such face";
    EXPECT_TRUE(shows(*t->photoAt(7), "hall-default-male-photo")) << "no picture";
    EXPECT_TRUE(shows(*t->photoAt(0), "hall-default-male-photo")) << "until the download";
    h.driver.advance(350);
    EXPECT_DOUBLE_EQ(t->photoAt(0)->scaleX(), 1);

    // The shipped configuration's international rule asks for 100 × 100.
    ASSERT_NE(request(*t->photoAt(0)), nullptr);
    EXPECT_EQ(request(*t->photoAt(0))->url, photo + "?width=100&height=100");
    EXPECT_EQ(request(*t->photoAt(0))->uid, 51);
    for (int place : {1, 2, 5, 7}) {
        EXPECT_EQ(request(*t->photoAt(place)), nullptr) << place;
    }
    // Each address has its own end condition: 51 must be in the cache, 54 must have been asked for
    // and have finished loading, and 55 need only have been asked for, since its download never
    // completes.
    ASSERT_TRUE(testsupport::pumpUntil(h, [&] {
        return framework::PhotoCache::instance().hasCache("51") && web.photoGets("54") == 1 &&
               web.photoGets("55") == 1 && !t->photoAt(3)->isLoading();
    }));
    EXPECT_NE(t->photoAt(0)->image()->texture(), game::MainAtlas::texture("hall-default-male-photo"));
    EXPECT_EQ(t->photoAt(0)->image()->texture(), framework::PhotoCache::instance().getCache("51")->texture);
    // A 404 keeps the picture and caches nothing; a stalled photo keeps it while it waits; a file address is
    // never opened and leaves the default.
    EXPECT_TRUE(shows(*t->photoAt(3), "hall-default-male-photo"));
    EXPECT_FALSE(framework::PhotoCache::instance().hasCache("54"));
    EXPECT_TRUE(t->photoAt(4)->isLoading());
    EXPECT_TRUE(shows(*t->photoAt(4), "hall-default-female-photo"));
    EXPECT_FALSE(t->photoAt(6)->isLoading());
    EXPECT_TRUE(shows(*t->photoAt(6), "hall-default-male-photo"));
    EXPECT_EQ(web.photoGetLog().size(), 3u) << "one GET each for the three loopback addresses";
    EXPECT_EQ(web.photoGets("51"), 1);

    // A shrink cancels the stalled download and lets go of the cached photo.
    auto entry = framework::PhotoCache::instance().getCache("51");
    t->addDefaultPhoto();
    EXPECT_FALSE(entry->using_);
    EXPECT_FALSE(t->photoAt(4)->isLoading());
    EXPECT_EQ(labelsShown(*t), 0);
    // Growing again shows the cached photo at once and asks for none; the 404 is tried again.
    t->addUserPhoto();
    EXPECT_EQ(t->photoAt(0)->image()->texture(), entry->texture);
    EXPECT_TRUE(entry->using_);
    h.driver.advance(350);
    // Waiting for the second requests of 54 and 55 gives a wrong repeat request for 51 time to
    // show up before its count is checked.
    ASSERT_TRUE(
        testsupport::pumpUntil(h, [&] { return web.photoGets("54") == 2 && web.photoGets("55") == 2; }));
    EXPECT_EQ(web.photoGets("51"), 1);
}

TEST_F(TableRenderTest, AShrinkDuringThePopInStartsNoDownloadAndReturnsEveryLabel) {
    auto t =
        table(room(10004, 2, 5, 100, 1, {user(1, 61, web.photoUrl("61")), user(3, 62, web.photoUrl("62"))}));
    // The pool may already hold labels from earlier tests, so the later checks are relative to
    // this count.
    const std::size_t pooledBefore = game::PoolManager::nameLabelPool().heldCount();
    t->addUserPhoto();
    t->addUserPhoto();  // growing twice: still one label per seat
    EXPECT_EQ(labelsShown(*t), 2);
    // Labels come from the pool first and are created only when it runs out. With 5 held before, 3
    // remain and 3 + 2 = 5; with 1 held before, none remains and 0 + 2 = 2, the larger of 1 and 2.
    EXPECT_EQ(game::PoolManager::nameLabelPool().heldCount() + 2, std::max<std::size_t>(pooledBefore, 2));
    // The name goes above the frame at place 0 and below it at place 2.
    const HallImageLoader& top = *t->photoAt(0);
    const HallImageLoader& side = *t->photoAt(2);
    ASSERT_NE(top.nameLabel(), nullptr);
    EXPECT_EQ(top.nameLabel()->text(), "Nick");
    EXPECT_TRUE(top.nameLabel()->visible());
    EXPECT_GT(top.nameLabel()->width(), 10);
    EXPECT_NEAR(top.nameLabel()->x() + top.nameLabel()->width() / 2, 0, 1) << "centred over the frame";
    // The frame reaches from -34 to 34 around the photo's origin, so a label above it ends before
    // -34 and a label below it starts after 34.
    EXPECT_LT(top.nameLabel()->y() + top.nameLabel()->height(), -34 + 0.01);
    EXPECT_GT(side.nameLabel()->y(), 34 - 0.01);
    // Half of the 0.3 s pop-in. The shrink comes in the middle, and the following 400 ms run past
    // the time when the pop-in would have ended and started the downloads.
    h.driver.advance(150);
    t->addDefaultPhoto();
    h.driver.advance(400);
    EXPECT_EQ(labelsShown(*t), 0);
    EXPECT_EQ(game::PoolManager::nameLabelPool().heldCount(), std::max<std::size_t>(pooledBefore, 2));
    for (int place : {0, 2}) {
        EXPECT_EQ(request(*t->photoAt(place)), nullptr) << place;
        EXPECT_FALSE(t->photoAt(place)->isLoading());
        EXPECT_DOUBLE_EQ(t->photoAt(place)->scaleX(), 1);
    }
    EXPECT_TRUE(web.photoGetLog().empty());
}

TEST_F(TableRenderTest, TheDomesticRuleAsksForTheHundredPixelForm) {
    testsupport::TempFolder folder;
    std::ifstream in(POKER_TEST_ASSETS_DIR "/game-config.xml");
    std::string config((std::istreambuf_iterator<char>(in)), {});
    // The 19 is the length of LOGIN_INTERNATIONAL. If the shipped configuration no longer contains
    // that word, find returns npos and replace throws, so the test fails instead of running with
    // the wrong rule.
    config.replace(config.find("LOGIN_INTERNATIONAL"), 19, "LOGIN_DOMESTIC");
    // The stream is a temporary, so the file is closed and complete before the configuration is
    // read from it.
    std::ofstream(folder / "game-config.xml") << config;
    framework::RuntimeInfo::setConfigurationFile(folder / "game-config.xml");
    framework::RuntimeInfo::instance().initialize(h.app, framework::InternalTestAccess::key());
    // Only the requested address matters here, so no picture has to arrive. A last path part that
    // is a size, 50, becomes 100; a file name such as 72.png stays as it is.
    auto t =
        table(room(10005, 2, 9, 100, 1,
                   {user(1, 71, "http://127.0.0.1:1/u/71/50"), user(2, 72, "http://127.0.0.1:1/u/72.png")}));
    grow(*t);
    ASSERT_NE(request(*t->photoAt(0)), nullptr);
    EXPECT_EQ(request(*t->photoAt(0))->url, "http://127.0.0.1:1/u/71/100");
    ASSERT_NE(request(*t->photoAt(1)), nullptr);
    EXPECT_EQ(request(*t->photoAt(1))->url, "http://127.0.0.1:1/u/72.png");
    t->addDefaultPhoto();
    // The configuration path is static and would otherwise still point into this test's temporary
    // folder.
    framework::RuntimeInfo::setConfigurationFile({});
}

TEST_F(TableRenderTest, LabelsFlagIconsAndTheDealerOfEveryTable) {
    auto t = table(room(10006, 3, 9, 2500, 4));
    t->addLabels();
    EXPECT_TRUE(t->roomIdLabel()->visible());
    EXPECT_EQ(t->roomIdLabel()->text(), "Table ID:10006");
    EXPECT_EQ(t->playersLabel()->text(), "3 / 9");
    EXPECT_EQ(t->blindsLabel()->text(), "$2500/$5000");
    EXPECT_NEAR(t->roomIdLabel()->x() + t->roomIdLabel()->width() / 2, 0, 0.5);
    // Flag 4 is drawn as 2; a record of the same display flag keeps the icon, another code gives it back.
    ASSERT_NE(t->flagIcon(), nullptr);
    EXPECT_EQ(t->flagIconFlag(), 2);
    platform::Image* icon = t->flagIcon();
    EXPECT_LT(icon->y() + icon->height(), t->roomIdLabel()->y() + 0.01);
    // Flag 2 is drawn as 2, just like flag 4 before it, so the very same icon object must stay.
    t->setData(std::any(value(room(10007, 0, 9, 100, 2))));
    EXPECT_EQ(t->flagIcon(), icon);
    t->setData(std::any(value(room(10008, 0, 9, 100, 1))));
    EXPECT_EQ(t->flagIcon(), nullptr);
    EXPECT_EQ(game::PoolManager::getRoomFlag(2).heldCount(), 1u);
    t->removeLabels();
    // The second call finds the labels already removed and must change nothing.
    t->removeLabels();
    EXPECT_FALSE(t->roomIdLabel()->visible());

    // The default dealer (4 in English), then a change that reaches a table off the stage too.
    EXPECT_EQ(t->dealerId(), 4);
    EXPECT_DOUBLE_EQ(t->dealer()->scaleX(), TableRender::DEALER_SCALE);
    EXPECT_DOUBLE_EQ(t->dealer()->y(), game::DealerUtil::getHallDealerY(4));
    // Never added to the stage, so it shows that listening for the dealer does not depend on being
    // displayed.
    auto offStage = std::make_shared<TableRender>();
    context.dispatchEventWith(game::UIEventNames::CONFIRM_DEALER_INFO, false, Value(2));
    for (TableRender* each : {t.get(), offStage.get()}) {
        EXPECT_EQ(each->dealerId(), 2);
        EXPECT_TRUE(each->dealer()->visible());
        EXPECT_DOUBLE_EQ(each->dealer()->y(), game::DealerUtil::getHallDealerY(2));
        EXPECT_NEAR(each->dealer()->x() + each->dealer()->width() / 2, 0, 0.5);
    }
    // A dealer without a picture, already the player's default: none is shown.
    framework::Model::instance().setData(game::ModelKeys::USER_DATA, Value::record({{"defaultHeguan", 99}}));
    context.dispatchEventWith(game::UIEventNames::CONFIRM_DEALER_INFO, false, Value(99));
    EXPECT_FALSE(offStage->dealer()->visible());
    // A destroyed table stops listening.
    offStage.reset();
    // The stage and t each hold a share, so both must go before the table is destroyed and its
    // listener with it.
    h.stage().removeChild(t.get());
    t.reset();
    EXPECT_FALSE(context.hasEventListener(game::UIEventNames::CONFIRM_DEALER_INFO));
}

TEST_F(TableRenderTest, ThePhotoLetsGoOfCachedEntriesAndKeepsItsPictureOnFailure) {
    HallImageLoader photo;
    photo.setImageSize(68, 68);
    auto texture = platform::Texture::empty(h.app.backend().renderDevice(), 10, 10);
    framework::PhotoCache::instance().addToCache("81", texture);
    forgetLater("81");
    auto entry = framework::PhotoCache::instance().getCache("81");
    photo.setSource(entry);
    EXPECT_EQ(photo.image()->texture(), texture);
    photo.setSource(entry);  // the same source: nothing changes
    EXPECT_TRUE(entry->using_);
    // Changing to an address releases the cached entry at once, while its texture stays on display
    // until a download succeeds.
    photo.setSource(
        std::make_shared<PhotoLoader::UrlData>(PhotoLoader::UrlData{82, web.missingPhotoUrl("82")}));
    EXPECT_FALSE(entry->using_);
    EXPECT_EQ(photo.requestedUid(), 82);
    ASSERT_TRUE(testsupport::pumpUntil(h, [&] { return !photo.isLoading(); }));
    EXPECT_EQ(photo.image()->texture(), texture) << "the failed download keeps the picture";
    EXPECT_TRUE(framework::PhotoCache::instance().hasCache("81")) << "and disposes nothing";
}

}  // namespace
