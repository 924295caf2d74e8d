#pragma once

#include "framework/entry/AndroidEntryBase.h"

namespace game {

// This game's Android entry: the game root RalventGame, the start-up picture, the twelve modules in their
// order, the Android native-device provider, and "loginPage" as the first screen.
class RalventAndroidEntryBase : public framework::AndroidEntryBase {
  public:
    explicit RalventAndroidEntryBase(platform::Application& app);

    void onScreenNavigatorReady(platform::ScreenNavigator& navigator) override;

  protected:
    void onRegisterModules(framework::ModuleManager& manager) override;
    void onRegisterServiceProvider() override;
};

}  // namespace game
