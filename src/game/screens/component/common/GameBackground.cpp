/*
 * Builds a two-layer backdrop once, in the constructor: a repeated tile below and a stretched
 * overlay above. The stage size is read at that moment and used for both layers, so a later change
 * of stage size does not alter a backdrop already built. Textures come through loadedTexture(),
 * which gives nullptr when there is no entry to ask.
 */
#include "game/screens/component/common/GameBackground.h"

#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/entry/PlatformEntryBase.h"
#include "game/util/MainAtlas.h"
#include "platform/app/Application.h"
#include "platform/display/AssetManager.h"
#include "platform/display/Stage.h"

namespace game {
namespace {

// A texture of the main atlas, else any loaded texture or atlas region of that name.
platform::TexturePtr loadedTexture(const std::string& name) {
    if (platform::TexturePtr texture = MainAtlas::texture(name)) {
        return texture;
    }
    if (framework::PlatformEntryBase* entry = framework::FrameworkGlobal::entry()) {
        return entry->assets().getTexture(name);
    }
    return nullptr;
}

// If either recorded side is zero or less, both are replaced by the running application's stage
// size; without an application the recorded values are returned as they are.
platform::Point stageSize() {
    platform::Point size{framework::RuntimeInfo::currentStageWidth(),
                         framework::RuntimeInfo::currentStageHeight()};
    if (size.x <= 0 || size.y <= 0) {
        if (platform::Application* app = platform::Application::current()) {
            size = {static_cast<double>(app->stage().stageWidth()),
                    static_cast<double>(app->stage().stageHeight())};
        }
    }
    return size;
}

}  // namespace

GameBackground::GameBackground() {
    const platform::Point stage = stageSize();
    platform::TexturePtr tile = loadedTexture("common-background");
    backdrop_ = std::make_shared<platform::Image>(tile, "common-background", stage.x, stage.y);
    // A missing or zero-sized tile skips the division. Counts may be fractional: a 1000-wide stage
    // with a 400-wide tile gives 2.5 copies.
    if (tile && tile->width() > 0 && tile->height() > 0) {
        // The tile repeats at its own size from the top-left corner: stage / tile copies on each axis.
        backdrop_->setTileCount(stage.x / tile->width(), stage.y / tile->height());
    }
    backdrop_->setBlendMode(platform::BlendMode::None);
    backdrop_->setSmoothing(false);
    addChild(backdrop_);

    overlay_ = std::make_shared<platform::Image>(loadedTexture("common-background-overlay"),
                                                 "common-background-overlay", stage.x, stage.y);
    addChild(overlay_);

    // Flattening comes last so the cached batch holds both layers with their final settings.
    setTouchable(false);
    flatten();
}

}  // namespace game
