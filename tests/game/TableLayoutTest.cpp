#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "WholeClientTable.h"
#include "framework/util/Layout.h"
#include "game/screens/component/common/NewerTip.h"
#include "game/screens/component/common/NewerTipItem.h"
#include "game/screens/component/common/NewerTipManager.h"
#include "game/screens/component/common/NoScaleButton.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/BetInZone.h"
#include "game/screens/component/room/ChatBubble.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/DealerButtonGroup.h"
#include "game/screens/component/room/HandCard.h"
#include "game/screens/component/room/LargeWinAnimation.h"
#include "game/screens/component/room/PokerCard.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SmallWinAnimation.h"
#include "game/screens/component/room/SuperLottoIcon.h"
#include "game/screens/component/room/SuperLottoPanel.h"
#include "game/screens/component/room/UserSeat.h"
#include "platform/display/FontRegistry.h"
#include "support/ReadableTextCheck.h"

using namespace framework;
using game::SeatManager;

namespace {

int card(int suit, int rank) {
    return suit * 256 + rank;
}
constexpr int kSpade = 4, kHeart = 3, kClub = 2, kDiamond = 1;

struct Table {
    int width;
    int height;
    int seats;
};

std::string nameOf(const Table& t) {
    return std::to_string(t.width) + "x" + std::to_string(t.height) + "_" + std::to_string(t.seats) + "seats";
}

// The opponents of each table size: every seat but the player's is taken, so that every place of the ring
// shows a player, and the side places hold the hands that bet on the flop.
testsupport::TableServer::Config tableOf(int seats) {
    testsupport::TableServer::Config c;
    c.seats = seats;
    c.dealOnSitDown = false;
    c.opponentDelayMs = 300;  // long enough to see the automatic actions offered while others act
    const std::vector<std::string> names = {"",     "Marguerite", "Tomasz", "Ines",  "Bartholomew",
                                            "Yuki", "Oluwaseun",  "Pia",    "Henrik"};
    const std::vector<int> nine = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<int> five = {2, 4, 6, 8};
    const std::vector<int> two = {6};
    const auto& taken = seats == 9 ? nine : seats == 5 ? five : two;
    for (int seat : taken) {
        c.seated.push_back({seat, names[static_cast<std::size_t>(seat)], std::to_string(seat + 2),
                            seat % 3 == 0, 0, seat % 2 ? "f" : "m", 8000.0 + 1500 * seat});
    }
    return c;
}

// The whole client on SDL's software renderer against the stand-in servers, at one screen size and one
// table size: a guest plays now and one hand is played to the player's win. At the moments a player reads
// the table (the first visit's dealer tip, bets out, the automatic actions while others act, the flop with
// bets, the showdown, the payout, the win banner, the dealer's thanks for a tip, a lotto ticket bought) no
// text may be covered by what is drawn after it or cut by its box, and a picture of each moment is kept.
class TableLayout : public ::testing::TestWithParam<Table> {
  protected:
    void SetUp() override {
        if (!client.ready()) {
            GTEST_SKIP() << "no software renderer";
        }
        ASSERT_GT(platform::FontRegistry::setFolder(POKER_TEST_ASSETS_DIR "/fonts"), 0);
        client.login.setFields({{"superLotto", 1}, {"superLottoSB", 50}});  // the table offers the lotto
        // One player everywhere: the seat shows the guest's own name.
        client.broadcast.setAccounts(client.web.accounts());
        client.table.setAccounts(client.web.accounts());
        client.table.setOpponentsPlay(true);
        client.start();
    }

