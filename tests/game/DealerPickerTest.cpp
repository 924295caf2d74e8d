/*
 * Drives the dealer carousel, the popup around it and the menu that opens that popup, by direct
 * calls and by simulated touches on a headless table. The carousel is a ring: dealers that leave
 * at one bound come back in at the other, and the one nearest the centre line is the selection.
 * The popup takes its dealers from the model and reports a choice by an event, so the tests set
 * model data first, act, let time run and then read positions, recorded events and the popup
 * manager. Time passes only through the fixture, so a move has to be given time before its end
 * state can be checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "TableChatTestSupport.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/screens/component/room/DealerButtonGroup.h"
#include "game/screens/component/room/DealerImageChoice.h"
#include "game/screens/component/room/DealerItem.h"
#include "game/screens/component/room/DealerSelector.h"
#include "game/screens/component/room/DealerSpark.h"
#include "game/util/MainAtlas.h"
#include "platform/display/Image.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/Label.h"

namespace {

using framework::Value;
using game::DealerImageChoice;
using game::DealerSelector;
using platform::TouchPhase;

// The dealers of the web stand-in: 1 to 6 with pictures, odd ones free and even ones at 500, and 99 without
// a picture, in the order given.
Value dealerList(std::vector<int> ids) {
    Value list = Value::list();
    for (int id : ids) {
        list.asList()->push_back(Value::record({{"heguan_id", id},
                                                {"heguan_name", "Dealer " + std::to_string(id)},
                                                {"heguan_desc", "desc " + std::to_string(id)},
                                                {"heguan_price", id % 2 == 0 ? 500 : 0}}));
    }
    return list;
}

// Adds builders for a bare carousel and for the whole popup to the shared table fixture, which
// supplies the stage, the clock and the recorded events.
class DealerPickerTest : public ::testing::Test, public testsupport::TableExtrasFixture {
  protected:
    // A carousel of the popup's size with these dealers, centred on dealer 1 as the popup builds it.
    std::shared_ptr<DealerSelector> carousel(std::vector<int> ids, bool centreOnOne = true) {
        auto selector = std::make_shared<DealerSelector>(652, 356);
        for (int id : ids) {
            // The dealers share one picture, since these tests look at ids and positions and not
            // at what is drawn.
            selector->addDealer(id, "Dealer " + std::to_string(id),
                                game::MainAtlas::texture("room-dealer-1"));
        }
        // Selecting dealer 1 shifts the row. The bounds test passes false because it needs the
        // dealers where addDealer put them.
        if (centreOnOne) {
            selector->setSelectedDealer(1);
        }
        h.stage().addChild(selector);
        return selector;
    }
    // The picker shown over the table with this dealer list.
    DealerImageChoice& picker(std::vector<int> ids) {
        // The list has to be in the model before the popup is built and shown, because that is
        // where the popup gets its dealers.
        framework::Model::instance().setData("ROOM_DEALER_DATA", dealerList(std::move(ids)));
        choice = std::make_shared<DealerImageChoice>();
        choice->show();
        run(100);
        return *choice;
    }
    // Turns with an arrow and waits for the turn to settle.
    void turn(const std::function<void()>& press) {
        press();
        // Long enough for an arrow move to end. Pressing again or reading positions sooner would
        // meet a carousel that is still busy.
        run(450);
    }
    // The order runs from the bottom of the drawing to the top, so the back of the list is the
    // dealer drawn over the others. Dealers that wait outside the view are not in it.
    static std::vector<int> idsInDrawingOrder(const DealerSelector& s) {
        std::vector<int> ids;
        for (auto* item : s.items()) {
            ids.push_back(item->id());
        }
        return ids;
    }
    // Bounds are taken relative to the stage, so the result can go straight to the driver as a
    // touch position, whatever the scale or parent of the object.
    platform::Point centreOf(platform::DisplayObject& object) {
        const auto bounds = object.getBounds(&h.stage());
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }

    // Owns the popup behind the reference that picker() returns. The next call of picker()
    // replaces it, so an earlier reference must not be used after that.
    std::shared_ptr<DealerImageChoice> choice;
};

// Moves the row by fractions of a grid width, which shows that the overshoot is carried over and
// the spacing stays even. move() acts at once, so no time has to run between the calls.
TEST_F(DealerPickerTest, ADealerThatOvershootsABoundReentersAsFarInsideTheOtherInRingOrder) {
    // As added: 1 to 4 from the left bound on, one grid width apart; 5 waits.
    auto s = carousel({1, 2, 3, 4, 5}, false);
    const double g = s->gridWidth();
    s->move(-0.7 * g);  // 1 goes 0.7 grid widths past the left bound
    EXPECT_EQ(idsInDrawingOrder(*s), (std::vector<int>{2, 3, 4, 5})) << "the waiting one enters on top";
    // The entering dealer keeps its distance to its neighbour: 4 stood three widths from the left
    // bound and is now at 2.3, and 5 comes in at 3.3, which is 0.7 short of the right bound at 4.
    EXPECT_NEAR(s->items().back()->x(), s->rightBound() - 0.7 * g, 1e-6);
    ASSERT_EQ(s->overrangingDealers().size(), 1u);
    EXPECT_EQ(s->overrangingDealers().front()->id(), 1);
    s->move(1.4 * g);  // 5 goes 0.7 past the right bound; 1 comes back below the others
    EXPECT_EQ(idsInDrawingOrder(*s), (std::vector<int>{1, 2, 3, 4}));
    // Dealer 2 stood 0.3 widths inside the left bound and is now at 1.7, so 1 at 0.7 is again one
    // width before it. Dealer 5 went from 0.7 inside the right bound to 0.7 beyond it and waits in
    // turn.
    EXPECT_NEAR(s->items().front()->x(), s->leftBound() + 0.7 * g, 1e-6);
    EXPECT_EQ(s->overrangingDealers().front()->id(), 5);
    EXPECT_EQ(s->dealerNum(), 5);
}

// Six dealers need six turns to come round, so each direction ends where it began. The second loop
// starts from dealer 1 again because the first one closed the ring.
TEST_F(DealerPickerTest, SixArrowPressesBringEveryDealerInListOrderAndBack) {
    auto s = carousel({1, 2, 3, 4, 5, 6});
    ASSERT_EQ(s->selectedDealer(), 1);
    std::vector<int> right, left;
    for (int i = 0; i < 6; ++i) {
        // previousimage() steps up through the ids, from 1 to 2, and nextimage() steps down, from
        // 1 round to 6.
        turn([&] { s->previousimage(); });
        right.push_back(s->selectedDealer());
    }
    for (int i = 0; i < 6; ++i) {
        turn([&] { s->nextimage(); });
        left.push_back(s->selectedDealer());
    }
    EXPECT_EQ(right, (std::vector<int>{2, 3, 4, 5, 6, 1}));
    EXPECT_EQ(left, (std::vector<int>{6, 5, 4, 3, 2, 1}));
    const auto items = s->items();
    // Positions are sums of many small moves, so the centre is compared with a tolerance instead
    // of exactly.
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](game::DealerItem* item) {
        return item->id() == 1 && std::abs(item->x() - s->centreLine()) < 1e-6;
    })) << "settled on the grid";
    EXPECT_FALSE(s->busy());
    for (auto* item : items) {
        // Just the dealer on the centre line has its label and full size; the neighbours stand at
        // 0.86.
        EXPECT_EQ(item->labelEnabled(), item->id() == 1);
        EXPECT_DOUBLE_EQ(item->scaleX(), item->id() == 1 ? 1.0 : 0.86);
    }
}

// Two dealers cannot fill the ring, so some turns leave the centre line empty. The selection must
// still name a dealer then, and never the -1 of an empty carousel.
TEST_F(DealerPickerTest, WithFewerThanFourDealersGapsPassTheCentreAndTheNearestIsTheSelection) {
    auto s = carousel({1, 2});
    ASSERT_EQ(s->selectedDealer(), 1);
    std::vector<int> seen;
    std::vector<bool> onCentre;
    for (int i = 0; i < 4; ++i) {
        turn([&] { s->nextimage(); });
        seen.push_back(s->selectedDealer());
        const auto items = s->items();
        onCentre.push_back(std::any_of(items.begin(), items.end(), [&](game::DealerItem* item) {
            return std::abs(item->x() - s->centreLine()) < 1e-6;
        }));
    }
    // The ring spans four grid widths: two dealers, then two gaps, pass the centre.
    EXPECT_EQ(std::count(onCentre.begin(), onCentre.end(), false), 2);
    for (int id : seen) {
        EXPECT_TRUE(id == 1 || id == 2);
    }
    EXPECT_EQ(s->dealerNum(), 2);
}

// Centring on a dealer that is not in the list must end. The search turns the ring step by step
// and gives up at MAX_SELECT_MOVES, leaving the ring where it then stands.
TEST_F(DealerPickerTest, TheBuildTakesThirtyTwoStepsAtMostWhenDealerOneIsAbsent) {
    auto s = carousel({2, 3, 4, 5, 6});
    // A twin turned by hand the same 32 steps.
    auto twin = std::make_shared<DealerSelector>(652, 356);
    for (int id : {2, 3, 4, 5, 6}) {
        twin->addDealer(id, "", game::MainAtlas::texture("room-dealer-1"));
    }
    // In a ring of five, 32 steps are six full rounds and two places more, so a search that
    // stopped at once would end on another dealer than the twin.
    for (int i = 0; i < DealerSelector::MAX_SELECT_MOVES; ++i) {
        twin->move(twin->gridWidth());
    }
    EXPECT_EQ(s->selectedDealer(), twin->selectedDealer());
    // The comparison above would also hold if both carousels had no selection, so that case is
    // ruled out here.
    EXPECT_NE(s->selectedDealer(), -1);
}

// Seven dealers go in and six remain, for the list, the dots and the carousel alike. If one of
// them still counted dealer 99, dots and dealers would drift apart.
TEST_F(DealerPickerTest, ThePictureLessDealerLeavesTheSharedListAndTheDotsAndPricesShow) {
    DealerImageChoice& p = picker({1, 2, 99, 3, 4, 5, 6});
    ASSERT_NE(p.selector(), nullptr);
    // Read again from the model after the popup is up, because the removal must reach the stored
    // list and not just a copy inside the popup.
    const Value shared = framework::Model::instance().getData("ROOM_DEALER_DATA");
    ASSERT_EQ(shared.size(), 6u) << "dealer 99 is spliced out of the list every reader sees";
    for (std::size_t i = 0; i < shared.size(); ++i) {
        EXPECT_NE(shared[i]["heguan_id"].asInteger(), 99);
    }
    EXPECT_EQ(p.dotCount(), 6);
    EXPECT_EQ(p.selector()->dealerNum(), 6);
    EXPECT_EQ(p.currentDot(), 0);
    EXPECT_EQ(p.describeLabel().text(), "Dealer 1: desc 1");
    EXPECT_EQ(p.priceLabel().text(), testsupport::langText("ROOM.FREE_SERVICE"));
    // One step leads from dealer 1 to dealer 2, so the dot goes from 0 to 1 and the price text
    // from the free one to the charge with 500 filled in.
    turn([&] { p.previousImage(); });
    EXPECT_EQ(p.currentDot(), 1);
    EXPECT_EQ(p.priceLabel().text(), testsupport::langText("ROOM.DEALER_CHARGE_DESCRIBE", {"500"}));
}

// Walks through the outcomes of Confirm(): the player's own dealer just closes the popup, another
// dealer sends a request and waits, and an empty list does nothing. The popup opens on dealer 1 in
// each case with dealers, even where the player's own is 3.
TEST_F(DealerPickerTest, ConfirmSendsOnlyForAnotherDealerAndKeepsThePopupUsableUntilTheServerAgrees) {
    struct Case {
        const char* what;
        // Without a value the user record has no defaultHeguan at all. Dealer 1 is then shown, yet
        // confirming it still sends, since it was never chosen.
        std::optional<int> own;
        std::vector<int> dealers;
        bool sends;
    };
    const Case cases[] = {
        {"the own dealer", 1, {1, 2, 3}, false},
        {"no dealer yet, dealer 1", std::nullopt, {1, 2, 3}, true},
        {"another dealer", 3, {1, 2, 3}, true},
        {"an empty list", std::nullopt, {}, false},
    };
    for (const Case& c : cases) {
        // Recorded events pile up across cases, and the counts below are meant for this case
        // alone.
        events.clear();
        Value user = Value::record({{"uid", 1000.0}, {"money", 5000.0}});
        if (c.own) {
            user.set("defaultHeguan", *c.own);
        }
        framework::Model::instance().setData("USER_DATA", user);
        DealerImageChoice& p = picker(c.dealers);
        p.Confirm();
        EXPECT_EQ(raised("ROOM_DEALER_CHANGE_CONFIRM"), c.sends ? 1 : 0) << c.what;
        if (c.dealers.empty()) {
            EXPECT_EQ(p.selector()->selectedDealer(), -1);
            EXPECT_EQ(p.describeLabel().text(), "");
            EXPECT_EQ(p.priceLabel().text(), "");
            EXPECT_TRUE(platform::PopUpManager::isPopUp(&p)) << c.what;
        } else if (!c.sends) {
            EXPECT_FALSE(platform::PopUpManager::isPopUp(&p)) << c.what << ": hidden";
        } else {
            EXPECT_EQ(last("ROOM_DEALER_CHANGE_CONFIRM")->data.asInteger(), 1) << c.what;
            // No answer yet, or a refusal: the spinner stays and the arrows still turn.
            EXPECT_EQ(game::JuhuaAndHintManager::status(&p), game::JuhuaAndHintManager::STATUS_JUHUA);
            turn([&] { p.previousImage(); });
            EXPECT_EQ(p.selector()->selectedDealer(), 2) << c.what;
            EXPECT_TRUE(platform::PopUpManager::isPopUp(&p)) << c.what;
            // This event is the agreement that the popup waits for. It closes the popup and clears
            // the spinner, even though the arrows have moved on to dealer 2 since the request.
            context.dispatchEventWith("CONFIRM_DEALER_INFO", false, 2);
            EXPECT_FALSE(platform::PopUpManager::isPopUp(&p)) << c.what;
            EXPECT_EQ(game::JuhuaAndHintManager::status(&p), game::JuhuaAndHintManager::STATUS_NONE);
            // Hidden, the carousel is back on the player's dealer (or dealer 1).
            EXPECT_EQ(p.selector()->selectedDealer(), c.own.value_or(1)) << c.what;
        }
        // The cases that leave the popup open would otherwise carry it into the next case.
        platform::PopUpManager::removeAllPopUps();
    }
}

// Follows the busy state through a touch: an arrow sets it, the finger holds the move without
// ending it, and the snap after the release clears it. If the release did not snap, the later
// arrow would find the carousel still busy.
TEST_F(DealerPickerTest, ATouchDuringAnArrowMoveFreezesItAndItsReleaseSnapsOntoTheNearestDealer) {
    DealerImageChoice& p = picker({1, 2, 3, 4, 5, 6});
    DealerSelector& s = *p.selector();
    s.previousimage();
    // Well short of the time a turn takes, so the touch lands while the row is between two grid
    // places.
    run(80);
    ASSERT_TRUE(s.busy());
    const auto at = centreOf(s);
    h.driver.touch(at.x, at.y, TouchPhase::Began);
    // The row moves as one, so the position of a single item shows whether it stands still.
    const double frozen = s.items()[1]->x();
    run(200);
    EXPECT_DOUBLE_EQ(s.items()[1]->x(), frozen) << "the move stands still under the finger";
    EXPECT_TRUE(s.busy());
    h.driver.touch(at.x, at.y, TouchPhase::Ended);
    run(500);
    EXPECT_FALSE(s.busy());
    const int selected = s.selectedDealer();
    // The touch comes between dealers 1 and 2, and either may be the nearer one. Both have a
    // successor in the list, so selected + 1 holds below without wrapping round.
    EXPECT_TRUE(selected == 1 || selected == 2);
    const auto items = s.items();
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](game::DealerItem* item) {
        return item->id() == selected && std::abs(item->x() - s.centreLine()) < 1e-6;
    })) << "snapped onto the grid";
    // A later arrow works again.
    turn([&] { s.previousimage(); });
    EXPECT_EQ(s.selectedDealer(), selected + 1);
}

// The lone dealer matters because its ring is mostly gaps: the snap has to look for the dealer and
// not for the nearest grid place, or the centre would stay empty.
TEST_F(DealerPickerTest, AFlingSlowsDownAndSnapsAndALoneDealerFreesTheCarouselToo) {
    for (const std::vector<int>& dealers : {std::vector<int>{1, 2, 3, 4, 5, 6}, std::vector<int>{1}}) {
        DealerImageChoice& p = picker(dealers);
        DealerSelector& s = *p.selector();
        const auto at = centreOf(s);
        h.driver.touch(at.x, at.y, TouchPhase::Began);
        for (int i = 1; i <= 6; ++i) {
            // The finger travels 150 to the left in six even steps with time between them, which
            // gives the release a speed. Moves without time between them would give no usable
            // speed for a fling.
            run(20);
            h.driver.touch(at.x - 25 * i, at.y, TouchPhase::Moved);
        }
        h.driver.touch(at.x - 150, at.y, TouchPhase::Ended);
        EXPECT_TRUE(s.flinging()) << dealers.size();
        run(3000);
        EXPECT_FALSE(s.flinging()) << dealers.size();
        EXPECT_FALSE(s.busy()) << dealers.size() << " dealers: the snap frees the carousel";
        const auto items = s.items();
        EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](game::DealerItem* item) {
            return std::abs(item->x() - s.centreLine()) < 1e-6;
        }));
        if (dealers.size() > 1) {
            EXPECT_NE(s.selectedDealer(), 1) << "the fling to the left brought dealers from the right";
        }
        // With one dealer this turn puts a gap on the centre line, so just the end of the move is
        // checked and not the selection.
        turn([&] { s.nextimage(); });
        EXPECT_FALSE(s.busy()) << "arrows work after the snap";
        platform::PopUpManager::removeAllPopUps();
    }
}

// Each frame adds pi/300 to one layer and takes it from the other, so ten frames make pi/30, or 6
// degrees. Differences are compared because the popup has already been running when the first
// angles are read.
TEST_F(DealerPickerTest, TheSparkTurnsBothWaysEachFrameOnlyOnTheStage) {
    DealerImageChoice& p = picker({1, 2});
    game::DealerSpark& spark = p.spark();
    const double front = spark.front().rotation();
    const double back = spark.back().rotation();
    h.driver.advanceFrames(10);
    EXPECT_NEAR(spark.front().rotation() - front, 10 * std::numbers::pi / 300, 1e-9);
    EXPECT_NEAR(spark.back().rotation() - back, -10 * std::numbers::pi / 300, 1e-9);
    p.hide();
    const double stopped = spark.front().rotation();
    h.driver.advanceFrames(10);
    EXPECT_DOUBLE_EQ(spark.front().rotation(), stopped);
}

// Covers both menu buttons for a seated player, a standing one and a match table. The match cases
// are seated, so the room type alone can be what blocks them; both buttons then show the same tip.
TEST_F(DealerPickerTest, EachMenuButtonActsByRoomTypeAndSeatAndHidesTheMenu) {
    struct Case {
        const char* what;
        bool tip;
        int roomType;
        int seat;
        const char* tipKey;  // nullptr: no top tip
        bool sendsTip;
        bool opensPicker;
    };
    const Case cases[] = {
        {"tip, seated", true, 1, 4, nullptr, true, false},
        {"tip, standing", true, 1, -1, "ROOM.SIT_DOWN_SEND_CHIPS", false, false},
        {"tip, match", true, 4, 4, "ROOM.MATCH_TABLE_SEND_CHIPS", false, false},
        {"change, seated", false, 1, 4, nullptr, false, true},
        {"change, standing", false, 1, -1, "ROOM.SIT_DOWN_CHANGE_DEALER", false, false},
        {"change, match", false, 3, 4, "ROOM.MATCH_TABLE_SEND_CHIPS", false, false},
    };
    for (const Case& c : cases) {
        events.clear();
        // Room type and seat are static and shared by the whole table, so each case sets both
        // before it builds its menu.
        game::SeatManager::roomType = c.roomType;
        game::SeatManager::selfSeatId = c.seat;
        auto group = std::make_shared<game::DealerButtonGroup>();
        group->setPosition(480, 100);
        group->dealerButtonGroupShow();
        EXPECT_DOUBLE_EQ(group->scaleX(), 0) << "grows from nothing";
        run(700);
        EXPECT_DOUBLE_EQ(group->scaleX(), 1) << c.what;
        h.driver.tap(c.tip ? group->tipButton() : group->changeDealerButton());
        EXPECT_EQ(raised("ROOM_BROADCAST_SEND_DEALER_CHIP"), c.sendsTip ? 1 : 0) << c.what;
        EXPECT_EQ(raised("SHOW_TOP_TIP"), c.tipKey ? 1 : 0) << c.what;
        if (c.tipKey) {
            EXPECT_EQ(last("SHOW_TOP_TIP")->data.asText(), testsupport::langText(c.tipKey)) << c.what;
        }
        // The picker is looked up before the menu has finished shrinking, so it must open on the
        // release itself. The pointer is tested first because a menu that never opened a picker
        // may have none.
        const bool pickerShown =
            group->dealerImageChoice() && platform::PopUpManager::isPopUp(group->dealerImageChoice());
        EXPECT_EQ(pickerShown, c.opensPicker) << c.what;
        run(700);
        EXPECT_FALSE(platform::PopUpManager::isPopUp(group.get())) << c.what << ": the menu hides";
        platform::PopUpManager::removeAllPopUps();
    }
}

// Taps the dealer at two moments when no menu may open: while the old one is still shrinking, and
// after the table has become a knockout match.
TEST_F(DealerPickerTest, ATapOnTheDealerWhileTheMenuShrinksOrAtAMatchTableOpensNothing) {
    game::SeatManager::selfSeatId = 4;
    h.driver.tap(*screen().dealerImage());
    game::DealerButtonGroup* group = screen().dealerButtonGroup();
    ASSERT_NE(group, nullptr);
    run(700);
    ASSERT_TRUE(platform::PopUpManager::isPopUp(group));
    h.driver.tap(group->tipButton());
    EXPECT_EQ(raised("ROOM_BROADCAST_SEND_DEALER_CHIP"), 1) << "one request for one release";
    // The menu is partly shrunk here. A tap that opened it again would leave it on the stage after
    // the next wait, which together with this one covers the full closing time.
    run(200);
    h.driver.tap(*screen().dealerImage());
    run(500);
    EXPECT_FALSE(platform::PopUpManager::isPopUp(group)) << "the shrinking menu went as it was going";

    auto match = std::make_shared<game::LoginSuccData>(testsupport::tableLogin(9, {}));
    match->roomType = game::LoginSuccData::ROOM_TYPE_KNOCKOUT;
    framework::Model::instance().setData("ROOM_LOGIN_SUCC_DATA", Value(match));
    run(200);
    h.driver.tap(*screen().dealerImage());
    run(700);
    EXPECT_FALSE(platform::PopUpManager::isPopUp(group)) << "a match table has no dealer menu";
}

}  // namespace
