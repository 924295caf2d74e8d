#pragma once

#include "framework/core/BusEvent.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "platform/ui/Control.h"
#include "platform/ui/Scale9Image.h"

namespace game {

// The older popup frame (one nine-slice picture with the close mark drawn in its corner), with the common
// behaviour of the popup bases: it keeps "HAS_POP_UP" and removes itself when the table is left passively.
class CommonPopUp : public platform::Control {
  public:
    // Sizes in design units.
    explicit CommonPopUp(double popUpWidth = 640, double popUpHeight = 420);
    ~CommonPopUp() override;

    int popUpWidth() const { return POPUP_WIDTH; }
    int popUpHeight() const { return POPUP_HEIGHT; }
    const DynamicHitAreaButtonPtr& closeButtonControl() const { return closeButton; }

  protected:
    virtual void removeFromStageHandler(platform::Event& e);
    virtual void addToStageHandler(platform::Event& e);
    virtual void onPassiveLeaveRoom();
    void initialize() override;
    virtual void closeButtonHandler(platform::Event& e);

    int POPUP_WIDTH = 0;
    int POPUP_HEIGHT = 0;
    DynamicHitAreaButtonPtr closeButton;
    std::shared_ptr<platform::Sprite> background;

  private:
    void onPassiveLeaveEvent(const framework::BusEvent& event);
    platform::ListenerId closeListener_ = 0;
};

}  // namespace game
