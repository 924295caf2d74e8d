/*
 * Decodes the room-hd picture, reads the XML that describes it and hands the parsed atlas to
 * game::RoomHdAtlas.
 */
#pragma once

#include <fstream>
#include <sstream>

#include "game/util/RoomHdAtlas.h"
#include "platform/app/Application.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/media/ImageDecoder.h"

namespace testsupport {

// The shipped "room-hd" atlas of the table's frame runs on the application's device.
inline void loadRoomHdAtlas(platform::Application& app) {
    // Static, so the picture is decoded on the first call alone; the texture below is made anew
    // per call because it belongs to that application's device.
    static const auto pixels =
        platform::ImageDecoder::decodeFile(POKER_TEST_ASSETS_DIR "/texture/room-hd.png");
    if (!pixels) {
        return;
    }
    std::ifstream in(POKER_TEST_ASSETS_DIR "/texture/room-hd.xml", std::ios::binary);
    std::ostringstream xml;
    xml << in.rdbuf();
    auto texture = platform::Texture::fromPixels(app.backend().renderDevice(), *pixels);
    game::RoomHdAtlas::set(platform::TextureAtlas::parse(texture, xml.str(), "room-hd.xml").atlas);
}

}  // namespace testsupport
