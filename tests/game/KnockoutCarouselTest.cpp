/*
 * Drives the knockout card carousel with simulated touches and checks which card ends up centred,
 * how large the cards are drawn and which dot is lit. Each test shows a list built here, moves a
 * finger in small steps on the manual clock, lets the centring slide finish and compares the
 * scroll position with the card's own. On a plain release the carousel goes one card beyond the
 * zone it was left in, while after a long rest or a throw the zone alone decides. The rest covers
 * redraws, very short lists, card texts, the start button and the flattening of a card's static
 * layer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/model/KnockoutVO.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/matchHall/Knockout.h"
#include "game/screens/component/matchHall/KnockoutItemRenderer.h"
#include "game/screens/component/matchHall/KnockoutRewardItem.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "support/HeadlessApp.h"

using framework::Value;
using game::Knockout;
using game::KnockoutItemRenderer;
using game::KnockoutVO;

namespace {

// The three rewards share a pool of five buy-ins as 50, 30 and 20 percent: with a buy-in of 100
// the pool is 500 and they are 250, 150 and 100. With n = 0 the result is an empty list, not an
// absent value.
Value matches(int n, double buyIn = 100) {
    framework::List list;
    for (int i = 0; i < n; ++i) {
        auto vo = std::make_shared<KnockoutVO>();
        vo->mid = i;
        vo->applyCharge = buyIn;
        vo->serviceCharge = 10;
        vo->needPlayer = 5;
        vo->ip = "127.0.0.1";
        vo->port = 9000 + i;
        vo->detailedReward = {buyIn * 5 * 0.5, buyIn * 5 * 0.3, buyIn * 5 * 0.2};
        list.emplace_back(vo);
    }
    return Value(std::move(list));
}

// The carousel alone on a 1280 × 720 stage (layout scale 1), on the manual clock.
struct KnockoutCarouselTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp h{1280, 720};
    testsupport::GameServices services{h.app};
    framework::FrameworkContext context;
    // Declared last and so destroyed first, while the application, services and context it was
    // built on still exist.
    std::shared_ptr<Knockout> carousel;

    void SetUp() override {
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(h.app);
    }
    // Builds a new carousel each time and does not take an earlier one off the stage; a test that
    // calls it repeatedly removes the old one itself. After the three frames the cards exist, but
    // the first is still growing.
    void show(const Value& list) {
        carousel = std::make_shared<Knockout>();
        carousel->setSize(1280, 720);
        carousel->setData(list);
        h.stage().addChild(carousel);
        h.driver.advanceFrames(3);
    }
    double position() const { return carousel->list()->horizontalScrollPosition(); }
    // Touches land 186 below the list's top edge, at a height taken from the list itself so that
    // they follow its layout.
    double y() const { return carousel->list()->y() + 186; }
    // A finger that moves `dx` (plus the few points that start the drag) at 5 points a frame, then rests
    // `restMs` before it lifts; at 60 frames a second that is no throw.
    void drag(double dx, double restMs = 0) {
        const double sign = dx < 0 ? -1 : 1;
        double x = 640;
        h.driver.touch(x, y(), platform::TouchPhase::Began);
        h.driver.step();
        x += sign * 10;  // past the drag threshold; the scroll follows from here
        h.driver.touch(x, y(), platform::TouchPhase::Moved);
        h.driver.step();
        for (double moved = 0; moved < std::abs(dx);) {
            // The last step is cut to what is left: 12 points are moved as 5, 5 and 2, so the
            // scroll ends exactly dx away. drag(-30) takes the finger from 640 to 630 and then in
            // six steps to 600.
            const double step = std::min(5.0, std::abs(dx) - moved);
            moved += step;
            x += sign * step;
            h.driver.touch(x, y(), platform::TouchPhase::Moved);
            h.driver.step();
        }
        if (restMs > 0) {
            h.driver.advance(restMs);
        }
        h.driver.touch(x, y(), platform::TouchPhase::Ended);
        h.driver.step();
    }
    // Settles and returns the centred card after the centring slide.
    int settle() {
        // Longer than the 500 ms a card takes to grow, so the centred card has its full size as
        // well.
        h.driver.advance(800);
        return carousel->centreIndex();
    }
    KnockoutItemRenderer* rendererFor(int index) const {
        for (const auto& r : carousel->renderers()) {
            // A renderer without a parent is not on display and may still carry an old index, so
            // it is skipped. The result is null when no card is shown for the index.
            if (r->index() == index && r->parent()) {
                return r.get();
            }
        }
        return nullptr;
    }
    int litDotIndex() const {
        platform::Sprite* row = carousel->dotRow();
        for (int i = 0; i < row->numChildren(); ++i) {
            // Found by identity, and -1 when no dot in the row is the lit one.
            if (row->getChildAt(i) == carousel->litDot()) {
                return i;
            }
        }
        return -1;
    }
};

}  // namespace

TEST_F(KnockoutCarouselTest, FiveCardsOpenOnTheFirstWithTheWorkedGeometryAndItsDots) {
    show(matches(5));
    // A card is inset by (1280 - 680) / 2 = 300 to stand in the middle, and the distance from card
    // to card is 680 + 177.6 = 857.6. Five cards therefore scroll over four such distances, 3430.4
    // in all.
    EXPECT_DOUBLE_EQ(carousel->cardWidth(), 680);
    EXPECT_NEAR(carousel->gap(), 177.6, 1e-9);
    EXPECT_DOUBLE_EQ(carousel->inset(), 300);
    EXPECT_NEAR(carousel->positionOf(3), 857.6 * 3, 1e-9);
    EXPECT_NEAR(carousel->list()->maxHorizontalScrollPosition(), 857.6 * 4, 1e-6);
    EXPECT_EQ(carousel->centreIndex(), 0);
    EXPECT_EQ(position(), 0);
    // The centred card grows from 0.8 to 1 over 0.5 s; the others stay at 0.8.
    KnockoutItemRenderer* first = rendererFor(0);
    ASSERT_NE(first, nullptr);
    // Only three frames have passed since the carousel was added, so the growth must be under way
    // but not finished.
    EXPECT_GT(first->contentScale(), 0.8);
    EXPECT_LT(first->contentScale(), 1);
    EXPECT_EQ(rendererFor(1)->contentScale(), 0.8);
    h.driver.advance(500);
    EXPECT_EQ(first->contentScale(), 1);
    // The neighbour's edge shows 54.4 px of it at the right of the screen.
    const platform::Rectangle bounds = rendererFor(1)->getBounds(&h.stage());
    // The second card's slot begins at 300 + 857.6 = 1157.6. Drawn at 0.8 it is 544 wide and
    // leaves (680 - 544) / 2 = 68 free on each side, so its edge is at 1225.6, which is 54.4 from
    // the right of the screen.
    EXPECT_NEAR(1280 - (bounds.x + (680 - 0.8 * 680) / 2), 54.4, 0.5);

    EXPECT_EQ(carousel->dotRow()->numChildren(), 5);
    EXPECT_EQ(litDotIndex(), 0);
    // Five dots 24 apart plus 16 make a row of 136, so it starts at (1280 - 136) / 2 = 572. The
    // fourth dot is at 3 * 24 = 72 within the row.
    EXPECT_EQ(carousel->dotRow()->x(), std::round((1280 - (24 * 5 + 16)) / 2.0));
    EXPECT_EQ(carousel->dotRow()->getChildAt(3)->x(), 72);
}

TEST_F(KnockoutCarouselTest, APlainReleaseGoesOneCardBeyondTheZoneOfItsRest) {
    struct Case {
        double dx;  // > 0: the finger moves right, towards earlier cards
        int from, to;
    };
    // Card 2 rests at 1715.2. A move of 100 to the right leaves 1615.2, still in its zone, and one
    // card further is 1. A move of 300 leaves 1415.2, which is in card 1's zone, and one further
    // is 0. At either end there is no card beyond, so the carousel stays on 0 or 4.
    const std::vector<Case> cases = {
        {-100, 2, 3}, {100, 2, 1}, {300, 2, 0}, {30, 0, 0}, {-30, 4, 4}, {-30, 0, 1},
    };
    for (const Case& c : cases) {
        show(matches(5));
        // Reaches the starting card the way a player does, by one short drag per card, and checks
        // every stop on the way.
        for (int k = 0; k < c.from; ++k) {
            drag(-30);
            ASSERT_EQ(settle(), k + 1);
        }
        ASSERT_NEAR(position(), carousel->positionOf(c.from), 1e-6);
        drag(c.dx);
        EXPECT_EQ(settle(), c.to) << c.dx << " from " << c.from;
        EXPECT_NEAR(position(), carousel->positionOf(c.to), 1e-6);
        EXPECT_EQ(litDotIndex(), c.to);
        EXPECT_EQ(carousel->dotRow()->numChildren(), 5);
        EXPECT_EQ(rendererFor(c.to)->contentScale(), 1);
        // Taken off the stage so that the next case's carousel is the only one to receive touches.
        h.stage().removeChild(carousel.get());
    }
}

TEST_F(KnockoutCarouselTest, AfterATimedOutTouchOrAThrowTheZoneAloneDecides) {
    // Resting past card 2 without a glide: 500 px stays in card 2's zone, 620 px is in card 3's.
    for (const auto& [past, expected] : std::vector<std::pair<double, int>>{{500, 2}, {620, 3}, {-240, 2}}) {
        show(matches(5));
        drag(-30);
        settle();
        drag(-30);
        ASSERT_EQ(settle(), 2);
        drag(-past, 400);
        EXPECT_EQ(settle(), expected) << past;
        h.stage().removeChild(carousel.get());
    }

    // A quick flick glides; where it comes to rest, the zone decides.
    show(matches(5));
    double rest = -1;
    carousel->list()->addEventListener(platform::Scroller::SCROLL_COMPLETE, [&](platform::Event&) {
        // Only the first completion is kept, because the centring slide that follows the glide may
        // report one too and would overwrite the place where the glide ended.
        if (rest < 0) {
            rest = position();
        }
    });
    h.driver.drag({900, y()}, {500, y()}, 4);
    // Without a glide the rest of the test would check an ordinary release, so it stops here.
    ASSERT_TRUE(carousel->list()->triggerInertia());
    // Waiting for the first stop is not enough: the loop goes on until the centring slide has
    // ended too. The limit of 1200 frames, 20 seconds, keeps a scroll that never ends from hanging
    // the test.
    for (int frame = 0; frame < 1200 && (rest < 0 || carousel->list()->isScrolling()); ++frame) {
        h.driver.step();
    }
    ASSERT_GE(rest, 0);
    EXPECT_EQ(carousel->centreIndex(), carousel->zoneOf(rest));
    EXPECT_GT(carousel->centreIndex(), 0);
    EXPECT_NEAR(position(), carousel->positionOf(carousel->centreIndex()), 1e-6);
}

TEST_F(KnockoutCarouselTest, ADragShrinksEveryCardAndARedrawOpensOnCardZero) {
    show(matches(5));
    h.driver.advance(600);
    KnockoutItemRenderer* first = rendererFor(0);
    // Touches are sent by hand because the finger must stay down while the size is read; the drag
    // helper always lifts it.
    h.driver.touch(640, y(), platform::TouchPhase::Began);
    h.driver.step();
    h.driver.touch(630, y(), platform::TouchPhase::Moved);
    h.driver.step();
    h.driver.touch(627, y(), platform::TouchPhase::Moved);
    // 150 ms is long enough for the shrinking to show and too short for it to finish.
    h.driver.advance(150);
    EXPECT_LT(first->contentScale(), 1) << "shrinking with the drag";
    EXPECT_GT(first->contentScale(), 0.8);
    h.driver.touch(627, y(), platform::TouchPhase::Ended);
    settle();
    ASSERT_EQ(carousel->centreIndex(), 1);

    // Taken off the screen and put back: card 0 again, without a slide, growing from 0.8.
    h.stage().removeChild(carousel.get());
    h.stage().addChild(carousel);
    // A single step is all the carousel gets, so a slide back from card 1 could not have finished
    // by the checks below.
    h.driver.step();
    EXPECT_EQ(carousel->centreIndex(), 0);
    EXPECT_EQ(position(), 0);
    // Card 0 had shrunk or been replaced before; a size already at 1 would mean that the growth
    // was skipped.
    EXPECT_LT(rendererFor(0)->contentScale(), 1);
    EXPECT_EQ(litDotIndex(), 0);

    // The same list again changes nothing; a new list redraws.
    drag(-30);
    ASSERT_EQ(settle(), 1);
    // Passing the current data back must keep the player's place on card 1 instead of reopening on
    // card 0.
    carousel->setData(carousel->data());
    h.driver.step();
    EXPECT_EQ(carousel->centreIndex(), 1);
    carousel->setData(matches(3));
    h.driver.step();
    EXPECT_EQ(carousel->centreIndex(), 0);
    EXPECT_EQ(carousel->dotRow()->numChildren(), 3);
}

TEST_F(KnockoutCarouselTest, OneRecordDoesNotScrollAndAnEmptyListShowsNothing) {
    show(matches(1));
    EXPECT_EQ(carousel->list()->maxHorizontalScrollPosition(), 0);
    drag(-100);
    EXPECT_EQ(settle(), 0);
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(rendererFor(0)->contentScale(), 1);
    EXPECT_EQ(carousel->dotRow()->numChildren(), 1);
    EXPECT_EQ(litDotIndex(), 0);
    // One dot gives a row of 24 + 16 = 40, which starts at 620.
    EXPECT_EQ(carousel->dotRow()->x(), (1280 - 40) / 2);

    carousel->setData(matches(0));
    h.driver.step();
    // With no records there is no card to centre, so the index is -1 and not 0.
    EXPECT_EQ(carousel->centreIndex(), -1);
    EXPECT_EQ(carousel->list()->activeRendererCount(), 0);
    EXPECT_EQ(carousel->dotRow()->numChildren(), 0);
}

TEST_F(KnockoutCarouselTest, CardTextsAndTheStartButton) {
    framework::List list;
    auto vo = std::make_shared<KnockoutVO>();
    vo->applyCharge = 2000;
    vo->serviceCharge = 150;
    vo->needPlayer = 5;
    vo->ip = "127.0.0.1";
    vo->port = 9100;
    vo->detailedReward = {5000, 3000, 2000};
    auto odd = std::make_shared<KnockoutVO>();
    // Amounts that are not numbers must appear as 0 on the card and not as a "nan" text.
    odd->applyCharge = odd->serviceCharge = std::nan("");
    odd->detailedReward = {std::nan(""), std::nan(""), std::nan("")};
    list.emplace_back(vo);
    list.emplace_back(odd);
    show(Value(std::move(list)));

    KnockoutItemRenderer* card = rendererFor(0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->applyChargeLabel()->text(), "2000") << "the buy-in without the currency label";
    EXPECT_EQ(card->serviceChargeLabel()->text(), "$150");
    EXPECT_EQ(card->rewardItem(0)->rewardText(), "$5000");
    EXPECT_EQ(card->rewardItem(1)->rewardText(), "$3000");
    EXPECT_EQ(card->playerNeedLabel()->text(),
              framework::Localization::getText("HALL.ELIMINATION_PLAYER_NEED", {5}).value_or("?"));
    EXPECT_EQ(card->rewardItem(2)->placeLabel()->text(),
              framework::Localization::getText("HALL.KNOCKOUT_RANKING_TEXT", {3}).value_or("?"));
    KnockoutItemRenderer* second = rendererFor(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->applyChargeLabel()->text(), "0");
    EXPECT_EQ(second->serviceChargeLabel()->text(), "$0");
    EXPECT_EQ(second->rewardItem(0)->rewardText(), "$0");

    std::vector<Value> entered;
    context.addEventListener("MATCH_HALL_ENTER_ROOM",
                             {this, [&](const framework::BusEvent& e) { entered.push_back(e.data); }});
    // Lets the first card reach its full size before its button is tapped.
    h.driver.advance(600);
    h.driver.tap(*card->startButton());
    ASSERT_EQ(entered.size(), 1u);
    // The whole record is compared, so the address and port must be those of the tapped card and
    // no further field may be sent.
    EXPECT_EQ(entered[0], Value::record({{"tid", 0}, {"ip", "127.0.0.1"}, {"port", 9100}}));
    // The listener refers to a local vector, so it is removed before that goes out of scope.
    context.removeEventListenersOf(this);
}

TEST_F(KnockoutCarouselTest, TheStaticLayerIsFlattenedTwoFramesAfterEachRedraw) {
    // Set up by hand because the show helper runs three frames, by which time the layer would
    // already be flattened.
    carousel = std::make_shared<Knockout>();
    carousel->setSize(1280, 720);
    carousel->setData(matches(2));
    h.stage().addChild(carousel);
    // Draws carousel and card now instead of in a frame, so the steps below count from a known
    // start.
    carousel->validate();
    KnockoutItemRenderer* card = rendererFor(0);
    ASSERT_NE(card, nullptr);
    card->validate();
    EXPECT_FALSE(card->staticLayer()->isFlattened());
    h.driver.step();
    EXPECT_FALSE(card->staticLayer()->isFlattened());
    h.driver.step();
    h.driver.step();
    EXPECT_TRUE(card->staticLayer()->isFlattened());
    // Unlike the carousel with its list, a card redraws even when it is given the same data again,
    // and the wait for flattening starts anew.
    card->setData(card->data());
    card->validate();
    EXPECT_FALSE(card->staticLayer()->isFlattened()) << "unflattened for the redraw";
    h.driver.advanceFrames(3);
    EXPECT_TRUE(card->staticLayer()->isFlattened());
}
