/*
 * Tests the framework context as event bus, as the start of the framework and as the source of the
 * DAY_PASSED event at local midnight. Time comes from a manual clock: a test moves it and then
 * runs a frame, in which due timers fire. Folders are set before initialize, and the services are
 * reset before the app they were started with goes away. The local zone and the store folder are
 * environment variables of the whole process, so they are put back after use.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkEventTypes.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/module/ModuleManager.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/task/TaskExecutor.h"
#include "support/HeadlessApp.h"
#include "support/LocalTime.h"
#include "support/TempFolder.h"

using namespace framework;

namespace {

// Sets the machine's local zone for one test.
class ZoneScope {
  public:
    // The old value is copied into a string before setenv, which may invalidate the pointer from
    // getenv. had_ keeps an unset TZ apart from an empty one, so the destructor can restore
    // either. tzset makes the C library read the new zone.
    explicit ZoneScope(const char* zone) {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        old_ = old ? old : "";
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        if (had_) {
            setenv("TZ", old_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    bool had_;
    std::string old_;
};

using testsupport::localEpochMs;

struct ContextFixture : ::testing::Test {
    testsupport::FrameworkScope scope;
    // The storage folder and the encrypted store of the started framework stay inside the test.
    testsupport::TempFolder temp;
    testsupport::HeadlessApp headless;
    // Held by pointer so that the destructor can end the context before the services, ahead of the
    // other members.
    std::unique_ptr<FrameworkContext> context = std::make_unique<FrameworkContext>();
    ContextFixture() { setenv("POKER_LOCAL_STORE_DIR", (temp / "store").c_str(), 1); }
    // The context goes first, then the services, while headless and temp still exist: members are
    // destroyed after this body has run.
    ~ContextFixture() override {
        context.reset();
        ServiceLocator::reset(InternalTestAccess::key());
        unsetenv("POKER_LOCAL_STORE_DIR");
    }
    platform::ManualClock& clock() { return headless.driver.backend().manualClock(); }
    // Not called by the constructor, because some tests need a context that has not been started
    // or set the clock first.
    void initialize() {
        RuntimeInfo::setFolders(POKER_TEST_ASSETS_DIR, temp / "storage");
        context->initialize(headless.app, InternalTestAccess::key());
    }
};

TEST_F(ContextFixture, DispatchOrderDuplicatesAndUnknownNames) {
    EXPECT_EQ(FrameworkGlobal::context(), context.get());
    EXPECT_TRUE(scope.log->contains("framework context created"));
    context->dispatchEventWith("LEAVE_STORE_PAGE");  // nobody listens: nothing happens

    std::vector<std::string> calls;
    struct Listener {
        std::vector<std::string>* calls;
        void onEvent(const BusEvent& e) { calls->push_back("member:" + e.data.asText()); }
    } member{&calls};
    // Made from an object and a member function, so a second Listener built from the same pair
    // counts as the same one. The single "member:x" below proves it.
    FrameworkContext::Listener bound(&member, &Listener::onEvent);
    context->addEventListener("E", bound);
    context->addEventListener("E", FrameworkContext::Listener(&member, &Listener::onEvent));  // the same one
    FrameworkContext::Listener late(this, [&](const BusEvent&) { calls.push_back("late"); });
    // Adds a listener for the very event being sent. The first dispatch must not reach it, and the
    // second must. The second dispatch also adds `late` again, which changes nothing as it is
    // already registered.
    context->addEventListener("E", {this, [&](const BusEvent& e) {
                                        calls.push_back("adds");
                                        context->addEventListener(e.type, late);
                                    }});
    context->dispatchEventWith("E", true, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"member:x", "adds"}));
    calls.clear();
    context->dispatchEventWith("E", false, "y");
    EXPECT_EQ(calls, (std::vector<std::string>{"member:y", "adds", "late"}));

    // Removes the two listeners owned by this test, the lambda and `late`. `bound` belongs to
    // member and needs its own removal.
    context->removeEventListenersOf(this);
    context->removeEventListener("E", bound);
    context->removeEventListener("E", bound);  // not registered: nothing
    EXPECT_FALSE(context->hasEventListener("E"));
}

TEST_F(ContextFixture, DataArrivesAsTheSameObjectAndFailuresReachTheRaiser) {
    Value record = Value::record({{"playNow", true}, {"enterFrom", 1}});
    Value seen;
    context->addEventListener("PREPARE_LOGIN_ROOM", {this, [&](const BusEvent& e) { seen = e.data; }});
    context->dispatchEventWith("PREPARE_LOGIN_ROOM", false, record);
    EXPECT_TRUE(seen.same(record));

    bool after = false;
    context->addEventListener("F", {this, [](const BusEvent&) { throw std::runtime_error("listener"); }});
    context->addEventListener("F", {this, [&](const BusEvent&) { after = true; }});
    // The exception passes through the dispatch to the caller, and the listener registered after
    // the failing one is not run.
    EXPECT_THROW(context->dispatchEventWith("F"), std::runtime_error);
    EXPECT_FALSE(after);
}

TEST_F(ContextFixture, InitializeBringsUpTheFramework) {
    initialize();
    EXPECT_NE(context->moduleManager(), nullptr);
    // The frame rate has changed to 52 by now, while the executor's budget below was worked out
    // earlier in the start.
    EXPECT_EQ(RuntimeInfo::instance().frameRate(), 52);
    EXPECT_EQ(TaskExecutor::instance().budget(), 8u);  // the stage's 60 at this moment, not the 52
    EXPECT_NE(ServiceLocator::httpService(), nullptr);
    EXPECT_NE(ServiceLocator::remoteCacheService(), nullptr);
    EXPECT_EQ(FrameworkGlobal::screenNavigator(), nullptr);
}

TEST_F(ContextFixture, MidnightTimerArmsForTheNextLocalMidnight) {
    struct Case {
        const char* zone;
        int year, month, day;
        double hoursToMidnight;  // from 00:00 of that day to the next local midnight
    } cases[] = {
        {"Europe/Berlin", 2026, 3, 29, 23},     // clocks go forward
        {"Europe/Berlin", 2026, 10, 25, 25},    // clocks go back
        {"America/New_York", 2026, 3, 8, 23},   // forward
        {"America/New_York", 2026, 11, 1, 25},  // back
        {"UTC", 2026, 6, 1, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.month) + "/" + std::to_string(c.day));
        // Set before the context exists and destroyed after it, so the timer is computed in this
        // zone for its whole life.
        ZoneScope zone(c.zone);
        testsupport::HeadlessApp app;
        FrameworkContext ctx;
        auto& manual = app.driver.backend().manualClock();
        // Start on the eve at 23:59:59.500: the first event follows 500 ms later, then the switch day.
        manual.setEpochStart(localEpochMs(c.year, c.month, c.day - 1, 23, 59, 59, 500) - manual.nowMs());
        int days = 0;
        ctx.addEventListener(FrameworkEventTypes::DAY_PASSED, {this, [&](const BusEvent&) { ++days; }});
        RuntimeInfo::setFolders(POKER_TEST_ASSETS_DIR, temp / "storage");
        ctx.initialize(app.app, InternalTestAccess::key());
        // Passes midnight by about 20 ms, so the timer fires and arms itself for the end of the
        // switch day.
        app.driver.advance(520);
        EXPECT_EQ(days, 1);
        // For a 23-hour day this is 82800000 ms. Moving on by 100 ms less ends about 80 ms before
        // midnight, with no event yet, and the 200 ms after that cross it. A fixed 24 hours would
        // be an hour late here, or an hour early on the 25-hour days.
        const double ms = c.hoursToMidnight * 3600000.0;
        app.driver.backend().manualClock().advance(ms - 100);
        app.app.runFrame();
        EXPECT_EQ(days, 1);
        app.driver.backend().manualClock().advance(200);  // past the next midnight
        app.app.runFrame();
        EXPECT_EQ(days, 2);
        ServiceLocator::reset(InternalTestAccess::key());  // the services go before this case's app
    }
}

TEST_F(ContextFixture, LateTimerStillFiresOnceAndRearmsFromThen) {
    ZoneScope zone("UTC");
    // Noon on 1 June, so the first midnight is twelve hours away.
    clock().setEpochStart(localEpochMs(2026, 6, 1, 12, 0, 0, 0) - clock().nowMs());
    int days = 0;
    context->addEventListener(FrameworkEventTypes::DAY_PASSED, {this, [&](const BusEvent&) { ++days; }});
    initialize();
    // Time jumps to noon on 2 June in one step. The midnight in between is reported once, in the
    // next frame, twelve hours late.
    clock().advance(24 * 3600000.0);  // the device slept through midnight until noon the next day
    headless.app.runFrame();
    EXPECT_EQ(days, 1);
    // Now 23:54 on 2 June, still before midnight. The 0.2 hours below lead to 00:06 on 3 June and
    // the second event. A timer armed for 24 hours after its late firing would wait until noon.
    clock().advance(11.9 * 3600000.0);
    headless.app.runFrame();
    EXPECT_EQ(days, 1);
    clock().advance(0.2 * 3600000.0);
    headless.app.runFrame();
    EXPECT_EQ(days, 2);
}

}  // namespace
