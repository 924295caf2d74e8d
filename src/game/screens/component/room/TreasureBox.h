#pragma once

#include <array>
#include <memory>
#include <string>

#include "framework/core/Value.h"
#include "framework/core/service/HttpReply.h"
#include "game/data/room/LoginSuccData.h"
#include "game/util/TouchHelper.h"
#include "platform/app/Timer.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"

namespace platform {
class Label;
class Quad;
}  // namespace platform

namespace game {

class SparkStar;

// The timed chip reward of the table's lower-right slot. While the player sits it counts the seconds down
// to the next reward; at zero it opens and sparkles, and a tap claims the reward from the web CGI, which
// answers with the next countdown and reward until none is left. The web CGI keeps its own count: the box
// tells it of every sit-down and stand-up and takes the remaining time from its replies.
class TreasureBox : public platform::Sprite {
  public:
    static constexpr double BOX_SIZE = 64;
    static constexpr double LABEL_SIZE = 20;
    static constexpr std::uint32_t LABEL_COLOR = 0xC2D2E9;
    static constexpr double TICK_MS = 1000;
    static constexpr const char* NOT_REWARD_KEY = "ROOM.TREASURE_BOX_NOT_REWARD";

    enum class Look { Finished, Ready, Counting, Paused };

    // The player's "RoomAct" is 1 and the table is a cash table (room type 1).
    static bool checkEnabled(const LoginSuccData& record);

    TreasureBox();
    ~TreasureBox() override;

    int remainTime() const { return remainTime_; }
    void setRemainTime(int seconds);
    bool isFinished() const { return finished_; }
    void setIsFinished(bool finished);
    bool isSitDown() const { return seated_; }
    void setIsSitDown(bool seated);
    const std::string& reward() const { return reward_; }
    // Stops and resets the countdown timer, if any.
    void clearTimer();

    Look look() const { return look_; }
    bool timerRunning() const { return timer_.isActive(); }
    bool claiming() const { return claiming_; }
    // The countdown text ("02:05"), and whether it shows.
    std::string countdownText() const;
    bool countdownVisible() const;
    // The picture of the current look.
    const std::string& pictureName() const { return pictureName_; }
    bool starsVisible() const;
    // What a recognised tap does (the click sound, then a claim or a notice).
    void tap();

  private:
    void onAddedToStage();
    void onRemovedFromStage();
    void onTouch(platform::TouchEvent& event);
    void onSeatId(const framework::Value& value);
    void onTick();
    void redraw();
    void startTimer();
    void post(const char* act);
    void requestGet();
    void requestReward();
    void onGetReply(const framework::HttpReply& reply);
    void onRewardReply(const framework::HttpReply& reply);
    void setLook(Look look);

    int remainTime_ = -1;
    std::string reward_;
    bool finished_ = false;
    bool seated_ = false;
    bool claiming_ = false;  // a "reward" post awaits its answer
    platform::Timer timer_;
    Look look_ = Look::Ready;
    std::string pictureName_;
    std::shared_ptr<platform::Quad> hitArea_;
    std::shared_ptr<platform::Image> normal_, ready_, done_;
    std::array<std::shared_ptr<SparkStar>, 3> stars_;
    std::shared_ptr<platform::Label> label_;
    TouchHelper touchHelper_;
    platform::ListenerId touchListener_ = 0;
};

}  // namespace game
