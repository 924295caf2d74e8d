/*
 * Exercises the hall's filter and search panel in a headless app, through taps and typed keys. The
 * fixture listens on the bus for the filter, the search request and the notice, then puts an empty
 * control on the stage to act as the hall. Tests build a panel with make, which already publishes
 * the filter, and show it with open. Box changes reach the bus and the cookies, while searches end
 * in either a request or a notice.
 */
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/normalHall/Setting/SettingPanel.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextRenderer.h"
#include "support/HeadlessApp.h"

using framework::BusEvent;
using framework::Value;
using game::FilterData;
using game::SettingPanel;

namespace {

struct HallSettingPanelTest : ::testing::Test {
    void SetUp() override {
        // The same 960 by 640 as the headless app's stage, so positions computed from the layout
        // agree with the places tapped.
        framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(h.app);
        for (const char* name : {"FILTER_ROOM_INFO_LIST", "SEARCH_ROOM_BY_ID", "SHOW_TOP_TIP"}) {
            // Subscribed before a panel exists, because its constructor already raises the filter
            // event and the first test counts it.
            context.addEventListener(name, {this, [this](const BusEvent& e) { events.push_back(e); }});
        }
        h.stage().addChild(hall);
    }

    // Only constructs the panel, without placing it in the hall, so that a test can look at what
    // construction alone does.
    std::shared_ptr<SettingPanel> make() {
        auto panel = std::make_shared<SettingPanel>(hall.get());
        return panel;
    }
    void open(const std::shared_ptr<SettingPanel>& panel) {
        hall->addChild(panel);
        // Lets the slide-in finish, so that later taps and position checks meet a panel at rest.
        h.driver.advance(400);
    }
    int count(const std::string& name) const {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const BusEvent& e) { return e.type == name; }));
    }
    // The tap gives the field focus, which also empties the hint, so the text lands in an empty
    // field on the first use.
    void type(SettingPanel& panel, const std::string& text) {
        h.driver.tap(*panel.searchField());
        h.driver.typeText(text);
    }

    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp h{960, 640, 50};
    framework::FrameworkContext context;
    testsupport::GameServices services{h.app};
    std::shared_ptr<platform::Control> hall = std::make_shared<platform::Control>();
    std::vector<BusEvent> events;
};

TEST_F(HallSettingPanelTest, TheSavedFilterIsPublishedOnceAndAChangeSurvivesARestart) {
    auto panel = make();
    ASSERT_EQ(count("FILTER_ROOM_INFO_LIST"), 1) << "published at construction";
    const auto filter = events[0].data.as<FilterData>();
    ASSERT_TRUE(filter);
    // Compared before the first tap, since the panel later changes this same object and the
    // recorded event would show the new values.
    EXPECT_EQ(*filter, (FilterData{2, 1, 9, 5, 2, 0, 0}));
    open(panel);
    for (int i = 0; i < SettingPanel::BOX_COUNT; ++i) {
        EXPECT_EQ(panel->box(i)->isSelected(), i < 5) << i;
    }
    EXPECT_EQ(count("FILTER_ROOM_INFO_LIST"), 1) << "setting the boxes up raises nothing";
    EXPECT_FALSE(services.cookies().isPropertyExists("ROOM_LIST_NINE_PLAYER")) << "and writes no cookie";

    h.driver.tap(*panel->box(0));
    EXPECT_EQ(count("FILTER_ROOM_INFO_LIST"), 2);
    EXPECT_EQ(events.back().data.as<FilterData>(), filter) << "the same object";
    // The third value of the filter goes from 9 to 0 when the first box is cleared, and the last
    // goes from 0 to 1 when box 6 is ticked, which gives the 2, 1, 0, 5, 2, 0, 1 expected from the
    // second panel.
    EXPECT_EQ(filter->ninePlayer, 0);
    // The default passed is true, so false can only come from a stored cookie.
    EXPECT_FALSE(services.cookies().readBoolean("ROOM_LIST_NINE_PLAYER", true));
    h.driver.tap(*panel->box(6));
    EXPECT_EQ(filter->hideEmptyRoom, 1);

    // The next panel (the next start) reads the saved boxes.
    events.clear();
    auto again = make();
    EXPECT_EQ(*events[0].data.as<FilterData>(), (FilterData{2, 1, 0, 5, 2, 0, 1}));
}

