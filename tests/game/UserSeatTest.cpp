#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "SeatViewsTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/PhotoCache.h"
#include "game/screens/component/common/PoolManager.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/UserDataUtil.h"
#include "support/HeadlessApp.h"

namespace {

using game::UserSeat;

class UserSeatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(h.app);
        testsupport::setOwnPlayer(5000);
        UserSeat::init();
        seat = std::make_shared<UserSeat>(3);
        h.stage().addChild(seat);
        h.driver.advanceFrames(3);  // set-up and the one-frame drawing of the sit-down picture
    }
    void TearDown() override { seat->removeFromParent(); }
    std::shared_ptr<game::TableUserData> sit(const std::string& photo, const std::string& gender = "m",
                                             int uid = 7) {
        auto record = testsupport::tablePlayer(3, uid, "bob", 900, 1, photo, gender);
        seat->setSeatData(record);
        seat->sitDownAnimation(0);
        h.driver.advanceFrames(3);
        return record;
    }

    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp h{960, 640, 52};
    testsupport::GameServices services{h.app};
    std::shared_ptr<UserSeat> seat;
};

TEST(UserSeatRules, PhotoAddressesAndDefaultPhotos) {
    struct Case {
        std::string url, location, expected;
    };
    const Case cases[] = {
        {"http://p.example/u/7", "LOGIN_INTERNATIONAL", "http://p.example/u/7?width=100&height=100"},
        {"http://p.example/u/7/50", "LOGIN_DOMESTIC", "http://p.example/u/7/100"},
        {"http://p.example/50/u/7abc", "", "http://p.example/50/u/7/100"},
        {"http://p.example/u/7", "", "http://p.example/u/7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::UserDataUtil::largePhotoUrl(c.url, c.location), c.expected)
            << c.url << " " << c.location;
    }
    EXPECT_EQ(UserSeat::defaultPhotoName("m"), "room-default-male-photo");
    for (const char* gender : {"f", "", "x"}) {
        EXPECT_EQ(UserSeat::defaultPhotoName(gender), "room-default-female-photo") << gender;
    }
}

// Which picture an occupied seat shows: the cached photo, a built-in avatar, or the gender's default while
// an address loads.
TEST_F(UserSeatTest, ThePhotoRule) {
    struct Case {
        const char* photo;
        const char* gender;
        const char* picture;  // the atlas picture the seat shows
        bool downloads;
    };
    const Case cases[] = {
        {"12345", "m", nullptr, false},  // five characters: an avatar number the atlas lacks
        {"4", "m", "imgface_4", false},
        {"", "m", "room-default-male-photo", false},
        {"", "f", "room-default-female-photo", false},
        {"99999", "f", "room-default-female-photo", false},
        {"http:/", "m", "room-default-male-photo", true},  // six characters: an address
    };
    for (const Case& c : cases) {
        sit(c.photo, c.gender);
        const char* expected = c.picture ? c.picture : "room-default-male-photo";
        EXPECT_EQ(seat->seatPictureTexture(), game::MainAtlas::texture(expected))
            << c.photo << " " << c.gender;
        EXPECT_FALSE(seat->showsSitDownPicture());
        EXPECT_EQ(std::holds_alternative<game::PhotoLoader::UrlDataPtr>(seat->photoLoader()->data()),
                  c.downloads)
            << c.photo;
        seat->cleanUp();
    }
    // A cached photo wins over any address, without a download; an address is written back adjusted (the
    // shipped configuration logs in internationally).
    framework::PhotoCache::instance().addToCache("77", game::MainAtlas::texture("imgface_9"));
    sit("http://p.example/u/77/50", "m", 77);
    EXPECT_EQ(seat->seatPictureTexture(), game::MainAtlas::texture("imgface_9"));
    EXPECT_FALSE(std::holds_alternative<game::PhotoLoader::UrlDataPtr>(seat->photoLoader()->data()));
    EXPECT_EQ(seat->seatData()->photoUrl, "http://p.example/u/77/50?width=100&height=100");
    framework::PhotoCache::instance().removeFromCache("77");
}

TEST_F(UserSeatTest, WinStatusAndFrames) {
    sit("4");
    struct Case {
        int cardType;
        const char* status;
    };
    for (const Case c : {Case{0, "Win"}, Case{1, "Win"}, Case{2, "High card"}, Case{11, "Royal flush"}}) {
        seat->setCardType(c.cardType);
        seat->playWinAnimation();
        EXPECT_EQ(seat->statusText(), c.status) << c.cardType;
    }
    // Wins in a row replace the frame rather than stack frames.
    int frames = 0;
    for (const auto& child : seat->children()) {
        if (auto* group = dynamic_cast<platform::DisplayObjectContainer*>(child.get())) {
            for (const auto& inner : group->children()) {
                frames += dynamic_cast<game::SmallWinAnimation*>(inner.get()) != nullptr;
            }
        }
    }
    EXPECT_EQ(frames, 1);
    game::SmallWinAnimation* frame = seat->winAnimation();
    seat->stopWinAnimation();
    EXPECT_EQ(seat->winAnimation(), nullptr);
    EXPECT_FALSE(seat->showsStatus());
    // A replaced frame goes back to the shared pool before the next is taken, so one frame served all four.
    EXPECT_EQ(game::PoolManager::winAnimationPool().heldCount(), 1u);
    EXPECT_EQ(game::PoolManager::winAnimationPool().retrive().get(), frame);
}

TEST_F(UserSeatTest, TheTurnBorderGoesBackOnceAfterItsFade) {
    sit("4");
    seat->startTimer();
    game::SeatTimer* border = seat->seatTimer();
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(seat->getChildIndex(border), 0) << "below everything";
    seat->stopTimer();
    seat->stopTimer();  // again while it fades
    h.driver.advance(600);
    EXPECT_EQ(seat->seatTimer(), nullptr);
    EXPECT_EQ(border->parent(), nullptr);
    seat->stopTimer();  // nothing on the seat: nothing happens
    // Back in the shared pool, once: the next seat whose turn starts takes the same border.
    EXPECT_EQ(game::PoolManager::seatTimerPool().heldCount(), 1u);
    EXPECT_EQ(game::PoolManager::seatTimerPool().retrive().get(), border);
}

// A turn that comes back to the seat while its last border still fades (the last to act on one street is the
// first on the next) gets a whole new border, over the fading one, which leaves when its fade ends.
TEST_F(UserSeatTest, ATurnBackWithinTheFadeStartsANewBorder) {
    sit("4");
    seat->startTimer();
    game::SeatTimer* first = seat->seatTimer();
    h.driver.advance(2000);
    seat->stopTimer();
    h.driver.advance(100);
    seat->startTimer();
    game::SeatTimer* second = seat->seatTimer();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->running());
    EXPECT_EQ(second->color(), 0x00ff00u);
    ASSERT_EQ(seat->fadingTimers().size(), 1u);
    EXPECT_EQ(seat->fadingTimers()[0].get(), first);
    EXPECT_EQ(seat->getChildIndex(second), 0) << "both below the seat's parts";
    EXPECT_EQ(seat->getChildIndex(first), 1);
    h.driver.advance(500);
    EXPECT_TRUE(seat->fadingTimers().empty());
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(seat->seatTimer(), second);
    EXPECT_TRUE(second->running()) << "the new turn runs on";
    seat->stopTimer();
    h.driver.advance(600);
    EXPECT_EQ(game::PoolManager::seatTimerPool().heldCount(), 2u);
}

