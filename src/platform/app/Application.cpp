/*
 * Drives the program frame by frame on a backend that supplies clock, screen and input. Input
 * enters through the inject methods, which pass it to the stage's touch processor or raise it as
 * events; runFrame() then moves timers, tweens and listeners on and validates controls before
 * drawing. Drawing can be left out when nothing differs from what was last presented, a state that
 * render() records and needsRender() compares. Quitting only sets a flag, which run() tests
 * between frames.
 */
#include "platform/app/Application.h"

#include <algorithm>
#include <cctype>

#include "platform/app/StopSignals.h"
#include "platform/util/Guard.h"
#include "platform/util/Log.h"

namespace platform {
namespace {
Application* gCurrent = nullptr;
}

// The backend comes first because the stage, timers, render support and native layer are built
// from its screen size, clock and device. The frame rate is held to 1 to 240, so the frame
// interval stays between 1000 and about 4.17 ms and never divides by zero.
Application::Application(std::unique_ptr<Backend> backend, int frameRate, std::uint32_t stageColor)
    : backend_(std::move(backend)),
      frameRate_(std::clamp(frameRate, 1, 240)),
      stage_(std::make_shared<Stage>(backend_->screenWidth(), backend_->screenHeight(), stageColor)),
      timers_(backend_->clock()),
      renderSupport_(backend_->renderDevice()),
      nativeLayer_(std::make_unique<NativeLayer>(backend_->renderDevice(), backend_->screenWidth(),
                                                 backend_->screenHeight())),
      skipsUnchangedFrames_(backend_->skipsUnchangedFrames()) {
    gCurrent = this;
}

Application::~Application() {
    // Runs while the backend and its render device still exist and current() still answers; the
    // members are destroyed after this body, the backend last.
    stage_->dispose();
    // An application made later has taken the pointer over and must keep it.
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
}

Application* Application::current() {
    return gCurrent;
}

void Application::setFrameRate(int fps) {
    frameRate_ = std::clamp(fps, 1, 240);
}

Application::PollHookId Application::addPollHook(std::function<void()> hook) {
    // Ids count up and are not handed out again, so removing an old id cannot hit a newer hook.
    PollHookId id = nextHookId_++;
    pollHooks_.emplace_back(id, std::move(hook));
    return id;
}

void Application::removePollHook(PollHookId id) {
    std::erase_if(pollHooks_, [id](const auto& h) { return h.first == id; });
}

bool Application::stopRequested() const {
    // True as soon as a signal has arrived, even before a frame has turned it into a quit.
    return quitting_ || StopSignals::requested();
}

void Application::takeStopSignal() {
    // Once quitting, a signal is ignored, so it cannot replace the exit code already set with 0.
    if (!quitting_ && StopSignals::requested()) {
        Log::info("Application", "signal " + std::to_string(StopSignals::signal()) + " received: quitting");
        quit(0);
    }
}

void Application::runFrame() {
    takeStopSignal();
    const double now = nowMs();
    // The first frame has no predecessor and counts as one full interval, 20 ms at 50 frames a
    // second. A clock that steps back gives 0, never a negative time.
    const double elapsedMs = lastFrameMs_ < 0 ? frameIntervalMs() : std::max(0.0, now - lastFrameMs_);
    lastFrameMs_ = now;
    const double elapsed = elapsedMs / 1000.0;

    guarded("Application.input", [&] { backend_->pollInput(*this); });
    // Walks a copy, since a hook may add or remove hooks while it runs. One removed during the
    // walk is still called this frame, and one added waits for the next.
    auto hooks = pollHooks_;
    for (auto& [id, hook] : hooks) {
        guarded("Application.poll", hook);
    }
    timers_.fireDue();
    if (!displayPaused_) {
        juggler_.advanceTime(elapsed);
    }
    // Raised before validation and drawing, so what its listeners change is in this frame's
    // picture.
    dispatchEventWith(Event::ENTER_FRAME, false, elapsed);
    if (!displayPaused_) {
        stage_->advanceFrame(elapsed);
        validationQueue_.validateAll();
    }
    // A paused display is drawn only for the native layer's views, and even then the skipping test
    // applies.
    if ((!displayPaused_ || nativeLayer_->hasViews()) && (!skipsUnchangedFrames_ || needsRender())) {
        render();
    }
    ++framesRun_;
}

bool Application::needsRender() const {
    return frameRequested_ || stage_->changedSincePresent() || nativeLayer_->changedSincePresent() ||
           backend_->renderDevice().contentVersion() != presentedContent_;
}

void Application::render() {
    RenderDevice& device = renderSupport_.device();
    const bool partial = device.keepsScreenBetweenFrames();
    // A changed reset count means the device was reset since the last present, so the kept pixels
    // cannot be built upon.
    const bool whole = wholeFrameRequested_ || device.resets() != presentedResets_;
    guarded("Application.render", [&] {
        device.setRenderTarget(0);
        // On a device that keeps its screen the walk is captured, and frameDamage_ draws from that
        // capture below; otherwise the walk draws as usual and the whole screen is presented.
        renderSupport_.setCapture(partial ? &frameDamage_.capture() : nullptr);
        renderSupport_.begin(stage_->color());
        stage_->render(renderSupport_, 1.0);
        nativeLayer_->render(renderSupport_);
        renderSupport_.end();
        renderSupport_.setCapture(nullptr);
        lastDrawCalls_ = renderSupport_.drawCalls();
        if (!partial) {
            device.present();
        } else if (frameDamage_.draw(device, stage_->color(), whole)) {
            // A frame drawn in parts shows only those parts anew.
            if (frameDamage_.lastRegion()) {
                device.presentRegions(frameDamage_.lastRegions());
            } else {
                device.present();
            }
        }
    });
    if (partial) {
        frameDamage_.capture().clear();  // what a failed walk left
    }
    // What the walk itself uploaded (text pictures, the native layer) is on screen now.
    frameRequested_ = false;
    wholeFrameRequested_ = false;
    // These marks are set even if the walk failed, so a failing frame is not drawn again until
    // something changes or a frame is requested.
    presentedResets_ = device.resets();
    stage_->markPresented();
    nativeLayer_->markPresented();
    presentedContent_ = device.contentVersion();
    ++framesRendered_;
}

int Application::run() {
    double next = nowMs();
    while (!quitting_ && backend_->runsItself()) {
        runFrame();
        // Catches a signal that came during the frame, so the loop ends without waiting for the
        // next one.
        takeStopSignal();
        if (quitting_) {
            break;
        }
        double now = nowMs();
        // A frame run early because input woke the loop keeps the next frame's time.
        if (now >= next) {
            next += frameIntervalMs();
            // At 20 ms a frame with next at 20, a frame ending at 100 moves next to 40, not below
            // 100 - 80, and the late frames run without a wait. One ending at 150 has 40 below 70,
            // so next becomes 150 and the missed frames are dropped.
            if (next < now - 4 * frameIntervalMs()) {
                next = now;  // far behind (a stall): do not try to catch up frame by frame
            }
        }
        backend_->waitUntil(next);
    }
    return exitCode_;
}

// Does not interrupt the current frame; with several calls the last exit code counts.
void Application::quit(int exitCode) {
    quitting_ = true;
    exitCode_ = exitCode;
}

void Application::injectTouch(int id, double x, double y, TouchPhase phase) {
    // Mere hovering does not force a redraw; if it alters the display list, the change itself
    // does.
    if (phase != TouchPhase::Hover) {
        requestFrame();
    }
    if (displayPaused_) {
        // The display list stands still; a native overlay takes the touches instead.
        Touch touch;
        touch.id = id;
        touch.phase = phase;
        touch.globalX = x;
        touch.globalY = y;
        touch.timestamp = nowMs() / 1000.0;
        dispatchEventWith(Event::NATIVE_TOUCH, false, touch);
        return;
    }
    stage_->touchProcessor().touch(id, x, y, phase, nowMs() / 1000.0);
}

void Application::injectKey(const KeyEventData& key, bool down) {
    dispatchEventWith(down ? Event::KEY_DOWN : Event::KEY_UP, false, key);
}

void Application::injectText(const std::string& utf8) {
    requestFrame();
    dispatchEventWith(Event::TEXT_INPUT, false, utf8);
}

void Application::injectLifecycle(LifecycleEvent event) {
    switch (event) {
        case LifecycleEvent::Activate:
            // The whole picture is asked for, not only the parts that changed.
            requestFrame(true);
            dispatchEventWith(Event::ACTIVATE);
            break;
        case LifecycleEvent::Deactivate:
            // Touches in progress are cancelled before the listeners hear of the deactivation.
            stage_->touchProcessor().cancelAll(nowMs() / 1000.0);
            dispatchEventWith(Event::DEACTIVATE);
            break;
        case LifecycleEvent::Suspend:
            dispatchEventWith(Event::SUSPEND);
            break;
    }
}

void Application::setDisplayPaused(bool paused) {
    // Both pausing and resuming ask for a frame, so the first one drawn afterwards is not skipped
    // as unchanged.
    requestFrame();
    displayPaused_ = paused;
    stage_->touchProcessor().setEnabled(!paused, nowMs() / 1000.0);
}

bool Application::isOpenableUrl(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        std::string p(prefix);
        if (url.size() <= p.size()) {
            return false;
        }
        for (std::size_t i = 0; i < p.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) {
                return false;
            }
        }
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) {
        return false;
    }
    return std::none_of(url.begin(), url.end(), [](char c) {
        // As a signed char, a UTF-8 byte of 0x80 or more would be negative and fail the test
        // below; unsigned, it passes.
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f || c == ' ';
    });
}

bool Application::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        Log::warn("Application", "refused to open an address that is not http or https");
        return false;
    }
    return backend_->openUrl(url);
}

}  // namespace platform