TEST_F(HallSettingPanelTest, SearchesGoOutForExactlyFiveDigitsAndEverythingElseIsRefused) {
    auto panel = make();
    open(panel);
    EXPECT_EQ(panel->searchField()->text(), framework::Localization::getText("HALL.SEARCH_ROOM_TIP").value());
    const std::string notice = framework::Localization::getText("HALL.FIVE_NUMBERS_ROOM_ID").value();
    // The hint itself is refused.
    h.driver.tap(*panel->searchButton());
    EXPECT_EQ(count("SEARCH_ROOM_BY_ID"), 0);
    ASSERT_EQ(count("SHOW_TOP_TIP"), 1);
    EXPECT_EQ(events.back().data.asText(), notice);

    // Focus empties the hint; letters and a sixth digit never enter, whatever way the text comes in.
    type(*panel, "4a2-1");
    EXPECT_EQ(panel->searchField()->text(), "421");
    h.driver.tap(*panel->searchButton());
    EXPECT_EQ(count("SHOW_TOP_TIP"), 2);
    EXPECT_EQ(panel->parent(), hall.get()) << "stays open";
    // The field still has focus after the refused search, so typing goes on from 421: the 0 makes
    // 4210, the first 9 makes 42109 and the second 9 is dropped as a sixth digit.
    h.driver.typeText("0");
    h.driver.typeText("99");
    EXPECT_EQ(panel->searchField()->text(), "42109");

    // Five digits with a leading zero, by the return key.
    panel->searchField()->setText("");
    h.driver.typeText("01234");
    h.driver.pressKey(platform::KeyCode::Enter);
    ASSERT_EQ(count("SEARCH_ROOM_BY_ID"), 1);
    // The id travels as text; as a number it would lose its zero and become 1234.
    EXPECT_EQ(events.back().data.asText(), "01234");
    h.driver.advance(400);
    EXPECT_EQ(panel->parent(), nullptr) << "slid out and left";
    EXPECT_EQ(panel->dimLayer()->parent(), nullptr);

    // An empty field does nothing.
    open(panel);
    h.driver.tap(*panel->searchField());
    panel->searchField()->setText("");
    const auto before = events.size();
    panel->search();
    // The total is compared, so neither a request nor a notice may appear.
    EXPECT_EQ(events.size(), before);
}

TEST_F(HallSettingPanelTest, ADimmedTapClosesAndReopeningShowsTheHintAgain) {
    auto panel = make();
    open(panel);
    // The dimming layer lies directly beneath the panel, covering the hall but not the panel
    // itself.
    EXPECT_EQ(hall->getChildIndex(panel->dimLayer()), hall->getChildIndex(panel.get()) - 1);
    // The panel rests 8 units from the right edge, at 952, with a tolerance of 1.
    EXPECT_NEAR(panel->x() + panel->width(), 960 - 8, 1);
    type(*panel, "777");
    // A point near the left edge, away from the panel on the right.
    h.driver.tapAt(20, 300);
    h.driver.advance(400);
    EXPECT_EQ(panel->parent(), nullptr);
    open(panel);
    EXPECT_EQ(panel->searchField()->text(), framework::Localization::getText("HALL.SEARCH_ROOM_TIP").value());
}

TEST_F(HallSettingPanelTest, TheHintAndTheTypedDigitsAre28UnitsGreyThenBlackInsideTheFieldsEnds) {
    auto panel = make();
    open(panel);
    platform::TextInput& field = *panel->searchField();
    struct Look {
        const char* state;
        std::uint32_t color;
    };
    // The hint comes first because typing replaces it; both looks are measured on the same open
    // panel.
    for (const Look& look : {Look{"hint", 0xCCCCCC}, Look{"typed", 0x000000}}) {
        if (std::string(look.state) == "typed") {
            type(*panel, "42109");
        }
        // One frame runs before measuring, so that the renderer shows the current text.
        h.driver.step();
        const platform::TextRenderer& shown = *field.textRenderer();
        EXPECT_DOUBLE_EQ(shown.textFormat().size, framework::layoutScale(28)) << look.state;
        EXPECT_EQ(shown.textFormat().color, look.color) << look.state;
        // Bounds are taken in the field's own coordinates, so they compare directly with the inset
        // at the left and with the width less the inset at the right.
        const platform::Rectangle text = shown.getBounds(&field);
        EXPECT_GE(text.x, framework::layoutScale(game::SettingPanel::FIELD_INSET)) << look.state;
        EXPECT_LE(text.x + text.width,
                  field.width() - framework::layoutScale(game::SettingPanel::FIELD_INSET))
            << look.state;
    }
}

}  // namespace
