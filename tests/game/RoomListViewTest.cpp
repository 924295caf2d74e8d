/*
 * Drives the room list view in a headless app and checks what a player would see and trigger. A
 * fixture puts the view on a stage, records the sort requests it sends on the bus and the room
 * records it raises for entering, and feeds it rooms built from JSON text. The tests then tap,
 * hold or drag at computed points and advance the app's clock by steps, since row layout, the
 * highlight, entering and the scroll bar fade all depend on elapsed frames. Expectations read
 * either the recorded lists or the live row renderers.
 */
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/JsonValue.h"
#include "game/screens/component/common/PoolManager.h"
#include "game/screens/component/normalHall/listMode/ListRenderContainer.h"
#include "platform/ui/ListCollection.h"
#include "support/HeadlessApp.h"

using framework::BusEvent;
using framework::Value;
using game::ListRender;
using game::ListRenderContainer;

namespace {

// Text that does not parse gives an empty Value, so a typo in a test's JSON shows up as missing
// rows and not as a parse error.
Value rooms(const std::string& json) {
    return framework::JsonValue::parse(json).value_or(Value());
}

// Blinds and buy-in limits are the same for all rooms built here, so the expected texts are fixed
// too: 2000 stays "$2000" while 40000 is shortened to "$40K". The tests vary the id, the two
// player numbers and the flag.
std::string room(int tid, int all, int pc, int flag) {
    return "{\"tid\":" + std::to_string(tid) +
           ",\"sb\":100,\"bb\":200,\"minb\":2000,\"maxb\":40000,\"all\":" + std::to_string(all) +
           ",\"pc\":" + std::to_string(pc) + ",\"flag\":" + std::to_string(flag) + "}";
}

struct RoomListViewTest : ::testing::Test {
    void SetUp() override {
        framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(h.app);
        // Both listeners copy the payload into a vector, so a test can check the order and number
        // of the events after the fact.
        context.addEventListener("SORT_ROOM_INFO_LIST",
                                 {this, [this](const BusEvent& e) { sorts.push_back(e.data); }});
        view->setSize(960, 496);
        view->setY(72);
        view->addEventListener(
            "START_ENTER_ROOM",
            [this](platform::Event& e) {
                // The pointer form of any_cast yields null for a payload of another type, so such
                // an event is left out of the record and does not throw.
                if (const Value* record = std::any_cast<Value>(&e.data())) {
                    entered.push_back(*record);
                }
            },
            this);
        h.stage().addChild(view);
        h.driver.step();
    }
    // Passes the index list 0 to n-1 along with the rooms, so the rows appear in the order of the
    // JSON. The step afterwards lets the list create and lay out its renderers, which row() and
    // centreOf() need.
    void show(const std::string& json) {
        const Value list = rooms(json);
        std::vector<int> all;
        for (std::size_t i = 0; i < list.size(); ++i) {
            all.push_back(static_cast<int>(i));
        }
        view->addItems(all, list);
        h.driver.step();
    }
    // Gives null when the row has no renderer or one of another type. A list that recycles its
    // renderers can hand the same object to another row, so fetch it again after scrolling.
    ListRender* row(int i) { return dynamic_cast<ListRender*>(view->list()->rendererForRow(i)); }
    platform::Point centreOf(ListRender* r) {
        const auto bounds = r->background()->getBounds(nullptr);
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }
    // Reduces the recorded sort events to (header id, status) pairs, oldest first, so that a whole
    // sequence can be compared at once.
    std::vector<std::pair<int, int>> sent() {
        std::vector<std::pair<int, int>> out;
        for (const Value& v : sorts) {
            out.emplace_back(static_cast<int>(v["id"].asNumber()), static_cast<int>(v["status"].asNumber()));
        }
        return out;
    }

