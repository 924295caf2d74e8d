/*
 * Checks the overlay that puts a spinner or a hint text over a display object while its content is
 * loading or empty. The manager is used through static calls keyed by the target, and each call
 * replaces what the overlay held before. The overlay joins the target's parent only while the
 * target is on the stage, so the tests differ in whether they add the page before or after asking
 * for a spinner. Spinners that are cleared go back to a shared pool of limited size.
 */
#include <gtest/gtest.h>

#include "../support/HeadlessApp.h"
#include "ViewsTestSupport.h"
#include "game/screens/component/common/Juhua.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

using game::JuhuaAndHintManager;

namespace {

struct JuhuaTest : ::testing::Test {
    testsupport::HeadlessApp headless;
    std::shared_ptr<platform::Sprite> page = std::make_shared<platform::Sprite>();
    std::shared_ptr<platform::Quad> list = std::make_shared<platform::Quad>(300, 200, 0x334455);

    // The atlas is loaded before any spinner is asked for. The list covers 300 by 200 from (50,
    // 40), so its centre, which the tests expect for spinner and hint, is (50 + 150, 40 + 100) =
    // (200, 140).
    JuhuaTest() {
        testsupport::loadMainAtlas(headless.app);
        list->setPosition(50, 40);
        page->addChild(list);
        page->addChild(std::make_shared<platform::Quad>(10, 10, 0));  // a sibling laid above the list
    }
    // Counts direct children only, which is where the overlay holds its spinner.
    int spinnersIn(platform::DisplayObjectContainer* c) {
        int n = 0;
        for (auto& child : c->children()) {
            n += dynamic_cast<game::Juhua*>(child.get()) != nullptr;
        }
        return n;
    }
};

TEST_F(JuhuaTest, TheLastCallWinsAndTheSpinnerSitsCentredOnTopOfTheTarget) {
    headless.stage().addChild(page);
    JuhuaAndHintManager::showJuhua(list.get());
    // The repeated call must replace the first spinner, not add a second one.
    JuhuaAndHintManager::showJuhua(list.get());
    platform::Sprite* overlay = JuhuaAndHintManager::overlayOf(list.get());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->parent(), page.get());
    EXPECT_EQ(page->getChildIndex(overlay), page->numChildren() - 1) << "over the target and its siblings";
    EXPECT_FALSE(overlay->touchable());
    ASSERT_EQ(spinnersIn(overlay), 1);
    EXPECT_EQ(overlay->getChildAt(0)->x(), 50 + 150);
    EXPECT_EQ(overlay->getChildAt(0)->y(), 40 + 100);

    JuhuaAndHintManager::showHint(list.get(), "Nothing to show");
    EXPECT_EQ(JuhuaAndHintManager::status(list.get()), JuhuaAndHintManager::STATUS_HINT);
    // The overlay pointer taken earlier is still used here: changing from spinner to hint keeps
    // the overlay and swaps only its content.
    EXPECT_EQ(spinnersIn(overlay), 0);
    ASSERT_EQ(overlay->numChildren(), 1);
    auto* hint = overlay->getChildAt(0);
    EXPECT_NEAR(hint->x() + hint->width() / 2, 200, 1);
    EXPECT_NEAR(hint->y() + hint->height() / 2, 140, 1);

    JuhuaAndHintManager::showJuhua(list.get());
    EXPECT_EQ(spinnersIn(overlay), 1);
    JuhuaAndHintManager::clear(list.get());
    EXPECT_EQ(overlay->numChildren(), 0);
    EXPECT_EQ(JuhuaAndHintManager::status(list.get()), JuhuaAndHintManager::STATUS_NONE);
    JuhuaAndHintManager::clear(list.get());  // clearing twice is harmless
}

TEST_F(JuhuaTest, TheOverlayFollowsTheTargetOnAndOffTheStage) {
    JuhuaAndHintManager::showJuhua(list.get());
    platform::Sprite* overlay = JuhuaAndHintManager::overlayOf(list.get());
    EXPECT_EQ(overlay->parent(), nullptr) << "nothing shows before the target is on the stage";
    headless.stage().addChild(page);
    EXPECT_EQ(overlay->parent(), page.get());
    EXPECT_EQ(overlay->getChildAt(0)->x(), 200);
    page->removeFromParent();
    EXPECT_EQ(overlay->parent(), nullptr);
    headless.stage().addChild(page);
    EXPECT_EQ(overlay->parent(), page.get());
    EXPECT_EQ(spinnersIn(overlay), 1);

    // The spinner turns a full turn a second while shown.
    auto* spinner = overlay->getChildAt(0);
    const double before = spinner->rotation();
    // At 60 frames a second, 15 frames are a quarter turn; a whole second would bring the angle
    // back to where it began.
    headless.driver.advanceFrames(15);
    EXPECT_NE(spinner->rotation(), before);
    JuhuaAndHintManager::clear(list.get());
}

TEST_F(JuhuaTest, ThePoolKeepsTenIdleSpinners) {
    headless.stage().addChild(page);
    std::vector<std::shared_ptr<platform::Quad>> targets;
    // Eleven spinners are out at the same time, so none can be reused. Clearing them returns
    // eleven, and the pool keeps ten.
    for (int i = 0; i < 11; ++i) {
        targets.push_back(std::make_shared<platform::Quad>(10, 10, 0));
        page->addChild(targets.back());
        JuhuaAndHintManager::showJuhua(targets.back().get());
    }
    for (auto& t : targets) {
        JuhuaAndHintManager::clear(t.get());
    }
    EXPECT_EQ(JuhuaAndHintManager::idleJuhuaCount(), 10u);
}

}  // namespace
