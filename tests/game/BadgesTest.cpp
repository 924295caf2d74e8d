/*
 * Checks the small marks that sit on other widgets: the discount badge, the VIP icon and the
 * new-label. The fixture sets up a headless application with the language and the atlas, and
 * setUser swaps the user record that the discounts are read from. Widgets are either validated by
 * hand or stepped frame by frame, so each expectation is tied to a known state. The fading test
 * counts exact frames and depends on the fixture's frame rate.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../support/HeadlessApp.h"
#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/model/ChipsProductVO.h"
#include "game/model/ModelKeys.h"
#include "game/model/OrvelaProductVO.h"
#include "game/screens/component/common/DiscountLabel.h"
#include "game/screens/component/common/NewLabel.h"
#include "game/screens/component/common/VIPIcon.h"
#include "game/util/MainAtlas.h"
#include "platform/display/TouchEvent.h"

using framework::Value;
using game::DiscountLabel;

namespace {

// Members are built from top to bottom and destroyed in reverse. The services take the
// application, so it must stay declared before them, and the scope goes last of all.
struct BadgesTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    // 52 frames a second is part of the expectations: the new-label takes its phase length of 26
    // frames from it.
    testsupport::HeadlessApp headless{1280, 720, 52};
    testsupport::GameServices services{headless.app};

    BadgesTest() {
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(headless.app);
        framework::TaskExecutor::instance().initialize(headless.app, framework::InternalTestAccess::key());
    }
    // Replaces the whole user record. An empty value leaves the itemDiscount key out altogether,
    // which is how a test gets a user with no discount table.
    void setUser(Value itemDiscount) {
        auto user = Value::record({{"uid", 7}});
        if (itemDiscount.holdsData()) {
            user.set("itemDiscount", itemDiscount);
        }
        framework::Model::instance().setData(game::ModelKeys::USER_DATA, user, true);
    }
    // Fills in only the id. The discount lookup goes by the id and by the product's class, so T
    // decides which kind of discount applies.
    template <typename T>
    std::shared_ptr<T> product(std::string id) {
        auto p = std::make_shared<T>();
        p->id = std::move(id);
        return p;
    }
};

TEST_F(BadgesTest, ADiscountBadgeShowsABonusWithAPlusAndAReductionByItsSizeAndHidesAtZero) {
    struct Case {
        int discount;
        const char* text;
        bool visible, chips, off;
    };
    auto big = std::make_shared<DiscountLabel>(DiscountLabel::TYPE_BIG, false);
    auto small = std::make_shared<DiscountLabel>(DiscountLabel::TYPE_SMALL, false);
    headless.stage().addChild(big);
    headless.stage().addChild(small);
    EXPECT_EQ(big->width(), game::MainAtlas::texture("discount-label-big-bg")->width());
    EXPECT_EQ(small->height(), game::MainAtlas::texture("discount-label-small-bg")->height());
    // The order matters: the last case leaves both badges at -20, and the check for an unchanged
    // value further down sets -20 again.
    for (const Case c : {Case{0, "", false, false, false}, Case{15, "+15%", true, true, false},
                         Case{-20, "20%", true, false, true}}) {
        for (auto& badge : {big, small}) {
            badge->setDiscount(c.discount);
            // Applies the new value at once, without a frame, so the text and the visibility read
            // below belong to this case.
            badge->validate();
            EXPECT_EQ(badge->visible(), c.visible) << c.discount;
            EXPECT_EQ(badge->label()->text(), c.text) << c.discount;
        }
        EXPECT_EQ(big->chipsPicture()->visible(), c.chips) << c.discount;
        EXPECT_EQ(big->offPicture()->visible(), c.off) << c.discount;
        EXPECT_EQ(small->chipsPicture(), nullptr);
    }
    // The big number stands on the pictures, 2 units into them; the small one is centred.
    EXPECT_NEAR(big->label()->y() + big->label()->height(), DiscountLabel::PICTURE_Y + 2, 0.01);
    EXPECT_NEAR(small->label()->y() + small->label()->height() / 2, small->height() / 2, 1);
    EXPECT_NEAR(big->label()->x() + big->label()->width() / 2, big->width() / 2, 1);

    small->setDiscount(-20);  // the value it has: nothing to redraw
    EXPECT_FALSE(small->isInvalid());
    // The point lies on the badge and still hits nothing, so a touch there goes to whatever the
    // badge covers.
    EXPECT_EQ(big->hitTest({10, 10}), nullptr);
    EXPECT_FALSE(big->touchable());
}

// Covers where a discount is looked up first and then how its raw value is turned into a whole
// number.
TEST_F(BadgesTest, TheItemDiscountComesFromTheProductKeyThenItsKindThenTheGeneralOne) {
    // Has to come before the first setUser, since it needs a model without a user record.
    EXPECT_EQ(DiscountLabel::getItemDiscount(), 0) << "no user record";
    setUser({});
    EXPECT_EQ(DiscountLabel::getItemDiscount(product<game::ChipsProductVO>("7").get()), 0) << "no table";

    // Product 7 has its own key, so 10 wins over the chips' 5. Product 8 has none and falls back
    // to 5. Product 9 has a 0 of its own, which counts as found and does not fall back. The others
    // find neither a kind nor a general entry and get 0.
    setUser(Value::record({{"item7", 10}, {"chipDiscount", 5}, {"item9", 0}}));
    struct Case {
        std::shared_ptr<game::ProductVO> product;
        int discount;
    };
    for (const auto& c :
         {Case{product<game::ChipsProductVO>("7"), 10}, Case{product<game::ChipsProductVO>("8"), 5},
          Case{product<game::ChipsProductVO>("9"), 0}, Case{product<game::OrvelaProductVO>("3"), 0},
          Case{product<game::ProductVO>("20"), 0}, Case{nullptr, 0}}) {
        EXPECT_EQ(DiscountLabel::getItemDiscount(c.product.get()), c.discount)
            << (c.product ? c.product->id : "none");
    }

    struct Reading {
        Value value;
        int discount;
    };
    // Fractions are cut towards zero, so 12.7 gives 12 and -12.7 gives -12. Text may have spaces
    // around it but must be a number as a whole. A list, or a number too large for an int such as
    // 1e30, counts as 0.
    for (const auto& r :
         {Reading{"12", 12}, Reading{12.7, 12}, Reading{-12.7, -12}, Reading{" 8 ", 8},
          Reading{"12 chips", 0}, Reading{"abc", 0}, Reading{Value::list({1}), 0}, Reading{"1e30", 0}}) {
        // The same value goes under the general key and under a kind's key, so both ways of
        // looking it up are held to the same reading.
        setUser(Value::record({{"discount", r.value}, {"orvelaDiscount", r.value}}));
        EXPECT_EQ(DiscountLabel::getItemDiscount(), r.discount) << r.value.toString();
        EXPECT_EQ(DiscountLabel::getItemDiscount(product<game::OrvelaProductVO>("3").get()), r.discount);
    }
}

TEST_F(BadgesTest, AnAutomaticBadgeFollowsTheGeneralDiscountOfTheUserRecord) {
    setUser(Value::record({{"discount", 15}}));
    auto badge = std::make_shared<DiscountLabel>(DiscountLabel::TYPE_SMALL);
    EXPECT_EQ(badge->discount(), 15) << "read at once";
    // Changes a field inside the existing record instead of setting a new one. The badge has to
    // follow such a change at once, with no frame in between.
    framework::Model::instance()
        .getData(game::ModelKeys::USER_DATA)
        .set("itemDiscount", Value::record({{"discount", -30}}));
    EXPECT_EQ(badge->discount(), -30);
    auto fixed = std::make_shared<DiscountLabel>(DiscountLabel::TYPE_SMALL, false);
    EXPECT_EQ(fixed->discount(), 0);
    badge.reset();  // a dropped badge leaves no watcher behind
    // If the destroyed badge were still being watched for, this write would call into it. There is
    // nothing to expect here beyond getting past the line.
    framework::Model::instance().getData(game::ModelKeys::USER_DATA).set("itemDiscount", Value::record());
}

TEST_F(BadgesTest, TheVipIconShowsItsStateAndTakesTouchesBeyondItsPicture) {
    auto icon = std::make_shared<game::VIPIcon>();
    icon->setPosition(400, 300);
    headless.stage().addChild(icon);
    icon->validate();
    const auto enabled = game::MainAtlas::texture("icon_vip_enabled");
    EXPECT_EQ(icon->width(), enabled->width());
    EXPECT_EQ(icon->height(), enabled->height());
    // Until setEnabled is called the icon shows its disabled picture.
    EXPECT_TRUE(icon->disabledImage()->visible());
    EXPECT_FALSE(icon->enabledImage()->visible());
    icon->setEnabled(true);
    icon->validate();
    EXPECT_TRUE(icon->enabledImage()->visible());
    EXPECT_FALSE(icon->disabledImage()->visible());

    int taps = 0;
    icon->addTouchListener([&](platform::TouchEvent& e) {
        // Only the Ended phase has a value here, so a whole tap adds exactly one.
        taps += e.getTouch(icon.get(), platform::TouchPhase::Ended).has_value();
    });
    headless.driver.tapAt(400 - 15, 310);  // 15 left of the picture
    headless.driver.tapAt(410, 300 - 8);   // 8 above it
    EXPECT_EQ(taps, 2);
    headless.driver.tapAt(400 - 25, 310);
    EXPECT_EQ(taps, 2);
    // The touch area reaches 20 to the left and right and 10 above and below, hence 40 and 20 on
    // the size. The taps at -15 and -8 fall inside it, the one at -25 outside.
    EXPECT_EQ(icon->touchBounds(icon.get()),
              (platform::Rectangle{-20, -10, enabled->width() + 40, enabled->height() + 20}));
    icon->setVisible(false);
    // The same point took a tap above; being invisible is enough to make the icon miss it.
    EXPECT_EQ(icon->hitTest({-15, 10}), nullptr);
}

TEST_F(BadgesTest, TheNewLabelFadesItsFramesInThreePhasesAndRestartsWhenPutBackOnTheStage) {
    auto badge = std::make_shared<game::NewLabel>();
    const int f = badge->changeFrequency();
    EXPECT_EQ(f, 26) << "half of 52 frames a second";
    headless.stage().addChild(badge);
    // The star is a child only while it shows, so its parent tells the state and not its visible
    // flag.
    auto starShown = [&] { return badge->star()->parent() == badge.get(); };
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            headless.driver.step();
        }
    };
    // After 13 of 26 frames the alpha is 1 - 13 / 26 = 0.5. Index 0 is the back, so frame 2 lies
    // beneath the fading one.
    frames(13);  // phase 0, half way: frame 1 fades out over frame 2
    EXPECT_EQ(badge->getChildIndex(badge->frame2().get()), 0);
    EXPECT_NEAR(badge->frame1()->alpha(), 0.5, 0.01);
    EXPECT_FALSE(starShown());
    // The count is now 39, inside the second phase, which runs from 26 up to 52. The two frames
    // have changed places.
    frames(f);  // phase 1: frame 2 shows with the star on top
    EXPECT_EQ(badge->getChildIndex(badge->frame1().get()), 0);
    EXPECT_TRUE(starShown());
    EXPECT_EQ(badge->getChildIndex(badge->star().get()), badge->numChildren() - 1);
    // The count is 65, which is 13 frames into the phase that starts at 52, so this fade is half
    // done as well.
    frames(f);  // phase 2: frame 2 fades out over frame 1, the star stays
    EXPECT_NEAR(badge->frame2()->alpha(), 0.5, 0.01);
    EXPECT_EQ(badge->frame1()->alpha(), 1);
    EXPECT_TRUE(starShown());

    badge->removeFromParent();
    const unsigned count = badge->frameCount();
    frames(10);
    EXPECT_EQ(badge->frameCount(), count) << "still off the stage";
    // Hidden before it is put back, to show that the counting hangs on being on the stage and not
    // on being visible.
    badge->setVisible(false);
    headless.stage().addChild(badge);
    frames(1);
    EXPECT_EQ(badge->frameCount(), 1u) << "counts again from the start, also while invisible";
    // The star was showing when the label was taken off, so the restart has to remove it and put
    // the frames back in their first order.
    EXPECT_FALSE(starShown());
    EXPECT_EQ(badge->getChildIndex(badge->frame2().get()), 0);
    EXPECT_NEAR(badge->frame1()->alpha(), 1 - 1.0 / f, 1e-9);
}

}  // namespace
