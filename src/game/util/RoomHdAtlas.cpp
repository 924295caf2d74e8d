/*
 * Keeps one shared atlas pointer that set replaces, get returns by reference and frames searches
 * by prefix.
 */
#include "game/util/RoomHdAtlas.h"

namespace game {
namespace {
// Built on first use, so static initialization order cannot matter.
platform::TextureAtlasPtr& atlas() {
    static platform::TextureAtlasPtr a;
    return a;
}
}  // namespace

void RoomHdAtlas::set(platform::TextureAtlasPtr a) {
    atlas() = std::move(a);
}

const platform::TextureAtlasPtr& RoomHdAtlas::get() {
    return atlas();
}

std::vector<platform::TexturePtr> RoomHdAtlas::frames(const std::string& prefix) {
    return atlas() ? atlas()->getTextures(prefix) : std::vector<platform::TexturePtr>{};
}

}  // namespace game
