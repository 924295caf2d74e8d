/*
 * Shows tip bubbles on a headless 1280 × 720 stage and checks where they start, where they come to
 * rest and when they go. The fixture puts a "mainPage" screen on a navigator and hands that
 * navigator to the tip manager, so an item built for "mainPage" finds its parent there. Tests then
 * set a direction and an area on an item, call showTip(3) and step the headless driver, whose
 * clock counts milliseconds. Positions are read both right after the show and after 520 ms, since
 * the slide and the fade in take half a second.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../support/HeadlessApp.h"
#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "game/screens/component/common/NewerTip.h"
#include "game/screens/component/common/NewerTipDirection.h"
#include "game/screens/component/common/NewerTipItem.h"
#include "game/screens/component/common/NewerTipManager.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/ui/ScreenNavigator.h"

using game::NewerTipDirection;

namespace {

// Compares field by field with a small tolerance, because the rectangles come out of
// floating-point transforms; a failure names the side that differs.
void expectNear(const platform::Rectangle& actual, const platform::Rectangle& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.width, expected.width, 1e-9);
    EXPECT_NEAR(actual.height, expected.height, 1e-9);
}

// A 1280 × 720 stage with one screen on a navigator, the shipped atlas and texts; tips shown by hand.
struct NewerTipViewsTest : ::testing::Test {
    // Members are built in this order and destroyed in reverse: `services` takes `headless.app`,
    // so `headless` has to stand before it.
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless;
    framework::FrameworkContext context;
    testsupport::GameServices services{headless.app};
    std::shared_ptr<platform::ScreenNavigator> navigator = std::make_shared<platform::ScreenNavigator>();
    std::shared_ptr<platform::Sprite> screen = std::make_shared<platform::Sprite>();

    // The order counts: the font takes its texture from the main atlas, so the atlas is loaded
    // first, and the navigator needs its screen showing before the manager receives it.
    void SetUp() override {
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(headless.app);
        // The bubble's text is in the title's bitmap font, as the game root registers it.
        std::ifstream in(POKER_TEST_ASSETS_DIR "/font/sub_menu_text_en_EN.fnt", std::ios::binary);
        std::ostringstream fnt;
        fnt << in.rdbuf();
        auto parsed =
            platform::BitmapFont::fromXmlText(game::MainAtlas::texture("sub_menu_title_font"), fnt.str());
        // A fatal failure in SetUp makes gtest skip the test body, so no bubble is built without
        // its font.
        ASSERT_TRUE(parsed.font);
        platform::BitmapFont::registerFont(game::TextFormatManager::BITMAP_FONT_NAME, parsed.font);
        headless.stage().addChild(navigator);
        navigator->addScreen("mainPage", screen);
        navigator->showScreen("mainPage");
        // Gives the navigator a step to put the screen in place; the tests expect it as the
        // bubble's parent.
        headless.driver.advance(20);
        game::NewerTipManager::instance().setScreenNavigator(navigator);
    }
    // The font registry is static and would otherwise carry this font over into the next test.
    void TearDown() override { platform::BitmapFont::clearRegistry(); }
    // Builds an item that is not registered with the manager, so the test decides when it shows.
    // The caller owns the item, and the raw bubble pointers taken from it are borrowed. An empty
    // area means there is nothing to point at.
    std::unique_ptr<game::NewerTipItem> tip(const std::string& direction,
                                            std::optional<platform::Rectangle> area) {
        auto item = std::make_unique<game::NewerTipItem>("mainPage", "test", "Tap here to play at once");
        item->direction = direction;
        item->bounds = area;
        return item;
    }
};

}  // namespace

// The side names where the arrow points, so an UP bubble hangs below its target and ends at the
// target's bottom edge, centred across it. The slide starts 64 pixels back inside the target, but
// no further than the opposite edge.
TEST_F(NewerTipViewsTest, TheBubbleSlidesFromOverItsTargetToTheTargetsEdgeOnTheSideOfItsDirection) {
    struct Case {
        const char* direction;
        platform::Rectangle area;
        const char* side;
        platform::Point start, end;
    };
    // First row: the bottom edge is 100 + 100 = 200, the start 200 - 64 = 136, and x is 100 + 80 /
    // 2 = 140. Second row: the bottom is 120, and 120 - 64 = 56 would lie above the target, so the
    // start stops at its top, 100. The RIGHT row is cut the same way: 900 + 64 = 964 is held at
    // 930. VERTICAL and HORIZONTAL choose by the target's centre: 100 + 80 = 180 is above 360,
    // giving UP, while 1000 + 40 = 1040 is past 640, giving RIGHT.
    const Case cases[] = {
        {NewerTipDirection::UP, {100, 100, 80, 100}, NewerTipDirection::UP, {140, 136}, {140, 200}},
        {NewerTipDirection::UP, {100, 100, 80, 20}, NewerTipDirection::UP, {140, 100}, {140, 120}},
        {NewerTipDirection::DOWN, {530, 592, 220, 128}, NewerTipDirection::DOWN, {640, 656}, {640, 592}},
        {NewerTipDirection::LEFT, {562, 0, 156, 172}, NewerTipDirection::LEFT, {654, 86}, {718, 86}},
        {NewerTipDirection::RIGHT, {900, 300, 30, 50}, NewerTipDirection::RIGHT, {930, 325}, {900, 325}},
        // A seat in the upper half gets the bubble below it, one in the lower half above it.
        {NewerTipDirection::VERTICAL, {580, 100, 120, 160}, NewerTipDirection::UP, {640, 196}, {640, 260}},
        {NewerTipDirection::VERTICAL, {580, 450, 120, 160}, NewerTipDirection::DOWN, {640, 514}, {640, 450}},
        {NewerTipDirection::HORIZONTAL, {100, 300, 80, 40}, NewerTipDirection::LEFT, {116, 320}, {180, 320}},
        {NewerTipDirection::HORIZONTAL,
         {1000, 300, 80, 40},
         NewerTipDirection::RIGHT,
         {1064, 320},
         {1000, 320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.direction) + " at " + std::to_string(c.area.x) + "," +
                     std::to_string(c.area.y));
        auto item = tip(c.direction, c.area);
        ASSERT_TRUE(item->showTip(3));
        game::NewerTip* bubble = item->bubble();
        ASSERT_TRUE(bubble);
        EXPECT_EQ(bubble->parent(), screen.get());
        EXPECT_EQ(bubble->direction(), c.side);
        EXPECT_NEAR(bubble->x(), c.start.x, 1e-9);
        EXPECT_NEAR(bubble->y(), c.start.y, 1e-9);
        // No time has passed since showTip, so this is the first state of the fade in.
        EXPECT_EQ(bubble->alpha(), 0);
        // Slightly more than the half second of the slide, so the end values are exact and not a
        // point on the way.
        headless.driver.advance(520);
        EXPECT_NEAR(bubble->x(), c.end.x, 1e-9);
        EXPECT_NEAR(bubble->y(), c.end.y, 1e-9);
        EXPECT_NEAR(bubble->alpha(), 1, 1e-9);

        // The arrow's tip is the bubble's origin and the body lies on the side the arrow points from.
        const platform::Rectangle body = bubble->backgroundRect();
        // The parts were drawn into the picture in the bubble's space.
        const platform::Rectangle arrow = bubble->arrow()->getBounds(bubble->arrow()->parent());
        const std::string side = c.side;
        if (side == NewerTipDirection::UP) {
            // The arrow is 16 wide and 12 deep with its point at the origin. The body starts at 6,
            // so it overlaps the arrow's base by 6 pixels and leaves no gap; on the left and right
            // sides the overlap is 12 - 8 = 4.
            expectNear(arrow, {-8, 0, 16, 12});
            EXPECT_NEAR(body.y, 6, 1e-9);
        } else if (side == NewerTipDirection::DOWN) {
            expectNear(arrow, {-8, -12, 16, 12});
            EXPECT_NEAR(body.bottom(), -6, 1e-9);
        } else if (side == NewerTipDirection::LEFT) {
            EXPECT_NEAR(arrow.x, 0, 1e-9);
            EXPECT_NEAR(arrow.y, -8, 1e-9);
            EXPECT_NEAR(arrow.right(), 12, 1e-9);
            EXPECT_NEAR(body.x, 8, 1e-9);
        } else {
            EXPECT_NEAR(arrow.x, -12, 1e-9);
            EXPECT_NEAR(arrow.bottom(), 8, 1e-9);
            EXPECT_NEAR(body.right(), -8, 1e-9);
        }
        // The text sits inside the body with its margins.
        EXPECT_GT(bubble->label()->actualWidth(), 50);
        EXPECT_NEAR(bubble->label()->x(), body.x + 8, 1e-9);
        EXPECT_NEAR(bubble->label()->y(), body.y + 4, 1e-9);
        // 16 is the 8 pixel margin on both sides of the text.
        EXPECT_NEAR(body.width, bubble->label()->actualWidth() + 16, 1e-9);
        // Takes the bubble off the screen but does not destroy it, as the next line still reads it
        // through the item.
        item->remove();
        EXPECT_FALSE(bubble->parent());
    }
}

// The arrow and the body are placed separately: the body gives way to the stage edge while the
// arrow keeps to the target's centre line.
TEST_F(NewerTipViewsTest, ABubbleAtTheStageEdgeIsPushedInsideWhileItsArrowStaysOnTheTarget) {
    auto right = tip(NewerTipDirection::UP, platform::Rectangle{1250, 300, 30, 30});
    ASSERT_TRUE(right->showTip(3));
    headless.driver.advance(520);
    // Where a part drawn into the bubble's picture lies on the stage.
    auto onStage = [](game::NewerTip* bubble, const platform::Rectangle& r) {
        // Only the corner is converted; width and height pass through unchanged, which holds while
        // the bubble is not scaled.
        const platform::Point at = bubble->localToGlobal({r.x, r.y});
        return platform::Rectangle{at.x, at.y, r.width, r.height};
    };
    game::NewerTip* bubble = right->bubble();
    EXPECT_NEAR(onStage(bubble, bubble->backgroundRect()).right(), 1280, 1e-6);
    // The target's centre is 1250 + 15 = 1265, only 15 pixels from the edge. A centred body wider
    // than 30 would therefore cross 1280, so the right edge at 1280 above shows a real push.
    EXPECT_GT(bubble->backgroundRect().width, 30);
    const platform::Rectangle arrow = bubble->arrow()->getBounds(bubble->arrow()->parent());
    // The arrow's left edge is half its width, 8, to the left of the target's centre.
    EXPECT_NEAR(onStage(bubble, arrow).x, 1265 - 8, 1e-6);
    EXPECT_NEAR(onStage(bubble, bubble->picture()->getBounds(bubble)).right(), 1280, 1e-6);

    // The same rule for the vertical axis: the target's centre is 712 + 4 = 716, so a centred body
    // taller than 8 would pass the bottom at 720.
    auto bottom = tip(NewerTipDirection::LEFT, platform::Rectangle{100, 712, 40, 8});
    ASSERT_TRUE(bottom->showTip(3));
    headless.driver.advance(520);
    bubble = bottom->bubble();
    EXPECT_NEAR(onStage(bubble, bubble->backgroundRect()).bottom(), 720, 1e-6);
    const platform::Rectangle leftArrow = bubble->arrow()->getBounds(bubble->arrow()->parent());
    EXPECT_NEAR(onStage(bubble, leftArrow).y, 716 - 8, 1e-6);
}

TEST_F(NewerTipViewsTest, TheBubbleIsOnePictureUnderItsLabelRedrawnOnlyForANewAreaOrSide) {
    auto item = tip(NewerTipDirection::DOWN, platform::Rectangle{500, 500, 100, 100});
    ASSERT_TRUE(item->showTip(3));
    game::NewerTip* bubble = item->bubble();
    ASSERT_TRUE(bubble->picture());
    EXPECT_EQ(bubble->numChildren(), 2);  // the picture of background and arrow, and the label
    EXPECT_EQ(bubble->getChildAt(0), bubble->picture().get());
    // The background only serves as a source for the picture and does not go on the display list
    // itself.
    EXPECT_FALSE(bubble->background()->stage());
    // The bubble can lie over the control it points at, so it must not take that control's taps.
    EXPECT_FALSE(bubble->touchable());
    // The fade out starts a second before the end: fully shown from 0.5 s to 2.5 s, gone at 3 s.
    headless.driver.advance(2500);
    EXPECT_NEAR(bubble->alpha(), 1, 1e-9);
    // 2500 + 520 = 3020 ms, just past the three seconds given to showTip.
    headless.driver.advance(520);
    EXPECT_NEAR(bubble->alpha(), 0, 1e-9);
    // Running out only makes the bubble transparent; it stays on its parent, unlike after
    // remove().
    EXPECT_EQ(bubble->parent(), screen.get());

    // Kept only as an address to compare with and never followed, since a redraw replaces the
    // image.
    const platform::Image* first = bubble->picture().get();
    ASSERT_TRUE(item->showTip(3));
    EXPECT_EQ(item->bubble(), bubble) << "one bubble for every show";
    EXPECT_EQ(bubble->picture().get(), first) << "same area and side: no redraw";
    // Moving the area from y 500 to 400 is enough for a new picture, though size and side stay the
    // same.
    item->bounds = platform::Rectangle{500, 400, 100, 100};
    ASSERT_TRUE(item->showTip(3));
    EXPECT_NE(bubble->picture().get(), first);
}

// Here the tip has both a button and an area. The button spans x 100 to 180 and the area starts at
// 530, so the bounds tell which of the two was used.
TEST_F(NewerTipViewsTest, AButtonAndAreaTipIsPlacedByTheAreaAndAnyTapOnTheButtonFinishesIt) {
    game::NewerTipManager::instance().initialize();
    auto button = std::make_shared<platform::Quad>(80, 40, 0x336699);
    button->setPosition(100, 600);
    screen->addChild(button);
    game::NewerTipManager::instance().registerNewerTip("mainPage", "playNow", NewerTipDirection::DOWN, button,
                                                       platform::Rectangle{530, 592, 220, 128});
    // Borrowed from the manager's list. It is not used after the tap below, which takes this tip
    // from the front.
    game::NewerTipItem* item = game::NewerTipManager::instance().tipsOf("mainPage")->front().get();
    ASSERT_EQ(item->id, "playNow");
    ASSERT_TRUE(item->showTip(3));
    EXPECT_EQ(item->currentBounds(), (platform::Rectangle{530, 592, 220, 128}));
    item->remove();

    // The button leaving the stage takes a shown bubble away.
    ASSERT_TRUE(item->showTip(3));
    // The local shared pointer keeps the button alive while it is off the stage, so it can be
    // added again.
    screen->removeChild(button.get());
    EXPECT_FALSE(item->bubble()->parent());
    screen->addChild(button);

    headless.driver.tap(*button);  // no bubble shows now: the tap still counts
    // The key of a finished tip is its page and its id joined by an underscore.
    EXPECT_TRUE(game::NewerTipManager::instance().isTipFinished("mainPage_playNow"));
    EXPECT_NE(game::NewerTipManager::instance().tipsOf("mainPage")->front()->id, "playNow");
}

// showTip raises "SHOW_NEWER_TIP" when it has no area and looks at the area again afterwards, so a
// listener can supply the target in the middle of the call. If none does, it returns false and
// makes no bubble.
TEST_F(NewerTipViewsTest, ATipWithNothingToPointAtIsSkippedAfterAskingForItsTarget) {
    auto item = tip(NewerTipDirection::VERTICAL, std::nullopt);
    int asked = 0;
    context.addEventListener("SHOW_NEWER_TIP",
                             framework::FrameworkContext::Listener(this, [&](const framework::BusEvent&) {
                                 ++asked;
                                 if (asked == 2) {  // the second time the seat ring has a seat to show
                                     item->bounds = platform::Rectangle{580, 450, 120, 160};
                                 }
                             }));
    EXPECT_FALSE(item->showTip(3));
    EXPECT_FALSE(item->bubble());
    EXPECT_TRUE(item->showTip(3));
    // The centre is 450 + 80 = 530, in the lower half of the stage, so the bubble goes above and
    // points down.
    EXPECT_EQ(item->shownDirection(), NewerTipDirection::DOWN);
}
