/*
 * Builds two skins, each a background with the same icon centred on it, and passes them to the
 * DynamicHitAreaButton constructor.
 */
#include "game/screens/component/normalHall/tableMode/PlusButton.h"

#include "game/util/MainAtlas.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace game {
namespace {

platform::DisplayObjectPtr skin(const char* name) {
    auto sprite = std::make_shared<platform::Sprite>();
    auto back = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    auto icon = std::make_shared<platform::Image>(MainAtlas::texture("hall-plus-icon"), "hall-plus-icon");
    // Centres the icon: a back 100 wide and an icon 40 wide give x = 30.
    icon->setPosition((back->width() - icon->width()) / 2, (back->height() - icon->height()) / 2);
    sprite->addChild(back);
    sprite->addChild(icon);
    sprite->flatten();
    return sprite;
}

}  // namespace

PlusButton::PlusButton() : DynamicHitAreaButton(skin("hall-create-btn-up"), skin("hall-create-btn-down")) {}

}  // namespace game
