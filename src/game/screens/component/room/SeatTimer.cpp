/*
 * Draws a turn border as a picture that a moving brush rubs out frame by frame. init() and
 * setCountdown() set the geometry and speeds that all timers share; the constructor builds the
 * pictures and fills the border through reset(). Coming onto the stage registers onFrame(), which
 * steps the colour, then the brush, then erases at the brush's place, until the brush is back at
 * the top middle. hide() stops the stepping, and its fade ends in reset(), so the same object can
 * be shown again.
 */
#include "game/screens/component/room/SeatTimer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/util/MainAtlas.h"
#include "platform/app/Application.h"

namespace game {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kFrameRate = 52;  // the configured rate, when no application runs
constexpr double kFadeSeconds = 0.5;

// Pixels, set by init().
struct Geometry {
    double width = 0;
    double height = 0;
    double inset = 0;  // the brush path, inside the outer edge
    double radius = 0;
    double left = 0;  // corner centres: x of the left and right ones, y of the top and bottom ones
    double right = 0;
    double top = 0;
    double bottom = 0;
    double perimeter = 0;
};

// One copy for all timers. Its zeros stand until init() runs, and setCountdown() then works out
// speeds of 0.
Geometry& geometry() {
    static Geometry g;
    return g;
}

double frameRate() {
    platform::Application* app = platform::Application::current();
    return app ? app->frameRate() : kFrameRate;
}

}  // namespace

void SeatTimer::init() {
    Geometry& g = geometry();
    g.width = framework::layoutScale(124);
    g.height = framework::layoutScale(180);
    g.inset = framework::layoutScale(4);
    g.radius = framework::layoutScale(12);
    g.left = framework::layoutScale(16);
    g.right = framework::layoutScale(108);
    g.top = framework::layoutScale(16);
    g.bottom = framework::layoutScale(164);
    // The straights between the corner centres plus four quarter circles. In design units: (92 +
    // 148) * 2 + 4 * 18.85, about 555.4.
    g.perimeter = ((g.right - g.left) + (g.bottom - g.top)) * 2 + 4 * (kPi / 2 * g.radius);
    // The speeds depend on the perimeter, so they are worked out again for the time already set; a
    // setCountdown() made before init() is not lost.
    setCountdown(sCountdown);
}

void SeatTimer::setCountdown(double seconds) {
    // Written as a negation so that NaN also falls back to the default.
    if (!(seconds > 0)) {
        framework::Logger::getLogger<SeatTimer>()->info("turn time ", seconds, ": the default 20 s stays");
        seconds = DEFAULT_COUNTDOWN;
    }
    sCountdown = seconds;
    // Distance per frame. For 20 s at 52 frames a second the lap takes 1040 frames, about 0.53
    // units each. The frame rate is read here only, so a later change of it needs another call.
    sLineSpeed = geometry().perimeter / (seconds * frameRate());
    // Arc length over radius gives the angle, so the brush keeps its pace in the corners. The
    // check avoids a division by zero before init().
    sAngularSpeed = geometry().radius > 0 ? sLineSpeed / geometry().radius : 0;
    // The tint has 510 levels to run through in half the lap. At 52 frames a second half of 20 s
    // is 520 frames, enough for steps of 1. Any other time takes steps of 2, done in 256 frames,
    // or about 5 s.
    sColorStep = seconds == DEFAULT_COUNTDOWN ? 1 : 2;
}

SeatTimer::SeatTimer() {
    setTouchable(false);
    const Geometry& g = geometry();
    // The canvas and the brush are never children of the timer; they are only drawn into the
    // border picture.
    canvas_ = std::make_shared<platform::Image>(MainAtlas::texture("room-seat-timer-canvas"),
                                                "room-seat-timer-canvas", g.width, g.height);
    brush_ = std::make_shared<platform::Image>(MainAtlas::texture("room-seat-timer-brush"),
                                               "room-seat-timer-brush");
    // With the pivot in the middle, the brush sits centred on its path and turns around that
    // point.
    brush_->setPivotX(brush_->imageWidth() / 2);
    brush_->setPivotY(brush_->imageHeight() / 2);
    if (platform::Application* app = platform::Application::current()) {
        border_ = platform::RenderTexture::create(app->backend().renderDevice(), g.width, g.height);
    }
    if (!border_) {
        framework::Logger::getLogger<SeatTimer>()->error("no border picture: the turn timer draws nothing");
    }
    borderImage_ = std::make_shared<platform::Image>(border_, "seat timer border", g.width, g.height);
    borderImage_->setVisible(border_ != nullptr);
    addChild(borderImage_);
    // Draws the canvas and tints the border image, so it must come after both are made.
    reset();
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onAddedToStage(); }, this);
}

