// The same busy table drawn by the software renderer's fast path (rectangles as copies, the static layers as
// one cached picture) and by the plain path (every quad through the triangle filler, every layer drawn), and
// the cached picture after changes of single nodes against a full redraw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "GameTestSupport.h"
#include "RoomDressingTestSupport.h"
#include "SeatViewsTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/data/room/GameOverData.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/HandCard.h"
#include "game/screens/component/room/LabelLoading.h"
#include "game/screens/component/room/PokerCard.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserChip.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/DealerUtil.h"
#include "platform/app/SdlRenderDevice.h"
#include "platform/app/Snapshot.h"
#include "platform/media/ImageDecoder.h"
#include "support/RoomManagerState.h"
#include "support/SoftwareBackend.h"

namespace {

using game::ChipManager;
using game::GameOverData;
using game::SeatManager;
using testsupport::tablePlayer;

// Given both to the own player in SetUp and to seat 6 in dealBusyTable; the two have to stay the
// same for seat 6 to be the own seat.
constexpr int kOwnUid = 1000;

// Suit in the high byte, rank in the low one: card(4, 14) is 4 * 256 + 14 = 1038.
constexpr int card(int suit, int rank) {
    return suit * 256 + rank;
}

// How far two pictures of one size are apart: the pixels of `a` that no pixel of `b` within `reach` pixels
// matches to `threshold` in every channel, and the mean channel difference of pixels at the same place.
struct Difference {
    // Counted one way: a pixel of `b` that has no counterpart in `a` is not seen.
    long pixelsOver = 0;
    double meanChannel = 0;
};

// `i` and `j` are byte offsets of a pixel's first channel, not pixel numbers. The bytes are
// widened to int so that the difference can be negative before abs; alpha counts like the colours.
int channelDistance(const platform::PixelBuffer& a, std::size_t i, const platform::PixelBuffer& b,
                    std::size_t j) {
    int largest = 0;
    for (int c = 0; c < 4; ++c) {
        largest = std::max(largest, std::abs(int(a.rgba[i + c]) - int(b.rgba[j + c])));
    }
    return largest;
}

// Both pictures must have the same size, since the mean reads `b` at offsets computed from `a`. A
// reach of 0 compares the same place only; a reach of 1 tries up to nine pixels, fewer at the
// borders.
Difference compare(const platform::PixelBuffer& a, const platform::PixelBuffer& b, int threshold,
                   int reach = 0) {
    Difference d;
    double total = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            // Four bytes a pixel, row after row: in a picture 960 wide, pixel (10, 2) starts at (2
            // * 960 + 10) * 4 = 7720.
            const std::size_t i = (std::size_t(y) * a.width + x) * 4;
            for (int c = 0; c < 4; ++c) {
                // The mean ignores `reach`, so an edge shifted by one pixel still adds to it even
                // where the search below finds a match.
                total += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
            }
            bool matched = false;
            for (int dy = -reach; dy <= reach && !matched; ++dy) {
                for (int dx = -reach; dx <= reach && !matched; ++dx) {
                    const int bx = x + dx, by = y + dy;
                    // Neighbours beyond the edge of `b` are passed over; without this an x of -1
                    // would read the end of the row above.
                    if (bx >= 0 && by >= 0 && bx < b.width && by < b.height) {
                        matched = channelDistance(a, i, b, (std::size_t(by) * b.width + bx) * 4) <= threshold;
                    }
                }
            }
            d.pixelsOver += matched ? 0 : 1;
        }
    }
    // Averaged over channel bytes, not pixels; an empty picture gives 0 instead of dividing by
    // zero.
    d.meanChannel = a.rgba.empty() ? 0 : total / double(a.rgba.size());
    return d;
}

