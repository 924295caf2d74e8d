/*
 * Supplies the phrase and the background to the chat row it derives from. Both row pictures stay
 * attached and are sized together, and the pressed state just switches which one is visible, so a
 * press needs no new picture.
 */
#include "game/screens/component/room/QuickChatTextItemRenderer.h"

#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/ui/Scale9Image.h"

namespace game {
namespace {

constexpr double kTextTopAndBottom = 9;
// The stretchable middle of the row pictures, in their own pixels.
const platform::Rectangle kRowGrid{16, 16, 88, 24};

std::shared_ptr<platform::Scale9Image> rowPicture(const char* name) {
    auto picture = std::make_shared<platform::Scale9Image>(MainAtlas::texture(name), kRowGrid);
    picture->setTouchable(false);
    return picture;
}

}  // namespace

// The side margin is half of what the text leaves free: (465 - 445) / 2 = 10 units.
QuickChatTextItemRenderer::QuickChatTextItemRenderer()
    : ChatTextRow({TEXT_WIDTH, (ROW_WIDTH - TEXT_WIDTH) / 2, kTextTopAndBottom, kTextTopAndBottom,
                   TextFormatManager::instance().roomChatListNormalRendererFmt,
                   TextFormatManager::instance().roomChatListSelectedRendererFmt}) {
    setName("QuickChatTextItemRenderer");
    dark_ = rowPicture("chat-button-dark-background");
    light_ = rowPicture("chat-button-light-background");
    addChild(dark_);
    addChild(light_);
}

std::string QuickChatTextItemRenderer::textOf(const std::any& data) const {
    // The pointer form of any_cast gives null for another type instead of throwing, so data that
    // is not a std::string, even a const char*, yields an empty text.
    const auto* phrase = std::any_cast<std::string>(&data);
    return phrase ? *phrase : std::string();
}

void QuickChatTextItemRenderer::placeDecoration(double width, double height, bool pressed) {
    for (const auto& picture : {dark_, light_}) {
        picture->setWidth(width);
        picture->setHeight(height);
    }
    dark_->setVisible(!pressed);
    light_->setVisible(pressed);
}

}  // namespace game
