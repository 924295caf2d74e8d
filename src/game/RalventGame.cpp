#include "game/RalventGame.h"

#include "game/util/MainAtlas.h"

#include <pugixml.hpp>

#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/entry/EntrySeams.h"
#include "framework/entry/PlatformEntryBase.h"
#include "framework/util/Logger.h"
#include "game/UiKitSeams.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/LoginPageScreen.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/MatchHallScreen.h"
#include "game/screens/NormalHallScreen.h"
#include "game/screens/ScreenNames.h"
#include "game/screens/ScreenNavEventNames.h"
#include "platform/display/AssetManager.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Stage.h"
#include "platform/ui/BitmapFontTextRenderer.h"
#include "platform/ui/SlidingStackTransition.h"
#include "platform/ui/TextFieldTextRenderer.h"
#include "platform/ui/Theme.h"

namespace game {

using Names = ScreenNames;
using Moves = ScreenNavEventNames;

RalventGame::RalventGame() = default;

RalventGame::~RalventGame() = default;

platform::TextRenderer::Factory RalventGame::textRenderFactory(int renderType) {
    switch (renderType) {
        case 0:
            return &platform::TextFieldTextRenderer::create;
        case 1:
        case 3:
            return &platform::BitmapFontTextRenderer::create;
        case 2:
            return UiKitSeams::richTextRenderFactory();
        default:
            return nullptr;
    }
}

void RalventGame::initialize(platform::ScreenNavigator& navigator) {
    platform::Stage* rootStage = stage();
    if (framework::PlatformEntryBase* entry = framework::FrameworkGlobal::entry();
        entry && !MainAtlas::get()) {
        MainAtlas::set(entry->assets().getAtlas("main-texture"));
    }
    theme_ = rootStage ? UiKitSeams::createTheme(*rootStage) : nullptr;

    registerBitmapFont("SUB_MENU_TITLE_FMT", "sub_menu_title_font",
                       "font/sub_menu_text_" + framework::EntrySeams::currentLocaleId() + ".fnt");
    registerBitmapFont("NUMBER_FONT", "common-number-font", "font/number-font.fnt");

    if (auto factory = textRenderFactory(UiKitSeams::textRenderType())) {
        platform::TextRenderer::setDefaultFactory(factory);
    }

    screens_ = {
        {Names::LOGIN_PAGE, std::make_shared<LoginPageScreen>(), {}},
        {Names::MAIN_PAGE,
         std::make_shared<MainPageScreen>(),
         {{Moves::MAIN_PAGE_2_NORMAL_HALL, Names::NORMAL_HALL},
          {Moves::MAIN_PAGE_2_MATCH_HALL, Names::MATCH_HALL},
          {Moves::MAIN_PAGE_2_GAME_ROOM, Names::GAME_ROOM}}},
        {Names::NORMAL_HALL,
         std::make_shared<NormalHallScreen>(),
         {{Moves::NORMAL_HALL_2_MAIN_PAGE, Names::MAIN_PAGE},
          {Moves::NORMAL_HALL_2_GAME_ROOM, Names::GAME_ROOM}}},
        {Names::MATCH_HALL,
         std::make_shared<MatchHallScreen>(),
         {{Moves::MATCH_HALL_2_MAIN_PAGE, Names::MAIN_PAGE},
          {Moves::MATCH_HALL_2_GAME_ROOM, Names::GAME_ROOM}}},
        {Names::GAME_ROOM,
         std::make_shared<GameRoomScreen>(),
         {{Moves::GAME_ROOM_2_NORMAL_HALL, Names::NORMAL_HALL},
          {Moves::GAME_ROOM_2_MATCH_HALL, Names::MATCH_HALL},
          {Moves::GAME_ROOM_2_MAIN_PAGE, Names::MAIN_PAGE}}},
    };
    for (const NavigatorItem& item : screens_) {
        navigator.addScreen(item.id, item.screen, item.events);
    }

    transition_ = std::make_shared<platform::SlidingStackTransition>(TRANSITION_SECONDS);
    navigator.setTransition(transition_);
    navigator.addEventListener(
        platform::ScreenNavigator::TRANSITION_START,
        [](platform::Event&) { UiKitSeams::playSwitchPageSound(); }, this);

    if (rootStage) {
        UiKitSeams::initializePopUps(*rootStage);
    }
    UiKitSeams::initializePopUpSkins();
    UiKitSeams::initializeNewerTips();
}

void RalventGame::registerBitmapFont(const std::string& name, const std::string& textureName,
                                     const std::string& descriptionFile) {
    auto logger = framework::Logger::getLogger<RalventGame>();
    framework::PlatformEntryBase* entry = framework::FrameworkGlobal::entry();
    platform::TexturePtr page = entry ? entry->assets().getTexture(textureName) : nullptr;
    if (!page) {
        logger->error("no texture for the bitmap font", name, textureName);
        return;
    }
    const auto path = framework::RuntimeInfo::instance().applicationDirectory() / descriptionFile;
    pugi::xml_document description;
    if (!description.load_file(path.c_str())) {
        logger->error("could not read the bitmap font description", descriptionFile);
        return;
    }
    auto parsed = platform::BitmapFont::fromXml(page, description);
    if (!parsed) {
        logger->error("bad bitmap font description", descriptionFile, parsed.error);
        return;
    }
    platform::BitmapFont::registerFont(name, parsed.font);
}

}  // namespace game