class RenderPaths : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!run.app()) {
            // Skipping leaves SetUp and the test body does not run, but gtest still calls
            // TearDown, which is why that repeats the check.
            GTEST_SKIP() << "no software renderer";
        }
        platform::Application& app = *run.app();
        services = std::make_unique<testsupport::GameServices>(app);
        // The same 960 x 640 that `run` is created with.
        framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
        framework::TaskExecutor::instance().initialize(app, framework::InternalTestAccess::key());
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(app);
        testsupport::registerTableFonts();
        testsupport::wireDealerPictures();
        game::HandCard::init();
        app.stage().setColor(0xff0b2233);
        run.setDrawsScreen(false);
        testsupport::setOwnPlayer(20000, kOwnUid);
        screen = std::make_shared<game::GameRoomScreen>();
        app.stage().addChild(screen);
        run.advance(60);
        testsupport::coverRoomWallpaper(*screen);
        if (auto* loading = screen->labelLoading()) {
            loading->removeFromParent();
        }
        // Fixed answers stand in for a running hand: yes to the first question, no to the second,
        // and nothing done for the third. They are in place before dealBusyTable moves chips.
        ChipManager::setHandQuestions({[] { return true; }, [] { return false; }, [] {}});
        // A failed ASSERT in there leaves only that function. It is the last step here, and gtest
        // does not run the test body after a fatal failure in SetUp.
        dealBusyTable();
    }
    void TearDown() override {
        if (!run.app()) {
            return;
        }
        // The screen leaves the stage before the managers are reset. The managers, the wiring,
        // selfInGame and the model are shared by the whole process and would otherwise carry over
        // into the next test.
        screen->removeFromParent();
        testsupport::resetRoomManagers();
        game::DealerUtil::setWiring({});
        SeatManager::selfInGame = false;
        framework::Model::instance().clearData("USER_DATA");
    }

    // Nine players with their backs dealt, the board, a payout in flight with its banner opening behind a
    // clip, the spotlight and a running turn border on seat 1, and the last board card halfway through its
    // turn.
    void dealBusyTable() {
        std::vector<std::shared_ptr<game::TableUserData>> players;
        for (int id = 0; id < 9; ++id) {
            // Seat 6 is the own player; the others get 11 + id. Money climbs by 350 a seat, from
            // 1000 at seat 0 to 3800 at seat 8, and even seats are "f", odd ones "m".
            players.push_back(tablePlayer(id, id == 6 ? kOwnUid : 11 + id, "Player " + std::to_string(id),
                                          1000 + 350.0 * id, game::TableUserData::SEAT_READY,
                                          std::to_string(2 + id), id % 2 == 0 ? "f" : "m"));
        }
        SeatManager::handleLoginSucc(testsupport::tableLogin(9, players, 3));
        run.advance(1500);
        SeatManager::selfInGame = true;
        auto& own = *SeatManager::getUserSeat(6);
        own.handCard()->setHandCard(card(4, 14), card(4, 5));
        own.handCard()->visibleHandCard();
        for (int place = 0; place < 9; ++place) {
            game::DealCardManager::showDealCard(place);
        }
        game::DealCardManager::dealAllCardComplete();
        const int board[5] = {card(4, 13), card(3, 13), card(4, 7), card(4, 2), card(1, 9)};
        // Only four of the five cards are shown here; the last is kept back so that its turn can
        // be caught halfway further down.
        for (int i = 0; i < 4; ++i) {
            game::PublicCardManager::showPublicCard(i, static_cast<std::uint16_t>(board[i]));
        }
        for (int id = 0; id < 9; ++id) {
            ChipManager::refreshBet(id, 100 + 50.0 * id);
            // refreshBet is given the seat id but modifyBet the seat's positionId; mixing them up
            // would put an amount at the wrong place wherever the two differ.
            ChipManager::modifyBet(SeatManager::getUserSeat(id)->positionId(), 100 + 50.0 * id);
        }
        ChipManager::refreshPot(0, 4800);
        ChipManager::modifyPot(0, 4800);
        game::AnimationManager::showTableLight(1, 0);
        SeatManager::startSeatTimer(1);
        run.advance(4000);  // the border has run a good part of its way

        auto record = std::make_shared<GameOverData>();
        record->chipsPotsInfo = std::make_shared<std::vector<GameOverData::Pot>>();
        GameOverData::Pot main;
        main.perMoney = 4800;
        // Set by hand to match the two winners pushed below, as chipsPotsCount matches the single
        // pot; adding a winner means changing it too.
        main.winNumbers = 2;
        for (int id : {0, 6}) {
            GameOverData::Winner w;
            w.seatId = id;
            w.cardType = GameOverData::TYPE_FLUSH;
            main.winner.push_back(w);
            SeatManager::getUserSeat(id)->setCardType(GameOverData::TYPE_FLUSH);
        }
        record->chipsPotsInfo->push_back(main);
        record->chipsPotsCount = 1;
        // The payout and the card's turn start with no time between them, so both are under way
        // when the loop below stops.
        ChipManager::splitPrizePool(record);
        game::PublicCardManager::flipPublicCard(4, static_cast<std::uint16_t>(board[4]));
        // Steps of 10 stop soon after the turn passes 0.3. No time is advanced afterwards, so
        // later pictures show this same moment. The limit of 3000 ends the loop if the position is
        // never reached.
        for (int t = 0; t < 3000; t += 10) {
            const auto& last = game::PublicCardManager::publicCardV()[4];
            if (last->flipping() && last->flipPosition() >= 0.3) {
                break;
            }
            run.advance(10);
        }
        // Guards the scene itself: with the turn or the payout over, the tests would compare a
        // simpler table than intended.
        ASSERT_TRUE(game::PublicCardManager::publicCardV()[4]->flipping());
        ASSERT_TRUE(ChipManager::userChip(0)->paying());
    }

    platform::DisplayObjectPtr tableGroup() const {
        // The name finds the child and its index then gives the DisplayObjectPtr that the callers
        // hold.
        return screen->childAt(screen->getChildIndex(screen->getChildByName("tableGroup")));
    }
    // A failed snapshot is recorded as a failure and gives an empty buffer, so callers need no
    // null check. A file is written only when a name is given, into the folder that holds the
    // assets folder.
    platform::PixelBuffer picture(const std::string& name = {}) {
        auto shot = platform::Snapshot::ofStage(*run.app());
        EXPECT_TRUE(shot);
        if (shot && !name.empty()) {
            const auto file = std::filesystem::path(POKER_TEST_ASSETS_DIR).parent_path() / name;
            platform::ImageDecoder::writePng(*shot, file.string());
        }
        return shot ? *shot : platform::PixelBuffer();
    }
    platform::SdlRenderDevice& device() {
        // The cast is unchecked and relies on `run` having a SoftwareBackend.
        return static_cast<testsupport::SoftwareBackend&>(run.app()->backend()).sdlDevice();
    }

    // Members are destroyed in reverse order: the screen is let go first, then the context and the
    // services, then the application, and this scope last. The services are a pointer because they
    // need the application, which SetUp has to check first.
    testsupport::FrameworkScope scope;
    testsupport::SoftwareApp run{960, 640, 52};
    std::unique_ptr<testsupport::GameServices> services;
    framework::FrameworkContext context;
    std::shared_ptr<game::GameRoomScreen> screen;
};

