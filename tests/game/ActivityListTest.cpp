/*
 * Drives the activity page on a headless app and checks what a player would see and trigger: the
 * page's placeholder states, the status button, the unfolding of rows and the reuse of a row for
 * another record. Data goes in through the shared Model under ACT_LIST_DISPLAYING, and a stepped
 * frame lets the page take it up. Touches then go in through the driver, and results are read from
 * the page's widgets or from the events caught on the bus. The page has to be shown before a list
 * is published, because its watcher reacts to later changes and not to a value already stored.
 */
#include <gtest/gtest.h>

#include "../support/HeadlessApp.h"
#include "../support/Pump.h"
#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "game/model/ActivityVO.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/activity/ActivityItemRenderer.h"
#include "game/screens/component/activity/ActivityPage.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/util/MainAtlas.h"
#include "platform/ui/SlicedImage.h"
#include "support/SocialRoutes.h"
#include "support/TestHttpServer.h"

using framework::Model;
using framework::Value;
using game::ActivityItemRenderer;
using game::ActivityVO;
using game::JuhuaAndHintManager;

namespace {

// A key without a translation comes back as itself, so a missing text shows up in a failure
// message as its key and not as an empty string.
std::string text(const std::string& key) {
    return framework::Localization::getText(key).value_or(key);
}

// Builds a record whose texts are all filled in by default, so a test spells out just the fields
// it is about. The img field is left as the record's constructor sets it.
std::shared_ptr<ActivityVO> activity(const std::string& id, const std::string& status,
                                     const std::string& title = "Weekend tournament",
                                     const std::string& desc = "Play ten hands at any table this weekend.",
                                     const std::string& time = "Sat 10:00 - Sun 22:00") {
    auto vo = std::make_shared<ActivityVO>();
    vo->id = id;
    vo->status = status;
    vo->title = title;
    vo->desc = desc;
    vo->time = time;
    return vo;
}

// The activity page on the headless app, fed through "ACT_LIST_DISPLAYING" as the activity controller
// feeds it; the activities the rows open are recorded from the bus.
struct ActivityListTest : ::testing::Test {
    // The declaration order matters: members are built from top to bottom and destroyed in
    // reverse. The scope therefore outlives everything below it, and the app exists before the
    // services that take it.
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless{1280, 720, 52};
    testsupport::GameServices services{headless.app};
    framework::FrameworkContext bus;
    std::shared_ptr<game::ActivityPage> page = std::make_shared<game::ActivityPage>();
    // Holds the records in the order their events arrived. Tests compare both the count and the
    // pointer, which tells a single tap from a doubled one.
    std::vector<std::shared_ptr<ActivityVO>> opened;

