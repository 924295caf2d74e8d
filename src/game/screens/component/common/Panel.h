#pragma once

#include <memory>

#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"
#include "platform/ui/Control.h"
#include "platform/ui/Scale9Image.h"

namespace game {

// The frame of the full-size content pages beside the main menu: the page's size from the stage, an
// optional header band in two halves over a light or dark body, all in one flattened background layer that
// is rebuilt only when the page raises INVALIDATION_FLAG_BACKGROUND_LAYER.
class Panel : public platform::Control {
  public:
    // `headerHeight` in stage units (0: no header band).
    explicit Panel(int headerHeight = 0, bool useLightBody = true);

    static platform::Scale9ImagePtr createRectViewportBackground();
    static platform::Scale9ImagePtr createRoundViewportBackground();

    virtual int headerHeight() const { return headerHeight_; }
    virtual void setHeaderHeight(int height);

    const std::shared_ptr<platform::Sprite>& backgroundLayerSprite() const { return backgroundLayer; }
    const platform::Scale9ImagePtr& headerUpImage() const { return headerUp; }
    const platform::Scale9ImagePtr& headerDownImage() const { return headerDown; }
    const platform::Scale9ImagePtr& bodyImage() const { return body; }

    void render(platform::RenderSupport& support, double parentAlpha) override;

  protected:
    static constexpr const char* INVALIDATION_FLAG_BACKGROUND_LAYER = "INVALIDATION_FLAG_BACKGROUND_LAYER";

    void initialize() override;
    virtual platform::Scale9ImagePtr createTextBackground();
    void draw() override;

    static platform::TextureAtlasPtr mainAtlas;

    std::shared_ptr<platform::Sprite> backgroundLayer;
    platform::Scale9ImagePtr headerUp, headerDown, body;

  private:
    struct Piece {
        platform::TexturePtr texture;
        platform::Rectangle grid;
    };
    struct Pieces {
        Piece headerUp, headerDown, bodyLight, bodyDark, textBackground, rectViewport, roundViewport;
    };
    static const Pieces& pieces();
    static platform::Scale9ImagePtr make(const Piece& piece);

    int headerHeight_ = 0;
    bool useLightBody_ = true;
    bool flattenLayer_ = false;
};

}  // namespace game
