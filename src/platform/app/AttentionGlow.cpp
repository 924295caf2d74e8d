#include "platform/app/AttentionGlow.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/app/Application.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

namespace platform {
namespace {

constexpr std::uint32_t kGlowColor = 0xFFC21A;  // amber, as the turn border turns before it runs out
constexpr int kPulses = 2;

struct State {
    std::shared_ptr<Sprite> frame;
    Application* app = nullptr;
    double startMs = 0;
    double durationMs = 0;
    double strength = 0;
};

State& state() {
    static State s;
    return s;
}

// One edge: opaque along the picture's border, fading to nothing inwards.
std::shared_ptr<Quad> edge(double x, double y, double w, double h, bool horizontal, bool outerFirst) {
    auto quad = std::make_shared<Quad>(w, h, kGlowColor);
    quad->setPosition(x, y);
    // Corners: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
    const int inner[2] = {horizontal ? (outerFirst ? 2 : 0) : (outerFirst ? 1 : 0),
                          horizontal ? (outerFirst ? 3 : 1) : (outerFirst ? 3 : 2)};
    for (int corner : inner) {
        quad->setVertexAlpha(corner, 0);
    }
    quad->setTouchable(false);
    return quad;
}

std::shared_ptr<Sprite> makeFrame(const Stage& stage) {
    const double w = stage.stageWidth();
    const double h = stage.stageHeight();
    const double t = std::max(6.0, std::round(std::min(w, h) / 40));
    auto frame = std::make_shared<Sprite>();
    frame->setName("AttentionGlow");
    frame->setTouchable(false);
    frame->addChild(edge(0, 0, w, t, true, true));
    frame->addChild(edge(0, h - t, w, t, true, false));
    frame->addChild(edge(0, 0, t, h, false, true));
    frame->addChild(edge(w - t, 0, t, h, false, false));
    return frame;
}

void onFrame() {
    State& s = state();
    if (!s.app || !s.frame || s.app != Application::current()) {
        return;
    }
    const double elapsed = s.app->nowMs() - s.startMs;
    if (elapsed >= s.durationMs) {
        AttentionGlow::stop();
        return;
    }
    s.strength = std::pow(std::sin(std::numbers::pi * kPulses * elapsed / s.durationMs), 2);
    // Pulses never go fully dark in the middle: the edge stays in sight for the whole buzz.
    s.frame->setAlpha(0.25 + 0.75 * s.strength);
    Stage& stage = s.app->stage();
    if (s.frame->parent() != &stage) {
        stage.addChild(s.frame);
    } else if (stage.getChildIndex(s.frame.get()) != stage.numChildren() - 1) {
        stage.setChildIndex(s.frame.get(), stage.numChildren() - 1);  // above a popup opened since
    }
}

}  // namespace

void AttentionGlow::show(Application& app, double ms) {
    State& s = state();
    if (s.app && s.app != &app) {
        // The glow of an application that has gone (tests run one after another): start afresh.
        s.app = nullptr;
        s.frame = nullptr;
    }
    Stage& stage = app.stage();
    if (!s.frame || s.frame->width() != stage.stageWidth() || s.frame->height() != stage.stageHeight()) {
        if (s.frame) {
            s.frame->removeFromParent();
        }
        s.frame = makeFrame(stage);
    }
    // Listened to afresh every time: an application made where an ended one stood (tests run one after
    // another) has the same address but none of the old one's listeners.
    app.removeEventListenersOf(&s);
    app.addEventListener(
        Event::ENTER_FRAME, [](Event&) { onFrame(); }, &s);
    s.app = &app;
    s.startMs = app.nowMs();
    s.durationMs = std::max(1.0, ms);
    s.strength = 0;
    s.frame->setAlpha(0.25);
    stage.addChild(s.frame);
    app.backend().requestAttention();
    app.requestFrame();
}

bool AttentionGlow::showing() {
    const State& s = state();
    return s.app && s.app == Application::current() && s.frame && s.frame->parent() != nullptr;
}

double AttentionGlow::strength() {
    return showing() ? 0.25 + 0.75 * state().strength : 0;
}

void AttentionGlow::stop() {
    State& s = state();
    if (s.app && s.app == Application::current()) {
        if (s.frame) {
            s.frame->removeFromParent();
        }
        s.app->removeEventListenersOf(&s);
    }
    s.app = nullptr;
}

}  // namespace platform
