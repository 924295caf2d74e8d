#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "RoomDressingTestSupport.h"
#include "ViewScreenshotApp.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/BiggestCardTypeTip.h"
#include "game/screens/component/room/CardTypeTip.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/HandCard.h"
#include "game/screens/component/room/LabelLoading.h"
#include "game/screens/component/room/LargeWinAnimation.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/SmallWinAnimation.h"
#include "game/screens/component/room/UserSeat.h"
#include "platform/app/Snapshot.h"
#include "platform/display/BitmapFont.h"
#include "platform/media/ImageDecoder.h"
#include "platform/tween/TweenEngine.h"

namespace {

using game::DealCardManager;
using game::PublicCardManager;
using game::SeatManager;

void registerTitleFont() {
    std::ifstream in(POKER_TEST_ASSETS_DIR "/font/sub_menu_text_en_EN.fnt", std::ios::binary);
    std::ostringstream fnt;
    fnt << in.rdbuf();
    auto parsed =
        platform::BitmapFont::fromXmlText(game::MainAtlas::texture("sub_menu_title_font"), fnt.str());
    if (parsed.font) {
        platform::BitmapFont::registerFont(game::TextFormatManager::BITMAP_FONT_NAME, parsed.font);
    }
}

platform::ImagePtr picture(const std::string& name) {
    return std::make_shared<platform::Image>(game::MainAtlas::texture(name), name);
}

// What the seat ring and the table picture would put under the cards: the felt and the nine seat frames.
void dressTable(game::GameRoomScreen& screen) {
    auto felt = std::make_shared<platform::Sprite>();
    auto left = picture("poker-table");
    auto right = picture("poker-table");
    right->setScaleX(-1);
    right->setX(left->imageWidth() * 2);
    felt->addChild(left);
    felt->addChild(right);
    felt->setScale(0.84);
    felt->setPosition((960 - felt->width()) / 2, (640 - felt->height()) / 2 + 6);
    screen.addChildAt(felt, 0);
    for (const auto& spot : SeatManager::seatPositionV()) {
        auto seat = picture("room-seat-background");
        seat->setSize(game::UserSeat::SEAT_WIDTH, game::UserSeat::SEAT_HEIGHT);
        seat->setPosition(spot.x, spot.y);
        screen.addChildAt(seat, 1);
    }
}

TEST(TableCardsScreenshot, TheBoardTheDealtBacksAndTheTips) {
    testsupport::ViewScreenshotApp shot;
    ASSERT_NE(shot.app, nullptr);
    platform::Application& app = *shot.app;
    app.stage().setColor(0xff0e3b22);
    framework::FrameworkContext context;
    framework::TaskExecutor::instance().initialize(app, framework::InternalTestAccess::key());
    registerTitleFont();
    game::HandCard::init();
    testsupport::wireDealerPictures();
    auto screen = std::make_shared<game::GameRoomScreen>();
    app.stage().addChild(screen);
    dressTable(*screen);
    testsupport::coverRoomWallpaper(*screen);
    // The cards of a hand under way: no entering overlay over them.
    if (auto* loading = screen->labelLoading()) {
        loading->removeFromParent();
    }
    auto runUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            app.runFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        return done();
    };
    const auto folder = std::filesystem::path(POKER_TEST_ASSETS_DIR).parent_path();
    auto save = [&](const std::string& name) {
        app.runFrame();
        auto picture = platform::Snapshot::ofStage(app);
        ASSERT_TRUE(picture);
        ASSERT_TRUE(platform::ImageDecoder::writePng(*picture, (folder / name).string()));
    };

    // The turn: four cards face up, the river half way over.
    const std::uint16_t board[] = {0x030E, 0x020D, 0x040D, 0x010A, 0x0305};
    for (int i = 0; i < 4; ++i) {
        PublicCardManager::showPublicCard(i, board[i]);
    }
    PublicCardManager::flipPublicCard(4, board[4]);
    // Backs in front of five other players; the player's own pair fanned at the front seat.
    for (int position : {0, 1, 2, 6, 7}) {
        DealCardManager::showDealCard(position);
    }
    game::UserSeat* own = SeatManager::getUserSeat(SeatManager::FRONT_POSITION);
    own->setVisible(true);
    own->handCard()->setHandCard(0x040E, 0x0305);
    own->handCard()->setPosition(148, 96);
    own->handCard()->setHandCardShowingPosition();
    own->handCard()->visibleHandCard();
    // The best hand under the own seat, lit on the board and in the pair.
    const double front = SeatManager::seatPositionV()[SeatManager::FRONT_POSITION].y;
    auto tip = std::make_shared<game::CardTypeTip>();
    tip->setPosition(480, front - 36);
    SeatManager::layer()->addChildAt(tip, 0);
    tip->setCardType("Two pairs");
    PublicCardManager::hightLightPublicCard(0x020D);
    PublicCardManager::hightLightPublicCard(0x040D);
    own->handCard()->hightLightHandCard(0x040E);
    game::AnimationManager::showTableLight(2, 0);

    ASSERT_TRUE(runUntil([] {
        const auto& river = PublicCardManager::publicCardV()[4];
        return river->flipping() && river->flipPosition() >= 0.4;
    }));
    save("view-table-cards.png");

    // The showdown: the winning category over the front seat, a winner's frame, the you-win banner.
    tip->setVisible(false);
    game::AnimationManager::hideTableLight();
    auto banner = std::make_shared<game::BiggestCardTypeTip>();
    banner->setPosition(480, front - 60);
    banner->setCardType("Full house");
    game::ChipManager::layer()->addChild(banner);
    platform::TweenEngine::killTweensOf(banner.get(), true);
    auto frame = std::make_shared<game::SmallWinAnimation>();
    SeatManager::getUserSeat(6)->setVisible(true);
    auto holder = std::make_shared<platform::Sprite>();
    holder->setPosition(SeatManager::seatPositionV()[6].x, SeatManager::seatPositionV()[6].y);
    screen->addChild(holder);
    holder->addChild(frame);
    DealCardManager::hideDealCard(6);
    game::AnimationManager::youWin();
    ASSERT_TRUE(runUntil([] { return PublicCardManager::publicCardV()[4]->showsFace(); }));
    platform::TweenEngine::killTweensOf(game::AnimationManager::youWinBanner(), true);
    save("view-table-win.png");

    PublicCardManager::reset();
    DealCardManager::reset();
    game::AnimationManager::reset();
    game::ChipManager::reset();
    game::OperationManager::reset();
    SeatManager::reset();
    game::DealerUtil::setWiring({});
}

}  // namespace
