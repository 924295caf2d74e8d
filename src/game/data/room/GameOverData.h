/*
 * Carries the outcome of one hand as plain data: nine-entry arrays hold the per-seat figures,
 * while the shown hands and the pots sit behind shared pointers that start null, so test those
 * before reading them.
 */
#pragma once

#include <array>
#include <memory>
#include <vector>

namespace game {

// A hand's result: per-seat experience and chips, the shown hands and the pots with their winners.
struct GameOverData {
    // From TYPE_HIGH_CARD (2) upwards the codes rise with poker rank, so a full house (8) compares
    // above a flush (7); the default cardType of 0 matches none of them.
    static constexpr int TYPE_PIE_CARD = 1;
    static constexpr int TYPE_HIGH_CARD = 2;
    static constexpr int TYPE_PAIR = 3;
    static constexpr int TYPE_TWO_PAIRS = 4;
    static constexpr int TYPE_THREE_KIND = 5;
    static constexpr int TYPE_STRAIGHT = 6;
    static constexpr int TYPE_FLUSH = 7;
    static constexpr int TYPE_FULL_HOUSE = 8;
    static constexpr int TYPE_FOUR_KIND = 9;
    static constexpr int TYPE_STRAIGHT_FLUSH = 10;
    static constexpr int TYPE_ROYAL_FLUSH = 11;

    struct ShownHand {
        int seatId = -1;
        int card1 = 0;
        int card2 = 0;
        int cardType = 0;
    };
    struct Winner {
        int seatId = -1;
        int uid = 0;
        int cardType = 0;
        int card1 = 0;
        int card2 = 0;
        int card3 = 0;
        int card4 = 0;
        int card5 = 0;
    };
    struct Pot {
        int winNumbers = 0;
        double winMoney = 0;
        double perMoney = 0;
        std::vector<Winner> winner;
    };

    // Nine entries cover seat ids 0 to 8, the ids of the largest table.
    std::array<int, 9> expChange{};
    std::array<double, 9> chips{};
    int playerCount = 0;
    std::shared_ptr<std::vector<ShownHand>> playerList;
    int chipsPotsCount = 0;
    std::shared_ptr<std::vector<Pot>> chipsPotsInfo;
};

}  // namespace game