TEST_F(UserSeatTest, StandingUpDuringTheSitDownSlideEndsEmpty) {
    auto record = testsupport::tablePlayer(3, 7, "bob", 900, 1, "4");
    record->vip = 1;
    seat->setSeatData(record);
    seat->sitDownAnimation(0.5);
    h.driver.advance(200);
    seat->cleanUp();
    seat->standUpAnimation();
    h.driver.advance(700);
    EXPECT_TRUE(seat->showsSitDownPicture());
    EXPECT_FALSE(seat->isSliding());
    EXPECT_EQ(seat->seatPictureTexture() != nullptr, true);
}

TEST_F(UserSeatTest, GiftsAndTheOwnCards) {
    sit("4");
    seat->addGift(5);
    EXPECT_EQ(seat->giftButton()->parent(), nullptr);
    EXPECT_NE(seat->giftSprite()->parent(), nullptr);
    EXPECT_EQ(seat->seatData()->giftId, 5);
    seat->addGift(0);
    EXPECT_NE(seat->giftButton()->parent(), nullptr);
    EXPECT_EQ(seat->giftSprite()->parent(), nullptr);

    // The own seat's fanned cards stay at the end of a hand and come back to the centre when emptied.
    seat->cleanUp();
    sit("4", "m", 1000);
    ASSERT_TRUE(seat->isSelf());
    const auto& hand = seat->handCard();
    hand->setPosition(148, 96);
    hand->setHandCardShowingPosition();
    seat->refresh();
    EXPECT_EQ(hand->x(), 148);
    seat->cleanUp();
    EXPECT_EQ(hand->x(), UserSeat::SEAT_WIDTH / 2.0);
    EXPECT_EQ(hand->handCardV()[0]->rotation(), 0);
}

// Another player's cards face up on the seat, turned at the showdown or shown after the hand, are not
// lain over by the seat's gift: it is put away until the hand's end. The own seat's cards lie beside it, so
// its gift stays.
TEST_F(UserSeatTest, CardsFaceUpOnAnotherPlayersSeatPutItsGiftAway) {
    sit("4");
    const auto giftShown = [&] {
        return seat->giftButton()->parent() && seat->giftButton()->parent()->visible();
    };
    ASSERT_TRUE(giftShown());
    seat->setCompulsoryShowHandCard(true);
    EXPECT_FALSE(giftShown()) << "turned at the showdown";
    seat->refresh();
    seat->setCompulsoryShowHandCard(false);
    EXPECT_TRUE(giftShown()) << "back with the hand's end";
    game::ShowHandCardData shown;
    shown.seatId = 3;
    shown.card1 = 4 * 256 + 14;
    shown.card2 = 3 * 256 + 14;
    seat->showHandCard(shown);
    EXPECT_FALSE(giftShown()) << "shown after the hand";
    seat->refresh();
    EXPECT_TRUE(giftShown());

    seat->cleanUp();
    sit("4", "m", 1000);
    seat->setCompulsoryShowHandCard(true);
    EXPECT_TRUE(giftShown()) << "the own seat";
}

}  // namespace
