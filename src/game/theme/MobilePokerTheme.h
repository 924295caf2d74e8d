#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextureAtlas.h"
#include "platform/ui/Scroller.h"
#include "platform/ui/Theme.h"

namespace game {

// The two looks the views do not set themselves: the dimming overlay behind every modal popup, and the
// thumb-only scroll bars of every scroller added below the watched root.
class MobilePokerTheme : public platform::Theme {
  public:
    static constexpr double SCROLL_BAR_THUMB_REGION1 = 4;
    static constexpr double SCROLL_BAR_THUMB_REGION2 = 16;

    explicit MobilePokerTheme(const std::shared_ptr<platform::DisplayObjectContainer>& root);
    virtual ~MobilePokerTheme() = default;

    // A plain 100 by 100 rectangle of #1A1A1A at 0.85 opacity, stretched over the stage by the popup manager.
    static platform::DisplayObjectPtr popUpOverlayFactory();

    virtual void scrollerInitializer(platform::Scroller& scroller);
    virtual platform::DisplayObjectPtr horizontalScrollBarFactory();
    virtual platform::DisplayObjectPtr verticalScrollBarFactory();

    const platform::TextureAtlasPtr& atlas() const { return atlas_; }

  private:
    void initialize();

    platform::TextureAtlasPtr atlas_;
    platform::TexturePtr horizontalScrollBarThumbSkinTextures;
    platform::TexturePtr verticalScrollBarThumbSkinTextures;
};

}  // namespace game
