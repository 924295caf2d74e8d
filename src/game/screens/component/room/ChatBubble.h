#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"

namespace platform {
class Image;
class TextField;
}  // namespace platform

namespace game {

// A speech bubble 152 design units wide on the given picture, its text centred in at most two lines of 136
// units. Not touchable.
class ChatBubble : public platform::Sprite {
  public:
    static constexpr double BUBBLE_WIDTH = 152;
    static constexpr double TEXT_WIDTH = 136;

    ChatBubble(platform::TexturePtr texture, const std::string& text);
    ~ChatBubble() override;

    void setChatText(const std::string& text);
    const std::string& chatText() const { return text_; }

  private:
    std::string text_;
    std::shared_ptr<platform::Image> background_;
    std::shared_ptr<platform::TextField> field_;
};

}  // namespace game