    static game::NewerTipItem* tip(const std::string& id) {
        const auto* tips = game::NewerTipManager::instance().tipsOf("gameRoom");
        if (!tips) {
            return nullptr;
        }
        for (const auto& item : *tips) {
            if (item->id == id) {
                return item.get();
            }
        }
        return nullptr;
    }
    static void finishTips() {
        std::vector<std::string> ids;
        if (const auto* tips = game::NewerTipManager::instance().tipsOf("gameRoom")) {
            for (const auto& item : *tips) {
                ids.push_back(item->id);
            }
        }
        for (const auto& id : ids) {
            game::NewerTipManager::instance().finishNewerTip("gameRoom", id);
        }
    }
    static int visibleBets() {
        int n = 0;
        for (int place = 0; place < 9; ++place) {
            const auto* plate = game::ChipManager::betZone(place);
            n += plate && plate->visible() ? 1 : 0;
        }
        return n;
    }
    // The moment's picture and what a player cannot read on it.
    void check(const std::string& moment) {
        client.frame();
        const std::string name = "table-layout/" + nameOf(GetParam()) + "-" + moment + ".png";
        EXPECT_TRUE(testsupport::writeStagePicture(*client.app, name)) << name;
        testsupport::ReadableTextCheck::Options options;
        // A face-up card is read by its corner: the rank and the suit under it.
        options.extraReadable =
            [](const platform::DisplayObject& node) -> std::optional<platform::Rectangle> {
            const auto* poker = dynamic_cast<const game::PokerCard*>(&node);
            if (!poker || !poker->showsFace() || poker->flipping()) {
                return std::nullopt;
            }
            return platform::Rectangle{layoutScale(7), layoutScale(8), layoutScale(18), layoutScale(52)};
        };
        auto found = testsupport::ReadableTextCheck::run(*client.app, options);
        std::erase_if(found, designed);
        EXPECT_TRUE(found.empty()) << moment << ":\n" << testsupport::ReadableTextCheck::describe(found);
    }
    // What the table's own layout puts over a text on purpose, for a moment or while a hand has it out:
    // - the room information is printed on the felt under the row of community cards, which lie over it
    //   while they are out;
    // - a seat shows its player's name cut to the seat's width;
    // - the win label rising out of a winner's frame and the player's experience change rising from the
    //   foot of the front seat pass over that seat's lines;
    // - on a short screen the dealer's words stand where the clock is;
    // - the lotto panel, open while the player looks at it, lies over the side of the table.
    static bool designed(const testsupport::UnreadableText& t) {
        const auto coveredOnlyBy = [&](std::initializer_list<const char*> parts) {
            if (t.kind != testsupport::UnreadableText::Kind::Covered) {
                return false;
            }
            // "covered by a, b, c": every one of them is among the parts.
            std::string list = t.why.substr(t.why.find("by ") + 3);
            for (std::size_t at = 0; at < list.size();) {
                const std::size_t end = std::min(list.find(", ", at), list.size());
                const std::string one = list.substr(at, end - at);
                if (std::none_of(parts.begin(), parts.end(),
                                 [&](const char* part) { return one.find(part) != std::string::npos; })) {
                    return false;
                }
                at = end + 2;
            }
            return true;
        };
        if (t.path.find("tableGroup/roomInfo") != std::string::npos) {
            return coveredOnlyBy({"/PublicCardManager/", "/ChipManager/"});
        }
        if (t.kind == testsupport::UnreadableText::Kind::Shortened &&
            t.path.find("/SeatManager/UserSeat/") != std::string::npos) {
            return true;
        }
        if (t.path.find("/TimeLabel/") != std::string::npos) {
            return coveredOnlyBy({"/AnimationManager/ChatBubble/"});
        }
        if (t.path.find("/superLottoPanelClip/") == std::string::npos &&
            coveredOnlyBy({"/superLottoPanelClip/"})) {
            return true;
        }
        return t.path.find("/SeatManager/UserSeat/") != std::string::npos &&
               coveredOnlyBy({"/SmallWinAnimation/", "/expChange/"});
    }

