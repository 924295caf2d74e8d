/*
 * Drives the room's widgets and popups on a headless 960 by 640 stage and checks their texts,
 * visibility, popup state and bus events. The fixture starts the services, language and atlas for
 * each test and records three bus events, in order, in the bus vector. Widgets are reached through
 * their own methods, through model writes or through context events, and the driver moves time on
 * by frames or milliseconds. Expected texts mostly come from the loaded language through text(),
 * while tests that depend on exact wording or on the tip list load a small language before they
 * create the widget.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "../support/HeadlessApp.h"
#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/AnalysisUtil.h"
#include "game/data/room/UserCrashData.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/common/UIControl.h"
#include "game/screens/component/room/KnockoutResult.h"
#include "game/screens/component/room/KnockoutTip.h"
#include "game/screens/component/room/LabelLoading.h"
#include "game/screens/component/room/MovingDots.h"
#include "game/screens/component/room/RoomTip.h"
#include "game/screens/component/room/SignalLabel.h"
#include "game/screens/component/room/TimeLabel.h"
#include "game/screens/component/room/UserCrash.h"
#include "game/util/Formatter.h"
#include "platform/ui/PopUpManager.h"

using framework::Value;
using platform::PopUpManager;

namespace {

// Fills the placeholders of a language entry with args. A key without an entry comes back as the
// key itself, so callers get a string in either case.
std::string text(const std::string& key, std::initializer_list<Value> args = {}) {
    return framework::Localization::getText(key, args).value_or(key);
}

struct TableWidgetsTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    // Must stay above services, whose initializer takes h.app. Members are destroyed in reverse
    // order, so services also goes before the application.
    testsupport::HeadlessApp h{960, 640};
    framework::FrameworkContext context;
    testsupport::GameServices services{h.app};
    std::vector<std::string> bus;

    void SetUp() override {
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(h.app);
        game::DefaultPopUp::init();
        for (const char* name : {"OPEN_STORE_POPUP", "SHOW_LABEL_LOADING", "REMOVE_LABEL_LOADING"}) {
            context.addEventListener(
                name,
                {this, [this](const framework::BusEvent& e) {
                     // Only numeric data is recorded, after a blank: an OPEN_STORE_POPUP event
                     // carrying 0 becomes "OPEN_STORE_POPUP 0". With other data, or none, the bare
                     // event name is stored.
                     bus.push_back(e.type + (e.data.isNumber() ? " " + e.data.toString() : std::string()));
                 }});
        }
    }
    // Runs after a failed assertion too, so an open popup does not stay in the manager for the
    // next test.
    void TearDown() override { PopUpManager::removeAllPopUps(); }
};

TEST_F(TableWidgetsTest, TheReliefPopupTellsOfEachSubsidyAndLeadsToTheStore) {
    // The test never calls open(). Once created, the popup reacts to each write of
    // ROOM_USER_CRASH_DATA in the model.
    auto popup = game::UserCrash::create();
    auto record = std::make_shared<game::UserCrashData>();
    record->times = 1;
    record->subsidizeChips = 4000;
    framework::Model::instance().setData("ROOM_USER_CRASH_DATA", Value(record));
    h.driver.advanceFrames(2);
    ASSERT_TRUE(PopUpManager::isPopUp(popup.get()));
    // The blanks around the amount are part of the argument, so leaving them out would break the
    // comparison.
    EXPECT_EQ(popup->reasonText(), text("ROOM.CRASH_DESC_TEXT1", {" 4000 "}));
    EXPECT_TRUE(popup->rewardIconVisible());
    EXPECT_FALSE(popup->noRewardIconVisible());
    EXPECT_EQ(framework::Model::instance().getData("HAS_POP_UP"), Value(true));

    // The one record object is refilled: a third time while open renews the same popup.
    record->times = 3;
    // The model already holds this very pointer, so the write must notify even though the value is
    // the same. The text is checked without running a frame, which means the renewal happens
    // during setData.
    framework::Model::instance().setData("ROOM_USER_CRASH_DATA", Value(record));
    EXPECT_EQ(PopUpManager::popUpCount(), 1);
    EXPECT_EQ(popup->reasonText(), text("ROOM.CRASH_DESC_TEXT3"));
    EXPECT_FALSE(popup->rewardIconVisible());
    EXPECT_TRUE(popup->noRewardIconVisible());
    record->times = 2;
    record->subsidizeChips = 1234567;
    framework::Model::instance().setData("ROOM_USER_CRASH_DATA", Value(record));
    // The amount is not shortened here, unlike the prize in the knockout result, where 300000
    // reads 300K.
    EXPECT_EQ(popup->reasonText(), text("ROOM.CRASH_DESC_TEXT2", {" 1234567 "})) << "plain digits";
    EXPECT_TRUE(popup->rewardIconVisible());
    EXPECT_FALSE(popup->noRewardIconVisible());
    record->times = 7;  // unknown: content stays
    framework::Model::instance().setData("ROOM_USER_CRASH_DATA", Value(record));
    EXPECT_EQ(popup->reasonText(), text("ROOM.CRASH_DESC_TEXT2", {" 1234567 "}));

    popup->loginRewardButton()->dispatchEventWith(platform::Event::TRIGGERED);
    EXPECT_FALSE(PopUpManager::isPopUp(popup.get()));
    EXPECT_TRUE(bus.empty()) << "the login reward button only closes";

    // Writing the record again reopens the closed popup, so that the next way of closing it can be
    // tried.
    framework::Model::instance().setData("ROOM_USER_CRASH_DATA", Value(record));
    popup->buyChipsButton()->dispatchEventWith(platform::Event::TRIGGERED);
    EXPECT_FALSE(PopUpManager::isPopUp(popup.get()));
    // Comparing the whole vector also shows that nothing else was recorded since the start of the
    // test. The 0 is the event's data.
    EXPECT_EQ(bus, std::vector<std::string>{"OPEN_STORE_POPUP 0"});

    framework::Model::instance().setData("ROOM_USER_CRASH_DATA", Value(record));
    context.dispatchEventWith("ROOM_PASSIVE_LEAVE_ROOM", false, Value(true));
    EXPECT_FALSE(PopUpManager::isPopUp(popup.get())) << "a passive leave closes it";
    EXPECT_EQ(framework::Model::instance().getData("HAS_POP_UP"), Value(false));
}

TEST_F(TableWidgetsTest, TheKnockoutBannerCountsTheMissingPlayers) {
    auto banner = std::make_shared<game::KnockoutTip>();
    game::KnockoutTip& tip = *banner;
    // The braces hold the number 0 as an argument: before any setData the banner counts zero
    // players.
    EXPECT_EQ(tip.text(), text("ROOM.PLEASE_WAIT_OTHERS", {0}));
    tip.setData(9 - 4);
    // The banner is not on the stage yet, so no frame would redraw it. validate() applies the new
    // number, 9 - 4 = 5, at once.
    tip.validate();
    EXPECT_EQ(tip.text(), text("ROOM.PLEASE_WAIT_OTHERS", {5}));
    EXPECT_NE(tip.text().find('5'), std::string::npos);
    tip.setData(4);
    h.stage().addChild(banner);
    h.driver.step();  // renewed at the next redraw
    EXPECT_EQ(tip.text(), text("ROOM.PLEASE_WAIT_OTHERS", {4}));
    EXPECT_NEAR(tip.width(), 488, 1);
    tip.remove();
    EXPECT_EQ(tip.parent(), nullptr);
    tip.remove();  // not shown: nothing
}

TEST_F(TableWidgetsTest, TheKnockoutResultShowsThePlaceAndPrizeAndClosesOnlyByItsButtons) {
    // Needed before removeTopPopup() below, which goes through this singleton.
    game::UIControl::instance().initialize(h.stage());
    auto result = std::make_shared<game::KnockoutResult>();
    auto record = std::make_shared<game::UserOutKData>();
    record->ranking = 2;
    record->chip = 300000;
    result->setData(record);
    result->open();
    h.driver.advanceFrames(2);
    EXPECT_EQ(result->rankingPicture(), "knockout-result-ranking-2");
    EXPECT_EQ(result->rankingText(), text("ROOM.KNOCKOUT_RESULT_RANKING", {2}));
    EXPECT_EQ(result->rewardText(),
              text("ROOM.KNOCKOUT_RESULT_REWARD", {game::Formatter::formatBigNumber(300000)}));
    // The comparison above would hold for whatever format both sides share. This one pins the
    // shortened form itself.
    EXPECT_NE(result->rewardText().find("300K"), std::string::npos);

    // The back key and a tap beside the popup leave it open.
    EXPECT_TRUE(game::UIControl::instance().removeTopPopup());
    // This point is in the corner of the stage, outside the popup.
    h.driver.tapAt(5, 5);
    EXPECT_TRUE(PopUpManager::isPopUp(result.get()));

    // Reused with the newest record.
    record->ranking = 1;
    record->chip = 1500;
    // The same record object was changed in place, and setData makes the open popup read it again
    // at once. A prize of 1500 is still written in full, whereas 300000 was shortened.
    result->setData(record);
    EXPECT_EQ(result->rankingPicture(), "knockout-result-ranking-1");
    EXPECT_EQ(result->rewardText(), text("ROOM.KNOCKOUT_RESULT_REWARD", {"1500"}));

    result->returnButton()->dispatchEventWith(platform::Event::TRIGGERED);
    EXPECT_FALSE(PopUpManager::isPopUp(result.get()));
    // Each way out is tried on a freshly opened popup: return, play again, the close button and
    // the passive leave. open() needs no new setData, as the popup keeps its record.
    result->open();
    result->playAgainButton()->dispatchEventWith(platform::Event::TRIGGERED);
    EXPECT_FALSE(PopUpManager::isPopUp(result.get()));
    result->open();
    result->closeButtonControl()->dispatchEventWith(platform::Event::TRIGGERED);
    EXPECT_FALSE(PopUpManager::isPopUp(result.get()));
    result->open();
    context.dispatchEventWith("ROOM_PASSIVE_LEAVE_ROOM");
    EXPECT_FALSE(PopUpManager::isPopUp(result.get()));

    // No picture exists for a place below the first: the popup opens with the texts and no icon.
    record->ranking = 0;
    result->setData(record);
    result->open();
    h.driver.advanceFrames(2);
    EXPECT_TRUE(PopUpManager::isPopUp(result.get()));
    // The name must be emptied. Keeping the one from the previous record would show first place
    // for ranking 0.
    EXPECT_EQ(result->rankingPicture(), "");
    EXPECT_EQ(result->rankingText(), text("ROOM.KNOCKOUT_RESULT_RANKING", {0}));
}

// Four tips with distinct words make the order and the wrap-around readable. SMALL_TIPS frames
// each of them, so "one" is shown as "Tip: one".
const char* kTipsLanguage = R"(<?xml version="1.0" encoding="utf-8"?>
<root lang="en_EN">
    <bundle name="COMMON">
        <text name="SMALL_TIPS" value="Tip: {0}"/>
        <array name="TIPS_TEXT_ARR">
            <element type="text" value="one"/>
            <element type="text" value="two"/>
            <element type="text" value="three"/>
            <element type="text" value="four"/>
        </array>
    </bundle>
    <bundle name="ROOM">
        <text name="ENTER_GAME" value="Entering"/>
        <text name="LEAVE_GAME" value="Leaving"/>
    </bundle>
    <bundle name="LOGIN">
        <text name="LOGIN_GAME" value="Logging in"/>
    </bundle>
</root>)";

TEST_F(TableWidgetsTest, TheOverlayWalksThroughTheTipsAndTellsTheBusWhenItShows) {
    testsupport::loadLanguage(kTipsLanguage);
    auto overlay = std::make_shared<game::LabelLoading>(true);
    ASSERT_EQ(overlay->tips().size(), 4u);
    EXPECT_LT(overlay->tipIndex(), 4u) << "a random start among the tips";
    // Replaces the random start, so that the sequence below is fixed.
    overlay->setTipIndex(2);
    std::vector<std::string> shown;
    // Five rounds over four tips walk through the indexes 2, 3, 0, 1 and 2, which proves the wrap.
    // Even rounds enter and odd rounds leave, and both calls draw on the same running index.
    for (int i = 0; i < 5; ++i) {
        h.stage().addChild(overlay);
        i % 2 == 0 ? overlay->enterRoom() : overlay->leaveRoom();
        shown.push_back(overlay->status() + " / " + overlay->tipText());
        overlay->removeFromParent();
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Entering / Tip: three", "Leaving / Tip: four", "Entering / Tip: one",
                                        "Leaving / Tip: two", "Entering / Tip: three"}));
    // Each round adds the overlay to the stage and removes it again, raising one show and one
    // remove event: 5 * 2 = 10.
    EXPECT_EQ(bus.size(), 10u);
    EXPECT_EQ(bus.front(), "SHOW_LABEL_LOADING");
    EXPECT_EQ(bus.back(), "REMOVE_LABEL_LOADING");

    // The login overlay: status and dots, no tip; it raises the pair again when moved between screens.
    bus.clear();
    auto login = std::make_shared<game::LabelLoading>(false);
    auto first = std::make_shared<platform::Sprite>();
    auto second = std::make_shared<platform::Sprite>();
    h.stage().addChild(first);
    h.stage().addChild(second);
    first->addChild(login);
    login->loginGame();
    EXPECT_EQ(login->status(), "Logging in");
    EXPECT_EQ(login->tipText(), "");
    ASSERT_NE(login->dots(), nullptr);
    EXPECT_TRUE(login->dots()->running());
    login->removeFromParent();
    second->addChild(login);
    // The overlay is still on the stage at this point, so the second show event has no matching
    // remove.
    EXPECT_EQ(bus,
              (std::vector<std::string>{"SHOW_LABEL_LOADING", "REMOVE_LABEL_LOADING", "SHOW_LABEL_LOADING"}));

    // The veil takes every touch: nothing beneath can be used.
    int beneath = 0;
    first->addEventListener(platform::Event::TOUCH, [&](platform::Event&) { ++beneath; });
    h.driver.tapAt(100, 100);
    EXPECT_EQ(beneath, 0);
}

TEST_F(TableWidgetsTest, WithoutTipsNeitherTheTipPanelNorTheOverlayShowsOne) {
    testsupport::loadLanguage(R"(<?xml version="1.0" encoding="utf-8"?>
<root lang="en_EN">
    <bundle name="COMMON">
        <text name="SMALL_TIPS" value="Tip: {0}"/>
        <array name="TIPS_TEXT_ARR"/>
    </bundle>
    <bundle name="ROOM">
        <text name="ENTER_GAME" value="Entering"/>
    </bundle>
</root>)");
    auto tip = std::make_shared<game::RoomTip>(600);
    h.stage().addChild(tip);
    EXPECT_TRUE(tip->tips().empty());
    tip->show();
    // With an empty list there is nothing to turn to, so 45 seconds of running must leave the
    // index at 0 and the text empty.
    h.driver.advance(45000);
    EXPECT_EQ(tip->text(), "");
    EXPECT_EQ(tip->tipIndex(), 0);

    auto overlay = std::make_shared<game::LabelLoading>(true);
    h.stage().addChild(overlay);
    overlay->enterRoom();
    // Each enterRoom() moves on to the next tip, so the second call also tries that step on an
    // empty list.
    overlay->enterRoom();
    EXPECT_EQ(overlay->status(), "Entering");
    EXPECT_EQ(overlay->tipText(), "");
}

TEST_F(TableWidgetsTest, TheDotsCloseInPairByPairAndStartOverWhenShownAgain) {
    auto dots = std::make_shared<game::MovingDots>();
    h.stage().addChild(dots);
    // Draws the row as text with one character per dot, 'o' for visible and '.' for hidden, so
    // that a whole step can be compared at a glance.
    auto hidden = [&] {
        std::string row;
        for (int i = 0; i < game::MovingDots::DOT_COUNT; ++i) {
            row += dots->dotVisible(i) ? 'o' : '.';
        }
        return row;
    };
    EXPECT_EQ(hidden(), "ooooooooooo");
    std::vector<std::string> steps;
    // Each 200 ms step changes one pair. Step k of the first five hides dots k - 1 and 11 - k:
    // step 1 takes 0 and 10, step 5 takes 4 and 6. The middle dot 5 stays lit, and steps 6 to 10
    // bring the pairs back from the inside out.
    for (int i = 0; i < 10; ++i) {
        h.driver.advance(200);
        steps.push_back(hidden());
    }
    EXPECT_EQ(steps, (std::vector<std::string>{".ooooooooo.", "..ooooooo..", "...ooooo...", "....ooo....",
                                               ".....o.....", "....ooo....", "...ooooo...", "..ooooooo..",
                                               ".ooooooooo.", "ooooooooooo"}))
        << "a full cycle of ten steps in 2 s";
    // Seven steps are five of hiding and two of showing, which leaves the row at "...ooooo...".
    // Removing the dots here shows that both the row and the direction are reset. If only the row
    // were, the restart would go on with showing and not hide a pair.
    for (int i = 0; i < 7; ++i) {
        h.driver.advance(200);  // into the showing phase
    }
    EXPECT_FALSE(dots->hiding());
    dots->removeFromParent();
    EXPECT_EQ(hidden(), "ooooooooooo");
    EXPECT_FALSE(dots->running());
    h.stage().addChild(dots);
    h.driver.advance(200);
    EXPECT_EQ(hidden(), ".ooooooooo.") << "starts again by hiding the outermost pair";
}

TEST_F(TableWidgetsTest, TheSignalBarsFollowTheHeartbeatAndBlinkWhenItIsLost) {
    auto signal = std::make_shared<game::SignalLabel>();
    h.stage().addChild(signal);
    struct Case {
        double ms;
        int bars;
    };
    // The samples sit on both sides of the limits at 200 and 400 ms and just under the alarm at
    // 2000. 1999.9 still gives one bar and no alarm, so the value is not rounded up.
    for (const Case& c : {Case{199, 5}, Case{200, 4}, Case{399, 4}, Case{400, 3}, Case{700, 2}, Case{1200, 1},
                          Case{1999, 1}, Case{1999.9, 1}}) {
        context.dispatchEventWith("ROOM_NETWORK_SIGNAL", false, Value(c.ms));
        EXPECT_EQ(signal->visibleBars(), c.bars) << c.ms;
        // Bars are indexed from 0, so with three bars lit the last one is index 2.
        EXPECT_EQ(signal->barVisible(c.bars - 1), true) << c.ms;
        EXPECT_FALSE(signal->alarm()) << c.ms;
    }
    context.dispatchEventWith("ROOM_NETWORK_SIGNAL", false, Value(0));
    context.dispatchEventWith("ROOM_NETWORK_SIGNAL");
    // One bar is what the last case, 1999.9, left behind. Reading 0 as a very fast reply would
    // have lit all five.
    EXPECT_EQ(signal->visibleBars(), 1) << "0 or nothing changes nothing";

    // At 2000 ms the heartbeat counts as lost: all five bars light up in the alarm color, and the
    // whole label blinks by switching its visibility every 500 ms.
    context.dispatchEventWith("ROOM_NETWORK_SIGNAL", false, Value(2000));
    EXPECT_TRUE(signal->alarm());
    EXPECT_EQ(signal->visibleBars(), 5);
    EXPECT_EQ(signal->barColor(0), game::SignalLabel::ALARM_COLOR);
    h.driver.advance(500);
    EXPECT_FALSE(signal->visible());
    // A further late value arrives in the hidden phase and must not restart the blinking. The
    // label turns visible at 1000 ms and hidden at 1500 ms, in step with the first alarm.
    context.dispatchEventWith("ROOM_NETWORK_SIGNAL", false, Value(4000));  // goes on blinking
    h.driver.advance(500);
    EXPECT_TRUE(signal->visible());
    h.driver.advance(500);
    EXPECT_FALSE(signal->visible());

    // Recovery also comes in a hidden phase, so ending the alarm has to make the label visible
    // again as well as restore the bars and color.
    context.dispatchEventWith("ROOM_NETWORK_SIGNAL", false, Value(150));
    EXPECT_FALSE(signal->alarm());
    EXPECT_TRUE(signal->visible());
    EXPECT_EQ(signal->visibleBars(), 5);
    EXPECT_EQ(signal->barColor(4), game::SignalLabel::NORMAL_COLOR);
    h.driver.advance(2000);
    EXPECT_TRUE(signal->visible()) << "steady";

    context.dispatchEventWith("ROOM_NETWORK_SIGNAL", false, Value(3000));
    h.driver.advance(500);
    // After 500 ms the label is in its hidden phase. Removal must end the alarm and restore
    // visibility and color, or the label would come back to a stage invisible.
    signal->removeFromParent();
    EXPECT_TRUE(signal->visible());
    EXPECT_FALSE(signal->alarm());
    EXPECT_EQ(signal->barColor(2), game::SignalLabel::NORMAL_COLOR);
    // A listening label would drop below five bars at this value.
    context.dispatchEventWith("ROOM_NETWORK_SIGNAL", false, Value(1000));
    EXPECT_EQ(signal->visibleBars(), 5) << "off the stage it does not listen";
}

// Builds a time stamp for a local time of day on a fixed day. tm_year counts from 1900 and tm_mon
// from 0, so 4 is May. With tm_isdst at -1, mktime works out itself whether daylight saving
// applies, which keeps the given hour correct in the machine's time zone.
std::time_t localTime(int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 4;
    t.tm_mday = 17;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

TEST_F(TableWidgetsTest, TheClockShowsLocalHoursAndMinutesAndRereadsTheDeviceOnActivation) {
    std::time_t device = localTime(9, 5, 0);
    // The lambda holds device by reference, so assigning to device below changes what the label
    // reads next.
    game::TimeLabel::setDeviceClock([&] { return device; });
    auto clock = std::make_shared<game::TimeLabel>();
    h.stage().addChild(clock);
    // The minutes are padded to two digits, the hours are not.
    EXPECT_EQ(clock->text(), "9:05");

    // Midnight passes as frames go by.
    device = localTime(23, 59, 58);
    // Taking the label off the stage and adding it again makes it read the device clock afresh.
    clock->removeFromParent();
    h.stage().addChild(clock);
    EXPECT_EQ(clock->text(), "23:59");
    // device stays at 23:59:58, so the label has to count the passing frames itself: 1.5 s later
    // it is 23:59:59.5, and one more second gives 0:00:00.5.
    h.driver.advance(1500);
    EXPECT_EQ(clock->text(), "23:59");
    h.driver.advance(1000);
    EXPECT_EQ(clock->text(), "0:00");

    // A suspension: the frames stop, the device clock goes on; activation reads it again.
    device = localTime(7, 42, 10);
    h.driver.lifecycle(platform::LifecycleEvent::Activate);
    // The text is checked after one more frame following the activation.
    h.driver.step();
    EXPECT_EQ(clock->text(), "7:42");
    clock->removeFromParent();
    EXPECT_FALSE(clock->running());
    // The clock source is static and outlives this test, while the lambda refers to a local
    // variable. Clearing it keeps later labels from calling into a dead reference. The checks
    // above are all EXPECT, so a failing one does not skip this line.
    game::TimeLabel::setDeviceClock({});
}

}  // namespace
