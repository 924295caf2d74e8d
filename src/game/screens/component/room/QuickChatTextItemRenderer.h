#pragma once

#include <memory>

#include "game/screens/component/room/ChatTextRow.h"

namespace platform {
class Scale9Image;
}

namespace game {

// A quick phrase of the chat panel: 465 design units wide on the dark row picture, its text wrapped at 445
// units, as tall as the text plus 18. Pressed, it shows the light row picture and the selected format.
// The data is the phrase (a std::string).
class QuickChatTextItemRenderer : public ChatTextRow {
  public:
    static constexpr double ROW_WIDTH = 465;
    static constexpr double TEXT_WIDTH = 445;

    QuickChatTextItemRenderer();

  protected:
    std::string textOf(const std::any& data) const override;
    void placeDecoration(double width, double height, bool pressed) override;

  private:
    std::shared_ptr<platform::Scale9Image> dark_;
    std::shared_ptr<platform::Scale9Image> light_;
};

}  // namespace game
