/*
 * Supplies what the editions of the game have in common: the factories for the game root and the
 * loading view, the module list, the first screen and the device service. The framework's base
 * entry drives it through the overridden hooks, and an edition class derives from it to add its
 * own services.
 */
#include "game/entry/RalventAndroidEntryBase.h"

#include "framework/core/module/ModuleManager.h"
#include "game/RalventGame.h"
#include "game/entry/EditionSeams.h"
#include "game/module/ActivityModule.h"
#include "game/module/GiftModule.h"
#include "game/module/HomeModule.h"
#include "game/module/MessageModule.h"
#include "game/module/RankingModule.h"
#include "game/module/SystemModule.h"
#include "game/module/UserInfoModule.h"
#include "game/module/login/LoginModule.h"
#include "game/module/matchHall/MatchHallModule.h"
#include "game/module/normalHall/NormalHallModule.h"
#include "game/module/room/RoomModule.h"
#include "game/module/store/StoreModule.h"
#include "game/screens/ScreenNames.h"
#include "game/screens/component/startup/StartupLoading.h"
#include "game/util/PatternTableSource.h"
#include "platform/ui/ScreenNavigator.h"

namespace game {

RalventAndroidEntryBase::RalventAndroidEntryBase(platform::Application& app)
    : AndroidEntryBase(
          app, [] { return std::make_shared<RalventGame>(); },
          [] { return std::make_shared<StartupLoading>(); }) {}

// The table build is started before the first module is added, and nothing here waits for it to
// finish.
void RalventAndroidEntryBase::onRegisterModules(framework::ModuleManager& manager) {
    // The best-hand evaluator's pattern table is built on a worker while the start-up loads.
    PatternTableSource::instance().buildInBackground();
    // The order is behaviour: the modules are initialized, and hear the bus, in this order.
    manager.addModule<LoginModule>();
    // Inserting a module moves all those after it one place back.
    manager.addModule<MatchHallModule>();
    manager.addModule<NormalHallModule>();
    manager.addModule<RoomModule>(application());
    manager.addModule<HomeModule>();
    manager.addModule<UserInfoModule>();
    manager.addModule<SystemModule>();
    manager.addModule<RankingModule>();
    manager.addModule<ActivityModule>();
    manager.addModule<MessageModule>();
    manager.addModule<StoreModule>();
    manager.addModule<GiftModule>();
}

// The first screen is requested in this hook because the navigator is handed over here; the
// constructor receives only the application.
void RalventAndroidEntryBase::onScreenNavigatorReady(platform::ScreenNavigator& navigator) {
    navigator.showScreen(ScreenNames::LOGIN_PAGE);
}

void RalventAndroidEntryBase::onRegisterServiceProvider() {
    EditionSeams::registerAndroidNativeServiceProvider(logger());
}

}  // namespace game
