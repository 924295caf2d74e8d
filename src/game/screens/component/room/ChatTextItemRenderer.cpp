/*
 * Supplies the shared chat row with what is special to the history: its measures and text formats,
 * an entry turned into one string, and a thin line kept at the bottom of whatever height the row
 * measured.
 */
#include "game/screens/component/room/ChatTextItemRenderer.h"

#include "framework/core/Value.h"
#include "framework/util/Layout.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/Quad.h"

namespace game {
namespace {

using framework::layoutScale;

constexpr double kTextTop = 8;
constexpr std::uint32_t kSeparatorColor = 0x5E8DB8;
constexpr double kSeparatorAlpha = 0.6;

}  // namespace

// With a listWidth of 480 the text gets 460, and the row adds both insets back to reach 480.
ChatTextItemRenderer::ChatTextItemRenderer(double listWidth)
    : ChatTextRow({listWidth - 2 * SIDE_MARGIN, SIDE_MARGIN, kTextTop, SEPARATOR_GAP + SEPARATOR_HEIGHT,
                   TextFormatManager::instance().roomChatListNormalRendererFmt,
                   TextFormatManager::instance().roomChatListSelectedRendererFmt}) {
    setName("ChatTextItemRenderer");
    separator_ = std::make_shared<platform::Quad>(1, layoutScale(SEPARATOR_HEIGHT), kSeparatorColor);
    separator_->setAlpha(kSeparatorAlpha);
    separator_->setTouchable(false);
    addChild(separator_);
}

std::string ChatTextItemRenderer::lineOf(const std::any& data) {
    // The pointer form of any_cast gives null for another or no type instead of throwing.
    const auto* entry = std::any_cast<framework::Value>(&data);
    if (!entry || !entry->isRecord()) {
        return {};
    }
    return (*entry)["name"].asText() + " : " + (*entry)["message"].asText();
}

void ChatTextItemRenderer::placeDecoration(double width, double height, bool) {
    separator_->setX(layoutScale(SIDE_MARGIN));
    separator_->setWidth(width - layoutScale(2 * SIDE_MARGIN));
    separator_->setY(height - layoutScale(SEPARATOR_HEIGHT));
}

}  // namespace game
