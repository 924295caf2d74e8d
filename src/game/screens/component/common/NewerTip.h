#pragma once

#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale9Image.h"

namespace game {

// The speech bubble of a newbie tip: a text over a rounded background with an arrow on one side. The
// bubble's origin is the arrow's tip, so placing the bubble places the point it shows. Background and
// arrow are drawn into one picture at each redraw; a background that would leave the stage is pushed back
// across the arrow's axis while the arrow stays on its target. Never touchable.
class NewerTip : public platform::Control {
  public:
    // Design units.
    static constexpr double ARROW_WIDTH = 16;
    static constexpr double ARROW_HEIGHT = 12;
    static constexpr double MARGIN_X = 8;
    static constexpr double MARGIN_Y = 4;

    explicit NewerTip(std::string text);

    const std::string& text() const { return text_; }
    // One of NewerTipDirection's four sides; a change redraws the bubble.
    const std::string& direction() const { return direction_; }
    void setDirection(const std::string& direction);

    // The parts as laid out by the last redraw (tests and screenshots).
    const platform::LabelPtr& label() const { return label_; }
    const platform::ImagePtr& picture() const { return picture_; }
    const platform::Scale9ImagePtr& background() const { return background_; }
    const platform::ImagePtr& arrow() const { return arrow_; }
    // The background's rectangle in the bubble's space at the last redraw.
    const platform::Rectangle& backgroundRect() const { return backgroundRect_; }

    // Also frees the parts that were drawn into the picture.
    void dispose() override;

  protected:
    void initialize() override;
    void draw() override;

  private:
    void placeParts(double bgWidth, double bgHeight);
    void keepOnStage(double bgWidth, double bgHeight);
    void drawPicture();

    std::string text_;
    std::string direction_;
    std::shared_ptr<platform::Sprite> container_;
    platform::Scale9ImagePtr background_;
    platform::ImagePtr arrow_;
    platform::LabelPtr label_;
    platform::ImagePtr picture_;
    platform::RenderTexturePtr pictureTexture_;
    platform::Rectangle backgroundRect_;
};

using NewerTipPtr = std::shared_ptr<NewerTip>;

}  // namespace game
