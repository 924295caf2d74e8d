#pragma once

#include <memory>
#include <string>

#include "framework/core/Value.h"
#include "game/screens/component/common/NoScaleButton.h"
#include "game/util/TouchHelper.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"

namespace platform {
class Image;
class Label;
}  // namespace platform

namespace game {

class RoomScreenContext;
class SuperLottoPanel;
class SuperLottoPanelTitle;

// The lotto button of the table's lower-right slot: the pool on a bar (200 × 33 design units) under a title
// tab, lit while the player holds a ticket for the current hand, with a shine run at each confirmed ticket.
// A tap slides the buy panel up out of it; while the panel is open a tap anywhere else (the panel's details
// button counts as elsewhere), on the stage or on the table's background, closes it. It builds its parts at
// its first showing and from then on follows the pool and the ticket for the rest of the run.
class SuperLottoIcon : public platform::Sprite {
  public:
    static constexpr double BAR_WIDTH = 200;
    static constexpr double BAR_HEIGHT = 33;
    static constexpr double SLIDE_SECONDS = 0.3;
    static constexpr double SLIDE_DELAY = 0.05;

    explicit SuperLottoIcon(RoomScreenContext& screen);
    ~SuperLottoIcon() override;

    // Opens or closes the buy panel, sliding when `animation` is set; nothing when it already is so, and
    // only the flag before the button is built.
    void setChecked(bool value, bool animation = true);
    bool checked() const { return checked_; }
    bool isChecked() const { return checked_; }
    bool light() const { return light_; }
    void setLight(bool value);

    RoomScreenContext& screen() const { return screen_; }
    bool built() const { return button_ != nullptr; }
    NoScaleButton* button() const { return button_.get(); }
    SuperLottoPanel* panel() const { return panel_.get(); }
    platform::Sprite* panelClip() const { return panelClip_.get(); }
    std::string poolText() const;
    // The parts of a shine run while it is under way.
    bool shining() const;
    platform::Image* spark() const { return spark_.get(); }
    // The tabs each skin shows now (none while the panel is open).
    SuperLottoPanelTitle* defaultTab() const;
    SuperLottoPanelTitle* downTab() const;

  private:
    void build();
    void playLight();
    void endShine();
    void refreshSkins();
    void setTouchArea(bool barOnly);
    void onPool(const framework::Value& value);
    void onCurrentBuy(const framework::Value& value);
    void onTriggered();
    void listenOutside(bool listen);
    void onOutsideTouch(platform::TouchEvent& event, platform::DisplayObject* source, TouchHelper& helper);
    void finishClosing();
    double shownY() const;

    RoomScreenContext& screen_;
    bool checked_ = false;
    bool light_ = false;
    bool tabsShown_ = true;
    bool firstCurrentBuy_ = true;
    NoScaleButtonPtr button_;
    std::shared_ptr<platform::Sprite> defaultSkin_, downSkin_;
    std::shared_ptr<platform::DisplayObject> darkBar_, lightBar_, downBar_;
    std::shared_ptr<SuperLottoPanelTitle> darkTab_, lightTab_, darkDownTab_;
    std::shared_ptr<platform::Label> pool_;
    std::shared_ptr<platform::Image> fastStreak_, slowStreak_, spark_;
    std::shared_ptr<platform::Sprite> panelClip_;
    std::shared_ptr<SuperLottoPanel> panel_;
    TouchHelper stageHelper_, backgroundHelper_;
    platform::ListenerId stageListener_ = 0, backgroundListener_ = 0;
    std::weak_ptr<platform::DisplayObject> stageRef_, backgroundRef_;
};

}  // namespace game
