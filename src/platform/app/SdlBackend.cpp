/*
 * Connects the application to SDL2: it opens the window, picks a renderer, translates events and
 * waits between frames. create builds the parts in the order SDL needs, and the destructor takes
 * them down in reverse, also after a create that failed midway. pollInput empties the event queue
 * through handleEvent, which turns mouse, finger, key, text and window events into inject calls on
 * the Application. Focus changes pass through focusWithinApp_, so that moving to the app's own
 * windows is not reported as leaving it.
 */
#include "platform/app/SdlBackend.h"

#include <SDL.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/WindowLifecycle.h"
#include "platform/util/Log.h"

namespace platform {
namespace {

constexpr const char* kTag = "SdlBackend";
// The mouse acts as touch 0; touchId gives fingers numbers from 1, so the two never collide.
constexpr int kMouseTouchId = 0;

std::optional<KeyCode> keyCodeFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_F1:
        case SDLK_MENU:
            return KeyCode::Menu;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_TAB:
            return KeyCode::Tab;
        default:
            return std::nullopt;
    }
}

std::string lowerCase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The OpenGL renderer string of the current context (the renderer's, just made), or empty.
std::string glRendererString() {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    // The function is looked up through SDL, so this code needs no link to OpenGL. It needs a
    // current context, which is why makeRenderer calls this right after creating an opengl
    // renderer.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString != nullptr ? getString(kGlRenderer) : nullptr;
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

}  // namespace

std::optional<SdlBackend::RendererChoice> SdlBackend::parseRendererChoice(const std::string& name) {
    // Names match exactly; "GPU" gives nullopt, which Launcher answers with a warning and the
    // automatic choice.
    if (name == "software") {
        return RendererChoice::Software;
    }
    if (name == "gpu") {
        return RendererChoice::Gpu;
    }
    if (name == "auto") {
        return RendererChoice::Auto;
    }
    return std::nullopt;
}

bool SdlBackend::isSoftwareRasteriser(const std::string& rendererName, const std::string& glRenderer) {
    // Both strings are searched because the renderer may be named just "opengl" while the GL
    // string reveals the CPU: "opengl" with "llvmpipe (LLVM ...)" gives true.
    const std::string name = lowerCase(rendererName), gl = lowerCase(glRenderer);
    for (const char* rasteriser : {"llvmpipe", "softpipe"}) {
        if (name.find(rasteriser) != std::string::npos || gl.find(rasteriser) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool SdlBackend::makeRenderer(RendererChoice choice, bool offscreen) {
    // Offscreen runs go straight to software whatever the choice. A failed GPU attempt is only a
    // warning, also when gpu was asked for by name, because the software path below still follows.
    if (!offscreen && choice != RendererChoice::Software) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (renderer_ == nullptr) {
            Log::warn(kTag, std::string("no GPU renderer, drawing in software: ") + SDL_GetError());
        }
    }
    if (renderer_ != nullptr) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        const std::string name = info.name != nullptr ? info.name : "";
        const std::string gl = name.rfind("opengl", 0) == 0 ? glRendererString() : std::string();
        rendererDescription_ = gl.empty() ? name : name + " on " + gl;
        // Only auto gives up a renderer that rasterises on the CPU; an explicit gpu keeps it. The
        // pointer is cleared so that the next block makes the software renderer.
        if (choice == RendererChoice::Auto && isSoftwareRasteriser(name, gl)) {
            Log::info(kTag, "the GPU renderer (" + rendererDescription_ +
                                ") rasterises on the CPU; SDL's software renderer is faster");
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
    }
    if (renderer_ == nullptr) {
        // The software renderer draws into the window's own surface, not through a GPU texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        rendererDescription_ = "software";
    }
    if (renderer_ == nullptr) {
        Log::error(kTag, std::string("cannot make a renderer: ") + SDL_GetError());
        return false;
    }
    Log::info(kTag, "drawing with the " + rendererDescription_ + " renderer");
    return true;
}

std::unique_ptr<SdlBackend> SdlBackend::create(const Options& options) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    // SDL keeps the screen awake by default; here that is the app's choice (setKeepAwake).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error(kTag, std::string("cannot start the video system: ") + SDL_GetError());
        return nullptr;
    }
    // Set only after success, so that the destructor does not quit subsystems that were never
    // started when create returns early.
    backend->videoInitialised_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = driver != nullptr && std::strcmp(driver, "offscreen") == 0;

    int width = options.width > 0 ? options.width : 1280;
    int height = options.height > 0 ? options.height : 720;
    backend->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, SDL_WINDOW_SHOWN);
    if (backend->window_ == nullptr) {
        Log::error(kTag, std::string("cannot open the window: ") + SDL_GetError());
        return nullptr;
    }
    // Read when a renderer is created, so it must precede makeRenderer. Without vsync, presenting
    // does not wait for the display, which leaves the waiting to waitUntil.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (!backend->makeRenderer(options.renderer, offscreen)) {
        return nullptr;
    }
    // The offscreen and dummy drivers cannot sleep until an event arrives; SDL would poll every
    // millisecond instead.
    backend->waitsForEvents_ = !offscreen && driver != nullptr && std::strcmp(driver, "dummy") != 0;
    // The stage is the window's size, read once.
    SDL_GetWindowSize(backend->window_, &backend->width_, &backend->height_);
    int outputWidth = backend->width_, outputHeight = backend->height_;
    SDL_GetRendererOutputSize(backend->renderer_, &outputWidth, &outputHeight);
    backend->device_ = std::make_unique<SdlRenderDevice>(backend->renderer_, outputWidth, outputHeight,
                                                         options.handleLostContext);
    // SDL2 can start with text input on; it stays off until startTextInput asks for it.
    SDL_StopTextInput();
    return backend;
}

