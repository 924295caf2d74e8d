/*
 * Prepares the game outside its normal start so that a room screen can be drawn for a screenshot.
 * The constructor creates the entry, loads the textures by running frames and wires the room
 * rules; the destructor undoes the wiring. showAsAfterTableLogin then puts a built screen's
 * controls directly where the login would have moved them.
 */
#include "TableScreenshotSetup.h"

#include "SeatViewsTestSupport.h"
#include "framework/FrameworkTestSupport.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/entry/EntrySeams.h"
#include "framework/entry/PlatformEntryBase.h"
#include "framework/util/Layout.h"
#include "game/module/room/RoomServices.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/room/ChatButtonGroup.h"
#include "game/screens/component/room/LabelLoading.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/util/DealerUtil.h"
#include "game/util/ExpUtil.h"
#include "game/util/MainAtlas.h"
#include "game/util/TableLimit.h"
#include "platform/app/Application.h"
#include "platform/display/AssetManager.h"
#include "platform/display/Sprite.h"

namespace testsupport {
namespace {

// Where the screen's login slides its controls to, in design units.
constexpr double kHeaderY = 8;
// Counted from the stage's bottom edge and built on the strip's height, so the calculator stays
// above the strip if that height changes.
constexpr double kCalculatorAboveBottom = game::OperationManager::STRIP_HEIGHT + 54 + 20;
constexpr double kLowerRightAboveBottom = 88 + game::GameRoomScreen::LOWER_RIGHT_ACT_HEIGHT;
// Bounds the wait for the textures, so a load that never finishes leaves loaded_ false instead of
// hanging.
constexpr int kMaxLoadFrames = 600;

}  // namespace

TableScreenshotSetup::TableScreenshotSetup(platform::Application& app)
    : entry_(std::make_unique<framework::PlatformEntryBase>(app, nullptr, nullptr)) {
    framework::FrameworkGlobal::setEntry(entry_.get(), framework::InternalTestAccess::key());
    platform::AssetManager& assets = entry_->assets();
    const double layoutScale = framework::RuntimeInfo::instance().layoutScale();
    // The texture scale is the inverse of the layout scale: 0.5 gives 2. A scale of zero or less
    // falls back to 1, which also avoids dividing by zero.
    assets.setScaleFactor(layoutScale > 0 ? 1.0 / layoutScale : 1.0);
    const auto folder = framework::RuntimeInfo::instance().applicationDirectory();
    assets.enqueue((folder / ("locale_texture_" + framework::EntrySeams::currentLocaleId())).string());
    assets.enqueue((folder / "texture").string());
    bool done = false;
    assets.loadQueue({}, [&done] { done = true; });
    for (int i = 0; i < kMaxLoadFrames && !done; ++i) {
        app.runFrame();
    }
    game::MainAtlas::set(assets.getAtlas("main-texture"));
    // Both are needed: the queue can finish without having delivered the main atlas. The
    // constructor carries on either way, so the result has to be read from loaded_.
    loaded_ = done && game::MainAtlas::get() != nullptr;
    registerTableFonts();
    game::RoomServices::wireRules();
}

TableScreenshotSetup::~TableScreenshotSetup() {
    // These sources are static and would outlive this object, so they are emptied while the entry
    // still exists.
    game::DealerUtil::setWiring({});
    game::TableLimit::setWiring({});
    game::ExpUtil::setLevelListSource({});
    entry_.reset();
}

void TableScreenshotSetup::showAsAfterTableLogin(game::GameRoomScreen& screen) {
    if (game::LabelLoading* loading = screen.labelLoading()) {
        loading->removeFromParent();
    }
    // Standing up and switching tables exclude each other: a seated player gets the first button,
    // an onlooker the second.
    screen.setStandUpButton(game::SeatManager::selfInSeat);
    screen.switchButton()->setVisible(!game::SeatManager::selfInSeat);
    const double H = framework::RuntimeInfo::currentStageHeight();
    for (platform::DisplayObject* header : {static_cast<platform::DisplayObject*>(screen.returnButton()),
                                            static_cast<platform::DisplayObject*>(screen.standUpButton()),
                                            static_cast<platform::DisplayObject*>(screen.switchButton()),
                                            static_cast<platform::DisplayObject*>(screen.addCashHolder())}) {
        header->setY(framework::layoutScale(kHeaderY));
    }
    // The button bar and the chat buttons share this line, one strip height above the bottom. The
    // bar may not exist, hence the check.
    const double strip = H - framework::layoutScale(game::OperationManager::STRIP_HEIGHT);
    if (platform::Sprite* bar = game::OperationManager::buttonContainer()) {
        bar->setY(strip);
    }
    screen.chatButtonGroup()->setY(strip);
    screen.calculatorButton()->setY(H - framework::layoutScale(kCalculatorAboveBottom));
    screen.lowerRightAct()->setVisible(true);
    screen.lowerRightAct()->setY(H - framework::layoutScale(kLowerRightAboveBottom));
}

}  // namespace testsupport
