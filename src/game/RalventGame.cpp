/*
 * Starts the game's user interface in a fixed order: atlases first, then theme, fonts and text
 * renderer, then the screens and their transition, and finally popups and tips. The fonts take
 * their glyph pages from the main atlas, so that atlas has to be set before they are registered.
 * Kit steps run one by one under a guard that logs a failure and goes on, while setting the
 * atlases, adding the screens and installing the transition run outside it. The screen table holds
 * the screens and the events that lead from one to the next.
 */
#include "game/RalventGame.h"

#include "framework/core/FrameworkGlobal.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/entry/EntrySeams.h"
#include "framework/entry/PlatformEntryBase.h"
#include "framework/util/Logger.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/LoginPageScreen.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/MatchHallScreen.h"
#include "game/screens/NormalHallScreen.h"
#include "game/screens/ScreenNames.h"
#include "game/screens/ScreenNavEventNames.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/common/NewerTipManager.h"
#include "game/screens/component/common/UIControl.h"
#include "game/theme/MobilePokerTheme.h"
#include "game/util/MainAtlas.h"
#include "game/util/RoomHdAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/display/AssetManager.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Stage.h"
#include "platform/ui/SlidingStackTransition.h"
#include "platform/util/Guard.h"

namespace game {

using Names = ScreenNames;
using Moves = ScreenNavEventNames;

namespace {
constexpr const char* MAIN_ATLAS = "main-texture";
}

RalventGame::RalventGame() = default;

RalventGame::~RalventGame() = default;

platform::TextRenderer::Factory RalventGame::textRenderFactory(int renderType) {
    switch (renderType) {
        case 0:
            return &textFieldTextRenderFactory;
        case 1:
        case 3:
            return &bitmapFontTextRenderFactory;
        case 2:
            return &RichTextFieldTextRenderFactory;
        default:
            return nullptr;
    }
}

void RalventGame::initialize(platform::ScreenNavigator& navigator) {
    // Without an entry both atlases are set to null; the font steps then find no texture, log that
    // and return.
    framework::PlatformEntryBase* entry = framework::FrameworkGlobal::entry();
    // The kit's frames, buttons, bars and the fonts' glyph pages are cut from this atlas.
    MainAtlas::set(entry ? entry->assets().getAtlas(MAIN_ATLAS) : nullptr);
    // The table's frame runs.
    RoomHdAtlas::set(entry ? entry->assets().getAtlas(RoomHdAtlas::NAME) : nullptr);

    uiKitStep("the theme", [this] { createTheme(); });
    uiKitStep("the sub-menu font", [] {
        // The description file depends on the language: a locale id of "en" would give
        // "font/sub_menu_text_en.fnt". The texture name is the same for every locale.
        registerBitmapFont(TextFormatManager::BITMAP_FONT_NAME, "sub_menu_title_font",
                           "font/sub_menu_text_" + framework::EntrySeams::currentLocaleId() + ".fnt");
    });
    uiKitStep("the number font",
              [] { registerBitmapFont("NUMBER_FONT", "common-number-font", "font/number-font.fnt"); });
    uiKitStep("the default text renderer", [] {
        // A render type without a factory gives null, and the default already set in the text
        // renderer is then kept.
        if (auto factory = textRenderFactory(TextFormatManager::instance().textRenderType)) {
            platform::TextRenderer::setDefaultFactory(factory);
        }
    });

    addScreens(navigator);

    transition_ = std::make_shared<platform::SlidingStackTransition>(TRANSITION_SECONDS);
    navigator.setTransition(transition_);
    // The handler uses nothing of this object; this is passed as the listener's owner.
    navigator.addEventListener(
        platform::ScreenNavigator::TRANSITION_START,
        [](platform::Event&) { SoundManager::playSwitchPageSound(); }, this);

    uiKitStep("the popup manager", [this] {
        // With no stage the popup manager is left uninitialized, and as nothing fails, uiKitStep
        // logs nothing.
        if (platform::Stage* rootStage = stage()) {
            UIControl::instance().initialize(*rootStage);
        }
    });
    uiKitStep("the popup skins", [] { DefaultPopUp::init(); });
    uiKitStep("the newbie tips", [] {
        NewerTipManager& tips = NewerTipManager::instance();
        // The tips get their navigator before initialize is called. It comes from the framework's
        // global, not from the parameter of this method.
        tips.setScreenNavigator(framework::FrameworkGlobal::screenNavigator());
        tips.initialize();
    });
}

void RalventGame::uiKitStep(const char* what, const std::function<void()>& step) {
    // guarded returns false when the step failed. The failure ends here, so what a step did before
    // failing stays in place and the following steps still run.
    if (!platform::guarded(what, step)) {
        framework::Logger::getLogger<RalventGame>()->error("could not set up", what);
    }
}

void RalventGame::createTheme() {
    framework::PlatformEntryBase* entry = framework::FrameworkGlobal::entry();
    // Returning early leaves theme_ null, so users of theme() have to allow for a missing theme.
    // Since this is no exception, uiKitStep counts the step as done.
    if (!entry || !entry->application().stagePtr()) {
        framework::Logger::getLogger<RalventGame>()->error("no stage for the theme");
        return;
    }
    theme_ = std::make_shared<MobilePokerTheme>(entry->application().stagePtr());
}

// Needs three things in turn: the glyph page, the XML description and a successful parse. The
// first one missing is logged and ends the method, so a font is registered under its name only
// when it is complete.
void RalventGame::registerBitmapFont(const std::string& name, const std::string& textureName,
                                     const std::string& descriptionFile) {
    auto logger = framework::Logger::getLogger<RalventGame>();
    platform::TexturePtr page = MainAtlas::texture(textureName);
    if (!page) {
        logger->error("no texture for the bitmap font", name, textureName);
        return;
    }
    framework::ILocalFileStorageService* files = framework::ServiceLocator::localFileStorageService();
    // A missing storage service is handled like an unreadable file: both leave the description
    // null and end in the same log line.
    framework::ILocalFileStorageService::XmlPtr description =
        files ? files->syncReadXmlFromLocalFile(descriptionFile) : nullptr;
    if (!description) {
        logger->error("could not read the bitmap font description", descriptionFile);
        return;
    }
    auto parsed = platform::BitmapFont::fromXml(page, *description);
    if (!parsed) {
        logger->error("bad bitmap font description", descriptionFile, parsed.error);
        return;
    }
    platform::BitmapFont::registerFont(name, parsed.font);
}

// Each row gives a screen's id, the screen object and a map from the events it raises to the id of
// the screen to show next. In the normal hall, for example, NORMAL_HALL_2_GAME_ROOM leads to
// GAME_ROOM. The login page has an empty map, so no event of its own leads away from it through
// this table. All five screens are created here at once, not when first shown, and screens_ shares
// their ownership for as long as the game root lives.
void RalventGame::addScreens(platform::ScreenNavigator& navigator) {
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
}

}  // namespace game
