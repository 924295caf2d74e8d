/*
 * Keeps a clock text running from a device time that is read rarely and advanced by frame times.
 * readDeviceClock() sets the held time and puts the animation on the application's juggler; each
 * frame then goes through onFrame() to show(), which sets the label when the text differs. Leaving
 * the stage or destruction takes the animation off again.
 */
#include "game/screens/component/room/TimeLabel.h"

#include <cmath>
#include <cstdio>

#include "framework/util/Animation.h"
#include "framework/util/Layout.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/ui/Label.h"

namespace game {

namespace {

// A local static is created at first use, so the order of static initialisation does not matter.
TimeLabel::DeviceClock& deviceClock() {
    static TimeLabel::DeviceClock clock;
    return clock;
}

std::time_t now() {
    // No clock set means the system time.
    return deviceClock() ? deviceClock()() : std::time(nullptr);
}

}  // namespace

void TimeLabel::setDeviceClock(DeviceClock clock) {
    deviceClock() = std::move(clock);
}

std::string TimeLabel::hoursAndMinutes(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    // The longest text, such as "23:59", takes 6 bytes with its end mark.
    char text[8];
    std::snprintf(text, sizeof text, "%d:%02d", local.tm_hour, local.tm_min);
    return text;
}

TimeLabel::TimeLabel() {
    setName("TimeLabel");
    setTouchable(false);
    BitmapFontTextFormat format;
    format.font = FONT;
    format.size = framework::layoutScale(TEXT_SIZE);
    format.color = TEXT_COLOR;
    label_ = std::make_shared<platform::Label>();
    TextFormatManager::instance().tryUseBitmapFont(*label_, std::make_shared<AnyTextFormat>(format));
    label_->setTouchable(false);
    addChild(label_);
    animation_ = std::make_shared<framework::Animation>([this](double seconds) { onFrame(seconds); });
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { readDeviceClock(); }, this);
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event&) { stop(); }, this);
    if (platform::Application* app = platform::Application::current()) {
        activateListener_ = app->addEventListener(
            platform::Event::ACTIVATE,
            [this](platform::Event&) {
                // Off the stage the animation must not start; the time is read when the label
                // returns.
                if (stage()) {
                    readDeviceClock();
                }
            },
            this);
    }
}

TimeLabel::~TimeLabel() {
    stop();
    // The application can outlive the label, and the listener holds a plain `this`.
    if (activateListener_) {
        if (platform::Application* app = platform::Application::current()) {
            app->removeEventListener(activateListener_);
        }
    }
}

void TimeLabel::readDeviceClock() {
    time_ = static_cast<double>(now());
    show();
    // An activation on the stage can come here while the animation runs, which must not be added
    // twice.
    if (!running_) {
        if (platform::Application* app = platform::Application::current()) {
            app->juggler().add(animation_);
            running_ = true;
        }
    }
}

void TimeLabel::onFrame(double seconds) {
    time_ += seconds;
    show();
}

void TimeLabel::show() {
    std::string text = hoursAndMinutes(static_cast<std::time_t>(std::floor(time_)));
    if (text != text_) {
        text_ = std::move(text);
        label_->setText(text_);
    }
}

void TimeLabel::stop() {
    if (running_) {
        if (platform::Application* app = platform::Application::current()) {
            app->juggler().remove(animation_.get());
        }
        running_ = false;
    }
}

}  // namespace game
