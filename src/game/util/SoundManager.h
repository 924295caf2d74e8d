#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class SoundPlayer;
}

namespace game {

// The embedded sound effects: each is the file "sound/" + name + ".wav" of the application folder, decoded
// at its first play and kept. The volume comes from "SYSTEM.VOLUMN" at the first play; the turn alert plays
// Alert and then Clock (with a vibration when "SYSTEM.SHOCK_SWITCH" is on).
class SoundManager {
  public:
    // The thirty sounds, by their asset names.
    static constexpr const char* ButtonClick = "ButtonClick";
    static constexpr const char* SwitchPage = "SwitchPage";
    static constexpr const char* Alert = "Alert";
    static constexpr const char* Clock = "Clock";
    static constexpr const char* Fold = "Fold";
    static constexpr const char* Check = "Check";
    static constexpr const char* Call = "Call";
    static constexpr const char* Raise = "Raise";
    static constexpr const char* Applause = "Applause";
    static constexpr const char* YouWin = "YouWin";
    static constexpr const char* MovingChips = "MovingChips";
    static constexpr const char* DealUserCard = "DealUserCard";
    static constexpr const char* DealPublicCard = "DealPublicCard";
    static constexpr const char* ShowCard = "ShowCard";
    static constexpr const char* ShowHandCard = "ShowHandCard";
    static constexpr const char* WheelTick = "WheelTick";
    static constexpr const char* SlotWin = "SlotWin";
    static constexpr const char* LevelUp = "LevelUp";
    static constexpr const char* PourWater = "PourWater";
    static constexpr const char* Hammer = "Hammer";
    static constexpr const char* Tomato = "Tomato";
    static constexpr const char* Toast = "Toast";
    static constexpr const char* Bomb = "Bomb";
    static constexpr const char* Kiss = "Kiss";
    static constexpr const char* Flower = "Flower";
    static constexpr const char* Dog = "Dog";
    static constexpr const char* FireCracker = "FireCracker";
    static constexpr const char* WineBottle = "WineBottle";
    static constexpr const char* FunnyBrush = "FunnyBrush";
    static constexpr const char* Pai = "Pai";

    // The sound of a thrown prop, 1 to 12; nullptr for another id.
    static const char* propSound(int propId);

    // Alert 500 ms into the turn and Clock at 70 % of `turnSeconds`.
    static void playAlertSound(double turnSeconds = 20);
    static void cancelAlertSound();
    static void playSound(const std::string& soundClass);
    static void playButtonClickSound();
    static void playSwitchPageSound();
    // 0 to 100.
    static void setVolumn(int val);
    static void cleanUp() { cancelAlertSound(); }

    // The volume of the next play, 0 to 1; none before the first play or volume change.
    static std::optional<double> volume();
    // Called with each sound's name as it is started (diagnostics and tests).
    static void setPlayObserver(std::function<void(const std::string&, double volume)> observer);
    // The device vibration of the second alert step; without one set, the native device service's
    // `vibrate`.
    static void setVibrate(std::function<void(int ms)> vibrate);
    // Drops the player, the decoded sounds and the pending alert (test harness only).
    static void reset();

  private:
    static void onAlertTimer();
};

}  // namespace game