    // Members are destroyed in reverse order, so the view goes before the services, the context
    // and the app it was attached to. Keep the view below them.
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp h{960, 640, 50};
    framework::FrameworkContext context;
    testsupport::GameServices services{h.app};
    std::shared_ptr<ListRenderContainer> view = std::make_shared<ListRenderContainer>();
    std::vector<Value> sorts;
    std::vector<Value> entered;
};

TEST_F(RoomListViewTest, HeadersCycleAndResetSilentlyAndResumeSendsOnlyAfterAPress) {
    auto* group = view->tabGroup();
    view->resumeTabGroup();
    EXPECT_TRUE(sorts.empty()) << "nothing pressed yet";
    int changes = 0;
    group->addEventListener(
        platform::Event::CHANGE, [&](platform::Event&) { ++changes; }, this);
    // Three taps on one header walk its status 1, 2, 1: after the first press it alternates
    // between the two directions and does not return to 0.
    for (int i = 0; i < 3; ++i) {
        h.driver.tap(*group->header(2));
    }
    EXPECT_EQ(sent(), (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}, {2, 1}}));
    EXPECT_EQ(group->header(2)->currentIcon() != nullptr, true);
    h.driver.tap(*group->header(4));
    EXPECT_EQ(sent().back(), (std::pair<int, int>{4, 1}));
    EXPECT_EQ(sent().size(), 4u) << "the reset of header 2 sends nothing";
    EXPECT_EQ(group->header(2)->status(), 0);
    EXPECT_EQ(group->header(2)->currentIcon(), nullptr);
    // Three taps on header 2 and one on header 4 make four changes; the reset of header 2 is not
    // counted as a change of its own.
    EXPECT_EQ(changes, 4);
    // Now that a header is pressed, resuming does send: it clears header 4 and reports status 0
    // for it. The tap that follows starts at 1 again, which shows the cycle restarted.
    view->resumeTabGroup();
    EXPECT_EQ(sent().back(), (std::pair<int, int>{4, 0}));
    EXPECT_EQ(group->header(4)->status(), 0);
    h.driver.tap(*group->header(4));
    EXPECT_EQ(sent().back(), (std::pair<int, int>{4, 1}));
}

TEST_F(RoomListViewTest, RowsShowTheRecordAndTheFillBar) {
    show("[" + room(10201, 9, 9, 1) + "," + room(10202, 0, 9, 2) + "," + room(10203, 3, 5, 4) + "]");
    ASSERT_EQ(view->rowCount(), 3);
    struct Case {
        int row;
        const char* id;
        const char* players;
        bool enabled;
        bool full;
        int icon;
    };
    // The three rooms cover a full table (9 of 9), an empty one (0 of 9, bar disabled) and a
    // partly filled one (3 of 5, enabled but without the full look). Flag 1 has no icon, and flags
    // 2 and 4 both show icon 2.
    for (const Case c : {Case{0, "10201", "9 / 9", true, true, 1}, Case{1, "10202", "0 / 9", false, false, 2},
                         Case{2, "10203", "3 / 5", true, false, 2}}) {
        ListRender* r = row(c.row);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->roomIdLabel()->text(), c.id);
        EXPECT_EQ(r->blindsLabel()->text(), "$100/$200");
        EXPECT_EQ(r->buyInLabel()->text(), "$2000/$40K");
        EXPECT_EQ(r->playersLabel()->text(), c.players);
        EXPECT_EQ(r->fillBar()->isEnabled(), c.enabled) << c.row;
        EXPECT_EQ(r->showsFullFill(), c.full) << c.row;
        EXPECT_EQ(r->flagIcon() != nullptr, c.icon != 1) << c.row;
        EXPECT_EQ(r->flagIconFlag(), c.icon) << c.row;
    }
    // The fill stands 4 units inside its background; the bar is centred in the 80-unit row under its text.
    ListRender* full = row(0);
    // Forces the pending layout now, so that the bounds read below are final ones and not those of
    // an earlier pass.
    full->validate();
    const platform::Rectangle bar = full->fillBar()->getBounds(full);
    ASSERT_NE(full->fillBar()->currentFill(), nullptr);
    const platform::Rectangle fill = full->fillBar()->currentFill()->getBounds(full);
    EXPECT_DOUBLE_EQ(fill.x - bar.x, 4);
    EXPECT_DOUBLE_EQ(fill.y - bar.y, 4);
    EXPECT_DOUBLE_EQ(bar.right() - fill.right(), 4);
    EXPECT_DOUBLE_EQ(bar.bottom() - fill.bottom(), 4);
    EXPECT_DOUBLE_EQ(bar.y + bar.height / 2, 40);

    // The index list [0] over an empty room list (a room not found): the tip and no row.
    view->addItems({0}, rooms("[]"));
    EXPECT_TRUE(view->isTipShown());
    EXPECT_EQ(view->rowCount(), 0);
    view->addLoading();
    EXPECT_TRUE(view->isLoading());
    EXPECT_FALSE(view->isTipShown());
}

TEST_F(RoomListViewTest, AReusedRowKeepsTheIconOfTheSameFlagAndReturnsAnotherToItsPool) {
    auto renderer = std::make_shared<ListRender>();
    h.stage().addChild(renderer);
    h.driver.step();
    // A single JSON object is parsed here, not an array, because a renderer takes one record.
    // Calling setData directly reuses one renderer the way a scrolling list would.
    renderer->setData(std::any(rooms(room(1, 1, 9, 2))));
    platform::Image* fast = renderer->flagIcon();
    ASSERT_NE(fast, nullptr);
    renderer->setData(std::any(rooms(room(2, 1, 9, 4))));
    EXPECT_EQ(renderer->flagIcon(), fast) << "flag 4 shows as 2: the same icon";
    // Flag 9 has no icon, so the renderer must let go of the one it holds.
    renderer->setData(std::any(rooms(room(3, 1, 9, 9))));
    EXPECT_EQ(renderer->flagIcon(), nullptr);
    // The icon went back to the pool of flag 2: the next one taken is it.
    EXPECT_EQ(game::PoolManager::getRoomFlag(2).retrive().get(), fast);
    // An empty std::any stands for a row without data. Either an emptied label or a record that is
    // no longer set satisfies the check.
    renderer->setData(std::any());
    EXPECT_EQ(renderer->roomIdLabel()->text().empty() || !renderer->record().isRecord(), true);
}