    testsupport::WholeClientTable client{GetParam().width, GetParam().height, tableOf(GetParam().seats)};
};

TEST_P(TableLayout, NothingAPlayerReadsIsCoveredOrCutFromTheDealToTheWin) {
    const Table& t = GetParam();
    const int ownSeat = t.seats == 2 ? 2 : 0;
    ASSERT_TRUE(client.guestPlaysNowOn(ownSeat));

    // The first visit's tip beside the dealer points at the dealer from between the dealer and the top
    // right seat, over nobody.
    game::NewerTipItem* dealerTip = tip("changeDealer");
    ASSERT_NE(dealerTip, nullptr);
    ASSERT_TRUE(client.runUntil([&] {
        return dealerTip->bubble() && dealerTip->bubble()->stage() && dealerTip->bubble()->alpha() >= 1;
    }));
    check("dealer-tip");
    const platform::Rectangle bubble = dealerTip->bubble()->getBounds(nullptr);
    for (int id = 0; id < 9; ++id) {
        game::UserSeat* seat = SeatManager::getUserSeat(id);
        if (seat && seat->visible()) {
            EXPECT_FALSE(bubble.intersects(seat->getBounds(nullptr)))
                << "the dealer's tip lies over seat " << id;
        }
    }
    // The other tips of the first visits are done with: the hand is read without them.
    finishTips();

    // Kings for the player, who makes three of them on the flop; the side seats hold two pair, a set and
    // an ace, so that they bet on the flop and show at the showdown.
    std::map<int, std::array<int, 2>> holes = {{ownSeat, {card(kHeart, 13), card(kClub, 13)}}};
    if (t.seats == 9) {
        holes[2] = {card(kDiamond, 9), card(kClub, 4)};
        holes[3] = {card(kSpade, 14), card(kDiamond, 12)};
        holes[6] = {card(kHeart, 4), card(kSpade, 4)};
        holes[7] = {card(kDiamond, 11), card(kClub, 9)};
    } else if (t.seats == 5) {
        holes[2] = {card(kDiamond, 9), card(kClub, 4)};
        holes[6] = {card(kHeart, 4), card(kSpade, 4)};
    } else {
        holes[6] = {card(kDiamond, 9), card(kClub, 4)};
    }
    client.table.setHand(
        holes, {card(kSpade, 13), card(kHeart, 9), card(kDiamond, 4), card(kClub, 11), card(kHeart, 5)});
    int overs = 0;
    Model::instance().watchData("ROOM_GAME_OVER_DATA", {this, [&](const Value&) { ++overs; }}, false);
    client.table.startHand();

    // The deal, a picture only: the backs fly over the seats on their way.
    ASSERT_TRUE(client.runUntil([] {
        int flying = 0;
        for (const auto& back : game::DealCardManager::firstBacks()) {
            flying += back && back->visible() && back->alpha() > 0 ? 1 : 0;
        }
        return flying >= 2;
    }));
    EXPECT_TRUE(testsupport::writeStagePicture(*client.app, "table-layout/" + nameOf(t) + "-deal.png"));

    const auto& board = game::PublicCardManager::publicCardV();
    // Bets out before the flop: the player's turn comes with the blinds and the calls before it, once the
    // player's cards have turned over.
    ASSERT_TRUE(client.runUntil([&] {
        game::UserSeat* own = SeatManager::getSelfSeat();
        if (!client.ownTurn() || !own || !own->handCard()->visible()) {
            return false;
        }
        return std::all_of(own->handCard()->handCardV().begin(), own->handCard()->handCardV().end(),
                           [](const auto& c) { return c->visible() && c->showsFace() && !c->flipping(); });
    }));
    client.play(300);
    check("bets");
    // While the others act: the automatic actions on offer.
    ASSERT_TRUE(client.runUntil([&] {
        client.actIfAsked();  // once the bar takes presses
        return game::OperationManager::currentCase == 4 || game::OperationManager::currentCase == 5;
    }));
    check("waiting");
    // The flop with bets: the player's turn on the flop with a bet to call, once the flop has turned over
    // (the player checks until a bet comes).
    ASSERT_TRUE(client.runUntil([&] {
        if (board[2]->flipping()) {
            return false;
        }
        const bool flop = board[0]->visible() && !board[3]->visible();
        if (client.ownTurn() && flop && visibleBets() > 0) {
            return true;
        }
        client.actIfAsked();
        return false;
    }));
    client.play(600);
    check("flop");
    // The bets of the side seats lie beside the community cards, clear of them.
    const platform::Point corner = board[0]->localToGlobal({0, 0});
    const platform::Rectangle cards{corner.x, corner.y,
                                    5.0 * game::PokerCard::CARD_WIDTH + layoutScale(4 * 8),
                                    static_cast<double>(game::PokerCard::CARD_HEIGHT)};
    for (int place = 0; place < 9; ++place) {
        const game::BetInZone* plate = game::ChipManager::betZone(place);
        if (plate && plate->visible()) {
            const platform::Rectangle b = plate->getBounds(nullptr);
            const double gap = layoutScale(4);
            EXPECT_FALSE(platform::Rectangle(b.x - gap, b.y - gap, b.width + 2 * gap, b.height + 2 * gap)
                             .intersects(cards))
                << "the bet at place " << place << " touches the community cards";
        }
    }
    // The showdown: the others' hands turned over, the winner's cards lit.
    ASSERT_TRUE(client.runUntil([&] {
        client.actIfAsked();
        return overs > 0;
    }));
    client.play(1400);
    check("showdown");
    // The payout: the pot flies to the player's framed seat.
    ASSERT_TRUE(client.runUntil(testsupport::WholeClientTable::ownSeatFramed));
    client.play(500);
    check("payout");
    ASSERT_TRUE(client.runUntil(testsupport::WholeClientTable::youWinShown));
    client.play(1200);
    check("win");

    // A tip for the dealer: the dealer thanks the player by name, in words that fit the bubble.
    client.tap(*client.room()->dealerImage());
    ASSERT_TRUE(client.runUntil([&] {
        game::DealerButtonGroup* menu = client.room()->dealerButtonGroup();
        return menu && menu->stage() && menu->scaleX() >= 0.99;
    }));
    client.tap(client.room()->dealerButtonGroup()->tipButton());
    ASSERT_TRUE(client.runUntil([&] {
        game::ChatBubble* words = client.room()->dealerBubble();
        return words && words->stage();
    }));
    check("dealer-says");

    // A lotto ticket for the next hand: the panel shows it bought.
    game::SuperLottoIcon* lotto = client.room()->superLottoIcon();
    ASSERT_TRUE(lotto && lotto->built() && lotto->button()->stage());
    client.tap(*lotto->button());
    ASSERT_TRUE(client.runUntil([&] { return lotto->checked() && lotto->panel()->buyButton()->stage(); }));
    client.play(600);
    client.tap(*lotto->panel()->buyButton());
    ASSERT_TRUE(client.runUntil([&] { return !lotto->checked(); }));
    ASSERT_TRUE(client.runUntil([&] { return !lotto->panel()->buyButton()->isEnabled(); }));
    client.play(600);
    client.tap(*lotto->button());
    ASSERT_TRUE(client.runUntil([&] { return lotto->checked(); }));
    client.play(600);
    check("lotto");
    Model::instance().clearWatchersOf(this);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TableLayout,
                         ::testing::Values(Table{1280, 720, 9}, Table{1280, 720, 5}, Table{1280, 720, 2},
                                           Table{960, 640, 9}, Table{960, 640, 5}, Table{960, 640, 2},
                                           Table{1920, 1080, 9}, Table{1920, 1080, 5}, Table{1920, 1080, 2}),
                         [](const ::testing::TestParamInfo<Table>& info) { return nameOf(info.param); });

}  // namespace
