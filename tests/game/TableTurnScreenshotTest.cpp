#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "GameTestSupport.h"
#include "RoomDressingTestSupport.h"
#include "SeatViewsTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/data/room/OperationTurnToData.h"
#include "game/data/room/RequestLoginData.h"
#include "game/model/ModelKeys.h"
#include "game/module/room/SlotPacketDecoder.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/UIControl.h"
#include "game/screens/component/room/CalculatorPanel.h"
#include "game/screens/component/room/HandCard.h"
#include "game/screens/component/room/LabelLoading.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/SeatTimer.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/theme/MobilePokerTheme.h"
#include "game/util/DealerUtil.h"
#include "game/util/SoundManager.h"
#include "platform/ui/PopUpManager.h"
#include "support/HandOdds.h"
#include "support/RoomManagerState.h"
#include "support/SoftwareBackend.h"

namespace {

using game::SeatManager;
using testsupport::tablePlayer;

constexpr int kOwnUid = 1000;
constexpr int kTurnSeconds = 20;

constexpr int card(int suit, int rank) {
    return suit * 256 + rank;
}

struct StageSize {
    int width, height;
};

std::string suffix(const StageSize& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}
void PrintTo(const StageSize& size, std::ostream* out) {
    *out << suffix(size);
}

// The whole table screen after a table login, drawn by SDL's software renderer on a manual clock at the
// stage sizes of a phone and of the desktop window; each test writes its pictures into the build folder for
// a person to look at.
class TableTurnScreenshot : public ::testing::TestWithParam<StageSize> {
  protected:
    void SetUp() override {
        if (!run.app()) {
            GTEST_SKIP() << "no software renderer";
        }
        platform::Application& app = *run.app();
        services = std::make_unique<testsupport::GameServices>(app);
        framework::RuntimeInfo::setLayoutStatics(1, GetParam().width, GetParam().height,
                                                 framework::InternalTestAccess::key());
        framework::TaskExecutor::instance().initialize(app, framework::InternalTestAccess::key());
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(app);
        testsupport::registerTableFonts();
        testsupport::wireDealerPictures();
        game::HandCard::init();
        app.stage().setColor(0xff0b2233);
        theme = std::make_shared<game::MobilePokerTheme>(app.stagePtr());
        game::UIControl::instance().initialize(app.stage());
        run.setDrawsScreen(false);
        testsupport::setOwnPlayer(125000, kOwnUid);
        auto request = std::make_shared<game::RequestLoginData>();
        request->enterFrom = 1;
        model().setData("ROOM_REQUEST_LOGIN_DATA", framework::Value(request));
        model().setData("USER_IN_ROOM", true);
        screen = std::make_shared<game::GameRoomScreen>();
        app.stage().addChild(screen);
        run.advance(60);
        testsupport::coverRoomWallpaper(*screen);
    }
    void TearDown() override {
        if (!run.app()) {
            return;
        }
        platform::PopUpManager::removeAllPopUps();
        screen->removeFromParent();
        testsupport::resetRoomManagers();
        game::DealerUtil::setWiring({});
        SeatManager::selfInGame = false;
        for (const char* key : {"ROOM_LOGIN_SUCC_DATA", "ROOM_CALCULATOR_DATA", "ROOM_REQUEST_LOGIN_DATA",
                                "USER_IN_ROOM", "USER_DATA"}) {
            model().clearData(key);
        }
    }
    static framework::Model& model() { return framework::Model::instance(); }

