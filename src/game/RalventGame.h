#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/GameBase.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/TextRenderer.h"

namespace platform {
class SlidingStackTransition;
class Theme;
}  // namespace platform

namespace game {

// This game's root: the UI kit (theme, the two bitmap fonts, the default text renderer, popups, newbie tips)
// and the five screens with the moves between them, slid in over 0.5 s by a history.
class RalventGame : public framework::GameBase {
  public:
    static constexpr double TRANSITION_SECONDS = 0.5;

    RalventGame();
    ~RalventGame() override;

    // The default text renderer for a render type: 0 the text field, 1 and 3 the bitmap font, 2 the rich
    // text; none (leave the control set's default) for any other.
    static platform::TextRenderer::Factory textRenderFactory(int renderType);

    const std::shared_ptr<platform::SlidingStackTransition>& transitionManager() const { return transition_; }

  protected:
    void initialize(platform::ScreenNavigator& navigator) override;

  private:
    struct NavigatorItem {
        std::string id;
        platform::DisplayObjectPtr screen;
        platform::ScreenNavigator::EventMap events;
    };

    void registerBitmapFont(const std::string& name, const std::string& textureName,
                            const std::string& descriptionFile);

    std::shared_ptr<platform::Theme> theme_;
    std::shared_ptr<platform::SlidingStackTransition> transition_;
    std::vector<NavigatorItem> screens_;
};

}  // namespace game