TEST_F(RenderPaths, TheFastPathDrawsWhatThePlainGeometryPathDraws) {
    ASSERT_TRUE(tableGroup());
    const platform::PixelBuffer fast = picture("view-render-fast-path.png");
    // Shows that the first picture did go through the cached static layers; otherwise the
    // comparison would say nothing about them.
    EXPECT_GE(screen->staticLayerRebuilds(), 1);

    // Both shortcuts are turned off, since leaving either on would keep part of the fast path in
    // the second picture.
    device().setRectangleCopies(false);
    screen->setStaticLayers(nullptr);
    const platform::PixelBuffer plain = picture("view-render-plain-path.png");
    device().setRectangleCopies(true);

    // Fatal, because compare would read outside `plain` if it were smaller.
    ASSERT_EQ(fast.width, plain.width);
    ASSERT_EQ(fast.rgba.size(), plain.rgba.size());
    // The triangle filler places edges up to a pixel away from where copies put them, and in small pictures
    // (the bitmap font's glyphs) it drops a column of texels: what remains apart lies in the glyphs.
    const Difference d = compare(fast, plain, 48, 1);
    // 960 * 640 / 300 = 2048 pixels, about a third of a percent of the picture.
    EXPECT_LT(d.pixelsOver, fast.width * fast.height / 300) << "pixels far apart";
    EXPECT_LT(d.meanChannel, 4.5);
}

