#include "game/screens/component/room/ExpressionButton.h"

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/util/SoundManager.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"

namespace game {
namespace {

using framework::layoutScale;

// The ids the panel may send: 100000 and every other id belong to other requests.
constexpr int kFirstId = 1;
constexpr int kLastId = 30;

void centre(platform::Image& image, double tile) {
    image.setPosition((tile - image.width()) / 2, (tile - image.height()) / 2);
}

void raise(const char* name, framework::Value data) {
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->dispatchEventWith(name, false, std::move(data));
    }
}

}  // namespace

ExpressionButton::ExpressionButton(int id, platform::TexturePtr imgTexture, platform::TexturePtr bgTexture)
    : id_(id) {
    setName("ExpressionButton" + std::to_string(id));
    const double tile = layoutScale(TILE_SIZE);
    // A clear tile, so that the whole square takes the touch.
    auto area = std::make_shared<platform::Quad>(tile, tile, 0x000000);
    area->setAlpha(0);
    addChild(area);
    background_ = std::make_shared<platform::Image>(std::move(bgTexture), "expression-btn-down");
    background_->setTouchable(false);
    background_->setVisible(false);
    centre(*background_, tile);
    addChild(background_);
    picture_ =
        std::make_shared<platform::Image>(std::move(imgTexture), "expression_icon_" + std::to_string(id));
    picture_->setTouchable(false);
    centre(*picture_, tile);
    addChild(picture_);
    addTouchListener([this](platform::TouchEvent& e) { onTouch(e); }, this);
    flatten();
}

ExpressionButton::~ExpressionButton() = default;

bool ExpressionButton::showsPressedBackground() const {
    return background_->visible();
}

void ExpressionButton::onTouch(platform::TouchEvent& event) {
    const int phase = touch_.check(event, this);
    if (phase == TouchHelper::TOUCH_BEGIN) {
        showPressed(true);
        return;
    }
    showPressed(false);
    if (phase != TouchHelper::CLICK || id_ < kFirstId || id_ > kLastId) {
        return;
    }
    if (!SeatManager::selfInSeat) {
        raise(UIEventNames::SHOW_TOP_TIP,
              framework::Localization::getText("ROOM.SIT_DOWN_PLAY_EMOTION").value_or(""));
        return;
    }
    SoundManager::playButtonClickSound();
    raise(CommandEventNames::ROOM_CHAT_SEND_EXPRESSION, id_);
}

void ExpressionButton::showPressed(bool pressed) {
    if (background_->visible() == pressed) {
        return;
    }
    background_->setVisible(pressed);
    flatten();
}

}  // namespace game