TEST_F(RoomListViewTest, ATapEntersOneFrameAfterReleaseAHoldLightsAndADragNeverEnters) {
    // Eight rows of 80 units make 640, more than the view's height of 496, so the list can really
    // scroll when it is dragged.
    show("[" + room(1, 1, 9, 1) + "," + room(2, 2, 9, 1) + "," + room(3, 3, 9, 1) + "," + room(4, 4, 9, 1) +
         "," + room(5, 4, 9, 1) + "," + room(6, 4, 9, 1) + "," + room(7, 4, 9, 1) + "," + room(8, 4, 9, 1) +
         "]");
    // A short tap: never lit, entered one frame after the release, with the very record of the list.
    const auto p = centreOf(row(1));
    // Both phases are sent with no step in between, so no time passes for the highlight delay to
    // run out.
    h.driver.touch(p.x, p.y, platform::TouchPhase::Began);
    h.driver.touch(p.x, p.y, platform::TouchPhase::Ended);
    EXPECT_EQ(view->highlightedRow(), nullptr);
    EXPECT_TRUE(entered.empty());
    h.driver.step();
    h.driver.step();
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_TRUE(entered[0].same(std::any_cast<Value>(view->list()->dataProvider()->getItemAt(1))));

    // A hold: lit after 100 ms until the release.
    h.driver.touch(p.x, p.y, platform::TouchPhase::Began);
    // 60 ms is still below the delay of 100 ms; the next 80 bring the total to 140 ms, past it.
    h.driver.advance(60);
    EXPECT_EQ(view->highlightedRow(), nullptr);
    h.driver.advance(80);
    ASSERT_EQ(view->highlightedRow(), row(1));
    EXPECT_TRUE(row(1)->isSelected());
    h.driver.touch(p.x, p.y, platform::TouchPhase::Ended);
    EXPECT_FALSE(row(1)->isSelected());
    // A hold enters as well, so the count rises to two. The frames are needed because entering
    // follows the release with a delay.
    h.driver.advanceFrames(3);
    EXPECT_EQ(entered.size(), 2u);

    // A drag: nothing raised, nothing lit.
    h.driver.drag({p.x, p.y + 100}, {p.x, p.y - 150}, 10);
    // The long wait gives a delayed entry or highlight time to appear, so the unchanged count
    // means that none was pending.
    h.driver.advance(2000);
    EXPECT_EQ(entered.size(), 2u);
    EXPECT_EQ(view->highlightedRow(), nullptr);
}

TEST_F(RoomListViewTest, TheScrollBarFadesOutOverEightTenthsOfASecondOnceTheListRests) {
    std::string list = "[";
    for (int i = 1; i <= 14; ++i) {
        // A comma goes before each room except the first. Fourteen rows of 80 units are 1120 high,
        // enough for a drag to set the list moving.
        list += (i > 1 ? "," : "") + room(i, 1, 9, 1);
    }
    show(list + "]");
    bool rested = false;
    view->list()->addEventListener(
        platform::Scroller::SCROLL_COMPLETE, [&](platform::Event&) { rested = true; }, this);
    const auto p = centreOf(row(2));
    h.driver.drag({p.x, p.y + 100}, {p.x, p.y - 100}, 10);
    // The list comes to rest at a time the test does not know, so it steps until the event
    // arrives. The cap turns a list that never rests into a failed assertion instead of an endless
    // loop.
    for (int i = 0; i < 2000 && !rested; ++i) {
        h.driver.step();
    }
    ASSERT_TRUE(rested);
    const platform::DisplayObject* scrollBar = view->list()->verticalScrollBar();
    ASSERT_NE(scrollBar, nullptr);
    EXPECT_GT(scrollBar->alpha(), 0.9) << "shown while the list moved";
    // The fade lasts 800 ms: after 400 ms half the alpha is left, with a tolerance for frame
    // steps, and after 900 ms in total it has reached exactly 0.
    h.driver.advance(400);
    EXPECT_NEAR(scrollBar->alpha(), 0.5, 0.1) << "half gone half-way";
    h.driver.advance(500);
    EXPECT_EQ(scrollBar->alpha(), 0);
}

}  // namespace
