#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "RoomDressingTestSupport.h"
#include "ViewScreenshotApp.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/BetInZone.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/LabelLoading.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserChip.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/MainAtlas.h"
#include "platform/app/Snapshot.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/media/ImageDecoder.h"

namespace {

using game::ChipManager;

void registerNumberFont() {
    std::ifstream in(POKER_TEST_ASSETS_DIR "/font/number-font.fnt", std::ios::binary);
    std::ostringstream fnt;
    fnt << in.rdbuf();
    auto parsed =
        platform::BitmapFont::fromXmlText(game::MainAtlas::texture("common-number-font"), fnt.str());
    ASSERT_TRUE(parsed.font);
    platform::BitmapFont::registerFont("NUMBER_FONT", parsed.font);
}

// The felt as the table shows it: the table picture and its mirror side by side, scaled to the stage.
void addFelt(platform::Stage& stage, platform::DisplayObjectContainer& under) {
    auto felt = std::make_shared<platform::Sprite>();
    auto left = std::make_shared<platform::Image>(game::MainAtlas::texture("poker-table"), "poker-table");
    auto right = std::make_shared<platform::Image>(game::MainAtlas::texture("poker-table"), "poker-table");
    right->setScaleX(-1);
    right->setX(left->width() * 2);
    felt->addChild(left);
    felt->addChild(right);
    const double scale = stage.stageWidth() * 0.92 / felt->width();
    felt->setScale(scale);
    felt->setPosition((stage.stageWidth() - felt->width()) / 2,
                      (stage.stageHeight() - felt->height()) / 2 + 8);
    under.addChildAt(felt, 0);
}

// Where the seat ring puts the bet plates by screen position and the pot plates by index on this stage.
void placeAsTheSeatRing(double stageWidth, double stageHeight) {
    const double s = framework::layoutScale(1);
    const double bx = (stageWidth - s * 688) / 2;
    const double by = (stageHeight - s * 616) / 2 + game::UserSeat::SEAT_HEIGHT + s * 8;
    static constexpr double kBets[9][2] = {{566, 24},  {616, 74}, {566, 124}, {514, 172}, {406, 200},
                                           {102, 172}, {50, 124}, {0, 74},    {50, 24}};
    static constexpr double kPots[9][2] = {{308, 24}, {232, 24}, {384, 24}, {156, 24}, {460, 24},
                                           {270, 0},  {346, 0},  {192, 0},  {424, 0}};
    const double dx = framework::layoutScale(ChipManager::STACK_OFFSET_X);
    const double dy = framework::layoutScale(ChipManager::STACK_OFFSET_Y);
    for (int i = 0; i < 9; ++i) {
        const double x = bx + s * kBets[i][0], y = by + s * kBets[i][1];
        ChipManager::betZone(i)->setPosition(x, y);
        ChipManager::userChip(i)->batch()->setPosition(x + dx, y - dy);
        const double px = bx + s * kPots[i][0], py = by + s * kPots[i][1];
        ChipManager::potZone(i)->setPosition(px, py);
        ChipManager::potZoneQuadBatchV()[i]->setPosition(px + dx, py - dy);
    }
}

TEST(ChipLayerScreenshot, BetPlatesWithStacksAroundTheTableAndThePots) {
    testsupport::ViewScreenshotApp view;
    ASSERT_NE(view.app, nullptr);
    platform::Application& app = *view.app;
    app.stage().setColor(0xff0e2a44);
    registerNumberFont();
    framework::TaskExecutor::instance().initialize(app, framework::InternalTestAccess::key());

    testsupport::wireDealerPictures();
    auto screen = std::make_shared<game::GameRoomScreen>();
    app.stage().addChild(screen);
    app.runFrame();
    testsupport::coverRoomWallpaper(*screen);
    if (auto* loading = screen->labelLoading()) {
        loading->removeFromParent();
    }
    ASSERT_NE(ChipManager::layer(), nullptr);
    addFelt(app.stage(), *screen);
    // The seats' places, as dim frames, to see the plates in front of them.
    for (const platform::Point& spot : game::SeatManager::seatPositionV()) {
        auto frame =
            std::make_shared<platform::Quad>(game::UserSeat::SEAT_WIDTH, game::UserSeat::SEAT_HEIGHT);
        frame->setColor(0x000000);
        frame->setAlpha(0.35);
        frame->setPosition(spot.x, spot.y);
        screen->addChildAt(frame, 1);
    }
    placeAsTheSeatRing(app.stage().stageWidth(), app.stage().stageHeight());

    const struct {
        int seat;
        double bet;
    } bets[] = {{0, 2500}, {1, 40}, {2, 120}, {3, 75}, {4, 10000}, {5, 1750}, {6, 99}, {7, 500}, {8, 12000}};
    for (const auto& b : bets) {
        ChipManager::modifyBet(b.seat, b.bet);
        ChipManager::refreshBet(b.seat, b.bet);
    }
    const double pots[] = {48750, 9000, 1200};
    for (int i = 0; i < 3; ++i) {
        ChipManager::modifyPot(i, pots[i]);
        ChipManager::refreshPot(i, pots[i]);
    }
    app.runFrame();
    app.runFrame();
    auto picture = platform::Snapshot::ofStage(app);
    ASSERT_TRUE(picture);
    const auto file = std::filesystem::path(POKER_TEST_ASSETS_DIR).parent_path() / "view-chips.png";
    ASSERT_TRUE(platform::ImageDecoder::writePng(*picture, file.string()));

    ChipManager::reset();
    game::OperationManager::reset();
    game::AnimationManager::reset();
    game::DealCardManager::reset();
    game::SeatManager::reset();
    game::PublicCardManager::reset();
    game::DealerUtil::setWiring({});
}

}  // namespace
