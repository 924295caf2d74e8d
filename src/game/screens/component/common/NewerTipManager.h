#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/BusEvent.h"
#include "game/screens/component/common/NewerTipItem.h"
#include "platform/app/Timer.h"
#include "platform/geom/Rectangle.h"
#include "platform/ui/ScreenNavigator.h"

namespace game {

// Decides which newbie tips exist (the language's "COMMON.NEWER_TIP_TEXT"), which are done (the cookie
// "NEWER_TIP_FINISHED_IDS"), when a screen's tips run and for how long each shows: one every 4 s, each for
// 3 s, 1 s after a screen change or 3 s after the table's loading overlay has gone.
class NewerTipManager {
  public:
    static constexpr double timerInterval = 4;
    static constexpr double duration = 3;
    static constexpr double defaultDelay = 1;
    static constexpr double gameRoomDelay = 3;

    NewerTipManager();
    ~NewerTipManager();

    static NewerTipManager& instance();
    static std::string formatCookieID(const std::string& screenName, const std::string& id);

    // The navigator whose screens the tips belong to; the game root hands it over before initialize.
    void setScreenNavigator(std::shared_ptr<platform::ScreenNavigator> navigator);
    void initialize();
    void registerNewerTip(const std::string& screenName, const std::string& id, const std::string& direction,
                          const platform::DisplayObjectPtr& button = nullptr,
                          std::optional<platform::Rectangle> bounds = std::nullopt);
    void finishNewerTip(const std::string& screenName, const std::string& id);

    bool isFinished() const { return _isFinished; }
    void setIsFinished(bool finished);
    const std::string& finishedIDs() const { return _finishedIDs; }
    void setFinishedIDs(const std::string& ids);
    // Whether the cookie id is one of the finished list's entries (the whole id, not a part of another).
    bool isTipFinished(const std::string& cookieId) const;

    // Where bubbles are shown: the active screen, else the stage.
    platform::DisplayObjectContainer* tipLayer() const;

    // The unfinished tips of a screen, in order (nullptr when none).
    const std::vector<std::unique_ptr<NewerTipItem>>* tipsOf(const std::string& screenName) const;

  private:
    void onTransitionStart();
    void onTransitionComplete();
    void onShowLabelLoading(const framework::BusEvent&);
    void onRemoveLabelLoading(const framework::BusEvent&);
    void start();
    void onDelay();
    void tick();
    void moveOn();
    void clearUp();
    NewerTipItem* findTip(const std::string& screenName, const std::string& id) const;
    std::string activeScreen() const;

    bool _isFinished = true;
    double _delay = defaultDelay;
    std::string _finishedIDs;
    std::map<std::string, std::vector<std::unique_ptr<NewerTipItem>>> _dataProvider;
    NewerTipItem* _currentItem = nullptr;
    NewerTipItem* _nextItem = nullptr;
    platform::Timer repeatTimer_;
    platform::Timer delayTimer_;
    std::weak_ptr<platform::ScreenNavigator> navigator_;
};

}  // namespace game
