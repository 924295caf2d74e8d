#include "game/screens/component/room/ChatBubble.h"

#include "framework/util/Layout.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

namespace game {
namespace {

constexpr double kHeight = 64;
constexpr double kTextSize = 18;

}  // namespace

ChatBubble::ChatBubble(platform::TexturePtr texture, const std::string& text) {
    setName("ChatBubble");
    setTouchable(false);
    const double width = framework::layoutScale(BUBBLE_WIDTH);
    const double height = framework::layoutScale(kHeight);
    background_ = std::make_shared<platform::Image>(std::move(texture));
    background_->setWidth(width);
    background_->setHeight(height);
    addChild(background_);
    field_ = std::make_shared<platform::TextField>(
        framework::layoutScale(TEXT_WIDTH), height, "", TextFormatManager::BUILT_IN_FONTS,
        framework::layoutScale(kTextSize), TextFormatManager::DARK_TEXT_COLOR);
    field_->setHAlign(platform::HAlign::Center);
    field_->setVAlign(platform::VAlign::Center);
    field_->setX((width - framework::layoutScale(TEXT_WIDTH)) / 2);
    addChild(field_);
    setChatText(text);
}

ChatBubble::~ChatBubble() = default;

void ChatBubble::setChatText(const std::string& text) {
    text_ = text;
    field_->setText(text);
}

}  // namespace game
