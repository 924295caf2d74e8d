/*
 * Checks how an amount is broken into chip records and how those records go round: taken out as a
 * list, handed back to a static pool and used again. The pool test counts records by address and
 * by weak pointer to tell reused ones from new ones. The last test hands back a record that still
 * has a tween, which has to end before the record can be reused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "game/screens/component/room/ChipManager.h"
#include "platform/tween/TweenEngine.h"
#include "support/HeadlessApp.h"

namespace {

using game::ChipInfoV;
using game::ChipManager;

std::vector<int> kinds(const ChipInfoV& list) {
    std::vector<int> out;
    for (const auto& chip : *list) {
        out.push_back(chip->number);
    }
    return out;
}

// Kinds: 1/2 a 1-chip of an odd/even place, 3/4 a 2-chip, 5/6 a 5-chip; bottom chip first.
TEST(ChipInfos, AmountsBecomeChipsPlaceByPlaceMostSignificantAtTheBottom) {
    struct Case {
        double amount;
        std::vector<int> chips;
    };
    // Each digit is split into chips of 5, 2 and 1, largest first, and places are counted from the
    // ones, which are odd. So 1750 is a 1 on the fourth place (kind 2), a 7 on the third (5 + 2,
    // kinds 5 and 3), a 5 on the second (kind 6) and a zero, which gives no chip.
    const Case cases[] = {
        {0, {}},
        {1, {1}},
        {10, {2}},
        {100, {1}},
        {2000, {4}},
        {99, {6, 4, 4, 5, 3, 3}},
        {1750, {2, 5, 3, 6}},
        {300, {3, 1}},
        {3, {3, 1}},
        {4, {3, 3}},
        {6, {5, 1}},
        {7, {5, 3}},
        {8, {5, 3, 1}},
        {9, {5, 3, 3}},
        {20500, {3, 5}},
        {1e15, {2}},
        {9007199254740992.0,
         {6, 4, 4, 5, 3, 2, 5, 3, 3, 6, 4, 4, 3, 6, 3, 3, 6, 4, 3, 3, 5, 3, 3, 6, 4, 4, 3}},
        // An odd whole number where doubles step by one stays odd.
        {4503599627370497.0,
         {4, 4, 5, 3, 1, 6, 5, 3, 3, 6, 4, 4, 5, 1, 4, 5, 3, 4, 2, 5, 3, 3, 3, 6, 4, 4, 5, 3}},
        {12.5, {2, 3, 1}},  // whole chips, halves up
        {2.5, {3, 1}},
        {0.4, {}},
        {0.5, {1}},
        {-5, {}},
        {std::numeric_limits<double>::quiet_NaN(), {}},
        {std::numeric_limits<double>::infinity(), {}},
    };
    for (const Case& c : cases) {
        const ChipInfoV list = ChipManager::takeOutChipInfos(c.amount);
        // An amount without chips, such as a negative one or NaN, still gives a list, which is
        // empty and not null.
        ASSERT_TRUE(list) << c.amount;
        EXPECT_EQ(kinds(list), c.chips) << c.amount;
        for (const auto& chip : *list) {
            EXPECT_EQ(chip->x, 0);
            EXPECT_EQ(chip->y, 0);
            EXPECT_EQ(chip->alpha, 1);
        }
        ChipManager::recycleChipInfoV(list);
    }
    // A 64-bit amount has at most three chips per digit.
    const ChipInfoV big = ChipManager::takeOutChipInfos(9e18);
    // Only digits other than zero cost chips: 9e18 is a single nine, 5 + 2 + 2, while twelve nines
    // make 12 * 3 = 36.
    EXPECT_EQ(big->size(), 3u);
    ChipManager::recycleChipInfoV(big);
    EXPECT_EQ(ChipManager::takeOutChipInfos(999999999999.0)->size(), 36u);
}

TEST(ChipInfos, TheSixKindsShareOnePictureEach) {
    for (int kind = 1; kind <= 6; ++kind) {
        ASSERT_NE(ChipManager::getChip(kind), nullptr) << kind;
        // Asking twice must give the same pointer. Kinds run from 1 to 6, and the numbers just
        // outside give null.
        EXPECT_EQ(ChipManager::getChip(kind), ChipManager::getChip(kind));
    }
    EXPECT_EQ(ChipManager::getChip(0), nullptr);
    EXPECT_EQ(ChipManager::getChip(7), nullptr);
    EXPECT_NE(ChipManager::getChip(1), ChipManager::getChip(2));
}

TEST(ChipInfos, ThePoolKeepsFiftyAndTakesADoubleHandBackOnce) {
    // Empty the pool first: it is shared by the whole run.
    std::vector<ChipInfoV> drain;
    while (ChipManager::pooledChipCount() > 0) {
        // An amount of 1 is one chip, so each round takes one record. The lists are held in drain
        // and go back at the end.
        drain.push_back(ChipManager::takeOutChipInfos(1));
    }

    const ChipInfoV many = ChipManager::takeOutChipInfos(999999999999.0);  // 36 chips
    const ChipInfoV more = ChipManager::takeOutChipInfos(99999999);        // 24 chips
    ASSERT_EQ(many->size() + more->size(), 60u);
    // Weak pointers keep nothing alive, and a list is emptied when it is handed back, so the
    // records that have not expired afterwards are those the pool holds.
    std::vector<std::weak_ptr<game::ChipInfo>> handedBack;
    for (const auto* list : {&many, &more}) {
        for (const auto& chip : **list) {
            chip->x = 12;
            chip->alpha = 0.3;
            handedBack.push_back(chip);
        }
    }
    ChipManager::recycleChipInfoV(many);
    ChipManager::recycleChipInfoV(more);
    EXPECT_EQ(ChipManager::pooledChipCount(), 50u) << "the rest are dropped";
    EXPECT_EQ(std::count_if(handedBack.begin(), handedBack.end(), [](const auto& w) { return !w.expired(); }),
              50);
    EXPECT_TRUE(many->empty());

    // A list handed back twice gives nothing the second time.
    ChipManager::recycleChipInfoV(many);
    ChipManager::recycleChipInfoV(nullptr);
    EXPECT_EQ(ChipManager::pooledChipCount(), 50u);

    // Records come back from the pool fresh; once it is empty they are made anew.
    std::set<const game::ChipInfo*> kept;
    // Only the addresses of living records are noted. The address of a dropped record could be
    // given to a new one, which would then pass for reused.
    for (const auto& w : handedBack) {
        if (auto chip = w.lock()) {
            kept.insert(chip.get());
        }
    }
    std::set<const game::ChipInfo*> reused;
    const ChipInfoV again = ChipManager::takeOutChipInfos(999999999999.0);
    const ChipInfoV again2 = ChipManager::takeOutChipInfos(99999999);
    for (const auto* list : {&again, &again2}) {
        for (const auto& chip : **list) {
            EXPECT_EQ(chip->x, 0);
            EXPECT_EQ(chip->alpha, 1);
            if (kept.count(chip.get()) != 0) {
                reused.insert(chip.get());
            }
        }
    }
    // Sixty chips are needed again: fifty come out of the pool and ten are made.
    EXPECT_EQ(reused.size(), 50u);
    EXPECT_EQ(ChipManager::pooledChipCount(), 0u);

    // One record in two lists (never the way the layer works, but the pool holds it once).
    auto twice = std::make_shared<game::ChipInfoList>(*again);
    // Copying the list copied its pointers, so both lists name the same 36 records. Counted twice,
    // they would fill the pool to its limit of 50.
    ChipManager::recycleChipInfoV(again);
    ChipManager::recycleChipInfoV(twice);
    EXPECT_EQ(ChipManager::pooledChipCount(), 36u);
    ChipManager::recycleChipInfoV(again2);
    for (const auto& list : drain) {
        ChipManager::recycleChipInfoV(list);
    }
}

TEST(ChipInfos, HandingBackEndsAFlightAtOnceBeforeReuse) {
    testsupport::HeadlessApp h;
    const ChipInfoV list = ChipManager::takeOutChipInfos(12);
    ASSERT_EQ(list->size(), 2u);
    int completed = 0;
    double endX = 0;
    // Taking two records out leaves room for two in the pool, so this raw pointer still names a
    // living record after the hand-back.
    game::ChipInfo* top = list->back().get();
    for (const auto& chip : *list) {
        game::ChipInfo* c = chip.get();
        platform::TweenOptions options;
        options.delay = 0.2;
        if (c == top) {
            // x is kept here because the record is reset to 0 right after the tween's end step.
            options.onComplete = [&completed, &endX, top] {
                ++completed;
                endX = top->x;
            };
        }
        platform::TweenEngine::to(chip, 0.4, {{[c] { return c->x; }, [c](double v) { c->x = v; }, 80}},
                                  std::move(options));
    }
    // At 100 ms the tween is still within its delay of 0.2 s, so the hand-back has to complete a
    // flight that has not yet moved.
    h.driver.advance(100);
    ChipManager::recycleChipInfoV(list);
    EXPECT_EQ(completed, 1) << "the flight's end step ran";
    EXPECT_EQ(endX, 80) << "at its end values";
    EXPECT_EQ(top->x, 0) << "and the record went back fresh";
    EXPECT_FALSE(platform::TweenEngine::isTweening(top));
    h.driver.advance(1000);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(top->x, 0) << "no tween moves it once it is back";
}

}  // namespace