    // A table of nine before the flop with the player on `ownSeat`, dealt five of hearts and six of spades,
    // the dealer button on seat 5.
    void login(int ownSeat, int actingSeat = -1) {
        std::vector<std::shared_ptr<game::TableUserData>> players;
        const char* names[] = {"Ana", "Ben", "Cleo", "Dario", "Eva", "Finn", "Gus", "Hana", "Ivo"};
        for (int id = 0; id < 9; ++id) {
            players.push_back(
                id == ownSeat
                    ? tablePlayer(id, kOwnUid, "Lucky Ann", 9400, game::TableUserData::SEAT_CHINPIN, "9", "f")
                    : tablePlayer(id, 900 + id, names[id], 5000 + 700 * id, game::TableUserData::SEAT_CHINPIN,
                                  std::to_string(2 + id), id % 2 ? "m" : "f"));
            players.back()->betInChips = 100;
        }
        auto data = testsupport::tableLogin(9, std::move(players), 5);
        data.smallBlind = 50;
        data.minBuyIn = 1000;
        data.maxBuyIn = 20000;
        data.tableName = "Loopback table";
        data.tableLevel = 2;
        data.userChips = 125000;
        data.gameStatus = game::LoginSuccData::GAME_STATE_PREFLOP_ROUND;
        data.betInSeatId = actingSeat;
        data.callNeedChips = 0;
        data.minRaiseChips = 200;
        data.maxRaiseChips = 9400;
        data.betInExpire = kTurnSeconds;
        data.handCardFlag = 1;
        data.handCard = std::make_shared<std::vector<int>>(std::vector<int>{card(3, 5), card(4, 6)});
        data.roundCount = 3;
        model().setData("ROOM_LOGIN_SUCC_DATA",
                        framework::Value(std::make_shared<game::LoginSuccData>(data)));
    }
    void turnTo(int seatId) {
        auto record = std::make_shared<game::OperationTurnToData>();
        record->seatId = seatId;
        record->minRaiseChips = 200;
        record->maxRaiseChips = 9400;
        model().setData(game::ModelKeys::ROOM_OPERATION_TURN_TO, framework::Value(record));
    }
    void save(const std::string& name) {
        ASSERT_TRUE(testsupport::writeStagePicture(*run.app(), name + "-" + suffix(GetParam()) + ".png"));
    }
    game::UserSeat& seat(int id) { return *SeatManager::getUserSeat(id); }

    testsupport::FrameworkScope scope;
    testsupport::SoftwareApp run{GetParam().width, GetParam().height, 52};
    std::unique_ptr<testsupport::GameServices> services;
    framework::FrameworkContext context;
    std::shared_ptr<game::MobilePokerTheme> theme;
    std::shared_ptr<game::GameRoomScreen> screen;
};

// The own turn at half and at four fifths of its time: the border runs round the own seat as round the
// others, green at half time and turning red later, and nothing of the own seat covers it.
TEST_P(TableTurnScreenshot, TheOwnTurnAtHalfAndFourFifthsOfItsTime) {
    constexpr int own = 1;
    login(own);
    run.advance(2000);  // the ring turns, the bar and the header slide in
    ASSERT_EQ(seat(own).positionId(), SeatManager::FRONT_POSITION);
    SeatManager::setCurrentCardType("Two pair");
    std::vector<std::pair<std::string, double>> sounds;  // name, share of the turn
    const double turnStart = run.app()->nowMs();
    game::SoundManager::setPlayObserver([&](const std::string& name, double) {
        sounds.emplace_back(name, (run.app()->nowMs() - turnStart) / (kTurnSeconds * 1000.0));
    });
    turnTo(own);
    ASSERT_NE(seat(own).seatTimer(), nullptr);
    const game::SeatTimer& timer = *seat(own).seatTimer();
    // Everything the seat holds lies above the border, which is the seat's bottom child.
    EXPECT_EQ(seat(own).getChildIndex(seat(own).seatTimer()), 0);

    run.advance(kTurnSeconds * 500.0);
    EXPECT_TRUE(timer.running());
    EXPECT_EQ(timer.color(), 0x00ff00u) << "green until the second half";
    save("view-own-turn-50");

    run.advance(kTurnSeconds * 300.0);
    EXPECT_TRUE(timer.running());
    EXPECT_EQ(timer.colorPhase(), game::SeatTimer::YELLOW_TO_RED) << std::hex << timer.color();
    EXPECT_LT(timer.brushX(), game::UserSeat::SEAT_WIDTH / 2.0 + 8) << "on its way back along the left";
    save("view-own-turn-80");
    game::SoundManager::setPlayObserver({});
    // The own turn's warnings: the alert at its start and the clock at 70 % of it.
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].first, "Alert");
    EXPECT_EQ(sounds[1].first, "Clock");
    EXPECT_NEAR(sounds[1].second, 0.7, 0.01);
}

