/*
 * Drives the check box with simulated touches on a headless stage and compares its box picture,
 * tick and change events with the expected state. The same fixture then checks that the buy-in
 * pop-up's box writes its cookie and that a slider track is laid out from its caps. Layout size,
 * language and atlas are set up before a test builds a view. Frames and touches go through the
 * headless driver, so nothing depends on real time.
 */
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "game/screens/component/normalHall/Setting/SettingCheck.h"
#include "game/screens/component/room/BuyInPopUp.h"
#include "game/screens/component/room/TrackImage.h"
#include "support/HeadlessApp.h"

namespace {

struct SettingCheckTest : ::testing::Test {
    void SetUp() override {
        framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(h.app);
    }
    // Null and objects that are no image both fail the cast and give "none". An image with a
    // texture other than the selected one counts as "unselected".
    static std::string pictureOf(const platform::DisplayObject* object) {
        auto* image = dynamic_cast<const platform::Image*>(object);
        return image && image->texture() == game::MainAtlas::texture("common-check-selected") ? "selected"
               : image                                                                        ? "unselected"
                                                                                              : "none";
    }

    // The services are built on the app, so the app has to be declared before them. Destruction
    // runs the other way round.
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp h{960, 640, 52};
    testsupport::GameServices services{h.app};
};

// The box picture swaps while pressed; the tick shows in both checked states; taps and calls raise "change".
TEST_F(SettingCheckTest, PicturesByStateAndChanges) {
    auto check = std::make_shared<game::SettingCheck>("Nine seats", nullptr, nullptr);
    h.stage().addChild(check);
    int changes = 0;
    check->addEventListener(
        platform::Event::CHANGE, [&](platform::Event&) { ++changes; }, this);
    h.driver.step();
    struct Case {
        bool selected;
        bool pressed;
        const char* box;
        bool tick;
    };
    // The box shows "selected" when exactly one of the two flags is set: pressing previews the
    // state a tap would lead to. The tick follows the checked state alone.
    for (const Case c : {Case{false, false, "unselected", false}, Case{false, true, "selected", false},
                         Case{true, false, "selected", true}, Case{true, true, "unselected", true}}) {
        check->setSelected(c.selected);
        const platform::Point centre = check->localToGlobal({10, 10});
        h.driver.touch(centre.x, centre.y, platform::TouchPhase::Began);
        // The finger stays down but leaves the target, so the box is drawn unpressed while the
        // touch is still going on.
        if (!c.pressed) {
            h.driver.touch(centre.x + 400, centre.y, platform::TouchPhase::Moved);
        }
        check->validate();
        EXPECT_EQ(pictureOf(check->currentSkin()), c.box) << c.selected << c.pressed;
        EXPECT_EQ(check->currentIcon() != nullptr, c.tick) << c.selected << c.pressed;
        h.driver.touch(centre.x + 400, centre.y, platform::TouchPhase::Ended);  // released outside: no tap
    }
    // The loop set false, false, true, true. Only the third call altered the state, so setting the
    // value it already has raises nothing, and neither did the four releases outside.
    EXPECT_EQ(changes, 1);
    // The label beside the box is part of the touch target.
    const platform::Point onLabel = check->localToGlobal({120, 20});
    h.driver.tapAt(onLabel.x, onLabel.y);
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(check->isSelected());
}

TEST_F(SettingCheckTest, TheBuyInBoxWritesItsSetting) {
    framework::Model::instance().setData("USER_DATA", framework::Value::record({{"money", 1000.0}}));
    auto popUp = std::make_shared<game::BuyInPopUp>();
    popUp->minBuyInChips(100);
    popUp->maxBuyInChips(2000);
    h.stage().addChild(popUp);
    h.driver.step();
    ASSERT_TRUE(popUp->autoBuyInCheck());
    EXPECT_TRUE(popUp->autoBuyInCheck()->isSelected());
    popUp->autoBuyInCheck()->setSelected(false);
    // Each read passes the opposite of the expected value as its default, so a cookie that was
    // never written fails the check.
    EXPECT_FALSE(services.cookies().readBoolean("ROOM.AUTO_BUY_IN", true));
    popUp->autoBuyInCheck()->setSelected(true);
    EXPECT_TRUE(services.cookies().readBoolean("ROOM.AUTO_BUY_IN", false));
}

TEST_F(SettingCheckTest, TheTrackKeepsItsCapsAndTilesItsMiddle) {
    // The middle takes what the two caps leave: with a cap of 10 it would start at 10 and be 392
    // wide. The right cap is mirrored by a scale of -1 and so draws leftwards from its x, which is
    // why that x is the full 412.
    game::TrackImage track(412);
    const double cap = track.leftCap()->width();
    ASSERT_GT(cap, 0);
    EXPECT_FALSE(track.touchable());
    EXPECT_TRUE(track.isFlattened());
    EXPECT_EQ(track.middle()->x(), cap);
    EXPECT_EQ(track.middle()->width(), 412 - 2 * cap);
    EXPECT_EQ(track.rightCap()->scaleX(), -1);
    EXPECT_EQ(track.rightCap()->x(), 412);
    EXPECT_FALSE(track.leftCap()->smoothing());
    EXPECT_EQ(track.getBounds(&track).width, 412);
}

}  // namespace
