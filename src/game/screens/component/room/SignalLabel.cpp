#include "game/screens/component/room/SignalLabel.h"
#include "framework/core/DetachOwner.h"
#include "game/events/UIEventNames.h"

#include <cmath>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/util/Layout.h"
#include "platform/app/Application.h"

namespace game {

namespace {

constexpr const char* SIGNAL_EVENT = UIEventNames::ROOM_NETWORK_SIGNAL;

}  // namespace

int SignalLabel::strengthOf(long long milliseconds) {
    if (milliseconds < 200) {
        return 5;
    }
    if (milliseconds < 400) {
        return 4;
    }
    if (milliseconds < 700) {
        return 3;
    }
    if (milliseconds < 1200) {
        return 2;
    }
    if (milliseconds < 2000) {
        return 1;
    }
    return 0;
}

SignalLabel::SignalLabel() {
    setName("SignalLabel");
    setTouchable(false);
    const double base = framework::layoutScale(BAR_WIDTH * BAR_COUNT);
    for (int i = 0; i < BAR_COUNT; ++i) {
        const double height = framework::layoutScale(BAR_WIDTH * (i + 1));
        auto bar = std::make_shared<platform::Quad>(framework::layoutScale(BAR_WIDTH), height, NORMAL_COLOR);
        bar->setPosition(framework::layoutScale(BAR_STEP * i), base - height);
        bars_[static_cast<std::size_t>(i)] = bar;
        addChild(bar);
    }
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onAddedToStage(); }, this);
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event&) { onRemovedFromStage(); }, this);
}

SignalLabel::~SignalLabel() {
    stopAlarm();
    framework::detachOwner(this);
}

void SignalLabel::setSignal(const framework::Value& milliseconds) {
    if (!milliseconds.isNumber() || !std::isfinite(milliseconds.asNumber()) || milliseconds.asNumber() == 0) {
        return;
    }
    const auto t = static_cast<long long>(std::clamp(std::trunc(milliseconds.asNumber()), -1e12, 1e12));
    const int strength = strengthOf(t);
    if (strength > 0) {
        setVisible(true);
        stopAlarm();
        for (int i = 0; i < BAR_COUNT; ++i) {
            bars_[static_cast<std::size_t>(i)]->setVisible(i < strength);
        }
        return;
    }
    for (const auto& bar : bars_) {
        bar->setVisible(true);
        bar->setColor(ALARM_COLOR);
    }
    if (!blinkTimer_.isActive()) {
        if (platform::Application* app = platform::Application::current()) {
            blinkTimer_.setInterval(app->timers(), BLINK_MS, [this] { setVisible(!visible()); });
        }
    }
}

int SignalLabel::visibleBars() const {
    int n = 0;
    for (const auto& bar : bars_) {
        n += bar->visible() ? 1 : 0;
    }
    return n;
}

void SignalLabel::onAddedToStage() {
    if (framework::FrameworkContext* context = framework::FrameworkGlobal::context()) {
        context->addEventListener(SIGNAL_EVENT,
                                  framework::FrameworkContext::Listener(this, &SignalLabel::onSignal));
    }
}

void SignalLabel::onRemovedFromStage() {
    if (framework::FrameworkContext* context = framework::FrameworkGlobal::context()) {
        context->removeEventListener(SIGNAL_EVENT,
                                     framework::FrameworkContext::Listener(this, &SignalLabel::onSignal));
    }
    setVisible(true);
    stopAlarm();
    for (const auto& bar : bars_) {
        bar->setVisible(true);
    }
}

void SignalLabel::onSignal(const framework::BusEvent& event) {
    setSignal(event.data);
}

void SignalLabel::stopAlarm() {
    blinkTimer_.cancel();
    for (const auto& bar : bars_) {
        bar->setColor(NORMAL_COLOR);
    }
}

}  // namespace game