// The summary of the odds beside the calculator button before the flop: the likeliest of the eight classes
// with its chance, on lines that stay within the label's width and the button's height.
TEST_P(TableTurnScreenshot, TheOddsSummaryBeforeTheFlopFitsBesideTheButton) {
    login(1);
    run.advance(2000);
    const auto odds = testsupport::HandOdds::hundredths({card(3, 5), card(4, 6)});
    framework::List texts;
    for (int value : odds) {
        texts.emplace_back(game::SlotPacketDecoder::percentText(value));
    }
    model().setData("ROOM_CALCULATOR_DATA", framework::Value(texts));
    run.advance(100);
    game::CalculatorPanel* panel = screen->calculatorPanel();
    ASSERT_NE(panel, nullptr);
    const platform::Label& summary = panel->summaryLabel();
    ASSERT_TRUE(summary.visible());
    EXPECT_EQ(summary.text(), "Two pair " + game::SlotPacketDecoder::percentText(odds[7]) + "%");
    const platform::Rectangle button = screen->calculatorButton()->getBounds(screen.get());
    const platform::Rectangle label = summary.getBounds(screen.get());
    EXPECT_GE(label.x, button.x + button.width) << "right of the button";
    EXPECT_LE(label.x + label.width, GetParam().width * 192.0 / 960) << "within its 128/960 of the stage";
    EXPECT_GE(label.y, button.y - 1);
    EXPECT_LE(label.y + label.height, button.y + button.height + 1) << "within the button's height";
    EXPECT_LT(screen->getChildIndex(screen->tableGroup()), screen->getChildIndex(&summary))
        << "over the table's rail";
    save("view-odds-summary");

    // Every class named as a made hand, the longest texts, stays within the width and the button's height.
    for (int cls = 1; cls <= 8; ++cls) {
        model().setData("ROOM_CARD_TYPE", framework::Value(cls));
        run.advance(20);
        const platform::Point text = summary.textRenderer()->measureText();
        EXPECT_LE(text.x, summary.width() + 0.5) << summary.text();
        EXPECT_LE(text.y, button.height + 1) << summary.text();
    }
}

// Leaving by the return button while in the hand at a cash table asks first.
TEST_P(TableTurnScreenshot, TheLeaveConfirmationDuringTheHand) {
    login(1, 4);
    run.advance(2000);
    ASSERT_TRUE(SeatManager::selfInGame);
    screen->returnToHall();
    run.advance(600);
    auto* dialog = dynamic_cast<game::Dialog*>(platform::PopUpManager::topModalPopUp().first);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->message(),
              "You are playing this hand. Giving up your seat now folds your cards, and the "
              "chips you have bet stay in the pot. Go on?");
    save("view-leave-confirm");
}

// Half way through the ring's turn that brings the own seat from the top right to the front: seats pass
// the dealer, who stands on the table below the seat layer, and stay whole.
TEST_P(TableTurnScreenshot, TheRingHalfWayThroughItsTurn) {
    login(0, 3);
    run.advance(40 + SeatManager::TURN_SEAT_DURATION * 500);
    EXPECT_TRUE(seat(0).isSliding() || seat(0).positionId() == SeatManager::FRONT_POSITION);
    platform::DisplayObject* group = screen->tableGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(screen->dealerImage()->parent(), group);
    EXPECT_LT(screen->getChildIndex(group), screen->getChildIndex(SeatManager::layer()))
        << "the dealer lies below the seats";
    save("view-ring-mid-turn");
    run.advance(1500);
    EXPECT_EQ(seat(0).positionId(), SeatManager::FRONT_POSITION);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TableTurnScreenshot,
                         ::testing::Values(StageSize{960, 640}, StageSize{1280, 720}),
                         [](const auto& info) { return suffix(info.param); });

}  // namespace
