/*
 * Checks the geometry and timing of the table's visual effects: twinkling stars, the seat win
 * frame, the spotlight, the card type labels and the falling win banner. The fixture prepares
 * layout, task executor, atlas and title font, and each test then creates its effect directly,
 * without a table screen. Most effects start when they are added to h.stage(), after which
 * h.driver moves the manual clock and the test compares position, scale, opacity or clip with
 * expected values. Times are chosen to fall clearly inside an animation or clearly after its end,
 * so the checks do not depend on the exact easing curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/screens/component/room/BiggestCardTypeTip.h"
#include "game/screens/component/room/CardTypeTip.h"
#include "game/screens/component/room/LargeWinAnimation.h"
#include "game/screens/component/room/SmallWinAnimation.h"
#include "game/screens/component/room/SparkStar.h"
#include "game/screens/component/room/TableLight.h"
#include "platform/display/BitmapFont.h"
#include "support/HeadlessApp.h"

namespace {

using game::TableLight;
constexpr double kPi = std::numbers::pi;

double degrees(double radians) {
    return radians * 180 / kPi;
}

// The bitmap font the tips' labels are drawn in, as the game root registers it.
void registerTitleFont() {
    std::ifstream in(POKER_TEST_ASSETS_DIR "/font/sub_menu_text_en_EN.fnt", std::ios::binary);
    std::ostringstream fnt;
    fnt << in.rdbuf();
    // The glyph texture comes from the main atlas, so loadMainAtlas() must have run before this.
    auto parsed =
        platform::BitmapFont::fromXmlText(game::MainAtlas::texture("sub_menu_title_font"), fnt.str());
    // A file that cannot be read leaves the text empty, and no font is registered unless parsing
    // yields one.
    if (parsed.font) {
        platform::BitmapFont::registerFont(game::TextFormatManager::BITMAP_FONT_NAME, parsed.font);
    }
}

class TableEffectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        testsupport::loadMainAtlas(h.app);
        registerTitleFont();
    }
    // The atlas is held statically, so it is taken away here, before h is destroyed along with the
    // fixture's members.
    void TearDown() override { game::MainAtlas::set(nullptr); }

    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp h{960, 640, 52};
};

TEST_F(TableEffectsTest, SparkStarSpinsAndTwinklesOnlyOnTheStage) {
    auto star = std::make_shared<game::SparkStar>("small-win-spark-star");
    EXPECT_GE(star->scaleX(), 1);
    EXPECT_LT(star->scaleX(), 1.5);
    EXPECT_FALSE(star->touchable());
    EXPECT_FALSE(star->twinkling());

    h.stage().addChild(star);
    EXPECT_TRUE(star->twinkling());
    EXPECT_GE(star->alpha(), 0);
    EXPECT_LT(star->alpha(), 1);

    // Near full opacity: one step reaches 1 and turns the fade round.
    star->setAlpha(0.99);
    // The star may wrap from just under half a turn to just over minus half a turn in this step.
    // Taking the remainder by a whole turn still gives the true change, pi / 30 or 6 degrees.
    const double angle = star->rotation();
    h.driver.step();
    EXPECT_NEAR(std::remainder(star->rotation() - angle, 2 * kPi), kPi / 30, 1e-9);
    EXPECT_DOUBLE_EQ(star->alpha(), 1);
    // 0.99 + 0.02 would be 1.01, so the value is held at 1 and the step changes sign. The next
    // frame therefore gives 0.98.
    EXPECT_DOUBLE_EQ(star->alphaStep(), -0.02);
    h.driver.step();
    EXPECT_NEAR(star->alpha(), 0.98, 1e-9);
    // Near nothing: it fades in again.
    star->setAlpha(0.01);
    h.driver.step();
    EXPECT_DOUBLE_EQ(star->alpha(), 0);
    EXPECT_DOUBLE_EQ(star->alphaStep(), 0.02);
    // A whole turn later the star keeps spinning within one turn.
    h.driver.advanceFrames(70);
    // At 6 degrees a frame, 70 frames make 420 degrees, so a rotation that was never wrapped would
    // exceed half a turn.
    EXPECT_LE(std::abs(star->rotation()), kPi);

    star->removeFromParent();
    EXPECT_FALSE(star->twinkling());
    const double rest = star->rotation();
    h.driver.step();
    EXPECT_EQ(star->rotation(), rest);
}

TEST_F(TableEffectsTest, SeatWinFrameRaisesItsLabelFromWhereItWaits) {
    auto frame = std::make_shared<game::SmallWinAnimation>();
    EXPECT_EQ(frame->x(), -8);
    EXPECT_EQ(frame->y(), -8);
    ASSERT_EQ(frame->stars().size(), 3u);
    // The label joins the frame only when the frame is put on the stage.
    EXPECT_EQ(frame->winLabel()->parent(), nullptr);

    struct Showing {
        const char* what;
        double startY;
    };
    // A fresh frame raises its label from 140 units; one that was taken off before, from 104.
    for (const Showing s : {Showing{"fresh", 140}, Showing{"reused", 104}}) {
        h.stage().addChild(frame);
        // The frame keeps hold of its label after the label has left the display list, so this
        // reference can still be read once the rise is over.
        const auto& label = frame->winLabel();
        ASSERT_EQ(label->parent(), frame.get()) << s.what;
        EXPECT_EQ(label->y(), s.startY) << s.what;
        EXPECT_EQ(label->x(), 62) << s.what;
        EXPECT_DOUBLE_EQ(label->scaleX(), 0.5) << s.what;
        // 750 ms falls in the middle of the rise, so position, scale and opacity must all be
        // strictly past their start values. The further 800 ms, 1550 in all, take it to the end.
        h.driver.advance(750);
        EXPECT_LT(label->y(), s.startY) << s.what;
        EXPECT_GT(label->y(), -45) << s.what;
        EXPECT_GT(label->scaleX(), 0.5) << s.what;
        EXPECT_LT(label->alpha(), 1) << s.what;
        h.driver.advance(800);
        EXPECT_EQ(label->parent(), nullptr) << s.what << ": off once it has risen";
        EXPECT_EQ(label->y(), -45) << s.what;
        EXPECT_DOUBLE_EQ(label->alpha(), 0.6) << s.what;
        // Removal puts the label back to y 104, half scale and full opacity. That reset is why the
        // second pass starts at 104, while a new frame starts at 140.
        frame->removeFromParent();
        EXPECT_EQ(label->y(), 104) << s.what;
        EXPECT_DOUBLE_EQ(label->scaleX(), 0.5) << s.what;
        EXPECT_DOUBLE_EQ(label->alpha(), 1) << s.what;
    }

    // Taken off while the label rises: the rise stops where the next showing starts.
    h.stage().addChild(frame);
    h.driver.advance(300);
    frame->removeFromParent();
    // Longer than the 1550 ms that covered a whole rise above, so a tween still running after the
    // removal would have moved the label away from 104.
    h.driver.advance(2000);
    EXPECT_EQ(frame->winLabel()->y(), 104);
    EXPECT_EQ(frame->winLabel()->parent(), nullptr);
    EXPECT_FALSE(frame->stars()[0]->twinkling());
}

TEST_F(TableEffectsTest, SpotlightAnglesAndStretch) {
    struct Case {
        double dx, dy, degrees;
    };
    const Case cases[] = {
        {0, 200, 0},     // straight below
        {300, 0, -90},   // level to the right
        {-300, 0, 90},   // level to the left
        {0, -150, 180},  // straight above
        {100, 100, -45},
    };
    auto light = std::make_shared<TableLight>();
    h.stage().addChild(light);
    light->setPosition(480, 300);
    ASSERT_GT(light->naturalHeight(), 0);
    // The pivot is the middle of the top edge, so the beam hangs from the light's position, and
    // turning or stretching it moves only the far end.
    EXPECT_EQ(light->pivotX(), light->imageWidth() / 2);
    EXPECT_EQ(light->pivotY(), 0);
    for (const Case& c : cases) {
        light->setRotation({480 + c.dx, 300 + c.dy}, 0);
        // Angles count from straight down, positive towards the left: {100, 100} is down and to
        // the right, hence -45. The remainder by 360 makes 180 and -180 equal, since straight
        // above may come out as either. A duration of 0 applies at once, so no step is needed
        // before reading.
        EXPECT_NEAR(std::abs(std::remainder(degrees(light->rotation()) - c.degrees, 360)), 0, 1e-9) << c.dx;
        // The stretch is the distance to the target over the unstretched height. For {100, 100}
        // the distance is about 141.4.
        EXPECT_NEAR(light->scaleY(), std::hypot(c.dx, c.dy) / light->naturalHeight(), 1e-9) << c.dx;
        // The lower end reaches the target.
        const platform::Point end = light->localToGlobal({light->pivotX(), light->naturalHeight()});
        EXPECT_NEAR(end.x, 480 + c.dx, 1e-6) << c.dx;
        EXPECT_NEAR(end.y, 300 + c.dy, 1e-6) << c.dx;
    }
}

TEST_F(TableEffectsTest, SpotlightSwingsTheShorterWayInHalfASecond) {
    auto light = std::make_shared<TableLight>();
    h.stage().addChild(light);
    light->setPosition(480, 300);
    const double r = 200;
    // Gives the point at distance r that the light must be aimed at to have this angle. For -90
    // the sine is -1, so the point is {680, 300}, level to the right.
    auto towards = [&](double deg) {
        const double a = deg * kPi / 180;
        return platform::Point{480 - std::sin(a) * r, 300 + std::cos(a) * r};
    };
    light->setRotation(towards(170), 0);
    EXPECT_NEAR(degrees(light->rotation()), 170, 1e-9);

    // Any duration other than 0 turns in 0.5 s.
    light->setRotation(towards(-170), 3);
    // From 170 to -170 is 20 degrees through 180 but 340 through 0. The absolute angle therefore
    // has to climb to about 180 and may not fall below 170.
    double widest = 0;
    for (int frame = 0; frame < 40; ++frame) {
        h.driver.step();
        widest = std::max(widest, std::abs(degrees(light->rotation())));
        EXPECT_GE(std::abs(degrees(light->rotation())), 170 - 1e-9) << "through 180, never through 0";
    }
    // Frames sample the swing at intervals and need not land on 180 exactly, hence the wide
    // tolerance.
    EXPECT_NEAR(widest, 180, 4);
    EXPECT_NEAR(degrees(light->rotation()), -170, 1e-9);

    // Hidden and aimed again: it starts from the old angle and stretch.
    light->setVisible(false);
    const double stretch = light->scaleY();
    light->setVisible(true);
    light->setRotation(towards(-90) + platform::Point{0, 0}, 0.5);
    h.driver.step();
    // One step into the turn from -170 to -90 the angle must lie strictly between them. A jump to
    // the target or a restart from another angle would fail.
    EXPECT_LT(degrees(light->rotation()), -90);
    EXPECT_GT(degrees(light->rotation()), -170);
    // Both targets are 200 away from the light, so the stretch has the same value at the start and
    // the end of this turn.
    EXPECT_NEAR(light->scaleY(), stretch, 0.2);
    h.driver.advance(520);
    EXPECT_NEAR(degrees(light->rotation()), -90, 1e-9);
}

TEST_F(TableEffectsTest, CardTypeTipBackgroundFollowsTheLabel) {
    struct Case {
        double label, background;
    };
    // The background is the label plus 16, but at least 108. A label of 92 gives exactly 108, 93
    // is the first to widen it, to 109, and 150 gives 166.
    for (const Case c : {Case{0, 108}, Case{92, 108}, Case{93, 109}, Case{150, 166}}) {
        EXPECT_DOUBLE_EQ(game::CardTypeTip::backgroundWidthFor(c.label), c.background) << c.label;
    }

    auto tip = std::make_shared<game::CardTypeTip>();
    h.stage().addChild(tip);
    EXPECT_FALSE(tip->touchable());
    for (const char* text : {"Pair", "A very long name of a hand category"}) {
        tip->setCardType(text);
        h.driver.step();
        const auto& bg = tip->background();
        const auto& label = tip->label();
        EXPECT_EQ(tip->cardType(), text);
        // An empty label would still satisfy the width check below through the 108 minimum, so the
        // text has to be shown to take up room first.
        EXPECT_GT(label->width(), 0) << text;
        EXPECT_DOUBLE_EQ(bg->width(), game::CardTypeTip::backgroundWidthFor(label->width())) << text;
        EXPECT_NEAR(bg->x() + bg->width() / 2, 0, 1e-9) << text << ": centred on the origin";
        EXPECT_NEAR(label->x() + label->width() / 2, 0, 1e-9) << text;
        EXPECT_EQ(bg->y(), 0) << text << ": the origin is the top edge";
        EXPECT_NEAR(label->y() + label->height() / 2, bg->height() / 2, 1e-9) << text;
    }
    EXPECT_GT(tip->background()->width(), 108) << "the long name widens the background";
}

TEST_F(TableEffectsTest, BiggestCardTypeTipOpensAndClosesOnItsCentreLine) {
    auto tip = std::make_shared<game::BiggestCardTypeTip>();
    const double bgWidth = tip->background()->imageWidth();
    const double bgHeight = tip->background()->imageHeight();
    tip->setCardType("Full house");
    tip->hideCardType();  // off the stage: nothing
    EXPECT_EQ(tip->parent(), nullptr);

    // A layer of its own gives the tip a parent that can be checked while it closes.
    auto layer = std::make_shared<platform::Sprite>();
    h.stage().addChild(layer);
    layer->addChild(tip);
    // The clip is already in place, with no height, as soon as the tip is added, so nothing shows
    // before the first frame.
    ASSERT_TRUE(tip->clipRect());
    EXPECT_EQ(tip->clipRect()->height, 0);
    EXPECT_EQ(tip->clipRect()->y, 0);
    EXPECT_EQ(tip->clipRect()->x, -bgWidth / 2);
    EXPECT_EQ(tip->clipRect()->width, bgWidth);
    // Opening is still under way at 100 ms and finished by 220 ms. The clip grows around y 0, so a
    // height of 40 would go with a y of -20.
    h.driver.advance(100);
    EXPECT_GT(tip->clipRect()->height, 0);
    EXPECT_LT(tip->clipRect()->height, bgHeight);
    EXPECT_NEAR(tip->clipRect()->y, -tip->clipRect()->height / 2, 1e-6) << "opens both ways at once";
    h.driver.advance(120);
    EXPECT_FALSE(tip->clipRect()) << "open, nothing is cut";

    // Closing is checked at the same two times. The tip leaves its parent only when the clip has
    // shrunk to nothing, and it keeps that empty clip while it is off the stage.
    tip->hideCardType();
    h.driver.advance(100);
    EXPECT_EQ(tip->parent(), layer.get()) << "still closing";
    EXPECT_NEAR(tip->clipRect()->y, -tip->clipRect()->height / 2, 1e-6);
    h.driver.advance(120);
    EXPECT_EQ(tip->parent(), nullptr);
    EXPECT_EQ(tip->clipRect()->height, 0);
    EXPECT_EQ(tip->clipRect()->y, 0);

    // Put on again, it opens again; a label wider than the background stays cut to it.
    layer->addChild(tip);
    h.driver.advance(100);
    EXPECT_LT(tip->clipRect()->height, bgHeight);
    h.driver.advance(120);
    EXPECT_FALSE(tip->clipRect());
    tip->setCardType("A name of a hand category far too long for the banner's background");
    // The case needs a label that really is wider than the background. With a narrower one the
    // clip checks below would not be testing the cut.
    ASSERT_GT(tip->label()->width(), bgWidth);
    ASSERT_TRUE(tip->clipRect());
    EXPECT_DOUBLE_EQ(tip->clipRect()->height, bgHeight);
    EXPECT_DOUBLE_EQ(tip->clipRect()->y, -bgHeight / 2);
    EXPECT_EQ(tip->clipRect()->width, bgWidth);
}

TEST_F(TableEffectsTest, YouWinBannerDropsWithABounce) {
    auto banner = std::make_shared<game::LargeWinAnimation>(12);
    const double labelHeight = banner->label()->imageHeight();
    // With the pivot at the label's lower edge, y is where that edge stands, so y 0 leaves the
    // whole label above the stage.
    EXPECT_EQ(banner->pivotY(), labelHeight);
    EXPECT_DOUBLE_EQ(banner->restY(), 12 + 108 + labelHeight);
    // An arbitrary height set beforehand shows that adding the banner to the stage sets its start
    // position itself.
    banner->setY(400);
    h.stage().addChild(banner);
    EXPECT_EQ(banner->y(), 0) << "just above the top edge";
    bool overshot = false;
    double previous = 0;
    for (int frame = 0; frame < 52; ++frame) {
        h.driver.step();
        // A y smaller than in the frame before means the banner moved up again, which a plain fall
        // never does. It may not go below its rest line in any frame.
        overshot = overshot || banner->y() < previous;
        previous = banner->y();
        EXPECT_LE(banner->y(), banner->restY() + 1e-9);
    }
    EXPECT_TRUE(overshot) << "a bounce comes back up before it rests";
    // A little extra time lets the fall finish, so that the rest position can be compared exactly.
    h.driver.advance(50);
    EXPECT_DOUBLE_EQ(banner->y(), banner->restY());
}

}  // namespace
