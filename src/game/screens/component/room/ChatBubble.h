#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"

namespace platform {
class Scale9Image;
class TextField;
}  // namespace platform

namespace game {

// A speech bubble at the table: a stretched background picture 152 design units wide and as tall as its
// text plus 24, the text centred in at most two lines of 136 units (a longer one is cut and ends in "..").
// The text is shown as it is, never read as markup. Not touchable.
class ChatBubble : public platform::Sprite {
  public:
    static constexpr double BUBBLE_WIDTH = 152;
    static constexpr double TEXT_WIDTH = 136;
    static constexpr int MAX_LINES = 2;

    ChatBubble(platform::TexturePtr texture, const std::string& text);
    ~ChatBubble() override;

    // Nothing when the text is the current one; otherwise lays the bubble out again at once.
    void setChatText(const std::string& text);
    const std::string& chatText() const { return text_; }
    // What the bubble shows: the text, cut to two lines.
    const std::string& shownText() const;
    int shownLines() const;
    const platform::TexturePtr& backgroundTexture() const { return texture_; }

  private:
    void layout();

    std::string text_;
    platform::TexturePtr texture_;
    std::shared_ptr<platform::Scale9Image> background_;
    std::shared_ptr<platform::TextField> field_;
};

}  // namespace game
