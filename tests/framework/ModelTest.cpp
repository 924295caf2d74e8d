/*
 * Pins down the contract of the key-value Model: which values count as held, when watchers are
 * called and in what order, and what happens if a watcher changes the model or throws. A test
 * registers watchers with watchData for a whole key or watchProperty for a field of a record,
 * changes the data, and compares the strings the watchers noted. Field watchers depend on the
 * record being stored with the third argument of setData set to true. The third argument of
 * watchData decides whether the watcher is also called at once with the present value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"

using namespace framework;

namespace {

// The prefix shows which function ran and the rest which value it got, so one list proves both the
// calls and their order. The object's address also serves as the owner by which watchers are found
// and removed.
struct Recorder {
    std::vector<std::string> calls;
    void onA(const Value& v) { calls.push_back("a:" + v.toString()); }
    void onB(const Value& v) { calls.push_back("b:" + v.toString()); }
    void onC(const Value& v) { calls.push_back("c:" + v.toString()); }
};

class ModelTest : public ::testing::Test {
  protected:
    // Declared before the model reference, so the scope is set up before Model::instance() is
    // first called and ends after the other members.
    testsupport::FrameworkScope scope;
    Model& model = Model::instance();
    Recorder rec;
};

// Being empty and being held are separate questions. Zero, NaN, false and "" are empty and still
// count as data; null alone is not held. A list or record without entries is not empty.
TEST_F(ModelTest, EmptyAndHoldsDataRules) {
    struct Case {
        Value value;
        bool empty;
        bool holds;
    } cases[] = {{Value(), true, false},        {0, true, true},    {std::nan(""), true, true},
                 {false, true, true},           {"", true, true},   {5, false, true},
                 {true, false, true},           {"x", false, true}, {Value::list(), false, true},
                 {Value::record(), false, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.isEmpty(), c.empty) << c.value.toString();
        model.setData("K", c.value);
        EXPECT_EQ(model.hasData("K"), c.holds) << c.value.toString();
    }
    // Asking for a watchable record with a plain number changes nothing: a 0 stays a number.
    model.setData("USER_SELF_SEAT_ID", 0, true);
    EXPECT_TRUE(model.getData("USER_SELF_SEAT_ID").isNumber());
}

TEST_F(ModelTest, EverySetNotifiesAndDuplicateWatchIsOne) {
    model.watchData("USER_SELF_SEAT_ID", {&rec, &Recorder::onA}, false);
    model.setData("USER_SELF_SEAT_ID", 5);
    model.setData("USER_SELF_SEAT_ID", 5);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"a:5", "a:5"}));

    rec.calls.clear();
    model.setData("HAS_POP_UP", true);
    model.watchData("HAS_POP_UP", {&rec, &Recorder::onB});
    // Registering the same object and function again repeats the immediate call but adds no second
    // entry. That gives "b:true" twice, and then a single "b:false" for the next set.
    model.watchData("HAS_POP_UP", {&rec, &Recorder::onB});
    model.setData("HAS_POP_UP", false);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"b:true", "b:true", "b:false"}));

    rec.calls.clear();
    model.setData("ROOM_CHAT_HISTORY", Value::list({1}));
    model.watchData("ROOM_CHAT_HISTORY", {&rec, &Recorder::onC}, false);
    // Storing null still notifies, with null, and afterwards the key counts as having no data.
    model.setData("ROOM_CHAT_HISTORY", nullptr);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"c:null"}));
    EXPECT_FALSE(model.hasData("ROOM_CHAT_HISTORY"));
}

TEST_F(ModelTest, EmptyKeyIsRefusedButImmediateCallHappens) {
    model.setData("", 3);
    EXPECT_TRUE(model.getData("").isNone());
    model.watchData("", {&rec, &Recorder::onA});
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"a:null"}));
    // Three calls above pass the empty key: the set, the read and the watch.
    EXPECT_GE(scope.log->count("data key could not be null"), 3);
    model.watchData("K", IModel::Watcher());  // no function: nothing registered, nothing called
    model.setData("K", 1);
    EXPECT_EQ(rec.calls.size(), 1u);
}

TEST_F(ModelTest, WatcherReceivesTheStoredObjectItself) {
    struct Seat {
        int id = 3;
    };
    auto seat = std::make_shared<Seat>();
    std::shared_ptr<Seat> seen;
    model.watchData("ROOM_USER_SIT_DOWN_DATA", {this, [&](const Value& v) { seen = v.as<Seat>(); }}, false);
    model.setData("ROOM_USER_SIT_DOWN_DATA", seat);
    // Compares pointers, so a copy of the seat with the same id would fail.
    EXPECT_EQ(seen, seat);
}

TEST_F(ModelTest, WalkSkipsRemovedAndCallsAddedAfterOthers) {
    std::vector<std::string> calls;
    IModel::Watcher second, third, late;
    // The function captures first by reference because it has to pass the finished watcher to
    // clearWatcher, and that does not exist yet while the function is being built. second, third
    // and late are declared earlier for the same reason and get their functions before anything is
    // registered.
    IModel::Watcher first(this, [&](const Value&) {
        calls.push_back("first");
        model.clearWatcher("HAS_POP_UP", first);
        model.clearWatcher("HAS_POP_UP", second);
        model.watchData("HAS_POP_UP", late, false);
    });
    second = IModel::Watcher(this, [&](const Value&) { calls.push_back("second"); });
    third = IModel::Watcher(this, [&](const Value&) { calls.push_back("third"); });
    late = IModel::Watcher(this, [&](const Value&) { calls.push_back("late"); });
    model.watchData("HAS_POP_UP", first, false);
    model.watchData("HAS_POP_UP", second, false);
    model.watchData("HAS_POP_UP", third, false);
    model.setData("HAS_POP_UP", true);
    // In this set first removes itself and second and appends late. The walk in progress passes
    // over second, goes on to third and still reaches late. The next set then finds just third and
    // late.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "late"}));
    calls.clear();
    model.setData("HAS_POP_UP", true);
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "late"}));
}

TEST_F(ModelTest, NestedSetGivesLaterWatchersTheNewerValue) {
    std::vector<std::string> calls;
    model.watchData("K",
                    {this,
                     [&](const Value& v) {
                         calls.push_back("w1:" + v.toString());
                         // Limits the nesting to one level: the inner call arrives with 2 and sets
                         // nothing.
                         if (v.asNumber() == 1) {
                             model.setData("K", 2);
                         }
                     }},
                    false);
    model.watchData("K", {this, [&](const Value& v) { calls.push_back("w2:" + v.toString()); }}, false);
    model.setData("K", 1);
    // Setting 1 calls w1, whose inner set of 2 runs a full walk, w1:2 and w2:2. Back in the outer
    // walk, w2 gets the value stored by then, 2 again, and never sees 1.
    EXPECT_EQ(calls, (std::vector<std::string>{"w1:1", "w1:2", "w2:2", "w2:2"}));
}

TEST_F(ModelTest, FailingWatchersAreLoggedAndTheWalkGoesOn) {
    model.watchData("K", {this, [](const Value&) { throw std::runtime_error("boom"); }}, false);
    model.watchData("K", {&rec, &Recorder::onA}, false);
    model.setData("K", 1);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"a:1"}));
    EXPECT_TRUE(scope.log->contains("property watcher error boom"));

    // K already holds 1 and the immediate call is on, so the exception arises inside watchData,
    // which logs it and does not pass it on.
    model.watchData("K", {this, [](const Value&) { throw std::runtime_error("now"); }});
    EXPECT_TRUE(scope.log->contains("trigger onchange error, "));

    // The immediate call of watchProperty behaves differently: its exception reaches the caller.
    // The watcher is registered all the same, as its failure in the set below shows, and there it
    // is logged.
    EXPECT_THROW(model.watchProperty("R", "p", {this, [](const Value&) { throw std::runtime_error("x"); }}),
                 std::runtime_error);
    model.setData("R", Value::record({{"p", 1}}), true);
    EXPECT_TRUE(scope.log->contains("notifyPropertyChange for key R, property p error: x"));
}

TEST_F(ModelTest, ProxyNotifiesFieldsDuringBuildThenKeyWatchers) {
    std::vector<std::string> calls;
    Value duringBuild;
    model.watchProperty("USER_DATA", "nick", {this, [&](const Value& v) {
                                                  calls.push_back("nick:" + v.toString());
                                                  duringBuild = model.getData("USER_DATA");
                                              }});
    EXPECT_EQ(calls, (std::vector<std::string>{"nick:null"}));  // before any login
    model.watchProperty("USER_DATA", "money",
                        {this, [&](const Value& v) { calls.push_back("money:" + v.toString()); }});
    model.watchData("USER_DATA",
                    {this, [&](const Value& v) { calls.push_back("data:" + v["nick"].toString()); }}, false);
    calls.clear();
    Value plain = Value::record({{"money", 100}, {"nick", "Ann"}});
    model.setData("USER_DATA", plain, true);
    // Two field calls and one key call. The order of the two fields is left open by searching for
    // "money:100", while the key's call has to be last.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls.back(), "data:\"Ann\"");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "money:100"), calls.end());
    // While the field watchers run, the key still gives the record as it was passed in. Once the
    // set is done, the key gives a different object with the same fields.
    EXPECT_TRUE(duringBuild.same(plain));

    Value stored = model.getData("USER_DATA");
    EXPECT_FALSE(stored.same(plain));
    EXPECT_EQ(stored["money"].asNumber(), 100);
    calls.clear();
    stored.set("money", 100);  // an equal value still notifies, the key's watchers are not called
    EXPECT_EQ(calls, (std::vector<std::string>{"money:100"}));

    // Storing another record cuts the link between the model and the one kept in stored.
    model.setData("USER_DATA", Value::record({{"money", 5}}), true);
    calls.clear();
    stored.set("money", 7);  // the old record notifies nobody
    EXPECT_TRUE(calls.empty());
    model.clearData("USER_DATA");
    // Clearing calls the key's watcher with null, and reading "nick" from null gives null again.
    // The field watchers stay silent.
    EXPECT_EQ(calls, (std::vector<std::string>{"data:null"}));
}

TEST_F(ModelTest, OwnerDropsAllItsWatchers) {
    model.watchData("A", {&rec, &Recorder::onA}, false);
    model.watchData("B", {&rec, &Recorder::onB}, false);
    model.watchProperty("C", "x", {&rec, &Recorder::onC});
    // watchProperty has already called onC with null, and that note must not be taken for a call
    // after the removal.
    rec.calls.clear();
    model.clearWatchersOf(&rec);
    model.setData("A", 1);
    model.setData("B", 1);
    model.setData("C", Value::record({{"x", 1}}), true);
    EXPECT_TRUE(rec.calls.empty());
}

TEST_F(ModelTest, SingletonGivesOneInstancePerType) {
    EXPECT_EQ(&Singleton::getInstance<Model>(), &Model::instance());
    EXPECT_EQ(&Singleton::getInstance<Model>(), &Singleton::getInstance<Model>());
}

}  // namespace
