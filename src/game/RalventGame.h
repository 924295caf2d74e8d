#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/GameBase.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/TextRenderer.h"

namespace platform {
class SlidingStackTransition;
}  // namespace platform

namespace game {

class MobilePokerTheme;

// This game's root: the UI kit (theme, the two bitmap fonts, the default text renderer, popups, newbie tips)
// and the five screens with the moves between them, slid in over 0.5 s by a history. A UI-kit step that
// fails is logged and the start-up goes on without it.
class RalventGame : public framework::GameBase {
  public:
    static constexpr double TRANSITION_SECONDS = 0.5;

    RalventGame();
    ~RalventGame() override;

    // The default text renderer for a render type: 0 the text field, 1 and 3 the bitmap font, 2 the rich
    // text; none (leave the control set's default) for any other.
    static platform::TextRenderer::Factory textRenderFactory(int renderType);

    const std::shared_ptr<MobilePokerTheme>& theme() const { return theme_; }
    const std::shared_ptr<platform::SlidingStackTransition>& transitionManager() const { return transition_; }

  protected:
    void initialize(platform::ScreenNavigator& navigator) override;

  private:
    struct NavigatorItem {
        std::string id;
        platform::DisplayObjectPtr screen;
        platform::ScreenNavigator::EventMap events;
    };

    void uiKitStep(const char* what, const std::function<void()>& step);
    void createTheme();
    static void registerBitmapFont(const std::string& name, const std::string& textureName,
                                   const std::string& descriptionFile);
    void addScreens(platform::ScreenNavigator& navigator);

    std::shared_ptr<MobilePokerTheme> theme_;
    std::shared_ptr<platform::SlidingStackTransition> transition_;
    std::vector<NavigatorItem> screens_;
};

}  // namespace game
