/*
 * Checks how SeatManager lays out, fills, turns and empties the seats around a poker table. The
 * two SeatGeometry tests read its static tables and track functions; the others run on a fixture
 * that builds a headless table, logs a made-up table in and steps a manual clock before looking at
 * the seats. SeatManager is reached through static calls, so a test that logs in to a different
 * table calls cleanUp() in between. Seat ids stay with their seats while place ids, 0 to 8, name
 * positions on the screen; the own player's seat belongs on place 4.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

#include "GameTestSupport.h"
#include "SeatViewsTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/data/room/RequestBuyInData.h"
#include "game/screens/component/room/BuyInPopUp.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/SeatTimer.h"
#include "game/screens/component/room/UserSeat.h"
#include "platform/ui/PopUpManager.h"
#include "support/HeadlessApp.h"
#include "support/RoomManagerState.h"

namespace {

using framework::Value;
using game::SeatManager;
using game::UserSeat;
using platform::PopUpManager;

// Owns a complete headless table for one test and records four kinds of bus events. The
// application is declared before the services and the scene because both are built on it, and
// members are destroyed in reverse order.
class SeatManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Comes before the scene is built, because seat, chip and card positions are computed from
        // this scale and stage size. At scale 1 the expected numbers in the tests are plain
        // pixels.
        framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(h.app);
        testsupport::setOwnPlayer(5000);
        framework::Model::instance().setData("USER_IN_ROOM", true);
        // Only these four event types reach the list, so an exact comparison with eventNames()
        // says nothing about events of other types.
        for (const char* name : {"USER_BUY_IN", "OPEN_DIALOG", "SHOW_USER_INFO", "SHOW_TOP_TIP"}) {
            context.addEventListener(
                name, framework::FrameworkContext::Listener(
                          this, [this](const framework::BusEvent& e) { events.push_back(e); }));
        }
        scene = std::make_unique<testsupport::TableScene>(h.app);
    }
    void TearDown() override {
        // Pop-ups are held by a static manager, not by the scene, so they are cleared separately
        // and before the scene that they were opened over goes away.
        PopUpManager::removeAllPopUps();
        scene.reset();
    }
    // Logs a table in and lets one second pass on the manual clock, so that the tests compare
    // resting positions and not seats that are still sliding.
    void login(const game::LoginSuccData& data) {
        SeatManager::handleLoginSucc(data);
        h.driver.advance(1000);  // the seats' set-up, the ring's turn and the slides
    }
    // Returns the event types in order of arrival. Events pile up until a test clears the list, so
    // a test that cares about one action clears it just before.
    std::vector<std::string> eventNames() const {
        std::vector<std::string> names;
        for (const auto& e : events) {
            names.push_back(e.type);
        }
        return names;
    }
    // Dereferences the seat without a check, so the id has to name an existing seat; the tests use
    // 0 to 8.
    static UserSeat& seat(int id) { return *SeatManager::getUserSeat(id); }

    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp h{960, 640, 52};
    framework::FrameworkContext context;
    testsupport::GameServices services{h.app};
    std::unique_ptr<testsupport::TableScene> scene;
    std::vector<framework::BusEvent> events;
};

TEST(SeatGeometry, TablesFollowTheStageAndTheLayoutScale) {
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp h{960, 640, 52};
    struct Case {
        double scale, width, height;
        platform::Point seat4, chip4, pot0, deal4, deck;
    };
    // The second row is the first with all lengths doubled, for example seat place 4 at (426, 384)
    // and then at (852, 768), so a position that ignores the layout scale fails in the second
    // round.
    const Case cases[] = {
        {1, 960, 640, {426, 384}, {542, 384}, {444, 208}, {382, 384}, {468, 184}},
        {2, 1920, 1280, {852, 768}, {1084, 768}, {888, 416}, {764, 768}, {936, 368}},
    };
    for (const Case& c : cases) {
        // The order matters: scale and stage size first, then the seat's own measures, then the
        // manager's tables, each step using what the one before has set.
        framework::RuntimeInfo::setLayoutStatics(c.scale, c.width, c.height,
                                                 framework::InternalTestAccess::key());
        UserSeat::init();
        game::GameRoomScreen screen;
        SeatManager::initialize(screen, 0);
        EXPECT_EQ(SeatManager::seatPositionV()[4], c.seat4) << c.scale;
        EXPECT_EQ(SeatManager::chipPositionV()[4], c.chip4) << c.scale;
        EXPECT_EQ(SeatManager::potPositionV()[0], c.pot0) << c.scale;
        EXPECT_EQ(SeatManager::dealCardPositionV()[4], c.deal4) << c.scale;
        // Indexes 0 to 8 are the seats' places; index 9 is the deck from which the cards are
        // dealt.
        EXPECT_EQ(SeatManager::dealCardPositionV()[9], c.deck) << c.scale;
        ASSERT_EQ(SeatManager::showHandCardAnimationDataV().size(), 9u);
        const auto& place1 = SeatManager::showHandCardAnimationDataV()[1];
        EXPECT_NEAR(place1.rotation, -125 * std::numbers::pi / 180, 1e-9);
        // Destinations are whole pixels: -64 at scale 1 and -128 at scale 2. The rotation above is
        // the same at both scales, since an angle does not grow with the layout.
        EXPECT_EQ(place1.destX, static_cast<int>(-64 * c.scale));
        EXPECT_EQ(place1.destY, static_cast<int>(164 * c.scale));
        EXPECT_EQ(SeatManager::showHandCardAnimationDataV()[0].destX, UserSeat::SEAT_WIDTH / 2);
        // The tables are static, so they are reset before the next scale is tried.
        testsupport::resetRoomManagers();
    }
}

// Tables of nine, five and two seats use fixed seat ids, and a count without a layout, such as 6,
// gives an empty list. A track lists the places that a seat passes, without its starting place but
// with its last one.
TEST(SeatGeometry, SeatListsAndTracks) {
    EXPECT_EQ(SeatManager::seatListFor(9), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(SeatManager::seatListFor(5), (std::vector<int>{0, 2, 4, 6, 8}));
    EXPECT_EQ(SeatManager::seatListFor(2), (std::vector<int>{2, 6}));
    EXPECT_TRUE(SeatManager::seatListFor(6).empty());
    struct Case {
        int place, own;
        std::vector<int> track;
    };
    // A seat moves by 4 - own places, the sign giving the direction. From place 0 with own 7 that
    // is -3, so it passes 8, 7 and 6; from place 8 with own 0 it is +4, so it passes 0, 1, 2 and
    // 3. With own 4 nothing moves and the track is empty.
    const Case cases[] = {
        {7, 7, {6, 5, 4}},    {0, 7, {8, 7, 6}}, {1, 1, {2, 3, 4}}, {8, 0, {0, 1, 2, 3}},
        {4, 8, {3, 2, 1, 0}}, {5, 5, {4}},       {3, 3, {4}},       {2, 4, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SeatManager::turnTrack(c.place, c.own), c.track) << c.place << " " << c.own;
    }
}

// The player found on seat P at the table login: every seat moves by 4 − P places and ends on its place.
TEST_F(SeatManagerTest, TheRingTurnsTheOwnSeatToTheFront) {
    // The second player sits two seats further on, wrapping past seat 8: with own 8 that is seat
    // 1. A uid of 1000 marks the own player, which is why selfSeatId follows that entry and not
    // the other one.
    for (int own = 0; own < 9; ++own) {
        login(testsupport::tableLogin(9, {testsupport::tablePlayer(own, 1000, "me", 800),
                                          testsupport::tablePlayer((own + 2) % 9, 7, "bob", 900)}));
        EXPECT_EQ(SeatManager::selfSeatId, own);
        EXPECT_EQ(framework::Model::instance().getData("USER_SELF_SEAT_ID").asInteger(-9), own);
        for (int id = 0; id < 9; ++id) {
            // In C++ the remainder of a negative number is negative, so 9 is added before the
            // second remainder. For seat 0 and own 7 the first gives -3 and the result is 6.
            const int place = ((id + 4 - own) % 9 + 9) % 9;
            EXPECT_EQ(seat(id).positionId(), place) << "own " << own << " seat " << id;
            // Compared exactly: a slide has to finish on the stored place itself and not merely
            // close to it.
            EXPECT_EQ((platform::Point{seat(id).x(), seat(id).y()}), SeatManager::seatPositionV()[place])
                << "own " << own << " seat " << id;
        }
        EXPECT_EQ(
            SeatManager::selfSeatArrow() != nullptr && SeatManager::selfSeatArrow()->parent() != nullptr,
            true);
        // Undoes the turn before the next round. The own seat is then back on the place that has
        // its own number, which the following login starts from.
        SeatManager::refresh();
        SeatManager::cleanUp();
        EXPECT_EQ(seat(own).positionId(), own);
    }
}

// Here the turn comes from sitting down at a running table instead of from the login. A straight
// slide from place 0 to place 6 would miss the corner at place 8, and the test tells the two apart
// by sampling the way.
TEST_F(SeatManagerTest, ASeatTravelsOverTheCornersOfItsTrack) {
    login(testsupport::tableLogin(9, {}));
    testsupport::setOwnPlayer(5000);
    game::UserSitDownData sit;
    sit.seatId = 7;
    sit.uid = 1000;
    sit.name = "me";
    sit.seatChips = 500;
    SeatManager::setUserSitDown(sit);
    // Seat 0 passes places 8 and 7 and stops on 6; at a third of the way it is near place 8's corner.
    const auto& places = SeatManager::seatPositionV();
    bool nearEight = false;
    // Forty samples 20 ms apart cover 800 ms, long enough for the slide to end. One sample within
    // 30 pixels of place 8 is enough, since the samples rarely hit the corner exactly.
    for (int i = 0; i < 40; ++i) {
        h.driver.advance(20);
        const platform::Point p{seat(0).x(), seat(0).y()};
        nearEight |= std::hypot(p.x - places[8].x, p.y - places[8].y) < 30;
    }
    EXPECT_TRUE(nearEight);
    EXPECT_EQ((platform::Point{seat(0).x(), seat(0).y()}), places[6]);
    EXPECT_EQ(seat(7).positionId(), 4);
    EXPECT_EQ(SeatManager::selfBuyInChips, 500);
}

TEST_F(SeatManagerTest, TheDealerButtonSitsBesideTheDealersPlace) {
    const double W = UserSeat::SEAT_WIDTH, H = UserSeat::SEAT_HEIGHT;
    // The only player is not the own one, so the ring does not turn and the dealer's seat id can
    // serve directly as an index into the place tables.
    for (int dealer = 0; dealer < 9; ++dealer) {
        login(testsupport::tableLogin(9, {testsupport::tablePlayer(dealer, 7, "bob", 900)}, dealer));
        const auto* button = SeatManager::dealerButton();
        const platform::Point corner = SeatManager::seatPositionV()[dealer];
        const platform::Point deal = SeatManager::dealCardPositionV()[dealer];
        platform::Point expected;
        // Places 0 and 8 have the button beside the seat, level with its lower edge, and places 1
        // and 7 have it below the seat. The remaining places hang it 36 under the card position:
        // for place 4 at scale 1 that is (382, 384) + 36 = (382, 420).
        switch (dealer) {
            case 0:
                expected = {corner.x + W + 8, corner.y + H - button->height()};
                break;
            case 1:
                expected = {corner.x, corner.y + H + 8};
                break;
            case 7:
                expected = {corner.x + W - button->width(), corner.y + H + 8};
                break;
            case 8:
                expected = {corner.x - button->width() - 8, corner.y + H - button->height()};
                break;
            default:
                expected = {deal.x, deal.y + 36};
        }
        EXPECT_TRUE(button->visible()) << dealer;
        EXPECT_EQ((platform::Point{button->x(), button->y()}), expected) << dealer;
        SeatManager::cleanUp();
    }
    // No dealer yet: no place for the button; the rest of the login goes on.
    login(testsupport::tableLogin(9, {testsupport::tablePlayer(3, 7, "bob", 900)}, -1));
    EXPECT_FALSE(SeatManager::dealerButton()->visible());
    EXPECT_TRUE(seat(3).visible());
}

TEST_F(SeatManagerTest, ATableWithoutATurnTimeKeepsTwentySeconds) {
    // The valid 15 comes first on purpose: the 0 and -3 that follow must bring back 20 and not
    // keep the 15 of the login before. The manager and the timer each hold a countdown, and the
    // two have to agree.
    for (auto [expire, expected] : {std::pair{15, 15}, std::pair{0, 20}, std::pair{-3, 20}}) {
        auto data = testsupport::tableLogin(9, {});
        data.betInExpire = expire;
        login(data);
        EXPECT_EQ(SeatManager::countdown, expected) << expire;
        EXPECT_EQ(game::SeatTimer::countdown(), expected) << expire;
    }
}

TEST_F(SeatManagerTest, TableLoginPlacesPlayersAndOffersTheEmptySeats) {
    // The last argument is the player's state: 4 puts seat 2 in the hand, while 2 makes seat 6 a
    // folded seat that is dimmed and reads "Fold".
    auto data = testsupport::tableLogin(
        5, {testsupport::tablePlayer(2, 7, "bob", 900, 4), testsupport::tablePlayer(6, 8, "ann", 700, 2)});
    data.betInSeatId = 2;
    login(data);
    for (int id = 0; id < 9; ++id) {
        // A table of five uses the even seat ids, so the odd seats stay hidden.
        EXPECT_EQ(seat(id).visible(), id % 2 == 0) << id;
    }
    EXPECT_EQ(SeatManager::tableSeats(), (std::vector<int>{0, 2, 4, 6, 8}));
    EXPECT_EQ(SeatManager::getEmptySeatId(), 0);
    EXPECT_TRUE(seat(2).inGame());
    EXPECT_FALSE(seat(2).isFaded());
    EXPECT_FALSE(seat(6).inGame()) << "folded";
    EXPECT_TRUE(seat(6).isFaded());
    EXPECT_EQ(seat(6).statusText(), "Fold");
    EXPECT_FALSE(seat(2).showsStatus()) << "the acting seat shows its name";
    EXPECT_EQ(SeatManager::actingSeatId(), 2);
    ASSERT_NE(seat(2).seatTimer(), nullptr);
    EXPECT_EQ(SeatManager::sitDownSeatV(), (std::vector<UserSeat*>{&seat(2), &seat(6)}));
    auto list = framework::Model::instance().getData("ROOM_SAT_DOWN_USERS").as<std::vector<UserSeat*>>();
    ASSERT_TRUE(list);
    // Compares addresses, not contents. The model shares the manager's own vector, so code that
    // keeps the model's pointer sees later sit-downs and stand-ups.
    EXPECT_EQ(list.get(), &SeatManager::sitDownSeatV()) << "one list, changed in place";

    // A single player waits: no seat is in a hand.
    SeatManager::cleanUp();
    login(testsupport::tableLogin(2, {testsupport::tablePlayer(6, 8, "ann", 700, 4)}));
    EXPECT_FALSE(seat(6).inGame());
    EXPECT_FALSE(seat(6).showsStatus());
}

TEST_F(SeatManagerTest, QuickSitDownTakesTheFirstEmptySeatWithTheDefaultBuyIn) {
    login(testsupport::tableLogin(5, {testsupport::tablePlayer(0, 7, "bob", 900)}));
    // Seat 0 is taken and seat 1 does not exist at a table of five, so the request names seat 2.
    // With 5000 chips it asks for 1000; with 99 below, a dialog opens and no buy-in is requested.
    SeatManager::playNowSitDown();
    ASSERT_EQ(eventNames(), std::vector<std::string>{"USER_BUY_IN"});
    auto request = events[0].data.as<game::RequestBuyInData>();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->seatId, 2);
    EXPECT_EQ(request->buyinChips, 1000);

    events.clear();
    testsupport::setOwnPlayer(99);
    SeatManager::playNowSitDown();
    EXPECT_EQ(eventNames(), std::vector<std::string>{"OPEN_DIALOG"});
}

// A tap strictly inside a seat that moved less than 0.04 inch sideways.
TEST_F(SeatManagerTest, TapsOnSeats) {
    login(testsupport::tableLogin(9, {testsupport::tablePlayer(2, 7, "bob", 900)}));
    // The limit is asked from TouchHelper instead of being written as pixels, so the slip and
    // swipe cases stay on their own side of it whatever it comes to on the device.
    const double drift = game::TouchHelper::cancelDistance();
    // Presses 20 right of and 60 below the seat's corner in stage coordinates, releases dx further
    // right, then runs one frame. The corner is read at each tap because the ring may have moved
    // the seat.
    auto tapSeat = [&](int id, double dx, double insetX = 20) {
        const platform::Point corner = seat(id).localToGlobal({0, 0});
        h.driver.touch(corner.x + insetX, corner.y + 60, platform::TouchPhase::Began);
        h.driver.touch(corner.x + insetX + dx, corner.y + 60, platform::TouchPhase::Ended);
        h.driver.step();
    };
    struct Case {
        const char* what;
        double money;
        int seatId;
        double dx;
        std::vector<std::string> events;
        bool popUp;
    };
    // The first two rows pin the limit: 100 chips open the buy-in pop-up and 99 lead to a dialog
    // instead. A swipe does neither.
    const Case cases[] = {
        {"exactly the minimum", 100, 4, 0, {}, true},
        {"one chip less", 99, 4, 0, {"OPEN_DIALOG"}, false},
        {"an occupied seat", 100, 2, 0, {"SHOW_USER_INFO"}, false},
        {"a small slip", 100, 4, drift * 0.5, {}, true},
        {"a swipe", 100, 4, drift + 1, {}, false},
    };
    for (const Case& c : cases) {
        events.clear();
        // A pop-up left open by the previous row would otherwise satisfy, or spoil, the pop-up
        // check of this one.
        PopUpManager::removeAllPopUps();
        testsupport::setOwnPlayer(c.money);
        tapSeat(c.seatId, c.dx);
        EXPECT_EQ(eventNames(), c.events) << c.what;
        EXPECT_EQ(PopUpManager::isPopUp(SeatManager::buyInPopUp()), c.popUp) << c.what;
    }
    // The buy-in dialog sits the player on the tapped seat.
    PopUpManager::removeAllPopUps();
    testsupport::setOwnPlayer(5000);
    tapSeat(5, 0);
    events.clear();
    SeatManager::buyInPopUp()->sit();
    ASSERT_EQ(eventNames(), std::vector<std::string>{"USER_BUY_IN"});
    EXPECT_EQ(events[0].data.as<game::RequestBuyInData>()->seatId, 5);
}

TEST_F(SeatManagerTest, OwnSitDownAndStandUp) {
    // The player will take seat 4, which is already the front place, so no turn of the ring mixes
    // with what this test looks at.
    login(testsupport::tableLogin(9, {testsupport::tablePlayer(2, 7, "bob", 900)}));
    game::UserSitDownData sit;
    sit.seatId = 4;
    sit.uid = 1000;
    sit.name = "me";
    sit.seatChips = 600;
    SeatManager::setUserSitDown(sit);
    EXPECT_TRUE(SeatManager::selfInSeat);
    EXPECT_EQ(SeatManager::selfBuyInChips, 600);
    EXPECT_FALSE(seat(0).visible()) << "the sit-down buttons hide";
    // Passes the 1000 ms mark by 100 ms, after which the waiting player gets the tip.
    h.driver.advance(1100);
    EXPECT_EQ(eventNames(), std::vector<std::string>{"SHOW_TOP_TIP"}) << "not dealt in within 1000 ms";

    // Buying in again on the own seat only plays the buy-in animation.
    sit.seatChips = 300;
    SeatManager::setUserSitDown(sit);
    // Still the first 600: a second sit-down on the own seat leaves the stored buy-in alone
    // although the message carries 300.
    EXPECT_EQ(SeatManager::selfBuyInChips, 600);

    SeatManager::setUserStandUp(4);
    EXPECT_EQ(SeatManager::selfSeatId, -1);
    EXPECT_EQ(framework::Model::instance().getData("USER_SELF_SEAT_ID").asInteger(-9), -1);
    // The stand-up clears the own seat id at once, but the seat's picture is checked only after
    // this animation has been started and given 600 ms.
    seat(4).standUpAnimation();
    h.driver.advance(600);
    for (int id : {0, 4, 8}) {
        EXPECT_TRUE(seat(id).visible()) << id;
    }
    EXPECT_TRUE(seat(4).showsSitDownPicture());
    EXPECT_EQ(SeatManager::sitDownSeatV(), (std::vector<UserSeat*>{&seat(2)}));

    // At a match table the empty seats stay hidden after the own stand-up.
    auto match = testsupport::tableLogin(9, {testsupport::tablePlayer(3, 1000, "me", 900)});
    SeatManager::cleanUp();
    // Set before the login, since the room type decides whether the empty seats come back as
    // sit-down buttons.
    match.roomType = game::LoginSuccData::ROOM_TYPE_KNOCKOUT;
    login(match);
    SeatManager::setUserStandUp(3);
    seat(3).standUpAnimation();
    h.driver.advance(600);
    EXPECT_FALSE(seat(3).visible());
    EXPECT_FALSE(seat(0).visible());
}

TEST_F(SeatManagerTest, TheOwnCardsShakeAfterThreeQuartersOfTheTurn) {
    login(testsupport::tableLogin(
        9, {testsupport::tablePlayer(4, 1000, "me", 900), testsupport::tablePlayer(2, 7, "bob", 900)}));
    SeatManager::startSeatTimer(4);
    const auto& cards = seat(4).handCard()->handCardV();
    // Three quarters of a 15 s turn are 15 * 750 = 11250 ms. The cards are looked at 50 ms before
    // and 50 ms after that moment, which leaves room for whole frames.
    h.driver.advance(15 * 750 - 50);
    EXPECT_FALSE(cards[0]->shaking());
    h.driver.advance(100);
    EXPECT_TRUE(cards[0]->shaking());
    // Passing the turn on must also stop the shaking, without a separate stop call.
    SeatManager::startSeatTimer(2);
    EXPECT_FALSE(cards[0]->shaking());
    EXPECT_EQ(SeatManager::actingSeatId(), 2);
}

}  // namespace

namespace {

// The turn passing quickly around the table, frame by frame on the manual clock: a player acts and the
// next turn starts at once, a turn passes without an action (time-out), the player's own action stops
// the own ring before the table's result arrives. At every frame exactly the acting seat's ring runs; a
// ring that stopped fades out over half a second and is gone from its seat after that, whatever came
// meanwhile.
TEST_F(SeatManagerTest, TheTurnRingRunsOnTheActingSeatAloneAndAStoppedOneIsGoneWithinItsFade) {
    login(testsupport::tableLogin(
        9, {testsupport::tablePlayer(0, 7, "ana", 900), testsupport::tablePlayer(1, 8, "ben", 900),
            testsupport::tablePlayer(2, 9, "cleo", 900), testsupport::tablePlayer(4, 1000, "me", 900)}));
    const double frameMs = 1000.0 / 52;
    const double fadeMs = 500;
    // Keyed by address. Rings are pooled and come back under the same address, so an entry counts
    // only until its ring runs again.
    std::map<game::SeatTimer*, double> stoppedAt;  // a ring that stopped, and when
    double now = 0;
    int frames = 0;
    // Looks at all nine seats after a frame: a running ring may be found on the acting seat alone,
    // and a fading one must leave in time. Pass -1 when nobody acts.
    const auto checkFrame = [&](int acting) {
        int running = 0;
        for (int id = 0; id < 9; ++id) {
            game::UserSeat& s = seat(id);
            if (game::SeatTimer* ring = s.seatTimer(); ring && ring->parent() == &s) {
                stoppedAt.erase(ring);  // a ring back from the pool runs anew
                ++running;
                EXPECT_EQ(id, acting) << "a ring runs on a seat whose turn it is not, frame " << frames;
            }
            for (const auto& fading : s.fadingTimers()) {
                // Keeps the first time a ring was seen fading; later frames do not overwrite it,
                // or its age would stay at zero.
                stoppedAt.try_emplace(fading.get(), now);
                if (fading->parent() == &s) {
                    // One frame of slack is allowed because the fade can end only on a frame: 500
                    // + 19.2 ms at 52 frames per second.
                    EXPECT_LE(now - stoppedAt[fading.get()], fadeMs + frameMs)
                        << "a stopped ring stays on seat " << id << ", frame " << frames;
                }
            }
        }
        EXPECT_EQ(running, acting >= 0 ? 1 : 0) << "frame " << frames;
    };
    const auto runFor = [&](double ms, int acting) {
        // Rounds up to whole frames: 300 ms become 16 frames and 120 ms become 7.
        for (double t = 0; t < ms; t += frameMs) {
            h.driver.step();
            now += frameMs;
            ++frames;
            checkFrame(acting);
        }
    };
    // Acted, and the next turn at once; then a fast actor.
    SeatManager::startSeatTimer(0);
    runFor(300, 0);
    SeatManager::stopSeatTimer();
    SeatManager::startSeatTimer(1);
    runFor(120, 1);
    SeatManager::stopSeatTimer();
    SeatManager::startSeatTimer(2);
    // The turn passes on without an action (the table timed it out).
    runFor(200, 2);
    // There is no stop before this start, so starting seat 4 has to end the ring on seat 2 by
    // itself.
    SeatManager::startSeatTimer(4);
    runFor(250, 4);
    // The player acts: the own ring stops at the tap, the table's result stops nothing more.
    SeatManager::stopSeatTimer();
    runFor(100, -1);
    // A second stop with no ring running must change nothing, and the next turn must still start
    // normally.
    SeatManager::stopSeatTimer();
    SeatManager::startSeatTimer(0);
    // 700 ms outlast the fade of the last stopped ring, so the lists of fading rings must be empty
    // while seat 0 still runs its new one.
    runFor(fadeMs + 200, 0);
    for (int id = 0; id < 9; ++id) {
        EXPECT_TRUE(seat(id).fadingTimers().empty()) << "seat " << id << " keeps a stopped ring";
    }
}

}  // namespace
