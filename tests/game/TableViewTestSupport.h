#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../support/HeadlessApp.h"
#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "game/data/room/OperationRequestData.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/room/LabelLoading.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/SoundManager.h"
#include "platform/display/Quad.h"
#include "support/RoomManagerState.h"

namespace testsupport {

// The table screen on a stage with its managers built, the player seated with `seatChips` at seat 4, the
// table background covering the stage so that touches reach it, and every "PLAY_CARD_OPERATION" recorded
// with the record it carried.
struct TableViewFixture {
    TableViewFixture(platform::Application& app, framework::FrameworkContext& bus, double seatChips = 1000)
        : context(bus) {
        framework::TaskExecutor::instance().initialize(app, framework::InternalTestAccess::key());
        loadLanguage();
        loadMainAtlas(app);
        game::SoundManager::reset();
        game::SoundManager::setPlayObserver(
            [this](const std::string& name, double) { sounds.push_back(name); });
        screen = std::make_shared<game::GameRoomScreen>();
        app.stage().addChild(screen);
        app.runFrame();
        // No table login here: take the entering overlay away and put the action bar where a login shows it,
        // so that touches reach the table and the bar.
        if (auto* loading = screen->labelLoading()) {
            loading->removeFromParent();
        }
        if (auto* bar = game::OperationManager::buttonContainer()) {
            bar->setY(app.stage().stageHeight() - framework::layoutScale(80));
        }
        felt =
            std::make_shared<platform::Quad>(app.stage().stageWidth(), app.stage().stageHeight(), 0x16602e);
        auto* background = dynamic_cast<platform::DisplayObjectContainer*>(screen->gameBackground());
        background->addChild(felt);
        game::SeatManager::selfSeatId = 4;
        seat()->seatData()->seatChips = seatChips;
        game::OperationManager::addEvents();
        context.addEventListener(
            "PLAY_CARD_OPERATION",
            framework::FrameworkContext::Listener(this, [this](const framework::BusEvent& e) {
                auto record = e.data.as<game::OperationRequestData>();
                records.push_back(record);
                sent.emplace_back(record->operationType, record->betMoney);
            }));
    }
    ~TableViewFixture() {
        testsupport::resetRoomManagers();
        game::SoundManager::reset();
        context.removeEventListenersOf(this);
        screen->removeFromParent();
    }
    game::UserSeat* seat() const { return game::SeatManager::getSelfSeat(); }
    int ticks(const std::string& sound) const {
        int n = 0;
        for (const auto& s : sounds) {
            n += s == sound ? 1 : 0;
        }
        return n;
    }

    framework::FrameworkContext& context;
    std::shared_ptr<game::GameRoomScreen> screen;
    std::shared_ptr<platform::Quad> felt;
    std::vector<std::pair<int, double>> sent;
    std::vector<std::shared_ptr<game::OperationRequestData>> records;
    std::vector<std::string> sounds;
};

}  // namespace testsupport
