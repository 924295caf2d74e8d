#pragma once

#include <memory>
#include <string>

#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "game/screens/GameRoomScreen.h"
#include "game/util/DealerUtil.h"
#include "game/util/MainAtlas.h"
#include "platform/display/Quad.h"

namespace testsupport {

// What the game root gives the table before pictures of it are taken: the dealer pictures from the main
// atlas and the language (wire before the table screen is made; unwire with DealerUtil::setWiring({})).
inline void wireDealerPictures() {
    game::DealerUtil::setWiring({[](const std::string& key) { return framework::Localization::getText(key); },
                                 [](const std::string& name) { return game::MainAtlas::texture(name); }});
}

// Stands in for the room's wallpaper (a picture of its own, outside the main atlas) with a plain dark
// backdrop over the table screen's background.
inline void coverRoomWallpaper(game::GameRoomScreen& screen) {
    const double width = framework::RuntimeInfo::currentStageWidth();
    const double height = framework::RuntimeInfo::currentStageHeight();
    const int above = screen.gameBackground() ? screen.getChildIndex(screen.gameBackground()) + 1 : 0;
    screen.addChildAt(std::make_shared<platform::Quad>(width, height, 0x0b2233), above);
}

}  // namespace testsupport
