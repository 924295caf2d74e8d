#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/app/Snapshot.h"
#include "platform/display/BitmapFont.h"
#include "platform/media/ImageDecoder.h"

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

// Writes what the stage shows into the build folder under `name`; false when nothing could be written.
inline bool writeStagePicture(platform::Application& app, const std::string& name) {
    auto picture = platform::Snapshot::ofStage(app);
    if (!picture) {
        return false;
    }
    const auto file = std::filesystem::path(POKER_TEST_ASSETS_DIR).parent_path() / name;
    return platform::ImageDecoder::writePng(*picture, file.string());
}

}  // namespace testsupport
