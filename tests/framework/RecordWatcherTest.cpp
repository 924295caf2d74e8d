/*
 * Checks the typed layer over the Model's watchers, which hands a function its own record type and
 * logs and skips a value of another kind. It also checks that an owner's watchers and bus
 * listeners can be counted and removed together. Seats notes what reaches the function, and the
 * log of the fixture's scope shows what was held back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"
#include "framework/core/model/RecordWatcher.h"

using namespace framework;

namespace {

struct SeatRecord {
    int seatId = 0;
};
// A shared object of a foreign type, to show that being a shared object is not enough for the
// watcher.
struct OtherRecord {};

struct Seats {
    std::vector<std::string> calls;
    void onSeat(const std::shared_ptr<SeatRecord>& seat) {
        calls.push_back(seat ? "seat " + std::to_string(seat->seatId) : "none");
    }
};

class RecordWatcherTest : public ::testing::Test {
  protected:
    testsupport::FrameworkScope scope;
    Model& model = Model::instance();
    Seats seats;
};

TEST_F(RecordWatcherTest, TheWatcherGetsItsOwnRecordAndLogsAndSkipsEverythingElse) {
    auto seat = std::make_shared<SeatRecord>();
    seat->seatId = 4;
    struct Case {
        OnNone none;
        std::vector<std::string> calls;
    } cases[] = {
        {OnNone::Skip, {"seat 4", "seat 4"}},
        {OnNone::PassNull, {"none", "seat 4", "none", "seat 4"}},
    };
    for (const Case& c : cases) {
        seats.calls.clear();
        scope.log->lines.clear();
        // The key is emptied before the watcher is registered, so its immediate call meets null.
        // PassNull turns that into the first "none", and Skip drops it.
        model.clearData("ROOM_USER_SIT_DOWN_DATA");
        watchRecord<SeatRecord>(model, "ROOM_USER_SIT_DOWN_DATA", &seats, &Seats::onSeat, true, c.none);
        model.setData("ROOM_USER_SIT_DOWN_DATA", Value(seat));
        model.setData("ROOM_USER_SIT_DOWN_DATA", Value(std::make_shared<OtherRecord>()));
        model.setData("ROOM_USER_SIT_DOWN_DATA", Value::record({{"seatId", 4}}));
        model.setData("ROOM_USER_SIT_DOWN_DATA", 4);
        model.clearData("ROOM_USER_SIT_DOWN_DATA");
        model.setData("ROOM_USER_SIT_DOWN_DATA", Value(seat));
        // After the immediate call come the seat, three foreign values, a clear and the seat
        // again. Skip leaves "seat 4" twice; PassNull adds "none" for the immediate call and for
        // the clear. The record with a seatId field is refused too, since its type counts and not
        // its fields. The three refusals give the three log lines.
        EXPECT_EQ(seats.calls, c.calls);
        EXPECT_EQ(scope.log->count("the watcher of ROOM_USER_SIT_DOWN_DATA expects a"), 3) << "one line a value";
        EXPECT_TRUE(scope.log->contains("skips a record")) << "the line names the kind, not the value";

        // The same function bound to the same object is the same watcher: it is found again and removed.
        model.clearWatcher("ROOM_USER_SIT_DOWN_DATA",
                           recordWatcher<SeatRecord>("ROOM_USER_SIT_DOWN_DATA", &seats, &Seats::onSeat));
        EXPECT_EQ(model.watcherCountOf(&seats), 0u);
    }
}

TEST_F(RecordWatcherTest, AnOwnerIsCountedAndDetachedOnTheModelAndTheBus) {
    FrameworkContext bus;
    // The two integers lend nothing but their addresses, which serve as owner identities.
    int owner = 0;
    int other = 0;
    model.watchData("HAS_POP_UP", recordWatcher<SeatRecord>("HAS_POP_UP", &owner, [](const auto&) {}));
    model.watchProperty("USER_DATA", "money", {&owner, [](const Value&) {}});
    model.watchData("HAS_POP_UP", {&other, [](const Value&) {}});
    bus.addEventListener("LOGOUT", {&owner, [](const BusEvent&) {}});
    bus.addEventListener("SHOW_TOP_TIP", {&owner, [](const BusEvent&) {}});
    EXPECT_EQ(model.watcherCountOf(&owner), 2u);
    EXPECT_EQ(bus.listenerCountOf(&owner), 2u);
    EXPECT_EQ(model.watcherOwners(), (std::set<const void*>{&owner, &other}));
    EXPECT_EQ(bus.listenerOwners(), (std::set<const void*>{&owner}));

    // Gets just the address, yet reaches both the model and the bus. The watcher of other sits on
    // the same key as one of owner's and has to survive.
    detachOwner(&owner);
    EXPECT_EQ(model.watcherCountOf(&owner), 0u);
    EXPECT_EQ(bus.listenerCountOf(&owner), 0u);
    EXPECT_EQ(model.watcherOwners(), (std::set<const void*>{&other}));
    EXPECT_TRUE(bus.listenerOwners().empty());
}

}  // namespace