SdlBackend::~SdlBackend() {
    // The device was given renderer_, and the renderer belongs to the window, so they go in this
    // order.
    device_.reset();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (videoInitialised_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

DeviceInfo SdlBackend::deviceInfo() const {
    float dpi = 0;
    int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
    // A failed display lookup is negative and falls back to display 0. The dpi of 0 on failure
    // makes fromHost use its default of 160.
    if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &dpi, nullptr, nullptr) != 0) {
        dpi = 0;  // unknown: the default
    }
    return DeviceInfo::fromHost(dpi);
}

void SdlBackend::pollInput(Application& app) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handleEvent(app, event);
    }
}

int SdlBackend::touchId(SDL_FingerID finger, bool release) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) {
        int id = 1;
        // One above the highest number in use: with 1 and 2 down, lifting 1 and pressing again
        // gives 3, so a held finger keeps its number to itself. Counting restarts at 1 once all
        // are lifted.
        for (const auto& [known, used] : fingers_) {
            id = std::max(id, used + 1);
        }
        it = fingers_.emplace(finger, id).first;
    }
    int id = it->second;
    if (release) {
        fingers_.erase(it);
    }
    return id;
}

void SdlBackend::handleEvent(Application& app, const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            app.quit(0);
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(app, event.window);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // A targets reset loses the contents of render targets, a device reset those of all
            // textures, so the device handles the event before a new frame is requested.
            device_->handleEvent(event);
            app.requestFrame(true);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also turns touches into mouse events marked SDL_TOUCH_MOUSEID; they are skipped
            // here and below, or one finger would arrive twice.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = true;
                app.injectTouch(kMouseTouchId, event.button.x, event.button.y, TouchPhase::Began);
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                app.injectTouch(kMouseTouchId, event.motion.x, event.motion.y,
                                mouseDown_ ? TouchPhase::Moved : TouchPhase::Hover);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // A release whose press was not seen here is dropped, so the mouse sends no Ended
            // without a Began.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                mouseDown_) {
                mouseDown_ = false;
                app.injectTouch(kMouseTouchId, event.button.x, event.button.y, TouchPhase::Ended);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions come normalised to the window.
            const bool up = event.type == SDL_FINGERUP;
            int id = touchId(event.tfinger.fingerId, up);
            TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : up                         ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
            // In a 1280 by 720 window, x 0.5 and y 0.25 give 640 and 180, the same window
            // coordinates as the mouse uses.
            app.injectTouch(id, event.tfinger.x * width_, event.tfinger.y * height_, phase);
            break;
        }
        case SDL_TEXTINPUT:
            app.injectText(event.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Keys without a KeyCode are dropped; typed characters come through SDL_TEXTINPUT
            // instead. A held key repeats as further key-down events.
            if (auto key = keyCodeFor(event.key.keysym.sym)) {
                KeyEventData data;
                data.key = *key;
                data.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
                data.ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
                app.injectKey(data, event.type == SDL_KEYDOWN);
            }
            break;
        default:
            break;
    }
}

void SdlBackend::handleWindowEvent(Application& app, const SDL_WindowEvent& event) {
    if (event.event == SDL_WINDOWEVENT_EXPOSED || event.event == SDL_WINDOWEVENT_SHOWN ||
        event.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        app.requestFrame(true);
    }
    // Focus moving to one of the app's own windows and back is no deactivation and activation.
    if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // The callback is optional; without one, each focus loss goes on to the lifecycle check.
        // When it says the focus stays, the flag also swallows the matching gain below.
        focusWithinApp_ = focusStaysInApp_ && focusStaysInApp_();
        if (focusWithinApp_) {
            return;
        }
    } else if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED && focusWithinApp_) {
        focusWithinApp_ = false;
        return;
    }
    if (auto lifecycle = lifecycleForWindowEvent(event.event)) {
        app.injectLifecycle(*lifecycle);
    }
}

void SdlBackend::focusLeftApp(Application& app) {
    // Covers focus going from one of the app's own windows to elsewhere: this window lost focus
    // earlier, so SDL sends it no second loss. Clearing the flag means a repeated call does
    // nothing and the next focus gain is not swallowed.
    if (focusWithinApp_) {
        focusWithinApp_ = false;
        app.injectLifecycle(LifecycleEvent::Deactivate);
    }
}

void SdlBackend::waitUntil(double untilMs) {
    double wait = untilMs - clock_.nowMs();
    // Below one millisecond the casts further down would cut the wait to 0. They round down, so a
    // wait of 16.7 ms asks SDL for 16.
    if (wait < 1) {
        return;
    }
    if (waitsForEvents_) {
        // Returns early when input arrives; the event stays queued for the next frame.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
    } else {
        SDL_Delay(static_cast<Uint32>(wait));
    }
}

void SdlBackend::setKeepAwake(bool keepAwake) {
    if (keepAwake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void SdlBackend::startTextInput() {
    SDL_StartTextInput();
}

void SdlBackend::stopTextInput() {
    SDL_StopTextInput();
}

void SdlBackend::requestAttention() {
#if SDL_VERSION_ATLEAST(2, 0, 16)
    // Only a window without input focus flashes; with an SDL older than 2.0.16 the call does
    // nothing.
    if (window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) == 0) {
        SDL_FlashWindow(window_, SDL_FLASH_BRIEFLY);
    }
#endif
}

bool SdlBackend::openUrl(const std::string& url) {
    // SDL starts the system's opener directly, without a shell.
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::warn(kTag, std::string("cannot open the address: ") + SDL_GetError());
        return false;
    }
    // True means the request was handed over, not that a page was shown.
    return true;
}

}  // namespace platform
