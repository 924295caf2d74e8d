#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/core/model/Model.h"
#include "game/data/room/LoginSuccData.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/room/LabelLoading.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/app/Snapshot.h"
#include "platform/display/BitmapFont.h"
#include "platform/media/ImageDecoder.h"
#include "support/RoomManagerState.h"
#include "support/StagePicture.h"

namespace testsupport {

// The two bitmap fonts of the table views, registered as the game root registers them (after the main atlas
// has been loaded).
inline void registerTableFonts() {
    auto registerOne = [](const std::string& name, const std::string& glyphs, const std::string& file) {
        std::ifstream in(std::string(POKER_TEST_ASSETS_DIR) + "/" + file, std::ios::binary);
        std::ostringstream fnt;
        fnt << in.rdbuf();
        auto parsed = platform::BitmapFont::fromXmlText(game::MainAtlas::texture(glyphs), fnt.str());
        if (parsed.font) {
            platform::BitmapFont::registerFont(name, parsed.font);
        }
    };
    registerOne(game::TextFormatManager::BITMAP_FONT_NAME, "sub_menu_title_font",
                "font/sub_menu_text_en_EN.fnt");
    registerOne("NUMBER_FONT", "common-number-font", "font/number-font.fnt");
}

// A seated player as a table login lists them.
inline std::shared_ptr<game::TableUserData> tablePlayer(int seatId, int uid, const std::string& name,
                                                        double chips,
                                                        int status = game::TableUserData::SEAT_READY,
                                                        const std::string& photo = "1",
                                                        const std::string& gender = "m") {
    auto player = std::make_shared<game::TableUserData>();
    player->seatId = seatId;
    player->uid = uid;
    player->name = name;
    player->seatChips = chips;
    player->operationStatus = status;
    player->photoUrl = photo;
    player->gender = gender;
    return player;
}

// A table login record of a normal table of 100 to 2 000 chips.
inline game::LoginSuccData tableLogin(int maxSeatCount,
                                      std::vector<std::shared_ptr<game::TableUserData>> players,
                                      int dealerSeatId = -1) {
    game::LoginSuccData data;
    data.roomType = game::LoginSuccData::ROOM_TYPE_NORMAL;
    data.maxSeatCount = maxSeatCount;
    data.minBuyIn = 100;
    data.maxBuyIn = 2000;
    data.betInExpire = 15;
    data.dealerSeatId = dealerSeatId;
    data.playerCount = static_cast<int>(players.size());
    data.playerList = std::make_shared<std::vector<std::shared_ptr<game::TableUserData>>>(std::move(players));
    return data;
}

// The player's own record: uid 1000 with the given chips.
inline void setOwnPlayer(double money, int uid = 1000) {
    framework::Model::instance().setData(
        "USER_DATA", framework::Value::record({{"uid", static_cast<double>(uid)}, {"money", money}}));
}

// The game-room screen on the stage with its room managers built; the managers are reset at the end.
struct TableScene {
    explicit TableScene(platform::Application& app) : app(app) {
        screen = std::make_shared<game::GameRoomScreen>();
        app.stage().addChild(screen);
        frames(3);
        // The scenes play a table login on the ring itself: the screen's entering overlay goes, as at a
        // login, so that touches reach the seats.
        if (auto* loading = screen->labelLoading()) {
            loading->removeFromParent();
        }
    }
    ~TableScene() {
        screen->removeFromParent();
        testsupport::resetRoomManagers();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            app.runFrame();
        }
    }

    platform::Application& app;
    std::shared_ptr<game::GameRoomScreen> screen;
};

}  // namespace testsupport
