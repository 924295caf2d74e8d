/*
 * Runs an Application on a headless backend whose clock moves only when the driver is told to, so
 * frame counts, timer times and touch phases come out the same on every run. A test builds a
 * HeadlessApp, hangs listeners, timers or hooks on it that write to local variables, lets the
 * driver advance by milliseconds or frames, and then compares what was recorded. The driver also
 * feeds touches, keys and lifecycle events, while the headless device and backend count the
 * presented frames and keep the opened addresses. The glow test differs in replacing the whole
 * application halfway, because the glow's state lives outside any one application.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/app/AttentionGlow.h"
#include "platform/display/Quad.h"
#include "platform/display/Texture.h"
#include "platform/display/TouchEvent.h"
#include "support/HeadlessApp.h"

using namespace platform;

namespace {

// A frame runs only once its whole interval has passed: at 60 fps that is about 16.67 ms, so 16 ms
// runs none and 500 ms runs 30. The 30 fps case sits right on a boundary, as 100 ms is three
// intervals of 33.33 ms, so rounding must not cost the last frame.
TEST(Application, AdvanceRunsExactlyTheFramesThatFit) {
    struct Case {
        int fps;
        double ms;
        long frames;
    } cases[] = {{60, 500, 30}, {60, 16, 0}, {60, 1000, 60}, {52, 1000, 52}, {30, 100, 3}};
    for (const Case& c : cases) {
        testsupport::HeadlessApp h(320, 240, c.fps);
        h.driver.advance(c.ms);
        EXPECT_EQ(h.app.framesRun(), c.frames) << c.fps << " fps, " << c.ms << " ms";
    }
    // No single step of 5 ms reaches a frame's length. If the remainder were dropped after each
    // call, the count would stay at 0 instead of reaching the 30 frames of 500 ms.
    testsupport::HeadlessApp h;
    for (int i = 0; i < 100; ++i) {
        h.driver.advance(5);  // remainders carry over
    }
    EXPECT_EQ(h.app.framesRun(), 30);
    EXPECT_DOUBLE_EQ(h.app.nowMs(), 500);
}

// Each stage of the frame appends its name to one list, so the list is the order of execution.
// Rendering leaves no entry and shows only as the single draw call of the quad.
TEST(Application, FrameOrderIsInputPollTimersJugglerFrameEventRender) {
    testsupport::HeadlessApp h;
    std::vector<std::string> order;
    struct Probe : Animatable {
        std::vector<std::string>* order;
        void advanceTime(double) override { order->push_back("juggler"); }
    };
    auto probe = std::make_shared<Probe>();
    probe->order = &order;
    h.app.juggler().add(probe);
    h.app.addPollHook([&] { order.push_back("poll"); });
    // A delay of zero is already due when the first frame looks at the timers, so one frame is
    // enough to see it.
    h.app.timers().setTimeout(0, [&] { order.push_back("timer"); });
    h.app.addEventListener(Event::ENTER_FRAME, [&](Event&) { order.push_back("frame"); });
    auto quad = std::make_shared<Quad>(10, 10);
    quad->addEventListener(Event::ENTER_FRAME, [&](Event&) { order.push_back("stageFrame"); });
    h.stage().addChild(quad);
    h.driver.advanceFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"poll", "timer", "juggler", "frame", "stageFrame"}));
    EXPECT_EQ(h.app.lastDrawCalls(), 1);
}

TEST(Application, FramesWithNothingChangedAreNeitherDrawnNorPresented) {
    testsupport::HeadlessApp h;
    h.app.setSkipsUnchangedFrames(true);
    auto quad = std::make_shared<Quad>(10, 10);
    h.stage().addChild(quad);
    auto texture = Texture::fromPixels(h.app.backend().renderDevice(), PixelBuffer(4, 4, 0xff00ff00));
    int ticks = 0;
    h.app.addEventListener(Event::ENTER_FRAME, [&](Event&) { ++ticks; });
    // The first step has a freshly filled stage to show, so it presents once. Everything later is
    // measured against this count.
    h.driver.step();
    const long presents = h.device().presents();
    EXPECT_EQ(presents, 1);

    // Still: the frame event and timers go on, nothing is drawn.
    bool fired = false;
    // The 20 ms run out inside the five still frames, which shows that timers are served even in
    // frames that draw nothing.
    h.app.timers().setTimeout(20, [&] { fired = true; });
    h.driver.advanceFrames(5);
    EXPECT_EQ(h.device().presents(), presents);
    // Six is the first step plus the five still frames: a skipped drawing still counts as a frame
    // that ran.
    EXPECT_EQ(h.app.framesRun(), 6);
    EXPECT_EQ(ticks, 6);
    EXPECT_TRUE(fired);

    // Each kind of change draws exactly one frame.
    struct Change {
        const char* what;
        std::function<void()> make;
    } changes[] = {
        {"moved", [&] { quad->setX(3); }},
        {"recoloured", [&] { quad->setColor(0xff0000); }},
        {"hidden", [&] { quad->setVisible(false); }},
        {"added", [&] { h.stage().addChild(std::make_shared<Quad>(2, 2)); }},
        {"removed", [&] { h.stage().removeChildAt(1); }},
        {"texture contents", [&] { texture->upload(PixelBuffer(4, 4, 0xffff0000)); }},
        {"native layer", [&] { h.app.nativeLayer().addBitmap(std::make_shared<PixelBuffer>(2, 2), 0, 0); }},
        {"native layer emptied", [&] { h.app.nativeLayer().removeAll(); }},
        {"touch", [&] { h.app.injectTouch(1, 50, 50, TouchPhase::Began); }},
        {"text input", [&] { h.app.injectText("a"); }},
        {"requested", [&] { h.app.requestFrame(); }},
    };
    // The changes run in the listed order and build on each other: "removed" takes the child at
    // index 1, which "added" has just put behind the quad at index 0, and "native layer emptied"
    // needs the bitmap of the entry before it. The texture is on no displayed object, yet
    // uploading to it must still cause a drawing.
    for (const Change& c : changes) {
        const long before = h.device().presents();
        c.make();
        // Three frames are run for one expected presentation, so a change that is missed and one
        // that keeps the stage marked as changed both fail.
        h.driver.advanceFrames(3);
        EXPECT_EQ(h.device().presents(), before + 1) << c.what;
    }
    // A hover over a still stage changes nothing.
    const long before = h.device().presents();
    h.app.injectTouch(0, 60, 60, TouchPhase::Hover);
    h.driver.advanceFrames(2);
    EXPECT_EQ(h.device().presents(), before);
}

TEST(Application, TimersFireOnTheManualClockAndSurviveFailures) {
    testsupport::HeadlessApp h;
    std::vector<double> fired;
    h.app.timers().setTimeout(100, [&] { fired.push_back(h.app.nowMs()); });
    // This one is due before the 100 ms timer, so the later entry in the list proves that an
    // exception in one callback does not stop the others.
    h.app.timers().setTimeout(50, [&] { throw std::runtime_error("timer failed"); });
    // Should the cancelled timer fire after all, its -1 makes the list longer than the one
    // expected entry.
    TimerId cancelled = h.app.timers().setTimeout(60, [&] { fired.push_back(-1); });
    int ticks = 0;
    // Limited to three runs, it is finished after about 750 ms. The remaining time up to 2000 ms
    // would show a fourth run, and a spent timer no longer counts as active.
    TimerId repeating = h.app.timers().setInterval(
        250, [&] { ++ticks; }, 3);
    h.app.timers().cancel(cancelled);
    h.driver.advance(2000);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_GE(fired[0], 100);
    // Timers are looked at once per frame, so a callback may come late by less than one frame
    // interval but never early.
    EXPECT_LT(fired[0], 100 + h.app.frameIntervalMs());
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(h.app.timers().isActive(repeating));
}

TEST(Application, PausedDisplayStopsAnimationAndTouchButNotTheFrameEvent) {
    testsupport::HeadlessApp h;
    int appFrames = 0, stageFrames = 0, touches = 0;
    h.app.addEventListener(Event::ENTER_FRAME, [&](Event&) { ++appFrames; });
    auto quad = std::make_shared<Quad>(100, 100);
    quad->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++stageFrames; });
    quad->addEventListener(Event::TOUCH, [&](Event&) { ++touches; });
    h.stage().addChild(quad);
    h.app.setDisplayPaused(true);
    h.driver.tapAt(50, 50);
    h.driver.advanceFrames(4);
    // The tap runs one frame of its own, which with the four that follow makes five.
    EXPECT_EQ(appFrames, 5);
    EXPECT_EQ(stageFrames, 0);
    EXPECT_EQ(touches, 0);
    h.app.setDisplayPaused(false);
    h.driver.tapAt(50, 50);
    // One tap reaches the listener twice, as its beginning and its end, yet runs only a single
    // frame. The taps made during the pause are not delivered afterwards.
    EXPECT_EQ(touches, 2);
    EXPECT_EQ(stageFrames, 1);
}

// The drag starts on the left quad, which covers 0 to 100, and ends at 250, inside the right quad
// at 200 to 300. The whole gesture still belongs to the left one.
TEST(Application, TouchTargetIsWhereTheTouchBegan) {
    testsupport::HeadlessApp h;
    auto left = std::make_shared<Quad>(100, 100);
    auto right = std::make_shared<Quad>(100, 100);
    right->setX(200);
    h.stage().addChild(left);
    h.stage().addChild(right);
    std::vector<TouchPhase> leftPhases;
    int rightTouches = 0;
    left->addEventListener(Event::TOUCH, [&](Event& e) {
        auto& te = static_cast<TouchEvent&>(e);
        // Asks only for the touch that belongs to the left quad, so phases meant for other objects
        // would not be recorded.
        if (auto t = te.getTouch(left.get())) {
            leftPhases.push_back(t->phase);
        }
    });
    right->addEventListener(Event::TOUCH, [&](Event&) { ++rightTouches; });
    h.driver.drag({50, 50}, {250, 50}, 3);
    EXPECT_EQ(leftPhases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                                   TouchPhase::Moved, TouchPhase::Ended}));
    EXPECT_EQ(rightTouches, 0);
    // With the drag ended nothing is held any more, so the target is looked up afresh under the
    // pointer.
    h.driver.touch(250, 50, TouchPhase::Hover);
    EXPECT_EQ(rightTouches, 1) << "a pointer moving with nothing pressed hovers";
}

TEST(Application, LifecycleKeysAndAddresses) {
    testsupport::HeadlessApp h;
    std::vector<std::string> seen;
    for (const char* type : {Event::ACTIVATE, Event::DEACTIVATE, Event::SUSPEND}) {
        // The type is captured by value because the loop variable changes with every pass, while
        // the list is shared by reference.
        h.app.addEventListener(type, [&seen, type](Event&) { seen.push_back(type); });
    }
    KeyCode lastKey = KeyCode::Unknown;
    h.app.addEventListener(Event::KEY_DOWN, [&](Event& e) { lastKey = e.dataAs<KeyEventData>()->key; });
    h.driver.lifecycle(LifecycleEvent::Deactivate);
    h.driver.lifecycle(LifecycleEvent::Suspend);
    h.driver.lifecycle(LifecycleEvent::Activate);
    EXPECT_EQ(seen, (std::vector<std::string>{"deactivate", "suspend", "activate"}));
    h.driver.pressKey(KeyCode::Back);
    EXPECT_EQ(lastKey, KeyCode::Back);

    struct Case {
        const char* url;
        bool opens;
    } cases[] = {{"https://example.org/help", true},
                 {"HTTP://example.org", true},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"https://a b", false},
                 {"https://x\n--y", false},
                 {"http://", false},
                 {"mailto:someone@example.org", false}};
    // Accepted are http and https addresses with a host, whatever the case of the scheme. Other
    // schemes, blanks, line breaks and an empty host are refused.
    for (const Case& c : cases) {
        EXPECT_EQ(h.app.openUrl(c.url), c.opens) << c.url;
    }
    // Only the two accepted addresses have reached the backend; a refusal must happen before
    // anything is handed on.
    EXPECT_EQ(h.driver.backend().openedUrls().size(), 2u);
}

}  // namespace

// An application made in the place of one that has ended (as the tests of one program run one after
// another) has the address of the old one: a glow shown in it still fades out when its time is up.
TEST(Application, AnAttentionGlowEndsInAnApplicationMadeWhereAnEndedOneStood) {
    // An optional keeps its value inside itself, so reset followed by emplace builds the second
    // application in the same storage and thus at the same address.
    std::optional<testsupport::HeadlessApp> h(std::in_place);
    platform::AttentionGlow::show(h->app, 500);
    ASSERT_TRUE(platform::AttentionGlow::showing());
    const platform::Application* before = &h->app;
    h.reset();
    h.emplace();
    ASSERT_EQ(&h->app, before) << "the new application stands where the old one stood";
    // The first glow was never stopped before its application went away. Showing again must start
    // a glow tied to the new application and its clock, not take the equal address as a sign that
    // one is already running.
    platform::AttentionGlow::show(h->app, 500);
    ASSERT_TRUE(platform::AttentionGlow::showing());
    h->driver.advance(600);
    EXPECT_FALSE(platform::AttentionGlow::showing()) << "the glow ended with its time";
    EXPECT_EQ(h->stage().getChildByName("AttentionGlow"), nullptr);
    // The glow's state is reached through static calls and so outlasts this test; stopping it
    // leaves nothing for the next one.
    platform::AttentionGlow::stop();
}
