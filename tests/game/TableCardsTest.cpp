/*
 * Checks how cards move on the poker table of a headless 960 by 640 game screen: hole cards dealt,
 * turned, folded and shown, the cached deal layer, the community cards, and the effect layer with
 * its spotlight and banner. The tests call the static room managers directly, then move the
 * driver's clock and look at positions, visibility and running tweens just before and just after a
 * step is due. The fixture records sounds with their times, and the events that ask for the odds.
 * The managers, the model and the sound observer are shared statics, so set-up builds the screen
 * before it uses the seats and tear-down puts the statics back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/HandCard.h"
#include "game/screens/component/room/LargeWinAnimation.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/TableLight.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/SoundManager.h"
#include "platform/tween/TweenEngine.h"
#include "support/HeadlessApp.h"
#include "support/RoomManagerState.h"

namespace {

using game::DealCardManager;
using game::PublicCardManager;
using game::SeatManager;
using platform::Point;

// The own seat sits at the front place (4); seat 2 is another player at place 2.
constexpr int kOwnSeat = 4;
constexpr int kOtherSeat = 2;
constexpr int kOwnUid = 7;

// One sound as the play observer saw it. The time comes from the app's own clock, so it can be
// compared with a `nowMs()` read in a test.
struct Played {
    double atMs;
    std::string name;
};

// Builds a room screen with the own player in place and listens for sounds and for requests to
// work out the odds. `TearDown` runs before the members are destroyed, so the managers are reset
// while the screen and the app still exist.
class TableCardsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The same 960 by 640 as the headless app below; the centring expectations in the tests
        // count on that width.
        framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        testsupport::loadMainAtlas(h.app);
        game::HandCard::init();
        game::SoundManager::reset();
        // The observer holds a pointer to this fixture, so it must not be called after the fixture
        // is gone.
        game::SoundManager::setPlayObserver([this](const std::string& name, double) {
            played.push_back({h.app.nowMs(), name});
        });
        // The payload is kept as well as counted, so a test can check how many cards a request
        // carried.
        context.addEventListener("USER_CALCULATE_POKER", {this, [this](const framework::BusEvent& e) {
                                                              calculations.push_back(e.data);
                                                          }});
        screen = std::make_shared<game::GameRoomScreen>();
        h.stage().addChild(screen);
        // The own seat is the one whose player is the logged-in user.
        framework::Model::instance().setData("USER_DATA", framework::Value::record({{"uid", kOwnUid}}));
        SeatManager::getUserSeat(kOwnSeat)->seatData()->uid = kOwnUid;
        // A static flag that the tests switch to play a player who is in the hand or has stood up;
        // tear-down sets it back to false so that it does not leak into the next test.
        SeatManager::selfInGame = true;
    }
    void TearDown() override {
        testsupport::resetRoomManagers();
        SeatManager::selfInGame = false;
        game::SoundManager::reset();
        framework::Model::instance().clearData("APP_DEACTIVATE");
        framework::Model::instance().clearData("USER_DATA");
        game::MainAtlas::set(nullptr);
    }

    // Indexes 0 to 8 are the places around the table and 9 is the deck. The index is not checked
    // here, and a negative one would turn into a huge unsigned number.
    static Point spot(int index) { return SeatManager::dealCardPositionV()[static_cast<std::size_t>(index)]; }
    static Point at(const platform::ImagePtr& image) { return {image->x(), image->y()}; }
    // Counts from the start of the test, or from the last time the test cleared `played`.
    int playedCount(const std::string& name) const {
        int n = 0;
        for (const Played& p : played) {
            n += p.name == name ? 1 : 0;
        }
        return n;
    }

    // Members are built in this order and destroyed in the reverse one, so the screen goes first,
    // then the context, then the app, and the scope last.
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp h{960, 640, 52};
    framework::FrameworkContext context;
    std::shared_ptr<game::GameRoomScreen> screen;
    std::vector<Played> played;
    std::vector<framework::Value> calculations;
};

// Follows one back at a time: at the deck before the deal, little of the way at half time, exactly
// on its spot after landing.
TEST_F(TableCardsTest, DealtBacksFlyFromTheDeckToTheirSpots) {
    ASSERT_EQ(DealCardManager::firstBacks().size(), 9u);
    const Point deck = spot(9);
    const Point front = spot(SeatManager::FRONT_POSITION);
    struct Case {
        int seat;
        int card;
        Point target;
        double scale;
    };
    // The second card lies 4 to the right of the first and 4 higher, for both seats: the own pair
    // lands at front + (140, 52) and front + (144, 48). Own backs also grow to 3.5 times their
    // size on the way.
    const Case cases[] = {
        {kOtherSeat, 1, spot(kOtherSeat), 1},
        {kOtherSeat, 2, spot(kOtherSeat) + Point{4, -4}, 1},
        {kOwnSeat, 1, front + Point{140, 52}, 3.5},
        {kOwnSeat, 2, front + Point{144, 48}, 3.5},
    };
    // One reset is enough, because the four cases move four different backs: two seats, two cards
    // each.
    DealCardManager::resetPosition();
    for (const Case& c : cases) {
        const int position = SeatManager::getUserSeat(c.seat)->positionId();
        const auto& back =
            (c.card == 1 ? DealCardManager::firstBacks() : DealCardManager::secondBacks())[position];
        ASSERT_EQ(at(back), deck) << c.seat << "/" << c.card;
        DealCardManager::dealCard(c.seat, c.card);
        EXPECT_TRUE(back->visible());
        h.driver.advance(75);
        // A circular ease-in: at half the time the card has gone little of the way.
        const double done = (back->x() - deck.x) / (c.target.x - deck.x);
        // A circular ease-in gives 1 - sqrt(1 - 0.5 * 0.5), about 0.13, at half time. A linear
        // flight would give 0.5 and fail the upper bound.
        EXPECT_GT(done, 0.05) << c.seat << "/" << c.card;
        EXPECT_LT(done, 0.3) << c.seat << "/" << c.card;
        // Brings the flight to 175 ms, past its end at 150.
        h.driver.advance(100);
        EXPECT_NEAR(back->x(), c.target.x, 1e-9) << c.seat << "/" << c.card;
        EXPECT_NEAR(back->y(), c.target.y, 1e-9) << c.seat << "/" << c.card;
        EXPECT_DOUBLE_EQ(back->scaleX(), c.scale) << c.seat << "/" << c.card;
        EXPECT_DOUBLE_EQ(back->alpha(), 1);
        EXPECT_EQ(back->visible(), c.seat != kOwnSeat) << "an own back is hidden on landing";
    }
    EXPECT_EQ(playedCount(game::SoundManager::DealUserCard), 4);
}

// Checks that the own pair appears as its cards land, but turns over and asks for the odds only
// once the second card is down and the player is still in the hand.
TEST_F(TableCardsTest, OwnCardsTurnOverAndAskForTheOddsOnlyWhileThePlayerIsInTheHand) {
    // Card 1 flies at 0 ms and lands at 150, card 2 flies at 100 and lands at 250.
    struct Case {
        const char* what;
        bool inGame;
        bool standUpAt100;
        bool refreshAt200;
        bool pairShown;
        bool turned;
    };
    const Case cases[] = {
        {"in the hand", true, false, false, true, true},
        {"not in the hand", false, false, false, false, false},
        {"stood up while both cards flew", true, true, false, false, false},
        {"the hand ended while card 2 flew", true, false, true, true, false},
    };
    auto& pair = SeatManager::getUserSeat(kOwnSeat)->handCard();
    for (const Case& c : cases) {
        calculations.clear();
        // The cases share one pair and one set of backs, so the pair, the recorded requests and
        // the positions go back to the start for each case.
        pair->refresh();
        SeatManager::selfInGame = c.inGame;
        DealCardManager::resetPosition();
        DealCardManager::dealCard(kOwnSeat, 1);
        h.driver.advance(100);
        DealCardManager::dealCard(kOwnSeat, 2);
        // At 100 ms neither card has landed. Since the pair then stays hidden, the flag has to be
        // looked at on landing, not when the deal starts.
        if (c.standUpAt100) {
            SeatManager::selfInGame = false;
        }
        // Now at 200 ms: card 1 has been down for 50 ms and card 2 has 50 ms to go.
        h.driver.advance(100);
        if (c.refreshAt200) {
            EXPECT_TRUE(pair->handCardV()[0]->flipShowsBack()) << c.what << ": card 1 shows its back";
            EXPECT_FALSE(pair->handCardV()[0]->flipping()) << c.what;
            // Ends the hand before card 2 lands. Its landing must not come any more, so card 1
            // stays as it is and neither card turns.
            DealCardManager::refresh();
        }
        // At 400 ms both landings are past, yet a turn that began at 250 is still running, which
        // is why `flipping()` can be checked below.
        h.driver.advance(200);
        EXPECT_FALSE(DealCardManager::firstBacks()[SeatManager::FRONT_POSITION]->visible()) << c.what;
        EXPECT_FALSE(DealCardManager::secondBacks()[SeatManager::FRONT_POSITION]->visible()) << c.what;
        EXPECT_EQ(pair->visible(), c.pairShown) << c.what;
        EXPECT_EQ(pair->handCardV()[0]->flipping(), c.turned) << c.what;
        EXPECT_EQ(pair->handCardV()[1]->flipping(), c.turned) << c.what;
        // One request for the pair, not one for each card.
        ASSERT_EQ(calculations.size(), c.turned ? 1u : 0u) << c.what;
        if (c.turned) {
            EXPECT_EQ(calculations[0].size(), 2u) << "the two hole cards";
        }
    }
    EXPECT_EQ(playedCount(game::SoundManager::ShowCard), 0) << "the own pair turns without its sound";
}

// Takes the backs through the three ways they leave their places: folded to the deck, carried into
// the seat for a showdown, or stopped by the end of the hand.
TEST_F(TableCardsTest, FoldsAndShowdownsMoveTheBacks) {
    const int position = SeatManager::getUserSeat(kOtherSeat)->positionId();
    const auto& first = DealCardManager::firstBacks()[position];
    const auto& second = DealCardManager::secondBacks()[position];
    const Point deck = spot(9);

    // A fold of hidden backs still sends them to the deck and hides them.
    DealCardManager::showDealCard(position);
    EXPECT_EQ(at(second), (spot(position) + Point{4, -4}));
    DealCardManager::hideDealCard(position);
    DealCardManager::foldCard(position);
    // The fold takes more than 500 ms and is over by 620.
    h.driver.advance(500);
    EXPECT_NE(at(first), deck);
    h.driver.advance(120);
    EXPECT_EQ(at(first), deck);
    EXPECT_EQ(at(second), deck);
    // The fade stops at 0.2 and not at 0, so it is the visible flag that takes a folded back off
    // the table.
    EXPECT_DOUBLE_EQ(first->alpha(), 0.2);
    EXPECT_FALSE(first->visible());
    EXPECT_FALSE(second->visible());

    // Into the seat: the pair turns over with its sound 500 ms after the backs arrive.
    DealCardManager::showDealCard(position);
    auto& pair = SeatManager::getUserSeat(kOtherSeat)->handCard();
    pair->setHandCard(0x030E, 0x020D);
    // The cards of the pair are set before the move, because the pair starts to turn as soon as
    // the backs arrive.
    DealCardManager::moveDealCardToSeat(kOtherSeat);
    // The backs are still on their way at 250 ms and have arrived by 320.
    h.driver.advance(250);
    EXPECT_TRUE(second->visible());
    EXPECT_FALSE(pair->visible());
    h.driver.advance(70);
    const Point seat = SeatManager::seatPositionV()[position];
    // The seat is 108 by 164, so the backs stop at its position + (54 - 12, 82 - 16) = (42, 66).
    EXPECT_EQ(at(first), (seat + Point{108 / 2.0 - 12, 164 / 2.0 - 16}));
    EXPECT_FALSE(first->visible());
    EXPECT_FALSE(second->visible());
    EXPECT_TRUE(pair->visible());
    EXPECT_TRUE(pair->handCardV()[0]->flipping());
    // The backs arrived somewhere in the last 70 ms, so this time can be a little late; the
    // tolerance of 40 ms below makes up for it.
    const double arrived = h.app.nowMs();
    h.driver.advance(600);
    // Without this assertion the loop would pass when no such sound was played.
    ASSERT_EQ(playedCount(game::SoundManager::ShowCard), 1);
    for (const Played& p : played) {
        if (p.name == game::SoundManager::ShowCard) {
            EXPECT_NEAR(p.atMs - arrived, 500, 40);
        }
    }

    // The end of a hand: everything hidden, transparent, at scale 1, where it was.
    DealCardManager::dealCard(kOwnSeat, 1);
    // About half of the 150 ms flight.
    h.driver.advance(80);
    const auto& own = DealCardManager::firstBacks()[SeatManager::FRONT_POSITION];
    const Point midFlight = at(own);
    DealCardManager::refresh();
    // Long enough for the flight to have ended if `refresh` had left its tween running.
    h.driver.advance(200);
    EXPECT_EQ(at(own), midFlight);
    EXPECT_FALSE(own->visible());
    EXPECT_EQ(own->alpha(), 0);
    EXPECT_EQ(own->scaleX(), 1);
    // Unlike `refresh`, which leaves a back where it stopped, this returns it to the deck.
    DealCardManager::cleanUp();
    EXPECT_EQ(at(own), deck);

    // A shown hand or a deal for a seat id that names no seat is logged and moves nothing.
    for (int seatId : {-1, 9}) {
        DealCardManager::moveDealCardToSeat(seatId);
        DealCardManager::dealCard(seatId, 1);
    }
    // Looks at both sets of backs in full, since a wrong seat id could have started a card at some
    // other place.
    for (const auto* backs : {&DealCardManager::firstBacks(), &DealCardManager::secondBacks()}) {
        for (const auto& image : *backs) {
            EXPECT_FALSE(image->visible());
            EXPECT_FALSE(platform::TweenEngine::isTweening(image.get()));
        }
    }
    EXPECT_TRUE(scope.log->contains("no seat -1"));
}

// The deal layer is flattened once the last card has landed. Showing or hiding backs keeps that
// state; whatever sets them moving, or a refresh, ends it.
TEST_F(TableCardsTest, TheDealLayerIsCachedAfterTheLastCardUntilCardsMoveAgain) {
    auto* layer = DealCardManager::layer();
    const int position = SeatManager::getUserSeat(kOtherSeat)->positionId();
    auto cacheAfterDeal = [&] {
        DealCardManager::dealCard(kOtherSeat, 1);
        DealCardManager::dealCard(kOtherSeat, 2);
        // Called while both cards are still in the air, so the flattening has to wait: not yet at
        // 130 ms, done at 170, with the landing at 150 between them.
        DealCardManager::dealAllCardComplete();
        h.driver.advance(130);
        EXPECT_FALSE(layer->isFlattened());
        h.driver.advance(40);
        EXPECT_TRUE(layer->isFlattened());
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        bool cached;
    };
    const Case cases[] = {
        {"shown", [&] { DealCardManager::showDealCard(position); }, true},
        {"hidden", [&] { DealCardManager::hideDealCard(position); }, true},
        {"folded", [&] { DealCardManager::foldCard(position); }, false},
        {"into the seat", [&] { DealCardManager::moveDealCardToSeat(kOtherSeat); }, false},
        {"a new first card", [&] { DealCardManager::dealCard(kOtherSeat, 1); }, false},
        {"refreshed", [] { DealCardManager::refresh(); }, false},
    };
    for (const Case& c : cases) {
        cacheAfterDeal();
        c.act();
        // Read straight after the act with no frame in between, so a layer whose cards are to move
        // must lose its cache at once.
        EXPECT_EQ(layer->isFlattened(), c.cached) << c.what;
        // Stops any flight the act began, so that the next case deals from rest.
        DealCardManager::refresh();
    }
}

// Covers the board: where the row lies, which calls it ignores, when a flip sounds, how one card
// is lit, and that a refresh takes back sounds not yet played.
TEST_F(TableCardsTest, CommunityCardsTurnShowAndLight) {
    const auto& cards = PublicCardManager::publicCardV();
    ASSERT_EQ(cards.size(), 5u);
    // The row is centred under the top seats.
    auto* row = PublicCardManager::layer();
    // Five cards of 80 with four gaps of 8 make 432, so the row starts at (960 - 432) / 2 = 264.
    EXPECT_DOUBLE_EQ(row->x(), (960 - (5 * 80 + 4 * 8)) / 2.0);
    EXPECT_DOUBLE_EQ(row->y(), SeatManager::seatPositionV()[0].y + 220);
    // The step from card to card is 80 + 8 = 88.
    EXPECT_EQ(cards[3]->x(), 3 * 88);

    struct Ignored {
        int index;
        std::uint16_t code;
    };
    // A good index without a card, then one index past the end and one before the start. Both ways
    // of showing a card must leave the board alone.
    for (const Ignored c : {Ignored{0, 0}, Ignored{5, 0x030E}, Ignored{-1, 0x030E}}) {
        PublicCardManager::flipPublicCard(c.index, c.code);
        PublicCardManager::showPublicCard(c.index, c.code);
    }
    for (const auto& card : cards) {
        EXPECT_FALSE(card->visible());
        EXPECT_EQ(card->card(), 0);
    }
    // Longer than the 500 ms a flip waits for its sound, so a late sound would be caught too.
    h.driver.advance(600);
    EXPECT_EQ(playedCount(game::SoundManager::DealPublicCard), 0);

    // The flop: three flips, three sounds as the cards start to turn.
    const double start = h.app.nowMs();
    PublicCardManager::flipPublicCard(0, 0x030E);
    PublicCardManager::flipPublicCard(1, 0x020D);
    PublicCardManager::flipPublicCard(2, 0x0405);
    EXPECT_TRUE(cards[0]->visible());
    EXPECT_TRUE(cards[2]->flipping());
    // At 480 ms the sounds are still to come; at 520 all three have played.
    h.driver.advance(480);
    EXPECT_EQ(playedCount(game::SoundManager::DealPublicCard), 0);
    h.driver.advance(40);
    EXPECT_EQ(playedCount(game::SoundManager::DealPublicCard), 3);
    EXPECT_NEAR(played.back().atMs - start, 500, 20);
    // At once, without a sound.
    PublicCardManager::showPublicCard(3, 0x0109);
    EXPECT_TRUE(cards[3]->visible());
    EXPECT_TRUE(cards[3]->showsFace());

    PublicCardManager::hightLightPublicCard(0x010E);  // the ace of diamonds is not on the board
    for (const auto& card : cards) {
        EXPECT_EQ(card->overlayName(), "");
    }
    // Puts the dark overlay on the cards first, so lighting one has to replace its overlay and
    // leave the others dark.
    PublicCardManager::fadeAllPublicCard();
    PublicCardManager::hightLightPublicCard(0x020D);
    // Counting the lit cards shows that no second one is lit besides the card checked by index.
    int lit = 0;
    for (const auto& card : cards) {
        lit += card->overlayName() == "poker-hight-light" ? 1 : 0;
    }
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(cards[1]->overlayName(), "poker-hight-light");
    EXPECT_EQ(cards[0]->overlayName(), "poker-dark-light");

    // A flop turns and the hand ends at once: none of its three sounds plays into the next hand, whose
    // first card still sounds.
    PublicCardManager::refresh();
    // Forgets the flop above, so that the final count covers the two short hands only.
    played.clear();
    PublicCardManager::flipPublicCard(0, 0x0303);
    PublicCardManager::flipPublicCard(1, 0x0304);
    PublicCardManager::flipPublicCard(2, 0x0305);
    // The three sounds are due at 500 ms, so at 200 they are still waiting when the hand ends.
    h.driver.advance(200);
    PublicCardManager::refresh();
    for (const auto& card : cards) {
        EXPECT_FALSE(card->visible());
        EXPECT_FALSE(card->flipping());
        EXPECT_EQ(card->overlayName(), "");
    }
    h.driver.advance(100);
    PublicCardManager::flipPublicCard(0, 0x0109);
    // The new flip began at 300 ms and sounds at 800. This runs to 900, past the 500 ms at which
    // the old sounds were due, so any of them would raise the count.
    h.driver.advance(600);
    EXPECT_EQ(playedCount(game::SoundManager::DealPublicCard), 1);
}

// Checks adding and removing on the effect layer, the aim of the spotlight, and the life of the
// banner, which hangs on the screen and so needs its own clean-up.
TEST_F(TableCardsTest, EffectLayerSpotlightAndYouWinBanner) {
    using game::AnimationManager;
    auto* layer = AnimationManager::layer();
    ASSERT_NE(layer, nullptr);
    // The screen keeps its lower-right slot in this layer already.
    const int base = layer->numChildren();
    auto bubble = std::make_shared<platform::Sprite>();
    bubble->setName("bubble");
    AnimationManager::addChild(bubble);
    auto other = std::make_shared<platform::Sprite>();
    AnimationManager::addChild(other);
    AnimationManager::addChild(bubble);  // already there: stays below `other`
    AnimationManager::addChild(nullptr);
    EXPECT_EQ(layer->numChildren(), base + 2);
    EXPECT_EQ(layer->getChildIndex(bubble.get()), base);
    EXPECT_EQ(AnimationManager::getChildByName("bubble"), bubble.get());
    auto stranger = std::make_shared<platform::Sprite>();
    // Removing a sprite that is not on the layer, or a null pointer, changes nothing.
    AnimationManager::removeChild(stranger.get());
    AnimationManager::removeChild(nullptr);
    EXPECT_EQ(layer->numChildren(), base + 2);
    AnimationManager::removeChild(bubble.get());
    EXPECT_EQ(layer->numChildren(), base + 1);

    // The spotlight hangs from the middle of the community cards and reaches the seat's centre.
    auto* light = AnimationManager::tableLight();
    ASSERT_NE(light, nullptr);
    // The light exists from the start but joins the layer only when it is first shown.
    EXPECT_EQ(light->parent(), nullptr);
    EXPECT_DOUBLE_EQ(light->x(), 480);
    // The top of the community row, as in the test above, plus half a card's height of 108.
    EXPECT_DOUBLE_EQ(light->y(), SeatManager::seatPositionV()[0].y + 220 + 108 / 2.0);
    // With 0 the light is aimed at once: its far end is checked below without a frame passing.
    AnimationManager::showTableLight(kOtherSeat, 0);
    EXPECT_EQ(light->parent(), layer);
    const Point seat = SeatManager::seatPositionV()[2] + Point{54, 82};
    // The middle of the light's far edge, taken through its rotation and stretch. It meets the
    // seat's centre only if both are right.
    const Point reach = light->localToGlobal({light->pivotX(), light->naturalHeight()});
    EXPECT_NEAR(reach.x, seat.x, 1e-6);
    EXPECT_NEAR(reach.y, seat.y, 1e-6);
    AnimationManager::hideTableLight();
    EXPECT_FALSE(light->visible());
    const double angle = light->rotation();
    AnimationManager::showTableLight(kOwnSeat);
    EXPECT_TRUE(light->visible());
    EXPECT_EQ(light->rotation(), angle) << "tweens from the old angle";
    // Without a time given the light turns over several frames and has reached its angle by 520
    // ms.
    h.driver.advance(520);
    EXPECT_NEAR(light->rotation(),
                game::TableLight::angleTowards(SeatManager::seatPositionV()[4].x + 54 - 480,
                                               SeatManager::seatPositionV()[4].y + 82 - light->y()),
                1e-9);
    // No such seat: logged, and the light neither moves nor shows.
    AnimationManager::hideTableLight();
    const double aimed = light->rotation();
    const double stretch = light->scaleY();
    // One id on each side of the valid range and one far outside, each tried with the turn and at
    // once.
    for (int seatId : {-1, 9, 77}) {
        AnimationManager::showTableLight(seatId);
        AnimationManager::showTableLight(seatId, 0);
        EXPECT_FALSE(light->visible()) << seatId;
        EXPECT_FALSE(platform::TweenEngine::isTweening(light)) << seatId;
        EXPECT_EQ(light->rotation(), aimed) << seatId;
        EXPECT_EQ(light->scaleY(), stretch) << seatId;
    }
    EXPECT_TRUE(scope.log->contains("77"));

    // The banner goes on the screen itself, above every layer, for 3 s.
    AnimationManager::youWin();
    auto* banner = AnimationManager::youWinBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->parent(), screen.get());
    EXPECT_EQ(screen->getChildIndex(banner), screen->numChildren() - 1);
    EXPECT_NEAR(banner->x() + banner->width() / 2, 480, 1e-6);
    // Empties the layer down to 0, not to `base`, so what the screen keeps there goes too.
    AnimationManager::cleanUp();
    EXPECT_EQ(layer->numChildren(), 0) << "the spotlight too";
    EXPECT_EQ(banner->parent(), screen.get()) << "the banner is not on the layer";
    // Still there at 2.9 s and gone at 3.05. The pointer is used after that, so the manager must
    // keep the banner alive off the screen.
    h.driver.advance(2900);
    EXPECT_EQ(banner->parent(), screen.get());
    h.driver.advance(150);
    EXPECT_EQ(banner->parent(), nullptr);
    AnimationManager::youWin();
    // A refresh takes the banner down at once, without waiting for the 3 s.
    AnimationManager::refresh();
    EXPECT_EQ(banner->parent(), nullptr);
    // The clean-up took the light off the layer, but showing it must attach it again.
    AnimationManager::showTableLight(kOtherSeat);
    EXPECT_EQ(light->parent(), layer);
}

}  // namespace
