/*
 * Checks what plays around the seats of a table: thrown props, expressions, gifts, chip stacks,
 * chat bubbles, hand-type tips, friend envelopes and experience labels. A test on the fixture
 * first seats players, which also runs the clock past the ring's set-up, then usually starts an
 * effect through SeatManager or the event bus. It advances the clock by hand and looks between the
 * steps at the effect layer, the seat data, the recorded sounds and the dealer events. Timing is
 * checked from both sides, with one look shortly before an effect should change and one shortly
 * after. Pointers taken from the layer are plain ones, so a test must stop using them once the
 * effect may have been taken off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "GameTestSupport.h"
#include "SeatEffectsTestSupport.h"
#include "SeatViewsTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/data/room/RequestLoginData.h"
#include "game/data/room/SendGiftsData.h"
#include "game/module/TaskReporter.h"
#include "game/module/room/RoomSocketDataProvider.h"
#include "game/screens/component/common/NewerTipManager.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/CardTypeTip.h"
#include "game/screens/component/room/ChatBubble.h"
#include "game/screens/component/room/ExpChangeEffect.h"
#include "game/screens/component/room/HddjEffect.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/SendChipSprite.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/CalculateCardType.h"
#include "game/util/SoundManager.h"
#include "platform/display/MovieClip.h"
#include "support/HeadlessApp.h"
#include "support/Pump.h"
#include "support/TableServer.h"
#include "support/Wire.h"

namespace {

using framework::Model;
using framework::Value;
using game::AnimationManager;
using game::HddjEffect;
using game::SeatManager;
using game::UserSeat;
using platform::Point;

constexpr double kPi = std::numbers::pi;

// The seat ring of a table without the player, so that every seat stands on the place of its own id, with
// the effect layer above it; every prop sound and every bus event of the ring is recorded.
class SeatEffectsTest : public ::testing::Test {
  protected:
    // The layout size, the executor, the language and both atlases come before the scene, which is
    // built last on top of them. The 5000 of money and 100 of experience are the starting values
    // that later tests calculate from.
    void SetUp() override {
        framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(h.app);
        testsupport::loadRoomHdAtlas(h.app);
        testsupport::setOwnPlayer(5000);
        Model::instance().getData("USER_DATA").set("experience", 100.0);
        Model::instance().setData("USER_IN_ROOM", true);
        context.addEventListener("SHOW_DEALER_ACTION", framework::FrameworkContext::Listener(
                                                           this, [this](const framework::BusEvent& e) {
                                                               dealerActions.push_back(e);
                                                           }));
        // The observer captures this fixture, so TearDown has to take it off before the fixture
        // goes away.
        game::SoundManager::setPlayObserver(
            [this](const std::string& name, double) { sounds.push_back(name); });
        scene = std::make_unique<testsupport::TableScene>(h.app);
    }
    void TearDown() override {
        // Reverse of the set-up: the observer goes first so that no sound reaches a dying fixture,
        // then the scene, and only then the room atlas that the scene was built over.
        game::SoundManager::setPlayObserver(nullptr);
        scene.reset();
        game::RoomHdAtlas::set(nullptr);
    }
    // Players on the given seats (uid 100 + seat, 1000 chips); `own` also seats the player there.
    void seat(std::vector<int> seats, int own = -1) {
        // The name is one letter counted from 'A', so seat 3 holds "D" with uid 103 and seat 7
        // holds "H" with uid 107. Tests rely on both when they name a receiver or check who
        // tipped.
        std::vector<std::shared_ptr<game::TableUserData>> players;
        for (int id : seats) {
            players.push_back(testsupport::tablePlayer(id, 100 + id, std::string(1, char('A' + id)), 1000));
        }
        // The player always has uid 1000, the same uid that ends the name of the prop counter's
        // cookie. With the player seated the ring may turn, and a seat id then no longer equals
        // its place.
        if (own >= 0) {
            players.push_back(testsupport::tablePlayer(own, 1000, "me", 1000));
        }
        SeatManager::handleLoginSucc(testsupport::tableLogin(9, std::move(players)));
        // Times in the tests count from the end of this wait, so the seats already stand still
        // when an effect reads their positions.
        h.driver.advance(1000);  // set-up, the ring's turn and the slides
    }
    void run(double ms) { h.driver.advance(ms); }
    static platform::DisplayObject* onLayer(const std::string& name) {
        return AnimationManager::getChildByName(name);
    }
    // Collects the layer's direct children of type T or derived from it, in child order. Without a
    // layer the list is empty, so a test for "nothing shown" also passes then.
    template <typename T>
    static std::vector<T*> allOnLayer() {
        std::vector<T*> out;
        platform::Sprite* layer = AnimationManager::layer();
        for (int i = 0; layer && i < layer->numChildren(); ++i) {
            if (auto* t = dynamic_cast<T*>(layer->getChildAt(i))) {
                out.push_back(t);
            }
        }
        return out;
    }
    // Takes a place in the ring, not a seat id. The two agree only while the ring is not turned,
    // so tests that seat the player elsewhere must go through positionId().
    static Point corner(int place) { return SeatManager::seatPositionV()[static_cast<std::size_t>(place)]; }
    static Point centre(int place) {
        return corner(place) + Point{UserSeat::SEAT_WIDTH / 2.0, UserSeat::SEAT_HEIGHT / 2.0};
    }
    static Point at(const platform::DisplayObject* object) { return {object->x(), object->y()}; }
    // The last field is the sender's uid as seat() assigns it, so a throw from seat 3 carries 103.
    static game::HddjData throwing(int from, int prop, int to) { return {from, prop, to, 100 + from}; }
    int count(const std::string& sound) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }

    // Members are built in this order and destroyed in reverse: the framework scope outlives the
    // app, and the app outlives the context and the services that are given it.
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp h{960, 640, 52};
    framework::FrameworkContext context;
    testsupport::GameServices services{h.app};
    std::unique_ptr<testsupport::TableScene> scene;
    std::vector<framework::BusEvent> dealerActions;
    std::vector<std::string> sounds;
};

// A descendant image of `root` showing the texture of that name, or null.
platform::Image* findPicture(platform::DisplayObject& root, const std::string& texture) {
    // The search is depth-first and the root itself counts. Textures are compared by identity with
    // the atlas entry; an image without a texture is passed over first, so it can't match a name
    // for which the atlas gives null.
    if (auto* image = dynamic_cast<platform::Image*>(&root);
        image && image->texture() && image->texture() == game::MainAtlas::texture(texture)) {
        return image;
    }
    if (auto* container = dynamic_cast<platform::DisplayObjectContainer*>(&root)) {
        for (int i = 0; i < container->numChildren(); ++i) {
            if (auto* found = findPicture(*container->getChildAt(i), texture)) {
                return found;
            }
        }
    }
    return nullptr;
}

// The y axis points down, so {0, -10} is straight up and gives 0, and {10, 0} gives 90. The values
// are compared without wrapping: straight down must come out as -180, not 180, and two equal
// points must give -90.
TEST(HddjBearing, ClockwiseFromStraightUp) {
    struct Case {
        Point to;
        double bearing;
    };
    const Case cases[] = {{{10, 0}, 90},     {{0, -10}, 0},     {{-10, 0}, -90},
                          {{0, 10}, -180},   {{10, -10}, 45},   {{10, 10}, 135},
                          {{-10, -10}, -45}, {{-10, 10}, -135}, {{0, 0}, -90}};
    for (const Case& c : cases) {
        EXPECT_NEAR(HddjEffect::getRotation({0, 0}, c.to), c.bearing, 1e-9) << c.to.x << "," << c.to.y;
    }
    EXPECT_EQ(HddjEffect::iconName(3, 7), "HDDJ_ICON3_7");
    EXPECT_EQ(HddjEffect::clipName(3, 7), "HDDJ_MC3_7");
    // The apex lies halfway between the ends in x and here 50 above them: 0 and 200 give 100, and
    // y goes from 100 to 50.
    EXPECT_EQ(HddjEffect::arcApex({0, 100}, {200, 100}), (Point{100, 50}));
}

// A second throw between the same two seats in the same direction takes the first one away, in flight or
// landing; the other direction is left alone. Every played throw counts for the daily tasks.
TEST_F(SeatEffectsTest, AThrowReplacesTheEarlierOneBetweenTheSameSeatsInTheSameDirection) {
    // Clock of this test: A and B start at 0, C at 500. At 1200 B has landed and C is still
    // flying; at 1600 C has been down for about 100 ms.
    seat({3, 7});
    game::TaskReporter& reporter = game::TaskReporter::instance();
    reporter.userLoggedIn();  // as at the login: the counters of the player's uid
    const int before = reporter.usePropCount();
    SeatManager::startHddj(throwing(3, 1, 7));  // A: pours water
    SeatManager::startHddj(throwing(7, 6, 3));  // B: the other way
    auto* first = onLayer("HDDJ_ICON3_7");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(at(first), centre(3));
    EXPECT_NE(onLayer("HDDJ_ICON7_3"), nullptr);
    run(500);
    SeatManager::startHddj(throwing(3, 2, 7));  // C: a hammer replaces A
    // A lookup by name gives one child only and would hide a leftover, so the icons with this name
    // are counted.
    auto icons = allOnLayer<platform::Image>();
    EXPECT_EQ(std::count_if(icons.begin(), icons.end(), [](auto* i) { return i->name() == "HDDJ_ICON3_7"; }),
              1);
    auto* second = dynamic_cast<platform::Image*>(onLayer("HDDJ_ICON3_7"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->texture(), game::MainAtlas::texture("hddj-2"));
    EXPECT_EQ(at(second), centre(3));

    run(700);  // A would have landed; B has
    EXPECT_EQ(onLayer("HDDJ_MC3_7"), nullptr);
    EXPECT_NE(onLayer("HDDJ_MC7_3"), nullptr);
    EXPECT_NE(onLayer("HDDJ_ICON3_7"), nullptr);
    run(400);  // C lands
    EXPECT_NE(onLayer("HDDJ_MC3_7"), nullptr);
    // The landing makes the sound, not the throw: A was replaced in flight and stays silent, while
    // B and C are heard once each.
    EXPECT_EQ(count("PourWater"), 0);
    EXPECT_EQ(count("Kiss"), 1);
    EXPECT_EQ(count("Hammer"), 1);

    // A new throw during a landing takes the landing run off at once.
    SeatManager::startHddj(throwing(3, 1, 7));
    EXPECT_EQ(onLayer("HDDJ_MC3_7"), nullptr);
    // Four throws were played: A, B, C and the last one. A counts although it never landed, and
    // the stored cookie must agree with the counter in memory.
    EXPECT_EQ(reporter.usePropCount(), before + 4);
    EXPECT_EQ(services.cookies().readInteger("REPORTER_USE_PROP_COUNT1000"), before + 4);
}

// Props 0 and 13 lie just outside the range 1 to 12. The seats -1 and 9 lie just outside 0 to 8; 9
// stands for the dealer when chips are sent, but it can't take part in a throw.
TEST_F(SeatEffectsTest, ThrowsThatCannotBePlayedShowNothingAndCountNothing) {
    seat({3, 7});
    game::TaskReporter::instance().userLoggedIn();
    const int before = game::TaskReporter::instance().usePropCount();
    const int children = AnimationManager::layer()->numChildren();
    for (const game::HddjData& d : {throwing(3, 0, 7), throwing(3, 13, 7), game::HddjData{-1, 1, 7, 0},
                                    game::HddjData{3, 1, -1, 0}, game::HddjData{3, 1, 9, 0}}) {
        SeatManager::startHddj(d);
    }
    EXPECT_EQ(AnimationManager::layer()->numChildren(), children);
    EXPECT_EQ(game::TaskReporter::instance().usePropCount(), before);
}

// Props 3, 5 and 10 fly over an arc turning three times (clockwise when thrown rightwards), 9 is aimed at
// its landing, the others fly straight; all reach the receiver's landing point after a second.
TEST_F(SeatEffectsTest, FlightsByProp) {
    // With no own player the ring is not turned, so seat ids serve as places in centre() and
    // corner(). The landing offsets in the table are measured from the receiver's corner and
    // differ by prop.
    seat({2, 8});
    struct Case {
        int from, prop, to;
        double landX, landY;
        int turn;  // +1 clockwise, −1 counter-clockwise, 0 none
        bool arc;
    };
    const Case cases[] = {
        {8, 3, 2, 56, 76, +1, true}, {2, 3, 8, 56, 76, -1, true},    {2, 10, 8, 56, 76, -1, true},
        {8, 1, 2, 16, 12, 0, false}, {8, 12, 2, -32, 120, 0, false}, {8, 9, 2, 56, 76, 0, false},
    };
    for (const Case& c : cases) {
        const Point start = centre(c.from);
        const Point landing = corner(c.to) + Point{c.landX, c.landY};
        SeatManager::startHddj(throwing(c.from, c.prop, c.to));
        // Held here: the effect lets the icon go when it lands, and the loop below looks at it after that.
        platform::DisplayObject* found = onLayer(HddjEffect::iconName(c.from, c.to));
        ASSERT_NE(found, nullptr);
        const std::shared_ptr<platform::DisplayObject> icon = found->shared_from_this();
        EXPECT_DOUBLE_EQ(icon->scaleX(), 0.6);
        // Prop 9 is turned to the bearing less 45 degrees, in radians. A throw straight to the
        // right has bearing 90, which gives 45 degrees or about 0.785.
        const double aim = (HddjEffect::getRotation(start, landing) - 45) * kPi / 180;
        run(300);
        if (c.turn != 0) {
            // Multiplying by the turn lets one check serve both directions: a rotation of -1.2
            // with turn -1 becomes 1.2 and passes.
            EXPECT_GT(icon->rotation() * c.turn, 0.3) << c.prop << " from " << c.from;
        } else if (c.prop == 9) {
            // The remainder drops whole turns, so a stored angle that differs from the aim by 2π
            // still counts as equal.
            EXPECT_NEAR(std::remainder(icon->rotation() - aim, 2 * kPi), 0, 1e-9);
        } else {
            EXPECT_DOUBLE_EQ(icon->rotation(), 0);
        }
        run(500);
        // How far the icon is above the straight line from start to landing at its x.
        const double lineY = start.y + (landing.y - start.y) * (icon->x() - start.x) / (landing.x - start.x);
        if (c.arc) {
            // Smaller y is higher on the screen, so a positive difference means the icon is above
            // the line. At 800 ms an arc must still be more than 40 above it.
            EXPECT_GT(lineY - icon->y(), 40) << c.prop << " from " << c.from;
        } else {
            EXPECT_NEAR(icon->y(), lineY, 1) << c.prop << " from " << c.from;
        }
        // The flight ends on the landing point, where the icon leaves the layer.
        for (int i = 0; i < 30 && icon->parent(); ++i) {
            h.driver.step();
        }
        EXPECT_EQ(icon->parent(), nullptr) << c.prop << " from " << c.from;
        EXPECT_NEAR(icon->x(), landing.x, 0.5) << c.prop << " from " << c.from;
        EXPECT_NEAR(icon->y(), landing.y, 0.5) << c.prop << " from " << c.from;
        run(500);
    }
}

// The landing is the frame run "hddj-<id>-" played once at 30 frames a second over the receiver's centre.
TEST_F(SeatEffectsTest, ALandingIsOneFrameRunAtThirtyFramesASecond) {
    seat({2, 8});
    SeatManager::startHddj(throwing(8, 1, 2));
    // The flight takes a second, so this stops 50 ms short of the landing; the loop then goes step
    // by step to catch the first and the last moment of the clip.
    run(950);
    platform::MovieClip* clip = nullptr;
    double appeared = 0, gone = 0;
    while (h.app.nowMs() < 2500 && gone == 0) {
        h.driver.step();
        auto* found = dynamic_cast<platform::MovieClip*>(onLayer("HDDJ_MC8_2"));
        // The first sighting fixes the start time and checks the clip's set-up. Later steps only
        // compare frames, and once the clip is off the layer its pointer is no longer followed.
        if (found && !clip) {
            clip = found;
            appeared = h.app.nowMs();
            EXPECT_EQ(clip->numFrames(), 10);
            EXPECT_DOUBLE_EQ(clip->fps(), 30);
            EXPECT_FALSE(clip->loop());
            EXPECT_DOUBLE_EQ(clip->scaleX(), 1.15);
            EXPECT_EQ(at(clip), centre(2));
            // The pivot is what the position refers to, so the point (64, 78) of the picture lies
            // on the seat's centre, not its top left corner.
            EXPECT_EQ((Point{clip->pivotX(), clip->pivotY()}), (Point{64, 78}));
            EXPECT_FALSE(clip->touchable());
            EXPECT_EQ(count("PourWater"), 1);
        } else if (clip && found) {
            // The frame shown follows the clock at 30 a second.
            EXPECT_NEAR(clip->currentFrame(), std::floor((h.app.nowMs() - appeared) * 30 / 1000), 1);
        } else if (clip && !found) {
            gone = h.app.nowMs();
        }
    }
    // If no clip showed up, the loop ended on the time limit and this stops the test. If one came
    // but stayed, gone is still 0 and the duration check fails.
    ASSERT_NE(clip, nullptr);
    EXPECT_GE(appeared, 1000);
    // Ten frames at 30 a second last about 333 ms; the 40 ms leave room for the length of a step.
    EXPECT_NEAR(gone - appeared, 1000.0 * 10 / 30, 40);
}

// The ids 1 and 30 are the ends of the valid range, 0 and 31 the first ones outside it. The last
// case has a valid id but names seat 4, where nobody sits.
TEST_F(SeatEffectsTest, ExpressionsOneToThirtyOnTakenSeatsFor2500Ms) {
    seat({3});
    struct Case {
        int id, seatId;
        bool shown;
    };
    const Case cases[] = {{1, 3, true},   {30, 3, true},      {0, 3, false},
                          {31, 3, false}, {100000, 3, false}, {5, 4, false}};
    for (const Case& c : cases) {
        game::ExpressionData d;
        d.seatId = c.seatId;
        d.expressionId = c.id;
        d.minusMoney = -1;
        SeatManager::playExpression(d);
        auto clips = allOnLayer<platform::MovieClip>();
        ASSERT_EQ(clips.size(), c.shown ? 1u : 0u) << c.id << " on " << c.seatId;
        if (!c.shown) {
            continue;
        }
        platform::MovieClip* clip = clips[0];
        EXPECT_TRUE(clip->loop());
        EXPECT_DOUBLE_EQ(clip->fps(), 30);
        EXPECT_DOUBLE_EQ(clip->scaleX(), 1.3);
        // The clip is centred over the seat by its scaled width, so a wider expression starts
        // further to the left.
        EXPECT_NEAR(clip->x(), corner(3).x + (UserSeat::SEAT_WIDTH - clip->width()) / 2, 1e-9);
        EXPECT_DOUBLE_EQ(clip->y(), corner(3).y - 12);
        run(1000);
        EXPECT_TRUE(clip->isPlaying());  // it loops
        // 2400 ms have passed here and the clip must still be up; 200 ms later, at 2600, it must
        // be gone.
        run(1400);
        EXPECT_EQ(allOnLayer<platform::MovieClip>().size(), 1u);
        run(200);
        EXPECT_TRUE(allOnLayer<platform::MovieClip>().empty());
    }
    EXPECT_EQ(SeatManager::getUserSeat(3)->seatData()->seatChips, 1000) << "a free expression costs nothing";
}

// A cost of -1 means free, while 0 is a real cost that takes nothing off. The cost of 50 brings
// seat 3 from 1000 to 950 without a picture, as the picture belongs to the player's own seat only.
TEST_F(SeatEffectsTest, AnExpressionThatCostMoneyLowersTheChipsAndShowsTheCostOnTheOwnSeat) {
    seat({3}, 6);
    UserSeat& other = *SeatManager::getUserSeat(3);
    UserSeat& self = *SeatManager::getSelfSeat();
    game::ExpressionData d;
    d.seatId = 3;
    d.expressionId = 2;
    d.minusMoney = 50;
    SeatManager::playExpression(d);
    EXPECT_EQ(other.seatData()->seatChips, 950);
    EXPECT_EQ(findPicture(other, "play-expression-minus-money-icon"), nullptr);
    d.seatId = 6;
    d.minusMoney = 0;
    SeatManager::playExpression(d);
    EXPECT_EQ(self.seatData()->seatChips, 1000);
    EXPECT_NE(findPicture(self, "play-expression-minus-money-icon"), nullptr) << "a cost of 0 still shows";
}

// A receiver is a seat id with a uid, and both must fit. Seat 5 holds uid 105 and gets the gift;
// seat 6 holds 106, not 999, and keeps its gift button.
TEST_F(SeatEffectsTest, GiftsGoToSeatsThatStillHoldTheirPlayer) {
    seat({3, 5, 6}, 1);
    auto gift = std::make_shared<std::vector<game::SendGiftsData::Receiver>>(
        std::vector<game::SendGiftsData::Receiver>{{5, 105}, {6, 999}});
    game::SendGiftsData d;
    d.sendSeatId = 3;
    d.giftId = 12;
    d.userArr = gift;
    SeatManager::sendGift(d);
    EXPECT_NE(SeatManager::getUserSeat(5)->giftSprite()->parent(), nullptr);
    EXPECT_EQ(SeatManager::getUserSeat(5)->seatData()->giftId, 12);
    EXPECT_NE(SeatManager::getUserSeat(6)->giftButton()->parent(), nullptr) << "seat 6 changed hands";
    EXPECT_EQ(SeatManager::getUserSeat(6)->giftSprite()->parent(), nullptr);

    // The gift the player puts on: on the own seat, and on no seat while the player stands.
    context.dispatchEventWith("GIFT_NOTIFY_GIFT_USED", false, Value("7"));
    EXPECT_EQ(SeatManager::getSelfSeat()->seatData()->giftId, 7);
    EXPECT_NE(SeatManager::getSelfSeat()->giftSprite()->parent(), nullptr);
    // Text that is not a number must leave the gift already worn in place.
    context.dispatchEventWith("GIFT_NOTIFY_GIFT_USED", false, Value("not a gift"));
    EXPECT_EQ(SeatManager::getSelfSeat()->seatData()->giftId, 7);
    SeatManager::setUserStandUp(1);
    context.dispatchEventWith("GIFT_NOTIFY_GIFT_USED", false, Value("8"));
    // All nine seats are searched, since the gift must not land on the seat just left or on
    // another player's.
    for (int id = 0; id < 9; ++id) {
        EXPECT_NE(SeatManager::getUserSeat(id)->seatData()->giftId, 8);
    }
}

// Every tip of a seat is counted when it reaches the dealer; the dealer answers the 1st, 5th, 10th and 15th
// of a seat. The counts belong to seat ids and start again when the table is left.
TEST_F(SeatEffectsTest, TheDealerAnswersTheFirstAndEveryFifthTipOfASeat) {
    // The cases run on from each other. Seat 2 makes tips 1 to 4, then 5 to 10, then 11 to 15,
    // while the single tip of seat 5 in between has a count of its own and is answered as a first
    // one.
    seat({2, 5});
    const struct {
        int seatId, tips;
        std::vector<int> answered;  // the tip numbers answered
    } cases[] = {{2, 4, {1}}, {2, 6, {5, 10}}, {5, 1, {1}}, {2, 5, {15}}};
    int tipsOf2 = 0;
    for (const auto& c : cases) {
        dealerActions.clear();
        for (int i = 0; i < c.tips; ++i) {
            game::SendChipsData d{10, c.seatId, 9};
            SeatManager::startSendChip(d);
        }
        // A stack reaches the dealer after 2000 ms, so nothing may be answered at 1900, and the
        // answers must be there at 2200. The further second at the end of the loop lets the stacks
        // go before the next case.
        run(1900);
        EXPECT_TRUE(dealerActions.empty()) << "answered before arriving";
        run(300);
        // Only the number of answers is compared; the tip numbers in the table tell the reader
        // which ones they are.
        ASSERT_EQ(dealerActions.size(), c.answered.size()) << "seat " << c.seatId << " after " << c.tips;
        for (const auto& e : dealerActions) {
            EXPECT_EQ(e.data["seatId"].asInteger(), c.seatId);
            EXPECT_EQ(e.data["userName"].asText(), std::string(1, char('A' + c.seatId)));
        }
        if (c.seatId == 2) {
            tipsOf2 += c.tips;
        }
        run(1000);
    }
    EXPECT_EQ(tipsOf2, 15);
    // A tip leaves the chips on the table as they were; it comes off the player's total.
    EXPECT_EQ(SeatManager::getUserSeat(2)->seatData()->seatChips, 1000);
    // Seat 5 made a single tip of 10, which is the whole change in its total.
    EXPECT_EQ(SeatManager::getUserSeat(5)->seatData()->totalChips, -10);

    // Seat 2 has made 15 tips. Without a fresh count the next would be its 16th and stay
    // unanswered, so one answer here shows that leaving the table cleared the counts.
    SeatManager::refresh();
    SeatManager::cleanUp();
    seat({2});
    dealerActions.clear();
    SeatManager::startSendChip({10, 2, 9});
    run(2200);
    EXPECT_EQ(dealerActions.size(), 1u) << "the first tip since the table was entered";
}

// The tip of 200 is taken from the balance of 5000 that SetUp gave the player and leaves 4800; the
// 1000 chips at the seat stay.
TEST_F(SeatEffectsTest, TheOwnDealerTipComesOffTheBalance) {
    seat({}, 4);
    SeatManager::startSendChip({200, 4, 9});
    EXPECT_EQ(Model::instance().getData("USER_DATA")["money"].asNumber(), 4800);
    EXPECT_EQ(SeatManager::getSelfSeat()->seatData()->seatChips, 1000);
    auto stacks = allOnLayer<game::SendChipSprite>();
    ASSERT_EQ(stacks.size(), 1u);
    // The stack has arrived at 2000 ms and is taken off only at 3000, so its pointer is still good
    // here. It rests in the middle of the 960 wide stage.
    run(2100);
    EXPECT_NEAR(stacks[0]->x(), 480, 1e-6);
    EXPECT_NEAR(stacks[0]->y(), SeatManager::chipPositionV()[8].y - 72, 1e-6);
}

// Chips given between players leave the giver at once; the receiver has them 3000 ms after the start, a
// second after the stack arrived.
TEST_F(SeatEffectsTest, ChipsGivenBetweenPlayers) {
    // Looks at the clock after the start: 450 still waiting, 2050 arrived, 2900 not yet paid out,
    // 3050 paid out and the stack gone.
    seat({2, 5});
    SeatManager::startSendChip({300, 2, 5});
    EXPECT_EQ(SeatManager::getUserSeat(2)->seatData()->seatChips, 700);
    auto stacks = allOnLayer<game::SendChipSprite>();
    ASSERT_EQ(stacks.size(), 1u);
    EXPECT_EQ(stacks[0]->labelText(), "$300");
    EXPECT_GT(stacks[0]->chipCount(), 0);
    EXPECT_EQ(at(stacks[0]), centre(2));
    run(450);
    EXPECT_EQ(at(stacks[0]), centre(2)) << "it waits half a second";
    run(1600);
    EXPECT_EQ(at(stacks[0]), centre(5));
    run(850);
    EXPECT_EQ(SeatManager::getUserSeat(5)->seatData()->seatChips, 1000);
    run(150);
    EXPECT_EQ(SeatManager::getUserSeat(5)->seatData()->seatChips, 1300);
    EXPECT_TRUE(allOnLayer<game::SendChipSprite>().empty());
    EXPECT_TRUE(dealerActions.empty());

    // A table left before the stack is taken away gives the chips to nobody.
    SeatManager::startSendChip({100, 2, 5});
    run(500);
    // Clearing the layer must also drop the payment still due. The clock then runs to 3100 ms
    // after the start, past the moment of payment, and seat 5 stays at 1300.
    AnimationManager::cleanUp();
    run(2600);
    EXPECT_EQ(SeatManager::getUserSeat(5)->seatData()->seatChips, 1300);
}

TEST_F(SeatEffectsTest, ChatBubblesBesideTheSeatByPlace) {
    // All nine seats are taken and none is the player's, so the loop number is both seat id and
    // place. Places 1 to 3 get the right-hand bubble, shifted half a seat to the left; the others
    // get the left-hand one, shifted to the right.
    seat({0, 1, 2, 3, 4, 5, 6, 7, 8});
    for (int place = 0; place < 9; ++place) {
        SeatManager::chatBubble({place, "n", "hello"});
        auto bubbles = allOnLayer<game::ChatBubble>();
        ASSERT_EQ(bubbles.size(), 1u);
        const bool right = place >= 1 && place <= 3;
        EXPECT_EQ(bubbles[0]->backgroundTexture(),
                  game::MainAtlas::texture(right ? "chat-right-message-bubble" : "chat-left-message-bubble"))
            << place;
        const double x = right ? corner(place).x - 36 - UserSeat::SEAT_WIDTH / 2.0
                               : corner(place).x - 8 + UserSeat::SEAT_WIDTH / 2.0;
        EXPECT_EQ(at(bubbles[0]), (Point{x, corner(place).y - 8})) << place;
        EXPECT_FALSE(bubbles[0]->touchable());
        // A bubble stays for 5000 ms: it is seen at 4900 and gone at 5100. That also leaves the
        // layer free of bubbles for the next place.
        run(4900);
        EXPECT_EQ(allOnLayer<game::ChatBubble>().size(), 1u);
        run(200);
        EXPECT_TRUE(allOnLayer<game::ChatBubble>().empty());
    }
    SeatManager::chatBubble({-1, "n", "from the rail"});
    EXPECT_TRUE(allOnLayer<game::ChatBubble>().empty());
}

// Markup is shown letter by letter, not interpreted. The bubble keeps the full text beside the
// shortened one, so chatText() still gives the whole line after a cut.
TEST_F(SeatEffectsTest, ABubbleShowsTwoLinesOfPlainText) {
    seat({3});
    const std::string markup = "<b>hi</b>";
    game::ChatBubble bubble(game::MainAtlas::texture("chat-left-message-bubble"), markup);
    EXPECT_EQ(bubble.shownText(), markup);
    EXPECT_EQ(bubble.shownLines(), 1);
    const double oneLineHeight = bubble.height();
    EXPECT_NEAR(bubble.width(), 152, 1e-9);

    std::string longLine;
    for (int i = 0; i < 40; ++i) {
        longLine += "word ";
    }
    bubble.setChatText(longLine);
    EXPECT_EQ(bubble.shownLines(), 2);
    EXPECT_EQ(bubble.shownText().substr(bubble.shownText().size() - 2), "..");
    // The search may only match at position 0, so this asks whether the shown text without its two
    // dots is the beginning of the full line.
    EXPECT_EQ(longLine.rfind(bubble.shownText().substr(0, bubble.shownText().size() - 2), 0), 0u);
    EXPECT_GT(bubble.height(), oneLineHeight);
    EXPECT_EQ(bubble.chatText(), longLine);
    // A much longer line is cut the same way.
    const std::string cut = bubble.shownText();
    std::string veryLong;
    for (int i = 0; i < 800; ++i) {
        veryLong += "word ";
    }
    bubble.setChatText(veryLong);
    EXPECT_EQ(bubble.shownText(), cut);
}

// The hand-type tip shows 1000 ms after it was asked for, at once while the app is in the background; an
// earlier one still due fires, unless the tip was hidden since.
TEST_F(SeatEffectsTest, TheHandTypeTipFollowsASecondLater) {
    seat({3}, 6);
    SeatManager::setCurrentCardType("Pair");
    run(950);
    // Before the first display the tip may not have been created yet, so null counts as hidden.
    EXPECT_TRUE(SeatManager::cardTypeTip() == nullptr || !SeatManager::cardTypeTip()->visible());
    run(100);
    ASSERT_NE(SeatManager::cardTypeTip(), nullptr);
    EXPECT_TRUE(SeatManager::cardTypeTip()->visible());
    EXPECT_EQ(SeatManager::layer()->getChildIndex(SeatManager::cardTypeTip()), 0) << "below the seats";

    // "Pair" is due at 1000 and "Two Pairs" at 1500. At 1100 the first has fired; the hide then
    // has to remove the tip and also cancel the second, which the look at 1700 confirms.
    SeatManager::hideCardType();
    SeatManager::setCurrentCardType("Pair");
    run(500);
    SeatManager::setCurrentCardType("Two Pairs");
    run(600);  // the first fires
    EXPECT_TRUE(SeatManager::cardTypeTip()->visible());
    SeatManager::hideCardType();  // cancels the second
    run(600);
    EXPECT_FALSE(SeatManager::cardTypeTip()->visible());

    // A hide also stops an earlier display still due: a hand that ended within a second of its last two
    // streets leaves no stale hand type over the next one's deal.
    SeatManager::setCurrentCardType("Pair");
    run(500);
    SeatManager::setCurrentCardType("Two Pairs");
    // Here refresh() does the hiding while both displays are still due. The wait of 1200 ms passes
    // both due times, 500 and 1000 ms from now.
    SeatManager::refresh();
    run(1200);
    EXPECT_FALSE(SeatManager::cardTypeTip()->visible());

    // With the app marked as deactivated the tip must show within the call itself, so the clock is
    // not moved before the check.
    Model::instance().setData("APP_DEACTIVATE", true);
    SeatManager::setCurrentCardType("Flush");
    EXPECT_TRUE(SeatManager::cardTypeTip()->visible());
}

TEST_F(SeatEffectsTest, TheHandTypeTipHighlightsTheKeyCards) {
    seat({3}, 6);
    // A pair of kings: the own king of spades and the king of hearts on the board.
    const std::uint16_t kingSpades = 4 * 256 + 13, twoClubs = 2 * 256 + 2, kingHearts = 3 * 256 + 13;
    const game::CalculateCardType::Cards board{kingHearts, 1 * 256 + 7, 2 * 256 + 9, 0, 0};
    for (int i = 0; i < 3; ++i) {
        game::PublicCardManager::showPublicCard(i, board[static_cast<std::size_t>(i)]);
    }
    auto& hand = *SeatManager::getSelfSeat()->handCard();
    hand.setHandCard(kingSpades, twoClubs);
    hand.visibleHandCard();
    ASSERT_EQ(game::CalculateCardType::calculateType(kingSpades, twoClubs, board),
              game::CalculateCardType::PAIR);
    // Called directly, this skips the one-second wait of setCurrentCardType. The two kings must
    // carry an overlay, and the seven and the two checked beside them must have none.
    SeatManager::delaySetCardType("Pair");
    const auto& cards = game::PublicCardManager::publicCardV();
    EXPECT_FALSE(cards[0]->overlayName().empty());
    EXPECT_TRUE(cards[1]->overlayName().empty());
    EXPECT_FALSE(hand.handCardV()[0]->overlayName().empty());
    EXPECT_TRUE(hand.handCardV()[1]->overlayName().empty());
}

// An envelope from a sender without a seat starts at the stage corner {0, 0}. After one second it
// is still on its way and after two it is gone; a receiver id of 12 is no seat and starts none.
TEST_F(SeatEffectsTest, FriendEnvelopesFlyToTheReceiver) {
    seat({1, 6});
    struct Case {
        Value data;
        Point from;
    };
    const Case cases[] = {
        {Value::record({{"sendSeatId", 1}, {"receiveSeatId", 6}}), centre(1)},
        {Value::record({{"sendSeatId", -1}, {"receiveSeatId", 6}, {"notInSeat", true}}), {0, 0}},
    };
    for (const Case& c : cases) {
        SeatManager::startAddFriend(c.data);
        auto* envelope =
            dynamic_cast<platform::Image*>(findPicture(*AnimationManager::layer(), "room-add-friend"));
        ASSERT_NE(envelope, nullptr);
        EXPECT_EQ(at(envelope), c.from);
        run(1000);
        EXPECT_NE(at(envelope), centre(6));
        run(1000);
        EXPECT_EQ(findPicture(*AnimationManager::layer(), "room-add-friend"), nullptr);
    }
    SeatManager::startAddFriend(Value::record({{"sendSeatId", 1}, {"receiveSeatId", 12}}));
    EXPECT_EQ(findPicture(*AnimationManager::layer(), "room-add-friend"), nullptr);
}

// The player sits on seat 4, which is the front place, so the ring doesn't turn. A gain rises from
// low to the seat's top edge, and a loss sinks the other way.
TEST_F(SeatEffectsTest, ExperienceLabelsOverTheFrontPlace) {
    seat({}, 4);
    const Point front = corner(4);
    const double low = front.y + UserSeat::SEAT_HEIGHT - 30;
    struct Case {
        int exp;
        // A function and not a pointer, because the label is asked for only after the animation
        // has been started.
        std::function<platform::Sprite*()> label;
        std::string text;
        double x, fromY, toY;
    };
    const Case cases[] = {
        {12, &game::ExpChangeEffect::gainLabel, "+12XP", front.x + 4, low, front.y},
        {-5, &game::ExpChangeEffect::lossLabel, "-5XP", front.x + 7, front.y, low},
    };
    for (const Case& c : cases) {
        SeatManager::expChangeAnimation(c.exp);
        platform::Sprite* label = c.label();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(c.exp > 0 ? game::ExpChangeEffect::gainText() : game::ExpChangeEffect::lossText(), c.text);
        EXPECT_EQ(label->parent(), SeatManager::layer());
        EXPECT_EQ(SeatManager::layer()->getChildIndex(label), SeatManager::layer()->numChildren() - 1);
        EXPECT_EQ(at(label), (Point{c.x, c.fromY}));
        run(450);
        EXPECT_EQ(label->y(), c.fromY) << "it waits half a second";
        // 1980 ms after the start the label is almost at its end and partly faded. At 2040 it is
        // off the layer with its alpha back at 1, ready to be shown again; it outlives its
        // removal, so the pointer stays usable.
        run(1530);
        EXPECT_NEAR(label->y(), c.toY, 4);
        EXPECT_LT(label->alpha(), 0.8);
        run(60);
        EXPECT_EQ(label->parent(), nullptr);
        EXPECT_EQ(label->alpha(), 1);
    }
    const int children = SeatManager::layer()->numChildren();
    SeatManager::expChangeAnimation(0);
    EXPECT_EQ(SeatManager::layer()->numChildren(), children);
    // Starting from 100, the gain of 12 and the loss of 5 give 107; the change of 0 adds neither
    // experience nor a label.
    EXPECT_EQ(Model::instance().getData("USER_DATA")["experience"].asNumber(), 107);
}

TEST_F(SeatEffectsTest, TheProfileTipPointsAtAnotherPlayersSeat) {
    game::NewerTipManager& tips = game::NewerTipManager::instance();
    tips.initialize();
    // Looks the tip up anew on each call, and gives null when the screen has no list or the list
    // has no such id.
    auto userInfoTip = [&]() -> const game::NewerTipItem* {
        if (const auto* list = tips.tipsOf("gameRoom")) {
            for (const auto& item : *list) {
                if (item->id == "userInfo") {
                    return item.get();
                }
            }
        }
        return nullptr;
    };
    ASSERT_NE(userInfoTip(), nullptr);
    const Value shown = Value::record({{"screenName", "gameRoom"}, {"id", "userInfo"}});
    seat({}, 4);
    context.dispatchEventWith("SHOW_NEWER_TIP", false, shown);
    EXPECT_FALSE(userInfoTip()->bounds.has_value()) << "only the player sits";

    SeatManager::cleanUp();
    // The player's seat 2 turns to the front place 4, two places on, so seat 7 goes to (7 + 2) mod
    // 9 = 0. The expected bounds therefore come from positionId() and not from the id 7.
    seat({7}, 2);  // seat 7 turns to place 0
    // A tip for another screen must leave the bounds unset, even though a suitable seat is now
    // taken.
    context.dispatchEventWith("SHOW_NEWER_TIP", false,
                              Value::record({{"screenName", "mainPage"}, {"id", "userInfo"}}));
    EXPECT_FALSE(userInfoTip()->bounds.has_value());
    context.dispatchEventWith("SHOW_NEWER_TIP", false, shown);
    ASSERT_TRUE(userInfoTip()->bounds.has_value());
    const Point at9 = corner(SeatManager::getUserSeat(7)->positionId());
    EXPECT_EQ(*userInfoTip()->bounds,
              (platform::Rectangle{at9.x, at9.y, static_cast<double>(UserSeat::SEAT_WIDTH),
                                   static_cast<double>(UserSeat::SEAT_HEIGHT)}));
    EXPECT_EQ(userInfoTip()->direction, "VERTICAL");
}

// A table entered on the stand-in table server: the side records it broadcasts reach the seats through the
// table client, the shared store and the screen's watchers.
TEST_F(SeatEffectsTest, SideRecordsFromTheTableServerReachTheSeats) {
    // The client is declared after the server and so is destroyed before it. The port is asked
    // from the server rather than fixed.
    testsupport::TableServer server;
    game::RoomSocketDataProvider client(h.app);
    auto visit = std::make_shared<game::RequestLoginData>();
    visit->tid = 12;
    visit->uid = 1000;
    visit->mtkey = "session-key";
    visit->ip = "127.0.0.1";
    visit->port = server.port();
    client.setRequestLoginData(visit);
    run(500);
    // The login comes over a real connection, so the test pumps until the flag is set instead of
    // trusting a fixed time; the second after it lets the seats settle.
    ASSERT_TRUE(
        testsupport::pumpUntil(h, [] { return Model::instance().getData("USER_LOGINED_ROOM").asFlag(); }));
    run(1000);

    server.sendToAll(testsupport::Wire(0x2011).i8(1).text("Tomasz").text("<i>nice</i> hand").packetString());
    server.sendToAll(testsupport::Wire(0x2017).i8(1).i32(4).i8(5).i32(501).packetString());
    // The two records are separate messages, so the test waits until the effects of both can be
    // seen before it checks either.
    ASSERT_TRUE(testsupport::pumpUntil(
        h, [] { return !allOnLayer<game::ChatBubble>().empty() && onLayer("HDDJ_ICON1_5") != nullptr; }));
    EXPECT_EQ(allOnLayer<game::ChatBubble>()[0]->shownText(), "<i>nice</i> hand");
    EXPECT_EQ(allOnLayer<game::ChatBubble>()[0]->backgroundTexture(),
              game::MainAtlas::texture("chat-right-message-bubble"));
    run(1050);  // the flight
    EXPECT_NE(onLayer("HDDJ_MC1_5"), nullptr);
    // The sound belongs to prop 4 of the throw record, and hearing it once shows that the record
    // was played a single time.
    EXPECT_EQ(count("Toast"), 1);
}

}  // namespace
