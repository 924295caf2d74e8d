#pragma once

#include <memory>
#include <string>

#include "framework/core/BusEvent.h"
#include "framework/core/Value.h"
#include "platform/ui/Control.h"

namespace platform {
class Image;
class Label;
class Sprite;
}  // namespace platform

namespace game {

class DynamicHitAreaButton;
class GameBackground;
class HeaderSmallButton;
class Juhua;
class Knockout;
class MatchTabBar;
class PhotoLoader;

// The "matchHall" screen: knockout matches. A title bar with return and refresh, the player's own card and
// the tab bar along the bottom, and in the middle the knockout cards, a spinner while the list loads or a
// one-line tip when there is no match. It keeps no data of its own: it raises the match-hall controller's
// tab and refresh requests and shows what that controller publishes. A card's start button logs in to the
// match's table ("PREPARE_LOGIN_ROOM", enterFrom 3) and slides to the game room one frame later.
//
// Created once by the game root and kept for the whole run; built the first time it shows. The first
// arrival selects the default tab; every later one refreshes the tab last selected.
class MatchHallScreen : public platform::Control {
  public:
    // Design units.
    static constexpr double HEADER_INSET = 8;
    static constexpr double TITLE_WIDTH = 176;
    static constexpr double TITLE_HEIGHT = 64;
    static constexpr double PHOTO_FRAME_SIZE = 54;
    static constexpr double PHOTO_SIZE = 50;
    static constexpr double PHOTO_INSET = 8;
    static constexpr double CARD_TEXT_X = 82;
    static constexpr double CARD_TEXT_MARGIN = 90;
    static constexpr double NAME_FIT_MARGIN = 4;

    MatchHallScreen();
    ~MatchHallScreen() override;

    // How many times the screen has been put on the stage.
    int appearanceCount() const { return appearanceCount_; }

    HeaderSmallButton* returnButton() const { return returnButton_.get(); }
    HeaderSmallButton* refreshButton() const { return refreshButton_.get(); }
    MatchTabBar* tabBar() const { return tabBar_.get(); }
    DynamicHitAreaButton* ownCard() const { return ownCardButton_.get(); }
    platform::Label* nameLabel() const { return nameLabel_.get(); }
    platform::Label* chipLabel() const { return chipLabel_.get(); }
    PhotoLoader* photo() const { return photo_.get(); }
    platform::Label* titleLabel() const { return title_.get(); }
    // The middle views; each is on the screen only while shown.
    Knockout* knockout() const { return knockout_.get(); }
    Juhua* spinner() const { return juhua_.get(); }
    platform::Label* notFoundTip() const { return notFoundTip_.get(); }
    bool isShown(const platform::DisplayObject* view) const;

  protected:
    void initialize() override;

  private:
    // Building.
    void buildHeader();
    void buildBottomRow();
    void buildMiddle();
    void addWatchers();
    void layoutOwnCard();

    // Stage and navigator.
    void onAddedToStage();
    void onRemovedFromStage();
    void onTransitionStart();
    void onTransitionComplete();
    void onBackKey();

    // Actions.
    void clearMiddle();
    void show(const std::shared_ptr<platform::DisplayObject>& view);
    void remove(const std::shared_ptr<platform::DisplayObject>& view);
    void onTabChange();
    void refresh();
    void onReturn();
    void onOwnCard();
    void onEnterRoom(const framework::BusEvent& e);

    // Watchers.
    void onLoading(const framework::Value& value);
    void onMatchData(const framework::Value& value);
    void onNick(const framework::Value& value);
    void onMoney(const framework::Value& value);
    void onPicture(const framework::Value& value);

    std::shared_ptr<GameBackground> background_;
    std::shared_ptr<HeaderSmallButton> returnButton_, refreshButton_;
    std::shared_ptr<platform::Image> titlePlate_;
    std::shared_ptr<platform::Label> title_;
    std::shared_ptr<platform::Sprite> ownCard_;
    std::shared_ptr<DynamicHitAreaButton> ownCardButton_;
    std::shared_ptr<platform::Image> photoFrame_;
    std::shared_ptr<PhotoLoader> photo_;
    std::shared_ptr<platform::Label> nameLabel_, chipLabel_;
    std::shared_ptr<MatchTabBar> tabBar_;
    std::shared_ptr<Juhua> juhua_;
    std::shared_ptr<platform::Label> notFoundTip_;
    std::shared_ptr<Knockout> knockout_;
    double labelWidth_ = 0;  // of the name and chip labels
    int appearanceCount_ = 0;
    bool navigatorHooked_ = false;
};

}  // namespace game
