#pragma once

#include <memory>
#include <vector>

#include "framework/core/Value.h"
#include "game/screens/component/common/DefaultPopUp.h"

namespace framework {
struct BusEvent;
}
namespace platform {
class Button;
class Image;
class Label;
class Sprite;
}  // namespace platform

namespace game {

class DealerSelector;
class DealerSpark;

// The dealer picker: a modal popup with the carousel of the dealers the server offers, the centred dealer's
// name, description and price below it, page dots, a turning spark behind the centred dealer, two arrows
// and Confirm. Confirm asks for the centred dealer (through the room controller) unless he is the player's
// own, and the popup closes once the server agreed; a refusal keeps it open under its spinner.
class DealerImageChoice : public DefaultPopUp {
  public:
    static constexpr double POPUP_WIDTH_UNITS = 772;
    static constexpr double POPUP_HEIGHT_UNITS = 480;
    static constexpr double BOTTOM_BAND = 108;

    DealerImageChoice();
    ~DealerImageChoice() override;

    void show();
    // Re-centres the carousel on the player's dealer, then closes.
    void hide();
    // Builds the carousel from the dealer list, once; entries without a picture leave the list itself.
    void DealerInformation(const framework::Value& list);
    // The left and the right arrow's actions.
    void nextImage();
    void previousImage();
    void Confirm();

    // The parts, for the views that inspect them; the carousel is null until the list came.
    DealerSelector* selector() const { return selector_.get(); }
    platform::Label& describeLabel();
    platform::Label& priceLabel();
    platform::Button& confirmButton();
    platform::Button& leftArrow();
    platform::Button& rightArrow();
    DealerSpark& spark();
    // The page dots, and which of them is the current one (-1 for none).
    int dotCount() const { return static_cast<int>(dots_.size()); }
    int currentDot() const { return currentDot_; }

    // The player's dealer: USER_DATA.defaultHeguan when 1 or more, else -1.
    static int ownDealer();

  protected:
    void initialize() override;

  private:
    void buildControls();
    void buildLabels();
    void onDealerData(const framework::Value& value);
    void refreshDescription();
    void setCurrentDot(int index);
    void tweenSpark(double scale, double seconds);
    void onConfirmDealerInfo(const framework::BusEvent& event);

    framework::Value list_;
    std::shared_ptr<DealerSelector> selector_;
    std::shared_ptr<platform::Sprite> sparkHolder_;
    std::shared_ptr<DealerSpark> spark_;
    std::shared_ptr<platform::Sprite> dotRow_;
    std::vector<std::shared_ptr<platform::Image>> dots_;
    std::shared_ptr<platform::Label> describeLabel_;
    std::shared_ptr<platform::Label> priceLabel_;
    std::shared_ptr<platform::Button> confirmButton_;
    std::shared_ptr<platform::Button> leftArrow_;
    std::shared_ptr<platform::Button> rightArrow_;
    int currentDot_ = -1;
    int describedDealer_ = -2;
};

}  // namespace game