    ActivityListTest() {
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(headless.app);
        framework::TaskExecutor::instance().initialize(headless.app, framework::InternalTestAccess::key());
        // The event carries a shared record, so what is stored here is the same object that the
        // test put into the list.
        bus.addEventListener("OPEN_ACTIVITY_POP_UP", framework::FrameworkContext::Listener(
                                                         this, [this](const framework::BusEvent& e) {
                                                             opened.push_back(e.data.as<ActivityVO>());
                                                         }));
        // The user record is in place before the page is shown, so the nick label has a name to
        // display from the start.
        Model::instance().setData(game::ModelKeys::USER_DATA, Value::record({{"uid", 7}, {"nick", "Ann"}}),
                                  true);
    }
    // Adding to the stage comes first, then validation lays the page out at once, and the step
    // gives it one frame to settle in.
    void show() {
        headless.stage().addChild(page);
        page->validate();
        headless.driver.step();
    }
    // Wraps the records in a new list on each call but shares the records themselves, so a test
    // can later change one in place and have the row see it.
    void display(const std::vector<std::shared_ptr<ActivityVO>>& records) {
        auto list = std::make_shared<framework::List>();
        for (const auto& r : records) {
            list->push_back(Value(r));
        }
        Model::instance().setData(game::ModelKeys::ACT_LIST_DISPLAYING, Value(list));
        headless.driver.step();
    }
    // Gives null when the list has no renderer for the index or has one of another type. The
    // pointer names the row object and not its record, since a row can be given other data later.
    ActivityItemRenderer* row(int i) {
        return dynamic_cast<ActivityItemRenderer*>(page->list()->rendererForRow(i));
    }
    // Runs frames until no row of the list is animating (a bound far above the 0.3 s of an animation).
    bool settle() {
        // At 52 frames a second 200 steps are about 3.8 s, while a 0.3 s animation needs about 16.
        // A row that never comes to rest thus ends in false instead of an endless loop.
        for (int frame = 0; frame < 200; ++frame) {
            bool moving = false;
            for (int i = 0; i < page->list()->dataProvider()->length(); ++i) {
                // An index without a renderer counts as still.
                moving = moving || (row(i) && row(i)->isAnimating());
            }
            if (!moving) {
                return true;
            }
            headless.driver.step();
        }
        return false;
    }
    // The hint text is read from the overlay's first child. With no overlay, no child or a first
    // child that is no label, the result is an empty string.
    std::string hint() {
        platform::Sprite* overlay = JuhuaAndHintManager::overlayOf(page->list());
        const auto* label = overlay && overlay->numChildren() > 0
                                ? dynamic_cast<const platform::Label*>(overlay->getChildAt(0))
                                : nullptr;
        return label ? label->text() : std::string();
    }
    // Validation comes first so that a pending label, skin or state change is applied before the
    // skin is read. Null stands for a button with no skin, or with one that is not a sliced image.
    static const platform::Texture* skinTexture(platform::Button& button) {
        button.validate();
        const auto* skin = dynamic_cast<const platform::SlicedImage*>(button.currentSkin());
        return skin ? skin->texture().get() : nullptr;
    }
    // The bare pointer serves for comparing identity with skinTexture, not for keeping.
    static const platform::Texture* picture(const char* name) { return game::MainAtlas::texture(name).get(); }
};

TEST_F(ActivityListTest, ThePageShowsASpinnerAHintOrTheRows) {
    // Stored before the page exists. Were the watcher called on being added, this text would put
    // the page into the hint state and the first check would fail.
    Model::instance().setData(game::ModelKeys::ACT_LIST_DISPLAYING, Value("published before the page"));
    show();
    EXPECT_EQ(JuhuaAndHintManager::status(page->list()), JuhuaAndHintManager::STATUS_NONE)
        << "the watcher is not called when it is added";
    EXPECT_EQ(page->nickLabel()->text(), "Ann");
    // Changes the field inside the stored record without a new setData, so the label has to follow
    // the record itself.
    Model::instance().getData(game::ModelKeys::USER_DATA).set("nick", "Ann Marie");
    EXPECT_EQ(page->nickLabel()->text(), "Ann Marie");

    const std::string failure = text("COMMON.PHP_REQUEST_ERROR_MSG");
    struct Case {
        const char* name;
        Value value;
        int status;
        std::string hint;
        int rows;
    };
    // The plain string among the records must be dropped: three entries go in and two rows are
    // expected.
    const auto two = std::make_shared<framework::List>(
        framework::List{Value(activity("1", "0")), Value(activity("2", "3")), Value("not a record")});
    // The cases run in order on one page, so each also checks that the state before it is left
    // behind. For example, "rows again" must remove the hint of the empty list, and "cleared" must
    // empty the two rows.
    const Case cases[] = {
        {"rows", Value(two), JuhuaAndHintManager::STATUS_NONE, "", 2},
        {"a failure text", Value(failure), JuhuaAndHintManager::STATUS_HINT, failure, 0},
        {"an empty list", Value(std::make_shared<framework::List>()), JuhuaAndHintManager::STATUS_HINT,
         text("ACTIVITY.NO_ACITIVITY_HINT"), 0},
        {"rows again", Value(two), JuhuaAndHintManager::STATUS_NONE, "", 2},
        {"cleared", Value(), JuhuaAndHintManager::STATUS_JUHUA, "", 0},
        {"an empty text", Value(""), JuhuaAndHintManager::STATUS_JUHUA, "", 0},
        {"a number", Value(3), JuhuaAndHintManager::STATUS_JUHUA, "", 0},
    };
    for (const Case& c : cases) {
        // A value of none stands for taking the key out of the model, which is a different call
        // from storing a value.
        if (c.value.isNone()) {
            Model::instance().clearData(game::ModelKeys::ACT_LIST_DISPLAYING);
        } else {
            Model::instance().setData(game::ModelKeys::ACT_LIST_DISPLAYING, c.value);
        }
        headless.driver.step();
        EXPECT_EQ(JuhuaAndHintManager::status(page->list()), c.status) << c.name;
        // The expected text is compared for the hint state alone; the empty strings in the other
        // cases are not checked.
        if (c.status == JuhuaAndHintManager::STATUS_HINT) {
            EXPECT_EQ(hint(), c.hint) << c.name;
        }
        EXPECT_EQ(page->list()->dataProvider()->length(), c.rows) << c.name;
    }
}

TEST_F(ActivityListTest, TheStatusButtonFollowsTheStatusAndOpensTheActivity) {
    show();
    auto vo = activity("12", "0");
    display({vo});
    ASSERT_NE(row(0), nullptr);
    struct Case {
        const char* status;
        const char* label;  // none: a bare, hidden button
        const char* up;
        const char* down;
    };
    // The statuses without a button stand between those with one, so the yellow and then the green
    // look must really be taken off and not just never set. The last case uses one picture for
    // both up and down.
    const Case cases[] = {
        {"0", "ACTIVITY.ACTIVITY_BTN_JOIN", "button_skin_yellow_up", "button_skin_yellow_down"},
        {"1", "ACTIVITY.ACTIVITY_BTN_IN_PROGRESS", "button_skin_yellow_up", "button_skin_yellow_down"},
        {"7", nullptr, nullptr, nullptr},
        {"2", "ACTIVITY.ACTIVITY_BTN_GET_REWARD", "button_skin_green_up", "button_skin_green_down"},
        {"", nullptr, nullptr, nullptr},
        {"3", "ACTIVITY.ACTIVITY_BTN_MISSION_COMPLETE", "button_skin_activity_in_progress",
         "button_skin_activity_in_progress"},
    };
    for (const Case& c : cases) {
        // The controller changes the status in place and announces the same array again.
        vo->status = c.status;
        // The list object has not changed, so the change in the record has to be announced by hand
        // for the row to be refreshed.
        Model::instance().notifyDataChange(game::ModelKeys::ACT_LIST_DISPLAYING);
        headless.driver.step();
        // Looked up again after the step, in case the refresh put another renderer in this place.
        platform::Button& button = *row(0)->statusButton();
        if (!c.label) {
            EXPECT_EQ(button.label(), "") << c.status;
            EXPECT_EQ(skinTexture(button), nullptr) << c.status;
            EXPECT_FALSE(button.visible()) << c.status;
            continue;
        }
        EXPECT_TRUE(button.visible()) << c.status;
        EXPECT_EQ(button.label(), text(c.label)) << c.status;
        EXPECT_EQ(skinTexture(button), picture(c.up)) << c.status;
        // The bounds are taken in stage coordinates because the driver's touches are given in
        // them; the centre is well inside the button.
        const platform::Rectangle area = button.getBounds(&headless.stage());
        const double x = area.x + area.width / 2, y = area.y + area.height / 2;
        headless.driver.touch(x, y, platform::TouchPhase::Began);
        // The pressed skin has to be read between the two touch phases, as it is gone once the
        // finger lifts.
        EXPECT_EQ(skinTexture(button), picture(c.down)) << c.status << " pressed";
        const std::size_t before = opened.size();
        headless.driver.touch(x, y, platform::TouchPhase::Ended);
        headless.driver.step();
        ASSERT_EQ(opened.size(), before + 1) << c.status;
        // Compares pointers: the event must carry the very record in the list, not an equal copy.
        EXPECT_EQ(opened.back(), vo) << c.status;
        EXPECT_FALSE(row(0)->isSelected()) << "the button's tap leaves the row as it was";
    }
}

TEST_F(ActivityListTest, ATapUnfoldsOneRowAtATimeAndADragNone) {
    show();
    display({activity("1", "0"), activity("2", "1", "Lucky Friday", "Win a hand with a flush.", "Friday")});
    ActivityItemRenderer* a = row(0);
    ActivityItemRenderer* b = row(1);
    ASSERT_TRUE(a && b);
    // Layout constants such as the 100 of the initial height are in unscaled units, so each is
    // multiplied by this factor before it is compared with a real size.
    const double s = framework::layoutScale(1);
    EXPECT_NEAR(a->height(), ActivityItemRenderer::INITIAL_HEIGHT * s, 1e-6) << "a new row starts 100 high";
    // The height check above has to come before this, since settling is what takes the row away
    // from its initial height.
    ASSERT_TRUE(settle());
    EXPECT_EQ(a->height(), a->collapsedHeight()) << "and eases to its collapsed height";
    EXPECT_TRUE(a->hintLabel()->visible());
    EXPECT_FALSE(a->descLabel()->visible());
    EXPECT_GT(a->expandedHeight(), a->collapsedHeight());
    EXPECT_LT(a->pictureHolder()->x(), ActivityItemRenderer::PICTURE_COLUMN * s);
    EXPECT_GE(a->titleLabel()->x(), ActivityItemRenderer::PICTURE_COLUMN * s);
    EXPECT_LE(a->titleLabel()->x() + a->titleLabel()->width(), a->statusButton()->x())
        << "the texts end before the button";

    // The checks up to the next settle look at the row in mid-animation, so no frames may be
    // stepped in between.
    headless.driver.tap(*a);
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(a->isAnimating());
    EXPECT_FALSE(a->hintLabel()->visible() || a->descLabel()->visible()) << "hidden while it moves";
    ASSERT_NE(a->lightBackground(), nullptr);
    EXPECT_LT(a->lightBackground()->alpha(), 0.5) << "the light background fades in";
    ASSERT_TRUE(settle());
    EXPECT_EQ(a->height(), a->expandedHeight());
    EXPECT_TRUE(a->descLabel()->visible() && a->timeCaptionLabel()->visible() && a->timeLabel()->visible());
    EXPECT_FALSE(a->hintLabel()->visible());
    EXPECT_EQ(a->lightBackground()->alpha(), 1);
    EXPECT_EQ(a->lightBackground()->height(), a->height());
    EXPECT_EQ(a->timeCaptionLabel()->text(), text("ACTIVITY.ACTIVITY_TIME"));
    EXPECT_GE(b->y(), a->y() + a->height()) << "the next row moves down";

    // Just the second row is tapped, yet both change: the list allows one selection, so the first
    // row loses its light background at once and then folds up.
    headless.driver.tap(*b);
    EXPECT_TRUE(b->isSelected());
    EXPECT_FALSE(a->isSelected()) << "the list deselects the row unfolded before";
    EXPECT_EQ(a->lightBackground(), nullptr);
    ASSERT_TRUE(settle());
    EXPECT_EQ(a->height(), a->collapsedHeight());
    EXPECT_TRUE(a->hintLabel()->visible());
    EXPECT_EQ(b->height(), b->expandedHeight());

    // Tapping the row that is already unfolded deselects it, which leaves the list with no
    // selection, shown as -1.
    headless.driver.tap(*b);
    EXPECT_EQ(page->list()->selectedIndex(), -1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(b->height(), b->collapsedHeight());

    const platform::Rectangle area = a->getBounds(&headless.stage());
    const platform::Point from{area.x + area.width / 3, area.y + area.height / 2};
    // Moves 80 sideways at the same height, so the finger stays level with the row and it is the
    // distance that must keep this from counting as a tap.
    headless.driver.drag(from, {from.x + 80, from.y});
    ASSERT_TRUE(settle());
    EXPECT_FALSE(a->isSelected()) << "a drag is no tap";
    EXPECT_EQ(page->list()->selectedIndex(), -1);
}

TEST_F(ActivityListTest, AReusedRowTakesItsRecordsHeightAtOnceAndClearsWhatItHad) {
    testsupport::TestHttpServer pictures;
    pictures.server().set_keep_alive_max_count(1);  // the server stops without waiting for an idle client
    pictures.server().Get("/act.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(testsupport::SocialRoutes::pictureOfSize(80, 60), "image/png");
    });
    show();
    auto first = activity("1", "2");
    // Set before the record is displayed, so the row finds the address when it first receives its
    // data.
    first->img = pictures.url("/act.png");
    display({first});
    ActivityItemRenderer* r = row(0);
    ASSERT_NE(r, nullptr);
    // The download runs on the client's HTTP thread: wait for it in real time, not in a count of frames.
    ASSERT_TRUE(testsupport::stepUntil(headless.driver, [&] {
        return r->pictureHolder()->numChildren() > 0;
    })) << "the picture arrives";
    ASSERT_EQ(r->pictureHolder()->numChildren(), 1);
    headless.driver.step();
    const double s = framework::layoutScale(1);
    // Measured in the row's own coordinates. The served picture is 80 wide, so it should cover 80
    // times the scale, and its centre should lie at half the picture column, each within one unit.
    const platform::Rectangle shown = r->pictureHolder()->getBounds(r);
    EXPECT_NEAR(shown.width, 80 * s, 1) << "drawn at its size times the layout scale";
    EXPECT_NEAR(shown.x + shown.width / 2, ActivityItemRenderer::PICTURE_COLUMN * s / 2, 1)
        << "in the middle of its column";

    headless.driver.tap(*r);
    ASSERT_TRUE(settle());
    ASSERT_EQ(r->height(), r->expandedHeight());

    // The list gives the unfolded row another record, as it does while scrolling.
    std::string longText;
    // Makes 1320 characters (120 times 11), enough to wrap over many lines and push the unfolded
    // height well past the folded one.
    for (int i = 0; i < 120; ++i) {
        longText += "many words ";
    }
    auto second = activity("2", "", "", longText, "");
    // Hands the record straight to the row while it is still selected. The height must therefore
    // become the unfolded height of the new text, with no frame stepped for an animation.
    r->setData(Value(second));
    r->validate();
    EXPECT_FALSE(r->isAnimating());
    EXPECT_GT(r->expandedHeight(), r->collapsedHeight() + 40 * s);
    EXPECT_EQ(r->height(), r->expandedHeight()) << "at once, not at the next selection change";
    EXPECT_EQ(r->pictureHolder()->numChildren(), 0) << "no picture address: an empty holder";
    EXPECT_EQ(r->titleLabel()->text(), "");
    EXPECT_EQ(r->timeLabel()->text(), "");
    EXPECT_EQ(r->statusButton()->label(), "") << "no status: nothing of the green button stays";
    EXPECT_EQ(skinTexture(*r->statusButton()), nullptr);

    page->list()->setSelectedIndex(-1);
    headless.driver.step();
    ASSERT_TRUE(settle());
    // The long text is now the title, which also shows on a folded row, so the folded height has
    // to be worked out anew and taken at once.
    r->setData(Value(activity("3", "0", longText)));
    r->validate();
    EXPECT_EQ(r->height(), r->collapsedHeight());

    // An empty value must clear the row just as a record with empty texts does, and hide the
    // button that status "0" had shown.
    r->setData(std::any());  // no record at all
    r->validate();
    EXPECT_EQ(r->titleLabel()->text(), "");
    EXPECT_FALSE(r->statusButton()->visible());
}

}  // namespace
