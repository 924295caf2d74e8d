#pragma once

#include <memory>
#include <string>

#include "game/screens/component/room/CentredLabel.h"
#include "game/util/TouchHelper.h"
#include "platform/display/Texture.h"
#include "platform/ui/Control.h"

namespace game {

// The wide button of the quick sit-down and the buy-in again: an icon on the left and two centred lines,
// the offer and the buy-in amount. It raises "triggered" when a touch ends on it without having moved
// beyond a tap; it plays no click.
class TwoLinesLabelButton : public platform::Control {
  public:
    static constexpr double HEIGHT = 72;  // design units
    static constexpr double ICON_LEFT = 16;
    static constexpr double LINE_GAP = 4;
    static constexpr double LABEL_SIZE = 24;
    static constexpr double CHIPS_SIZE = 20;
    static constexpr std::uint32_t CHIPS_COLOR = 0xFFC640;

    TwoLinesLabelButton(const std::string& label, platform::TexturePtr iconTexture);
    ~TwoLinesLabelButton() override;

    // The second line: "ROOM.BUY_IN_CHIPS" with the currency label and the amount in short form.
    void setBuyInChips(double chips);

    const std::string& label() const { return label_; }
    const std::string& chipsText() const { return chipsText_; }
    // Whether the pressed skin shows.
    bool pressed() const { return pressed_; }
    // Presses that begin before `timestamp` (seconds on the application clock) do nothing, as a button's
    // (platform::Button::holdPressesUntil).
    void holdPressesUntil(double timestamp) { pressesHeldUntil_ = timestamp; }

  protected:
    void draw() override;

  private:
    void onTouch(platform::TouchEvent& event);
    void setPressed(bool pressed);
    void setChipsText(std::string text);

    std::string label_;
    std::string chipsText_;
    bool pressed_ = false;
    double pressesHeldUntil_ = 0;
    bool heldPress_ = false;  // the touch under way began while presses were held
    TouchHelper touchHelper_;
    platform::DisplayObjectPtr upSkin_;
    platform::DisplayObjectPtr downSkin_;
    platform::DisplayObjectPtr icon_;
    CentredLabelPtr labelLine_;
    CentredLabelPtr chipsLine_;
};

using TwoLinesLabelButtonPtr = std::shared_ptr<TwoLinesLabelButton>;

}  // namespace game
