/*
 * Runs the application on a real SDL window and renderer and feeds it through SDL's own event
 * queue, so translation is tested from the raw event to the listener on the stage or application.
 * Events are pushed first and take effect when a frame is run, which is why expectations follow
 * runFrame. Other tests read pixels back, from the stage, from an object drawn into a buffer, and
 * from a screenshot file written by a complete launcher run. Pure mapping functions are checked
 * from tables without a window.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>

#include "platform/app/Application.h"
#include "platform/app/Launcher.h"
#include "platform/app/SdlBackend.h"
#include "platform/app/Snapshot.h"
#include "platform/app/WindowLifecycle.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"
#include "platform/media/ImageDecoder.h"

using namespace platform;

namespace {

TEST(WindowLifecycle, MapsWindowEventsToLifecycleEvents) {
    struct Case {
        std::uint8_t windowEvent;
        std::optional<LifecycleEvent> expected;
    } cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, LifecycleEvent::Deactivate},
        {SDL_WINDOWEVENT_MINIMIZED, LifecycleEvent::Suspend},
        {SDL_WINDOWEVENT_RESTORED, LifecycleEvent::Activate},
        {SDL_WINDOWEVENT_FOCUS_GAINED, LifecycleEvent::Activate},
        {SDL_WINDOWEVENT_SHOWN, std::nullopt},
        {SDL_WINDOWEVENT_MOVED, std::nullopt},
        {SDL_WINDOWEVENT_CLOSE, std::nullopt},
    };
    // Events that must not change the lifecycle expect an empty optional. The value is cast to int
    // for the message because a uint8_t would print as a character.
    for (const Case& c : cases) {
        EXPECT_EQ(lifecycleForWindowEvent(c.windowEvent), c.expected) << int(c.windowEvent);
    }
}

struct Seen {
    int id;
    TouchPhase phase;
    double x, y;
};

class SdlBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SdlBackend::Options options;
        options.width = 320;
        options.height = 200;
        auto backend = SdlBackend::create(options);
        ASSERT_NE(backend, nullptr);
        // Taken before the move, which leaves `backend` null. The application owns the backend
        // from then on, so this pointer is valid no longer than `app`.
        sdl = backend.get();
        app = std::make_unique<Application>(std::move(backend));
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what opening the window queued
    }

    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error. A failed ASSERT here leaves just this helper, not the test that called it.
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    void pushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, and motion and button events lay out their fields differently, so
        // the member that matches the type has to be filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        push(e);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1, not in pixels as for the
    // mouse.
    void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    void pushKey(SDL_Keycode key, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        push(e);
    }

    SdlBackend* sdl = nullptr;
    std::unique_ptr<Application> app;
};

TEST_F(SdlBackendTest, StageIsTheWindowSizeAndFramesDraw) {
    EXPECT_EQ(app->stage().stageWidth(), 320);
    EXPECT_EQ(app->stage().stageHeight(), 200);
    EXPECT_GT(app->deviceInfo().screenDpi, 0);
    app->stage().addChild(std::make_shared<Quad>(10, 10, 0xff0000));
    app->runFrame();
    EXPECT_EQ(app->lastDrawCalls(), 1);
}

TEST(SdlBackendRenderer, OpenGlOnACpuRasteriserCountsAsSoftware) {
    // The renderer's name alone does not decide: two rows say "opengl" and differ in the result,
    // which follows from the GL renderer string.
    struct Case {
        const char* renderer;
        const char* gl;
        bool software;
    } cases[] = {
        {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"opengles2", "Gallium 0.4 on SoftPipe", true},
        {"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"direct3d11", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SdlBackend::isSoftwareRasteriser(c.renderer, c.gl), c.software) << c.gl;
    }
    EXPECT_EQ(SdlBackend::parseRendererChoice("software"), SdlBackend::RendererChoice::Software);
    EXPECT_EQ(SdlBackend::parseRendererChoice("gpu"), SdlBackend::RendererChoice::Gpu);
    EXPECT_EQ(SdlBackend::parseRendererChoice("auto"), SdlBackend::RendererChoice::Auto);
    EXPECT_FALSE(SdlBackend::parseRendererChoice("vulkan"));
}

TEST_F(SdlBackendTest, StillFramesAreSkippedUntilTheWindowIsExposedOrTheGpuReset) {
    EXPECT_TRUE(app->skipsUnchangedFrames());
    app->stage().addChild(std::make_shared<Quad>(10, 10, 0xff0000));
    app->runFrame();
    // Nothing changes on the stage after this frame, so the count has to stay where it is when the
    // next one runs.
    const long drawn = app->framesRendered();
    app->runFrame();
    EXPECT_EQ(app->framesRendered(), drawn);
    // Both events can mean that what was drawn is lost although the stage is unchanged. Each must
    // force exactly one new frame, after which still frames are skipped again.
    for (Uint32 type : {Uint32(SDL_WINDOWEVENT), Uint32(SDL_RENDER_TARGETS_RESET)}) {
        SDL_Event e{};
        e.type = type;
        e.window.event = SDL_WINDOWEVENT_EXPOSED;
        push(e);
        const long before = app->framesRendered();
        app->runFrame();
        EXPECT_EQ(app->framesRendered(), before + 1) << type;
        app->runFrame();
        EXPECT_EQ(app->framesRendered(), before + 1) << type;
    }
}

TEST_F(SdlBackendTest, EventsBecomeTouchesKeysTextLifecycleAndQuit) {
    std::vector<Seen> touches;
    app->stage().addEventListener(Event::TOUCH, [&](Event& event) {
        for (const Touch& t : static_cast<TouchEvent&>(event).touches()) {
            touches.push_back({t.id, t.phase, t.globalX, t.globalY});
        }
    });
    std::vector<KeyEventData> keys;
    app->addEventListener(Event::KEY_DOWN, [&](Event& e) { keys.push_back(*e.dataAs<KeyEventData>()); });
    std::string text;
    app->addEventListener(Event::TEXT_INPUT, [&](Event& e) { text += *e.dataAs<std::string>(); });
    std::vector<std::string> lifecycle;
    for (const char* type : {Event::ACTIVATE, Event::DEACTIVATE, Event::SUSPEND}) {
        // `type` is captured by value because the loop variable is gone by the time the listener
        // runs.
        app->addEventListener(type, [&lifecycle, type](Event&) { lifecycle.push_back(type); });
    }

    // No button is down yet, so this motion is a hover. The same event type after the press
    // becomes a move.
    pushMouse(SDL_MOUSEMOTION, 5, 6);
    pushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    pushMouse(SDL_MOUSEMOTION, 30, 40);
    pushMouse(SDL_MOUSEBUTTONUP, 30, 40);
    pushMouse(SDL_MOUSEBUTTONDOWN, 99, 99, SDL_TOUCH_MOUSEID);  // made up from a finger: the finger counts
    // SDL's finger id 77 becomes touch id 1, since 0 is the mouse. On the 320 by 200 stage, 0.5
    // and 0.25 become 160 and 50, and the later 0.75 and 0.5 become 240 and 100.
    pushFinger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
    pushFinger(SDL_FINGERMOTION, 77, 0.75f, 0.5f);
    pushFinger(SDL_FINGERUP, 77, 0.75f, 0.5f);
    // Escape and F1 stand in for the Back and Menu keys on a desktop, as the expected key codes
    // below show.
    pushKey(SDLK_ESCAPE);
    pushKey(SDLK_F1);
    pushKey(SDLK_BACKSPACE, KMOD_LSHIFT);
    pushKey(SDLK_a);  // not one of the app's keys
    SDL_Event textEvent{};
    textEvent.type = SDL_TEXTINPUT;
    // Multi-byte UTF-8 has to arrive byte for byte. The text with its terminator takes 6 bytes and
    // fits the event's fixed array.
    std::strcpy(textEvent.text.text, "\xc3\xa9t\xc3\xa9");
    push(textEvent);
    for (std::uint8_t w : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = w;
        push(e);
    }
    // One frame handles the whole queue in the order it was pushed.
    app->runFrame();
    EXPECT_FALSE(app->isQuitting());

    std::vector<std::tuple<int, TouchPhase, double, double>> expected = {
        {0, TouchPhase::Hover, 5, 6},     {0, TouchPhase::Began, 10, 20},  {0, TouchPhase::Moved, 30, 40},
        {0, TouchPhase::Ended, 30, 40},   {1, TouchPhase::Began, 160, 50}, {1, TouchPhase::Moved, 240, 100},
        {1, TouchPhase::Ended, 240, 100},
    };
    std::vector<std::tuple<int, TouchPhase, double, double>> got;
    for (const Seen& s : touches) {
        got.emplace_back(s.id, s.phase, s.x, s.y);
    }
    EXPECT_EQ(got, expected);
    // An ASSERT, because the lines below index the vector and would read past its end if a key
    // were missing.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].key, KeyCode::Back);
    EXPECT_EQ(keys[1].key, KeyCode::Menu);
    EXPECT_EQ(keys[2].key, KeyCode::Backspace);
    EXPECT_TRUE(keys[2].shift);
    EXPECT_EQ(text, "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(lifecycle, (std::vector<std::string>{"deactivate", "suspend", "activate"}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    app->runFrame();
    EXPECT_TRUE(app->isQuitting());
    EXPECT_EQ(app->exitCode(), 0);
}

// The screen saver setting belongs to SDL and not to the application object, so it is read back
// from SDL. The test leaves it enabled, as it found it.
TEST_F(SdlBackendTest, KeepAwakeTurnsTheScreenSaverOffAndOn) {
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    app->setKeepAwake(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    app->setKeepAwake(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST_F(SdlBackendTest, SnapshotsOfTheStageAndOfAnObjectThroughAMatrix) {
    app->stage().setColor(0xff204060);
    auto group = std::make_shared<Sprite>();
    group->setPosition(100, 100);  // ignored when drawn through a matrix
    auto quad = std::make_shared<Quad>(10, 10, 0x00ff00);
    quad->setPosition(5, 0);
    group->addChild(quad);
    app->stage().addChild(group);

    auto stage = Snapshot::ofStage(*app);
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->width, 320);
    EXPECT_EQ(stage->pixel(0, 0), 0xff204060u);
    // The group's 100, 100 and the quad's 5, 0 add up, so the quad covers x 105 to 114 and y 100
    // to 109, and this pixel lies inside.
    EXPECT_EQ(stage->pixel(110, 105), 0xff00ff00u);

    // Drawn over what the picture holds, scaled by two and moved.
    PixelBuffer picture(40, 30, 0x80ff0000);
    // Scaling comes first, then the move; the other way round the offset of 4 would be doubled
    // too. The quad at x 5 to 15, y 0 to 10 lands on x 10 to 30, y 4 to 24, so 10, 4 and 29, 23
    // are its first and last pixels.
    Matrix m = Matrix::scaling(2, 2).concat(Matrix::translation(0, 4));
    ASSERT_TRUE(Snapshot::draw(*group, m, picture));
    EXPECT_EQ(picture.width, 40);
    EXPECT_EQ(picture.pixel(9, 10), 0x80ff0000u);
    EXPECT_EQ(picture.pixel(10, 4), 0xff00ff00u);
    EXPECT_EQ(picture.pixel(29, 23), 0xff00ff00u);
    EXPECT_EQ(picture.pixel(30, 24), 0x80ff0000u);
    // A buffer without a size has nothing to draw into, so the call reports failure.
    PixelBuffer none;
    EXPECT_FALSE(Snapshot::draw(*group, m, none));
}

TEST(SdlScreenshot, WritesWhatTheStageShowsAndFailsWhenItCannot) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("sdl-shot-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    LaunchOptions options;
    options.width = 160;
    options.height = 120;
    options.afterMs = 50;
    options.screenshotPath = (dir / "shot.png").string();
    auto setUp = [](Application& app) {
        app.stage().setColor(0xff000080);
        auto quad = std::make_shared<Quad>(40, 30, 0xffff00);
        quad->setPosition(20, 10);
        app.stage().addChild(quad);
    };
    EXPECT_EQ(Launcher::run(options, "test", setUp), 0);
    auto picture = ImageDecoder::decodeFile(*options.screenshotPath);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 160);
    EXPECT_EQ(picture->height, 120);
    // The quad covers x 20 to 59 and y 10 to 39, so the first point is inside it and the second
    // shows the stage colour.
    EXPECT_EQ(picture->pixel(30, 20), 0xffffff00u);
    EXPECT_EQ(picture->pixel(100, 100), 0xff000080u);

    // The directory "missing" was not created, so the picture cannot be written, and the launcher
    // has to report that through its exit code.
    options.screenshotPath = (dir / "missing" / "shot.png").string();
    EXPECT_EQ(Launcher::run(options, "test", setUp), 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