SeatTimer::~SeatTimer() {
    // The executor and the juggler hold callbacks with a bare pointer to this timer, so both must
    // let go of it here.
    framework::TaskExecutor::instance().removeEnterframeCallbacksOf(this);
    if (fade_) {
        if (platform::Application* app = platform::Application::current()) {
            app->juggler().remove(fade_.get());
        }
    }
}

bool SeatTimer::running() const {
    return framework::TaskExecutor::instance().hasEnterframeCallback(
        framework::FrameCallback(const_cast<SeatTimer*>(this), &SeatTimer::onFrame));
}

void SeatTimer::onAddedToStage() {
    // A finished fade leaves the alpha at 0.
    setAlpha(1);
    const framework::FrameCallback step(this, &SeatTimer::onFrame);
    auto& executor = framework::TaskExecutor::instance();
    // The step must not be registered twice: two steps a frame would use up the border in half the
    // time.
    if (!executor.hasEnterframeCallback(step)) {
        executor.addEnterframeCallback(step);
    }
}

void SeatTimer::hide() {
    framework::TaskExecutor::instance().removeEnterframeCallback(
        framework::FrameCallback(this, &SeatTimer::onFrame));
    platform::Application* app = platform::Application::current();
    if (!app) {
        return;
    }
    // The tween takes a shared pointer to its target, so the timer must itself be owned by a
    // shared_ptr.
    auto self = std::static_pointer_cast<SeatTimer>(shared_from_this());
    if (!fade_) {
        fade_ = std::make_shared<platform::Tween>(self, kFadeSeconds);
    } else {
        // The one tween is reused. It leaves the juggler before its reset, so a second hide()
        // during a fade starts the half second afresh.
        app->juggler().remove(fade_.get());
        fade_->reset(self, kFadeSeconds);
    }
    fade_->fadeTo(0).setOnComplete([this] {
        removeFromParent();
        reset();
    });
    app->juggler().add(fade_);
}

void SeatTimer::onFrame() {
    stepColor();
    stepBrush();
    drawBrush();
    // Checked after drawing, so the brush still erases at its last place.
    if (pathPhase_ == STOP) {
        framework::TaskExecutor::instance().removeEnterframeCallback(
            framework::FrameCallback(this, &SeatTimer::onFrame));
    }
}

void SeatTimer::stepColor() {
    // The colour stands still while the brush is in the right half or on the middle line, which
    // covers the start. It changes once the brush has passed the bottom middle.
    if (brushX_ >= geometry().width / 2) {
        return;
    }
    const int step = sColorStep;
    if (colorPhase_ == GREEN_TO_YELLOW) {
        red_ = std::min<std::uint32_t>(255, red_ + step);
        if (red_ >= 255) {
            red_ = 255;
            green_ = 255;
            colorPhase_ = YELLOW_TO_RED;
        }
    } else if (colorPhase_ == YELLOW_TO_RED) {
        // The value is unsigned, so it is compared before subtracting: from 1 with a step of 2 it
        // goes to 0 instead of wrapping round.
        green_ = green_ > static_cast<std::uint32_t>(step) ? green_ - step : 0;
        if (green_ == 0) {
            colorPhase_ = 0;
        }
    }
}

