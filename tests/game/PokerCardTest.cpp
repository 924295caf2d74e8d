/*
 * Drives the playing-card views on a headless stage and checks which pictures a card code selects,
 * how a flip turns from back to face, and how overlays, trembling and refresh affect one another.
 * A card code holds the suit in its high byte and the rank in its low byte. The fixture prepares
 * the layout size, the task executor and the static set-up of both card classes before a test body
 * runs. Tests then move time forward through the headless driver and read the result from the
 * card's accessors, so the expected positions depend on exact milliseconds and frame counts.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "../framework/FrameworkTestSupport.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/screens/component/room/FlipingImage.h"
#include "game/screens/component/room/HandCard.h"
#include "game/screens/component/room/PokerCard.h"
#include "support/HeadlessApp.h"

namespace {

using game::FlipingImage;
using game::HandCard;
using game::PokerCard;
using platform::Point;

class PokerCardTest : public ::testing::Test {
  protected:
    // The layout statics and the task executor are in place before the static set-up of the card
    // classes runs.
    void SetUp() override {
        framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        PokerCard::init();
        HandCard::init();
    }
    // The model and the face wiring are reached through statics and outlive a test. An
    // APP_DEACTIVATE flag left behind would make the flips of later tests show the face at once.
    void TearDown() override {
        framework::Model::instance().clearData("APP_DEACTIVATE");
        game::CardType::setFaceWiring({});
    }
    // A new card per call, put on the stage before a test uses it. Codes without a suit leave the
    // pictures as they were, so a reused card could carry pictures over from an earlier code.
    std::shared_ptr<PokerCard> card() {
        auto c = std::make_shared<PokerCard>();
        h.stage().addChild(c);
        return c;
    }

    // The same 960 by 640 as SetUp passes to the layout statics, so stage and layout agree.
    testsupport::HeadlessApp h{960, 640, 52};
};

// In 0x030A the high byte 3 picks hearts and the low byte 0x0A gives rank 10, hence
// "poker-red-10". Suits 1 and 3 are red, 2 and 4 black. Ranks 11 to 13 replace the big suit
// picture with a character picture; rank 14 keeps the big suit.
TEST_F(PokerCardTest, FaceNamesByCode) {
    struct Case {
        std::uint16_t code;
        std::array<std::string, 3> names;  // rank, small suit, big
    };
    const Case cases[] = {
        {0x010E, {"poker-red-14", "poker-small-diamond", "poker-big-diamond"}},
        {0x0202, {"poker-black-2", "poker-small-club", "poker-big-club"}},
        {0x030A, {"poker-red-10", "poker-small-heart", "poker-big-heart"}},
        {0x040B, {"poker-black-11", "poker-small-spade", "poker-character-11"}},
        {0x010C, {"poker-red-12", "poker-small-diamond", "poker-character-12"}},
        {0x020D, {"poker-black-13", "poker-small-club", "poker-character-13"}},
    };
    for (const Case& c : cases) {
        auto pokerCard = card();
        pokerCard->setCard(c.code);
        EXPECT_EQ(pokerCard->faceNames()[0], "poker-background") << c.code;
        EXPECT_EQ(pokerCard->faceNames()[1], c.names[0]) << c.code;
        EXPECT_EQ(pokerCard->faceNames()[2], c.names[1]) << c.code;
        EXPECT_EQ(pokerCard->faceNames()[3], c.names[2]) << c.code;
        // For 0x040B this is 0x0B, so 11, and the shift below leaves suit 4.
        EXPECT_EQ(pokerCard->value(), c.code & 255);
        EXPECT_EQ(pokerCard->variety(), c.code >> 8);
    }
}

TEST_F(PokerCardTest, PlaceholderAndUnknownSuitKeepTheirPictures) {
    auto pokerCard = card();
    // A new card given code 0 shows the same rank and big suit as 0x030E would.
    pokerCard->setCard(0);
    EXPECT_EQ(pokerCard->faceNames()[1], "poker-red-14");
    EXPECT_EQ(pokerCard->faceNames()[3], "poker-big-heart");

    pokerCard->setCard(0x0405);
    pokerCard->setCard(0x0009);  // no suit: the five of spades' pictures stay
    EXPECT_EQ(pokerCard->faceNames()[1], "poker-black-5");
    EXPECT_EQ(pokerCard->faceNames()[3], "poker-big-spade");
    // Value and suit follow the new code although the pictures did not, so after such a code the
    // accessors and the face disagree.
    EXPECT_EQ(pokerCard->value(), 9);
    EXPECT_EQ(pokerCard->variety(), 0);
}

// The width between the edges is 88 times the distance of the position from 0: at -0.5 it is 44,
// from x 22 to 66. One edge also shortens at both ends, by up to t: the right one before 0, the
// left one from 0 on. At -0.5 the right edge starts at t / 2, which is 7.25.
TEST(FlipingImageCorners, ByFlipPosition) {
    testsupport::HeadlessApp h;
    // t is the largest inset of the shortened edge, an eighth of the height: 14.5.
    const double w = 88, h8 = 116, t = 116.0 / 8;
    struct Case {
        double p;
        std::array<Point, 4> corners;  // top-left, top-right, bottom-left, bottom-right
    };
    const Case cases[] = {
        {-1, {Point{0, 0}, Point{w, 0}, Point{0, h8}, Point{w, h8}}},
        {-0.5, {Point{22, 0}, Point{66, t / 2}, Point{22, h8}, Point{66, h8 - t / 2}}},
        {0, {Point{44, t}, Point{44, 0}, Point{44, h8 - t}, Point{44, h8}}},
        {0.5, {Point{22, t / 2}, Point{66, 0}, Point{22, h8 - t / 2}, Point{66, h8}}},
        {1, {Point{0, 0}, Point{w, 0}, Point{0, h8}, Point{w, h8}}},
    };
    // The corners follow from size and position alone, so nothing needs to be drawn here.
    FlipingImage image(nullptr, w, h8);
    for (const Case& c : cases) {
        image.setLocation(c.p);
        const auto corners = image.corners();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(corners[i].x, c.corners[i].x, 1e-9) << "p " << c.p << " corner " << i;
            EXPECT_NEAR(corners[i].y, c.corners[i].y, 1e-9) << "p " << c.p << " corner " << i;
        }
    }
}

TEST_F(PokerCardTest, FlipShowsTheFlatBackThenTurnsInTwentyFrames) {
    auto pokerCard = card();
    pokerCard->setCard(0x030E);
    // Gives the card an overlay first, so that the empty overlay name below shows that the flip
    // removed it.
    pokerCard->hightLightCard();
    // Compared again at the end: a finished flip must take its frame callback back out of the
    // executor.
    const auto callbacks = framework::TaskExecutor::instance().enterframeCallbackCount();
    pokerCard->flipCard();
    EXPECT_TRUE(pokerCard->flipping());
    EXPECT_FALSE(pokerCard->showsFace());
    EXPECT_EQ(pokerCard->overlayName(), "");
    ASSERT_NE(pokerCard->flipDrawing(), nullptr);
    EXPECT_TRUE(pokerCard->flipShowsBack());

    // Stops just short of the 500 ms for which the back lies flat.
    h.driver.advance(480);
    EXPECT_DOUBLE_EQ(pokerCard->flipPosition(), -1) << "flat for 500 ms";

    std::vector<std::tuple<double, bool>> steps;  // position, back shown
    // The limit of 40 frames turns a flip that does not end into a failed count instead of an
    // endless loop.
    for (int frame = 0; frame < 40 && pokerCard->flipping(); ++frame) {
        h.driver.step();
        // Leaves out the frames of the flat wait and the frame that ends the flip. Position 1 is
        // still recorded, because the flip ends on a frame after reaching it.
        if (pokerCard->flipping() && pokerCard->flipPosition() > -1) {
            steps.emplace_back(pokerCard->flipPosition(), pokerCard->flipShowsBack());
        }
    }
    ASSERT_EQ(steps.size(), 20u);
    for (int k = 1; k <= 20; ++k) {
        // Step 1 is at -0.9, step 10 at 0 and step 20 at 1. The back is still shown at exactly 0;
        // the face starts with step 11 at 0.1.
        EXPECT_NEAR(std::get<0>(steps[k - 1]), -1 + k / 10.0, 1e-9) << k;
        EXPECT_EQ(std::get<1>(steps[k - 1]), k <= 10) << k;
    }
    EXPECT_FALSE(pokerCard->flipping());
    EXPECT_TRUE(pokerCard->showsFace());
    EXPECT_EQ(pokerCard->flipDrawing(), nullptr);
    EXPECT_EQ(framework::TaskExecutor::instance().enterframeCallbackCount(), callbacks);
}

TEST_F(PokerCardTest, BackgroundedAppShowsTheFaceAtOnce) {
    framework::Model::instance().setData("APP_DEACTIVATE", true);
    auto pokerCard = card();
    pokerCard->setCard(0x020A);
    // An unchanged timer count shows that no delayed turn was queued behind the face.
    const auto timers = h.app.timers().size();
    pokerCard->flipCard();
    EXPECT_TRUE(pokerCard->showsFace());
    EXPECT_EQ(pokerCard->flipDrawing(), nullptr);
    EXPECT_EQ(h.app.timers().size(), timers);
}

TEST_F(PokerCardTest, RefreshEndsAFlipAtOnceAndShowCardHidesAWaitingOne) {
    auto pokerCard = card();
    pokerCard->flipCard();
    // 600 ms is past the flat wait, so refresh meets a card in mid-turn that is also faded and
    // trembling.
    h.driver.advance(600);
    ASSERT_GT(pokerCard->flipPosition(), -1);
    pokerCard->fadeCard();
    pokerCard->shakeCard();
    pokerCard->refresh();
    EXPECT_FALSE(pokerCard->flipping());
    EXPECT_TRUE(pokerCard->showsFace());
    EXPECT_EQ(pokerCard->overlayName(), "");
    EXPECT_FALSE(pokerCard->shaking());
    // Long enough for the rest of the flip to have run, had refresh left it pending.
    h.driver.advance(1000);
    EXPECT_DOUBLE_EQ(pokerCard->flipPosition(), -1);

    pokerCard->flipCard();
    // Still within the 500 ms wait. Unlike refresh, showCard leaves the flip running and just
    // shows the face.
    h.driver.advance(200);
    pokerCard->showCard();
    EXPECT_TRUE(pokerCard->showsFace());
    h.driver.advance(1000);  // the flip runs unseen and ends
    EXPECT_FALSE(pokerCard->flipping());
    EXPECT_TRUE(pokerCard->showsFace());
}

TEST_F(PokerCardTest, OneOverlayAtATimeAndTheTrembleReturnsToRest) {
    auto pokerCard = card();
    pokerCard->setPosition(100, 50);
    pokerCard->fadeCard();
    // Fading flattens the card, and removing the overlay must undo that.
    EXPECT_TRUE(pokerCard->isFlattened());
    pokerCard->hightLightCard();
    EXPECT_EQ(pokerCard->overlayName(), "poker-hight-light");
    EXPECT_EQ(pokerCard->numChildren(), 2);  // the face and one overlay
    pokerCard->removeCardOverlay();
    EXPECT_FALSE(pokerCard->isFlattened());
    pokerCard->removeCardOverlay();

    pokerCard->shakeCard();
    // The tremble shifts the card by at most 2 to the left and up from its rest position of 100,
    // 50.
    for (int i = 0; i < 30; ++i) {
        h.driver.step();
        EXPECT_GE(pokerCard->x(), 98);
        EXPECT_LE(pokerCard->x(), 100);
        EXPECT_GE(pokerCard->y(), 48);
        EXPECT_LE(pokerCard->y(), 50);
    }
    pokerCard->stopShakeCard();
    EXPECT_EQ(pokerCard->x(), 100);
    EXPECT_EQ(pokerCard->y(), 50);
    pokerCard->setPosition(7, 7);
    // Restoring a remembered rest position without checking for a running tremble would move the
    // card back to 100 here.
    pokerCard->stopShakeCard();  // not trembling: the position stays
    EXPECT_EQ(pokerCard->x(), 7);
}

TEST_F(PokerCardTest, HandCardFansHighlightsOneMatchAndRefreshes) {
    auto pair = std::make_shared<HandCard>();
    h.stage().addChild(pair);
    // Both cards get the same code so that the highlight below has two candidates.
    pair->setHandCard(0x030E, 0x030E);
    EXPECT_EQ(pair->handCardV()[1]->x(), 28);
    pair->setHandCardShowingPosition();
    EXPECT_EQ(pair->handCardV()[0]->y(), 8);
    EXPECT_EQ(pair->handCardV()[1]->x(), 40);
    pair->resetHandCardPosition();
    EXPECT_EQ(pair->handCardV()[1]->x(), 28);
    EXPECT_EQ(pair->handCardV()[0]->rotation(), 0);

    pair->hightLightHandCard(0x020E);  // same rank, other suit
    EXPECT_EQ(pair->handCardV()[0]->overlayName(), "");
    pair->hightLightHandCard(0x030E);  // both match: only the first lights
    EXPECT_EQ(pair->handCardV()[0]->overlayName(), "poker-hight-light");
    EXPECT_EQ(pair->handCardV()[1]->overlayName(), "");

    pair->flipHandCard();
    // Called during the flip: the hand has to end its cards' flips, drop the highlight and hide
    // the cards as well as itself.
    pair->refresh();
    EXPECT_FALSE(pair->visible());
    EXPECT_FALSE(pair->handCardV()[0]->visible());
    EXPECT_FALSE(pair->handCardV()[0]->flipping());
    EXPECT_EQ(pair->handCardV()[0]->overlayName(), "");
}

}  // namespace