TEST_F(RenderPaths, AfterAChangeOfOneNodeTheCachedPictureEqualsAFullRedraw) {
    const auto group = tableGroup();
    const auto lastStatic = screen->lastStaticLayer();
    ASSERT_TRUE(group);
    ASSERT_TRUE(lastStatic);
    // The return button must lie beneath the last static layer, or moving it below would not touch
    // the cached picture.
    ASSERT_GT(screen->getChildIndex(lastStatic.get()), screen->getChildIndex(screen->returnButton()));
    picture();
    const int rebuilds = screen->staticLayerRebuilds();
    ASSERT_GE(rebuilds, 1);

    // Draws the layers one by one for a reference picture, then turns caching on again with the
    // same last layer. Nothing is drawn after that, so the cache is first used again by the next
    // picture().
    auto fullRedraw = [&] {
        screen->setStaticLayers(nullptr);
        platform::PixelBuffer full = picture();
        screen->setStaticLayers(lastStatic);
        return full;
    };
    struct Change {
        const char* what;
        std::function<void()> make;
        // Whether the change touches the cached layers and so must cost exactly one rebuild;
        // otherwise none is allowed.
        bool staticLayer;
    } changes[] = {
        {"a seat moved", [] { SeatManager::getUserSeat(2)->setX(SeatManager::getUserSeat(2)->x() + 7); },
         false},
        {"the return button moved", [&] { screen->returnButton()->setY(screen->returnButton()->y() + 5); },
         true},
        {"the table group hidden", [&] { group->setVisible(false); }, true},
        {"the table group shown again", [&] { group->setVisible(true); }, true},
        {"two layers above the static ones swapped",
         [&] {
             // Both places are above the last static layer, so the order of the cached ones stays
             // as it was.
             const int last = screen->getChildIndex(lastStatic.get());
             screen->swapChildrenAt(last + 1, last + 3);
         },
         false},
        {"a layer above the static ones moved to the top",
         [&] { screen->setChildIndex(screen->getChildAt(screen->getChildIndex(lastStatic.get()) + 1), 999); },
         false},
        {"a layer moved beneath the static ones",
         [&] { screen->setChildIndex(screen->getChildAt(screen->getChildIndex(lastStatic.get()) + 1), 1); },
         true},
        {"a static layer removed", [&] { screen->removeChild(screen->getChildAt(1)); }, true},
    };
    // Changes are not undone, so their order matters: the group is hidden and then shown again,
    // and the layer moved to index 1 is the very one that the last change removes.
    for (const Change& c : changes) {
        picture();  // the picture is up to date
        // Read after the picture above, so a rebuild caused by the previous round's full redraw is
        // not counted against this change.
        const int before = screen->staticLayerRebuilds();
        c.make();
        const platform::PixelBuffer cached = picture();
        EXPECT_EQ(screen->staticLayerRebuilds(), before + (c.staticLayer ? 1 : 0)) << c.what;
        const platform::PixelBuffer full = fullRedraw();
        // A threshold of 0 without reach asks for identical pixels. That is possible here because
        // rectangle copies stay on for both pictures, unlike in the test before.
        EXPECT_EQ(compare(cached, full, 0).pixelsOver, 0) << c.what;
    }
}

}  // namespace
