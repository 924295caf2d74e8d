/*
 * Keeps one shared atlas pointer, empty until set() fills it; lookups read whatever it holds at
 * that moment.
 */
#include "game/util/MainAtlas.h"

namespace game {
namespace {
platform::TextureAtlasPtr& atlas() {
    static platform::TextureAtlasPtr a;
    return a;
}
}  // namespace

void MainAtlas::set(platform::TextureAtlasPtr a) {
    atlas() = std::move(a);
}

const platform::TextureAtlasPtr& MainAtlas::get() {
    return atlas();
}

platform::TexturePtr MainAtlas::texture(const std::string& name) {
    return atlas() ? atlas()->getTexture(name) : nullptr;
}

}  // namespace game
