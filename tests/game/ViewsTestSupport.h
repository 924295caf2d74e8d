#pragma once

#include <fstream>
#include <sstream>

#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/media/ImageDecoder.h"
#include "platform/ui/TextFieldTextRenderer.h"

namespace testsupport {

// The shipped "main-texture" atlas on the application's device, with the fonts, as the views use them.
inline void loadMainAtlas(platform::Application& app) {
    platform::FontRegistry::setFolder(POKER_TEST_ASSETS_DIR "/fonts");
    platform::TextRenderer::setDefaultFactory(&platform::TextFieldTextRenderer::create);
    // Decoded once per test run: the atlas picture is large and many tests draw with it.
    static const auto pixels =
        platform::ImageDecoder::decodeFile(POKER_TEST_ASSETS_DIR "/texture/main-texture.png");
    if (!pixels) {
        return;
    }
    std::ifstream in(POKER_TEST_ASSETS_DIR "/texture/main-texture.xml", std::ios::binary);
    std::ostringstream xml;
    xml << in.rdbuf();
    auto texture = platform::Texture::fromPixels(app.backend().renderDevice(), *pixels);
    game::MainAtlas::set(platform::TextureAtlas::parse(texture, xml.str(), "main-texture.xml").atlas);
}

}  // namespace testsupport
