/*
 * Opens the help page inside a logged-in system page and compares where section headers and texts
 * land with the scroll position that put them there. The fixture walks the real route to the page
 * (login, system page, tab switch), then each test moves the scroller through one helper and reads
 * the page straight afterwards. Expected values come from the page's own section tops and the
 * scaled push distance, so the checks hold for any text length that keeps the sections in order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/util/Layout.h"
#include "game/SystemPageTestSupport.h"
#include "game/screens/component/common/TabHeaderRenderer.h"
#include "game/screens/component/main/BottomTabMenuGroup.h"
#include "game/screens/component/system/HelpPage.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollContainer.h"

using testsupport::SystemPageHarness;

class HelpPageTest : public ::testing::Test {
  protected:
    SystemPageHarness system{{}, 960, 640};
    game::HelpPage* page = nullptr;

    void SetUp() override {
        ASSERT_TRUE(system.logIn());
        system.openSystemPage();
        game::BottomTabMenuGroup::gotoTabOfInstance(1);
        system.lobby.h.driver.advance(600);
        page = system.shownPage<game::HelpPage>();
        ASSERT_NE(page, nullptr);
    }
    // Setting the position alone is not relied on to refresh headers and text visibility;
    // updateView applies it at once, so no frame has to pass before a check.
    void scrollTo(double s) {
        page->scroller()->setVerticalScrollPosition(s);
        page->updateView();
    }
};

TEST_F(HelpPageTest, HeadersRestPinAndArePushedUpByTheNextSection) {
    const auto& t = page->sectionTops();
    for (std::size_t i = 1; i < t.size(); ++i) {
        EXPECT_GT(t[i], t[i - 1]) << "section " << i;
    }
    // Every text of a section starts under its header, never beneath it.
    for (int section = 0; section < game::HelpPage::SECTION_COUNT; ++section) {
        // The list of tops needs one entry more than there are sections: t[section + 1] is also
        // read for the last section, where it marks the end of the content.
        const double headerHeight = page->header(section)->height();
        EXPECT_GT(headerHeight, 0) << "section " << section;
        for (const auto& text : page->texts()) {
            if (text->y() >= t[section] && text->y() < t[section + 1]) {
                EXPECT_GE(text->y(), t[section] + headerHeight) << text->text();
            }
        }
    }
    const double push = framework::layoutScale(game::HelpPage::HEADER_PUSH);
    const double view = page->scroller()->height();
    struct Case {
        const char* when;
        double scroll;
        int section;
        bool shown;
        double y;
    };
    // Header positions are in content coordinates, so a pinned header has y equal to the scroll.
    // With t[1] = 500 and push = 40, a scroll of 480 gives min(480, 500 - 40) = 460: the header is
    // already 20 above the view's top.
    const Case cases[] = {
        {"at the top", 0, 0, true, 0},
        {"section 1 under header 1", t[1] / 2, 0, true, t[1] / 2},
        {"section 2 pushes header 1", t[1] - push / 2, 0, true, t[1] - push},
        {"header 2 at its section's top", t[1] - push / 2, 1, true, t[1]},
        {"section 2 under header 2", t[1] + 10, 1, true, t[1] + 10},
        {"header 1 gone", t[1] + 10, 0, false, 0},
        {"header 3 below the view", t[1] + 10, 2, t[2] < t[1] + 10 + view, t[2]},
        {"header 4 pinned at the end", t[4] - view, 3, true,
         std::min(std::max(t[4] - view, t[3]), t[4] - push)},
    };
    for (const Case& c : cases) {
        scrollTo(c.scroll);
        game::TabHeaderRenderer* header = page->header(c.section);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->visible(), c.shown) << c.when;
        // A hidden header's y is not compared, so the 0 in the "header 1 gone" row is only a
        // filler.
        if (c.shown) {
            EXPECT_DOUBLE_EQ(header->y(), c.y) << c.when;
        }
    }
}

TEST_F(HelpPageTest, TheExampleItsCaptionBreaksAndOnlyWhatTheViewShowsIsDrawn) {
    ASSERT_NE(page->example(), nullptr) << "the entry whose content holds a winner";
    const auto& texts = page->texts();
    auto has = [&](const std::string& text) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const auto& label) { return label->text() == text; });
    };
    EXPECT_TRUE(has("Community\ncards")) << "a backslash and n break an example caption";
    EXPECT_TRUE(has("Royal flush"));
    EXPECT_TRUE(has("If you run out, come back for the daily bonus.")) << "every paragraph of page 4";
    scrollTo(0);
    const auto last = texts.back();
    EXPECT_FALSE(last->visible()) << "the end of the content is not drawn at the top";
    scrollTo(page->scroller()->maxVerticalScrollPosition());
    EXPECT_TRUE(last->visible());
    EXPECT_FALSE(texts.front()->visible());
}
