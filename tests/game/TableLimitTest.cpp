/*
 * Checks who may enter a table and who may sit down at it, from the player's chips and level. The
 * first tests call the pure rule and the reading of limits from a record directly. The dialog
 * tests put a user record into Model, call checkAccess or checkSitDown, and catch the resulting
 * OPEN_DIALOG events in a sink. Texts, money format and the play-now action are replaced through
 * setWiring, so messages can be compared exactly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/util/TableLimit.h"

namespace {

using framework::Value;
using game::TableLimit;

// Levels 1 and 2 have a ceiling that keeps rich players out, while level 4 has a floor that only
// stops sitting down, and either enough money or enough level satisfies it.
TEST(TableLimit, RuleByLevelAndType) {
    TableLimit::Limits l;
    l.CANCEL_MONEY = 1000;
    l.chujichang_limit = 5000;
    l.TABLE_MONEY_LIMIT = 20000;
    l.table_limit_level = 10;
    struct Case {
        int level, type;
        double money, playerLevel;
        int expected;
    };
    const Case cases[] = {
        {1, 1, 1000, 1, TableLimit::UNLIMITED},       // money equal to the ceiling passes
        {1, 1, 1001, 1, TableLimit::ACCESS_LIMITED},  // one chip more
        {1, 2, 99999, 1, TableLimit::UNLIMITED},      // a knockout table is never limited
        {2, 1, 5000, 1, TableLimit::UNLIMITED},
        {2, 1, 5001, 1, TableLimit::ACCESS_LIMITED},
        {3, 1, 1e12, 1, TableLimit::UNLIMITED},  // intermediate tables are open
        {4, 1, 19999, 9, TableLimit::SIT_DOWN_LIMITED},
        {4, 1, 19999, 10, TableLimit::UNLIMITED},  // level high enough
        {4, 1, 20000, 9, TableLimit::UNLIMITED},   // money high enough
        {4, 3, 0, 1, TableLimit::UNLIMITED},
        {5, 1, 1e12, 1, TableLimit::UNLIMITED},
    };
    // Only the player's money and level change from case to case; the limits set above stay the
    // same for the whole table.
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " type " + std::to_string(c.type));
        l.totalMoney = c.money;
        l.level = c.playerLevel;
        EXPECT_EQ(TableLimit::check(c.level, c.type, l), c.expected);
    }
    // A limit of 0 switches its rule off.
    TableLimit::Limits off;
    // If a ceiling of 0 were taken literally, 1e12 chips would be refused at levels 1 and 2.
    off.totalMoney = 1e12;
    EXPECT_EQ(TableLimit::check(1, 1, off), TableLimit::UNLIMITED);
    EXPECT_EQ(TableLimit::check(2, 1, off), TableLimit::UNLIMITED);
    off.totalMoney = 0;
    // Here the money floor is set but table_limit_level stays 0, so a player with no chips still
    // passes.
    off.TABLE_MONEY_LIMIT = 100;
    EXPECT_EQ(TableLimit::check(4, 1, off), TableLimit::UNLIMITED);
}

// Text that is no number ("x"), a boolean and a missing field all read as 0. For a limit, 0 means
// the rule is off, so a bad value opens the table instead of closing it.
TEST(TableLimit, ReadsNumbersAndNumericTexts) {
    const TableLimit::Limits l = TableLimit::readLimits(Value::record({{"totalMoney", 1500},
                                                                       {"CANCEL_MONEY", "1000"},
                                                                       {"chujichang_limit", "5e3"},
                                                                       {"TABLE_MONEY_LIMIT", "x"},
                                                                       {"level", true}}));
    EXPECT_EQ(l.totalMoney, 1500);
    EXPECT_EQ(l.CANCEL_MONEY, 1000);
    EXPECT_EQ(l.chujichang_limit, 5000);
    EXPECT_EQ(l.TABLE_MONEY_LIMIT, 0);
    EXPECT_EQ(l.table_limit_level, 0);
    EXPECT_EQ(l.level, 0);
    EXPECT_EQ(TableLimit::readLimits(Value()).CANCEL_MONEY, 0);
}

// Keeps the data of each event in order, because the tests read the message and call the callback
// after the event has been sent.
struct DialogSink {
    std::vector<Value> dialogs;
    void onEvent(const framework::BusEvent& e) { dialogs.push_back(e.data); }
};

class TableLimitDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        context.addEventListener(game::UIEventNames::OPEN_DIALOG, {&sink, &DialogSink::onEvent});
        TableLimit::setWiring({
            [](const std::string& key, const framework::List& args) {
                return key + (args.empty() ? "" : "(" + args[0].asText() + ")");
            },
            [](double amount) { return std::to_string(static_cast<long long>(amount / 1000)) + "K"; },
            [this] { ++playNows; },
        });
    }
    // The wiring holds a lambda that captures this fixture, so it must be replaced before the
    // fixture is destroyed.
    void TearDown() override { TableLimit::setWiring({}); }

    // Answers a dialog as its buttons would, through the callback carried in the event. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void dialogResult(const Value& dialog, const std::string& result) {
        auto callback = dialog["callback"].as<std::function<void(const std::string&)>>();
        ASSERT_TRUE(callback);
        (*callback)(result);
    }

    testsupport::FrameworkScope scope;
    framework::FrameworkContext context;
    DialogSink sink;
    int playNows = 0;
};

TEST_F(TableLimitDialog, TooRichRefusesEntryButNotASeat) {
    framework::Model::instance().setData(game::ModelKeys::USER_DATA,
                                         Value::record({{"totalMoney", 1001}, {"CANCEL_MONEY", 1000}}));
    // The player is one chip over the ceiling, which matters for entering but not for taking a
    // seat.
    EXPECT_TRUE(TableLimit::checkSitDown(1));
    EXPECT_TRUE(sink.dialogs.empty());
    // Passing false refuses without opening a dialog; the call below leaves the argument out and
    // does open one.
    EXPECT_FALSE(TableLimit::checkAccess(1, 1, false));
    EXPECT_TRUE(sink.dialogs.empty());

    EXPECT_FALSE(TableLimit::checkAccess(1));
    ASSERT_EQ(sink.dialogs.size(), 1u);
    const Value& dialog = sink.dialogs[0];
    EXPECT_EQ(dialog["message"].asText(), "COMMON.TOO_RICH(1K)");
    EXPECT_EQ(dialog["confirm"].asText(), "COMMON.GO_NOW");
    EXPECT_EQ(dialog["cancel"].asText(), "COMMON.CANCEL");
    dialogResult(dialog, "CANCEL");
    dialogResult(dialog, "CLOSE");
    // Only CONFIRM may start the play-now action; cancelling or closing the dialog must leave the
    // count at 0.
    EXPECT_EQ(playNows, 0);
    dialogResult(dialog, "CONFIRM");
    EXPECT_EQ(playNows, 1);
}

TEST_F(TableLimitDialog, TooPoorMayEnterButNotSit) {
    framework::Model::instance().setData(
        game::ModelKeys::USER_DATA,
        Value::record(
            {{"totalMoney", 5000}, {"TABLE_MONEY_LIMIT", 200000}, {"table_limit_level", 8}, {"level", 3}}));
    // Both 5000 chips and level 3 fall short of 200000 and 8, yet entry is allowed, so the single
    // dialog below comes from checkSitDown.
    EXPECT_TRUE(TableLimit::checkAccess(4));
    EXPECT_FALSE(TableLimit::checkSitDown(4));
    ASSERT_EQ(sink.dialogs.size(), 1u);
    EXPECT_EQ(sink.dialogs[0]["message"].asText(), "COMMON.TOO_POOR(200K)");

    // A balance change is seen by the next check.
    framework::Model::instance().getData(game::ModelKeys::USER_DATA).set("totalMoney", 200000);
    // Exactly 200000 is enough, even though the level is still 3, and no second dialog appears.
    EXPECT_TRUE(TableLimit::checkSitDown(4));
    EXPECT_EQ(sink.dialogs.size(), 1u);
}

// No USER_DATA is set here, so there are no limits to apply and both checks pass silently.
TEST_F(TableLimitDialog, NoUserRecordIsUnlimited) {
    EXPECT_TRUE(TableLimit::checkAccess(1));
    EXPECT_TRUE(TableLimit::checkSitDown(4));
    EXPECT_TRUE(sink.dialogs.empty());
}

}  // namespace
