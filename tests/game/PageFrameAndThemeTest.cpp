/*
 * Lays out a page panel, a themed overlay and scroller, and a popup frame on a headless stage,
 * then reads back their sizes, colours and flags. The fixture's members give each test a framework
 * scope, app, context and services. Tests put objects on the stage or hand them to the popup
 * manager, and call validate() or step the driver where layout has to run first. The popup
 * manager, the model and the notice queue are reached statically, so they are state shared beyond
 * one fixture object.
 */
#include <gtest/gtest.h>

#include "../support/HeadlessApp.h"
#include "GameTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"
#include "game/screens/component/common/CommonPopUp.h"
#include "game/screens/component/common/Panel.h"
#include "game/screens/component/common/TopTip.h"
#include "game/theme/MobilePokerTheme.h"
#include "game/theme/ThumbScrollBar.h"
#include "game/util/Utils.h"
#include "platform/display/Quad.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ScrollContainer.h"

using framework::Value;
using platform::PopUpManager;

namespace {

// Members are built top to bottom and destroyed in reverse. The services take headless.app in
// their initialiser, so headless has to stay declared above them.
struct PageFrameAndThemeTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless;
    framework::FrameworkContext context;
    testsupport::GameServices services{headless.app};

    void SetUp() override { testsupport::loadLanguage(); }
    // Open popups sit in the static manager, not in the fixture. TearDown also runs after a failed
    // ASSERT, so a popup left open by an aborted test does not reach the next one.
    void TearDown() override { PopUpManager::removeAllPopUps(); }
};

// A page whose header height can be given; it shows its pieces.
struct TestPanel : game::Panel {
    using Panel::Panel;
};

}  // namespace

// The upper band gets half the header rounded down and the lower band gets the rest: 45 gives 22
// and 23, so no unit is lost. The body then starts at 45 and is 628 - 45 = 583 high.
TEST_F(PageFrameAndThemeTest, APageTakesTheStageLessTheMenuAndSplitsItsHeader) {
    struct Case {
        int header;
        int upper, lower;
    } cases[] = {{45, 22, 23}, {80, 40, 40}, {0, 0, 0}};
    for (const Case& c : cases) {
        auto page = std::make_shared<TestPanel>(c.header);
        headless.stage().addChild(page);
        // Lays the page out at once, so its sizes can be read before the driver has run a frame.
        page->validate();
        EXPECT_EQ(page->width(), 976);
        EXPECT_EQ(page->height(), 628);
        ASSERT_TRUE(page->bodyImage());
        EXPECT_EQ(page->backgroundLayerSprite()->parent(), page.get());
        // Child 0 is drawn first, which keeps the background layer behind the header and body.
        EXPECT_EQ(page->getChildIndex(page->backgroundLayerSprite().get()), 0);
        if (c.header == 0) {
            EXPECT_FALSE(page->headerUpImage());  // no band, the body fills the page
            EXPECT_EQ(page->bodyImage()->y(), 0);
            EXPECT_EQ(page->bodyImage()->height(), 628);
        } else {
            EXPECT_EQ(page->headerUpImage()->height(), c.upper) << c.header;
            EXPECT_EQ(page->headerDownImage()->y(), c.upper);
            EXPECT_EQ(page->headerDownImage()->height(), c.lower);
            EXPECT_EQ(page->bodyImage()->y(), c.header);
            EXPECT_EQ(page->bodyImage()->height(), 628 - c.header);
        }
        headless.driver.step();
        EXPECT_TRUE(page->backgroundLayerSprite()->isFlattened());
        // Each case adds its own page, so the previous one leaves the stage first.
        page->removeFromParent();
    }
}

TEST_F(PageFrameAndThemeTest, ModalOverlaysAreDimAndScrollersGetThumbOnlyBars) {
    // The stage belongs to the headless app. The empty deleter lets the theme have a shared_ptr
    // without that pointer destroying the stage when its last copy goes.
    std::shared_ptr<platform::DisplayObjectContainer> root(&headless.stage(), [](auto*) {});
    game::MobilePokerTheme theme(root);
    auto popUp = std::make_shared<platform::Quad>(100, 100, 0xffffff);
    PopUpManager::addPopUp(popUp);
    auto* overlay = dynamic_cast<platform::Quad*>(PopUpManager::overlayOf(popUp.get()));
    ASSERT_TRUE(overlay);
    // The mask drops everything above the low 24 bits, so only red, green and blue are compared.
    EXPECT_EQ(overlay->color() & 0xFFFFFF, 0x1A1A1Au);
    EXPECT_DOUBLE_EQ(overlay->alpha(), 0.85);
    PopUpManager::removePopUp(popUp.get());

    auto scroller = std::make_shared<platform::ScrollContainer>();
    scroller->setSize(200, 200);
    // Content of 200 × 800 in a 200 × 200 view fits exactly across and overflows by 600 downwards,
    // so one vertical bar is expected and no horizontal one.
    scroller->addContent(std::make_shared<platform::Quad>(200, 800, 0x336699));
    headless.stage().addChild(scroller);
    headless.driver.step();
    int bars = 0;
    for (int i = 0; i < scroller->numChildren(); ++i) {
        if (auto* bar = dynamic_cast<game::ThumbScrollBar*>(scroller->getChildAt(i))) {
            ++bars;
            EXPECT_EQ(bar->direction(), platform::Direction::Vertical);
            EXPECT_EQ(bar->width(), 12);  // an 8-unit thumb and the 4-unit padding on its right
        }
    }
    EXPECT_EQ(bars, 1);
}

TEST_F(PageFrameAndThemeTest, TheOlderPopupFrameClosesOnPassiveLeaveAndBadNetworkShowsOneNotice) {
    auto popUp = std::make_shared<game::CommonPopUp>();
    PopUpManager::addPopUp(popUp);
    EXPECT_EQ(framework::Model::instance().getData("HAS_POP_UP"), Value(true));
    EXPECT_EQ(popUp->width(), 640);
    EXPECT_EQ(popUp->closeButtonControl()->x() + popUp->closeButtonControl()->width(), 640);
    // No frame is stepped between this event and the checks below: the popup must leave the
    // manager and clear its flag during the dispatch itself.
    context.dispatchEventWith("ROOM_PASSIVE_LEAVE_ROOM");
    EXPECT_FALSE(PopUpManager::isPopUp(popUp.get()));
    EXPECT_EQ(framework::Model::instance().getData("HAS_POP_UP"), Value(false));

    // Without the popup manager's listener the notice queue is fed directly by the bus here.
    context.addEventListener("SHOW_TOP_TIP",
                             framework::FrameworkContext::Listener(this, [](const framework::BusEvent& e) {
                                 game::TopTip::instance().show(e.data.asText());
                             }));
    // The first call puts the notice on show. The second brings the same text while it is still
    // showing and must not queue it again, hence the empty waiting list below.
    game::Utils::badNetworkHandler();
    game::Utils::badNetworkHandler();
    ASSERT_TRUE(game::TopTip::instance().showing());
    EXPECT_EQ(game::TopTip::instance().showing()->message,
              "Hey friend, we seem to have lost the connection. Please check your network.");
    EXPECT_TRUE(game::TopTip::instance().waiting().empty());
}