void SeatTimer::stepBrush() {
    const Geometry& g = geometry();
    // Each leg ends by snapping to its exact end point. The overshoot is dropped, not carried into
    // the next leg, so errors do not add up but a lap can take a few frames more than calculated.
    switch (pathPhase_) {
        case TOP_RIGHT:
            brushX_ += sLineSpeed;
            if (brushX_ >= g.right) {
                brushX_ = g.right;
                pathPhase_ = TOP_RIGHT_ROUND;
            }
            break;
        case TOP_RIGHT_ROUND:
            // The angle grows through all four corners, from 0 to a full turn, and also serves as
            // the brush's rotation. Each corner subtracts the angle at which it begins.
            angle_ += sAngularSpeed;
            if (angle_ >= kPi / 2) {
                angle_ = kPi / 2;
                brushX_ = g.right + g.radius;
                brushY_ = g.top;
                pathPhase_ = RIGHT;
            } else {
                brushX_ = g.right + g.radius * std::sin(angle_);
                brushY_ = g.top - g.radius * std::cos(angle_);
            }
            break;
        case RIGHT:
            brushY_ += sLineSpeed;
            if (brushY_ >= g.bottom) {
                brushY_ = g.bottom;
                pathPhase_ = BOTTOM_RIGHT_ROUND;
            }
            break;
        case BOTTOM_RIGHT_ROUND:
            angle_ += sAngularSpeed;
            if (angle_ >= kPi) {
                angle_ = kPi;
                brushX_ = g.right;
                brushY_ = g.bottom + g.radius;
                pathPhase_ = BOTTOM;
            } else {
                // Halfway round, at 3π/4, both cosine and sine are 0.707: in units x is 108 + 8.5
                // and y is 164 + 8.5.
                brushX_ = g.right + g.radius * std::cos(angle_ - kPi / 2);
                brushY_ = g.bottom + g.radius * std::sin(angle_ - kPi / 2);
            }
            break;
        case BOTTOM:
            brushX_ -= sLineSpeed;
            if (brushX_ <= g.left) {
                brushX_ = g.left;
                pathPhase_ = BOTTOM_LEFT_ROUND;
            }
            break;
        case BOTTOM_LEFT_ROUND:
            angle_ += sAngularSpeed;
            if (angle_ >= 3 * kPi / 2) {
                angle_ = 3 * kPi / 2;
                // The inset equals the left centre less the radius, 16 − 12 = 4 units, so the
                // corner meets the straight without a jump.
                brushX_ = g.inset;
                brushY_ = g.bottom;
                pathPhase_ = LEFT;
            } else {
                brushX_ = g.left - g.radius * std::sin(angle_ - kPi);
                brushY_ = g.bottom + g.radius * std::cos(angle_ - kPi);
            }
            break;
        case LEFT:
            brushY_ -= sLineSpeed;
            if (brushY_ <= g.top) {
                brushY_ = g.top;
                pathPhase_ = TOP_LEFT_ROUND;
            }
            break;
        case TOP_LEFT_ROUND:
            angle_ += sAngularSpeed;
            if (angle_ >= 2 * kPi) {
                angle_ = 2 * kPi;
                brushX_ = g.left;
                brushY_ = g.inset;
                pathPhase_ = TOP_LEFT;
            } else {
                brushX_ = g.left - g.radius * std::cos(angle_ - 3 * kPi / 2);
                brushY_ = g.top - g.radius * std::sin(angle_ - 3 * kPi / 2);
            }
            break;
        case TOP_LEFT:
            brushX_ += sLineSpeed;
            if (brushX_ >= g.width / 2) {
                brushX_ = g.width / 2;
                pathPhase_ = STOP;
            }
            break;
        default:
            break;
    }
}

void SeatTimer::drawBrush() {
    brush_->setPosition(brushX_, brushY_);
    brush_->setRotation(angle_);
    // The tint is set on the image that shows the picture, so all that is left of the border
    // changes colour at once.
    borderImage_->setColor(color());
    if (border_) {
        border_->draw(*brush_);
    }
}

void SeatTimer::reset() {
    const Geometry& g = geometry();
    brushX_ = g.width / 2;
    brushY_ = g.inset;
    angle_ = 0;
    red_ = 0;
    green_ = 255;
    blue_ = 0;
    pathPhase_ = TOP_RIGHT;
    colorPhase_ = GREEN_TO_YELLOW;
    borderImage_->setColor(color());
    if (border_) {
        // Erase mode must be off while the whole border is drawn again, and on afterwards, because
        // drawBrush() relies on it to rub out instead of paint.
        border_->setEraseMode(false);
        border_->drawBundled([this] {
            border_->clear();
            border_->draw(*canvas_);
        });
        border_->setEraseMode(true);
    }
}

}  // namespace game
