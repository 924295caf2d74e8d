/*
 * Checks the update prompt: how a version text becomes a number that can be compared, which
 * addresses the update button opens, and how the box grows with its message. The opened addresses
 * are read from the headless backend.
 */
#include <gtest/gtest.h>

#include "../support/HeadlessApp.h"
#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "game/screens/component/common/PromptUpdate.h"
#include "platform/ui/PopUpManager.h"

namespace {

TEST(PromptUpdateVersion, EachPartCountsAHundredTimesThePartAfterItInThirtyTwoBits) {
    struct Case {
        const char* version;
        std::int32_t number;
    };
    // A negative part is subtracted, so 2 and -1 give 199, and an exponent is read, so 1e1 counts
    // as 10.
    for (const Case& c : std::vector<Case>{
             {"", 0},
             {"1.0.3", 10003},
             {"1.0.4", 10004},
             {"10.0.1", 100001},
             {"1.2", 102},
             {"1.1", 101},  // fewer parts: smaller than 1.0.3, so no prompt
             {"1.2.100", 10300},
             {"1.3.0", 10300},
             {"3b", 3},
             {" 2.-1", 199},
             {"1e1.0", 1000},
             {"x.2", 2},  // a part that is no number zeroes the sum so far
             {"1.x.2", 2},
             {"0x10.1", 1},
             {"9999999999", 1410065407},  // wraps at 32 bits
             {"2147483647.1", -99},       // 214748364700 wraps to -100 before the last part
         }) {
        EXPECT_EQ(game::PromptUpdate::getVersionNumber(c.version), c.number) << c.version;
    }
    EXPECT_LT(game::PromptUpdate::getVersionNumber("1.1"), game::PromptUpdate::getVersionNumber("1.0.3"));
    EXPECT_GT(game::PromptUpdate::getVersionNumber("1.0.4"), game::PromptUpdate::getVersionNumber("1.0.3"));
}

TEST(PromptUpdateView, UpdateNowOpensOnlyWebAddressesAndALongMessageGrowsThePrompt) {
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless;
    testsupport::GameServices services{headless.app};
    testsupport::loadLanguage();
    testsupport::loadMainAtlas(headless.app);
    for (const char* url : {"https://example.invalid/get", "http://example.invalid/get", "file:///etc/passwd",
                            "market://details?id=x", "javascript:alert(1)", ""}) {
        auto prompt = std::make_shared<game::PromptUpdate>("New", "New version", url);
        prompt->show();
        prompt->updateNow();
        // The prompt closes for refused addresses too, so closing says nothing about whether a
        // page was opened.
        EXPECT_FALSE(platform::PopUpManager::isPopUp(prompt.get())) << url;
    }
    // Read once after the loop, so it also proves the order and that the other four addresses
    // opened nothing.
    EXPECT_EQ(headless.driver.backend().openedUrls(),
              (std::vector<std::string>{"https://example.invalid/get", "http://example.invalid/get"}));

    // A long message grows the prompt; the buttons stay at its bottom.
    std::string longMessage;
    for (int i = 0; i < 20; ++i) {
        longMessage += "The new version brings faster tables. ";
    }
    auto tall = std::make_shared<game::PromptUpdate>("New version", longMessage, "");
    tall->show();
    // Forces the layout now; the height and the button position are read right after it.
    tall->validate();
    EXPECT_GT(tall->popUpHeight(), 420);
    // The top of the button stays 124 above the bottom edge, however tall the box has become.
    EXPECT_DOUBLE_EQ(tall->laterButton()->y() + 76 + 16 + 32, tall->popUpHeight());
    tall->updateNow();  // no address: the prompt only closes
    EXPECT_FALSE(platform::PopUpManager::isPopUp(tall.get()));
}

}  // namespace
