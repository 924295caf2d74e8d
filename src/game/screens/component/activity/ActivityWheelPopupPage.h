#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace framework {
class Animation;
}

namespace game {

class Wheel;

// The wheel of fortune's modal popup. It shows the spins left, and at a tap of its turn button spends one:
// the web CGI chooses the prize while the wheel speeds up and turns at full speed; the wheel then slows down
// to rest on that prize's sector, the prize is announced, the lamps flash and the prize joins a short
// history. Prize 12 is one more spin. The server decides everything; the popup only counts down its own
// display of the spins left and turns the wheel.
//
// Raises platform::Event::COMPLETE on itself when no spin is left: the count loaded at opening is 0 or less,
// the server answers a spin with "0", or a spin that did not win the extra spin ends with no spin left.
class ActivityWheelPopupPage : public platform::Control {
  public:
    static constexpr double POPUP_WIDTH = 856;
    static constexpr double POPUP_HEIGHT = 472;
    static constexpr double MAX_SPEED = 480;        // degrees per second
    static constexpr double SPEED_UP_TIME = 1;      // seconds
    static constexpr double MAX_SPEED_TIME = 2000;  // ms of full speed at least
    static constexpr int EXTRA_SPIN_REWARD = 12;
    static constexpr double EXTRA_SPIN_WAIT_MS = 2000;
    static constexpr double EXTRA_SPIN_BLINK_MS = 500;
    static constexpr double EXTRA_SPIN_SHOWN_MS = 200;
    static constexpr int EXTRA_SPIN_BLINKS = 2;
    static constexpr int FLASH_CYCLES = 6;
    static constexpr double LIGHT_TIME = 120;      // ms
    static constexpr double LIGHT_INTERVAL = 400;  // ms
    static constexpr int LAMPS = 24;
    static constexpr double REWARD_HISTORY_ROW_HEIGHT = 72;
    static constexpr int HISTORY_ROWS = 3;

    enum class Phase { Idle, SpeedUp, FullSpeed, SlowDown };

    ActivityWheelPopupPage();
    ~ActivityWheelPopupPage() override;

    // Opens the popup (modal, centred, growing in) and loads the spins left.
    void show();
    // Shrinks the popup away and removes it; a spin under way goes on unseen.
    void hide();
    // The spins left that a "GetCanPlayTimes" reply says: a number, blanks and line ends around it
    // allowed; none for anything else. The home page's wheel icon reads the reply the same way.
    static std::optional<double> spinsLeftOf(const std::string& reply);

    // Forgets the prizes shown in the history at once and shows the rules again (a new account or a new
    // day). A spin under way goes on: the prize the server granted is still announced when it stops.
    void clearRewardHistory();
    // Stops a running spin where it stands, without a prize; an extra spin still waiting to be shown is
    // dropped with it (the next opening loads the count).
    void stopAnimation();

    // The source of u in [0, 1) that places the stop inside the prize's sector; uniform by default.
    void setRandomSource(std::function<double()> source);

    // What the popup shows and where its spin is.
    const std::string& leftTimesText() const { return leftTimes_->text(); }
    bool leftTimesVisible() const { return leftTimes_->visible(); }
    bool isInAnimation() const { return isInAnimation_; }
    Phase phase() const { return phase_; }
    bool extraSpinPending() const { return extraSpin_ != nullptr; }
    platform::Button& turnButton() const { return *turnButton_; }
    platform::Button& closeButton() const { return *closeButton_; }
    Wheel& wheel() const { return *wheel_; }
    bool rulesVisible() const;
    // The history's rows, oldest first, a row fading out included; their texts.
    std::size_t rewardHistoryCount() const { return rewardHistoryImageVec_.size(); }
    std::vector<std::string> rewardHistoryTexts() const;
    const std::vector<std::shared_ptr<platform::Image>>& rewardHistoryImages() const {
        return rewardHistoryImageVec_;
    }
    // Lamp i (0 at the top, clockwise every 15 degrees) shows its lit picture.
    bool lampLit(int i) const;
    bool lampsFlashing() const { return flash_ != nullptr; }

  protected:
    // Lays out the texts, which are measured on the stage.
    void draw() override;

  private:
    struct Lamp {
        std::shared_ptr<platform::Image> dark, light;
    };

    void build();
    void buildPanels();
    void buildWheelArea();
    void layoutCountLine();

    // The count of spins left, read back from its label: a text that is no number counts as 0.
    double leftTimes() const;
    void setLeftTimes(double count);
    void refreshTurnButton();
    void dispatchComplete();

    void loadLeftTimes();
    void onLeftTimesReply(const std::string& reply);
    void onTurnButtonTriggered();
    void onPlayReply(unsigned spin, const std::optional<std::string>& reply);

    void startAnimation();
    void stopSpin();
    void spinStep(double dt);
    void setRewardAndSlowDown(int rewardId);
    void startSlowDown();
    void onStopped();
    void announceReward();

    void startExtraSpin();
    void extraSpinStep(double dt);
    void finishExtraSpin();

    void startFlash();
    void flashStep(double dt);
    void lightLamps(bool red, bool yellow);

    void addRewardHistory();
    void removeOldestRow();
    void setRulesVisible(bool visible);
    void stopTweens(const std::shared_ptr<platform::DisplayObject>& object);

    void openAnimation();
    void keepCentred();

    // Parts.
    std::shared_ptr<Wheel> wheel_;
    std::shared_ptr<platform::Label> leftTimes_, leftTimesLabel_, topDesc_, ruleTitle_, ruleContent_;
    std::shared_ptr<platform::DisplayObject> timesBackground_, lowerTextArea_;
    std::shared_ptr<platform::Button> turnButton_, closeButton_;
    std::array<Lamp, LAMPS> lamps_;
    std::vector<std::shared_ptr<platform::Image>> rewardHistoryImageVec_;
    std::vector<std::shared_ptr<platform::Label>> rewardHistoryLabelVec_;
    std::size_t leavingRows_ = 0;  // the oldest rows still fading out

    bool closing_ = false;  // shrinking away

    // The spin.
    bool isInAnimation_ = false;
    Phase phase_ = Phase::Idle;
    double speed_ = 0;
    double maxSpeedTime_ = MAX_SPEED_TIME;
    std::optional<double> destRotation_;  // degrees; during the slow-down, the angle still to go
    double slowDownFrom_ = 0;             // the wheel's angle when the slow-down began (degrees)
    double slowDownAngle_ = 0;            // R
    double slowDownTime_ = 0;             // T, seconds
    double slowDownElapsed_ = 0;
    int rewardWheelIndex_ = -1;
    std::optional<std::string> rewardToDisplay_;
    unsigned spinSerial_ = 0;  // a Play reply belongs to the spin it was sent for
    unsigned openSerial_ = 0;  // a count reply belongs to the opening it was asked at
    std::shared_ptr<framework::Animation> spin_;
    std::function<double()> random_;

    // The extra spin's wait and blinking, and the lamp flash.
    std::shared_ptr<framework::Animation> extraSpin_;
    double extraSpinElapsed_ = 0;
    std::shared_ptr<framework::Animation> flash_;
    int flashTimes_ = 0;
    double lastFlashTime_ = 0;
};

}  // namespace game
