#pragma once

#include <array>
#include <memory>

#include "framework/core/BusEvent.h"
#include "platform/app/Timer.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

namespace game {

// The header's five signal bars: how quickly the broadcast server answers its heartbeat. While on the stage
// each "ROOM_NETWORK_SIGNAL" (an answer time in milliseconds) shows 1 to 5 bars; a lost heartbeat (2000 ms
// or more) turns all five red and blinks them every 500 ms until a better answer comes.
class SignalLabel : public platform::Sprite {
  public:
    static constexpr int BAR_COUNT = 5;
    static constexpr double BAR_WIDTH = 4;
    static constexpr double BAR_STEP = 6;
    static constexpr std::uint32_t NORMAL_COLOR = 0x536E86;
    static constexpr std::uint32_t ALARM_COLOR = 0xFF0000;
    static constexpr double BLINK_MS = 500;

    // The bars for an answer time: 5 below 200 ms down to 0 (the alarm) from 2000 ms.
    static int strengthOf(long long milliseconds);

    SignalLabel();
    ~SignalLabel() override;

    // Shows an answer time; an absent value or 0 is ignored.
    void setSignal(const framework::Value& milliseconds);
    bool barVisible(int bar) const { return bars_[static_cast<std::size_t>(bar)]->visible(); }
    std::uint32_t barColor(int bar) const { return bars_[static_cast<std::size_t>(bar)]->color(); }
    int visibleBars() const;
    bool alarm() const { return blinkTimer_.isActive(); }

  private:
    void onAddedToStage();
    void onRemovedFromStage();
    void onSignal(const framework::BusEvent& event);
    void stopAlarm();

    std::array<std::shared_ptr<platform::Quad>, BAR_COUNT> bars_;
    platform::Timer blinkTimer_;
};

}  // namespace game
