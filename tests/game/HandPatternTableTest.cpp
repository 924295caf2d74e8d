#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "game/util/HandPatternTable.h"

namespace {

using game::HandPatternTable;

// Eight bytes that tell a number apart.
HandPatternTable::Value valueOf(std::uint32_t n) {
    HandPatternTable::Value value{};
    for (std::size_t k = 0; k < 4; ++k) {
        value[k] = static_cast<std::uint8_t>(n >> (8 * k));
        value[k + 4] = static_cast<std::uint8_t>(~n >> (8 * k));
    }
    return value;
}

// Every key reaches its own slot, which holds its value; the slots are exactly 0 to n − 1.
void expectEveryKeyFindsItsValue(const std::vector<HandPatternTable::Item>& items) {
    const HandPatternTable table(items);
    ASSERT_TRUE(table.built());
    std::set<std::uint32_t> slots;
    for (const HandPatternTable::Item& item : items) {
        const std::uint32_t slot = table.slotOf(item.key);
        ASSERT_LT(slot, items.size());
        ASSERT_EQ(table.value(slot), item.value);
        slots.insert(slot);
    }
    EXPECT_EQ(slots.size(), items.size());
}

TEST(HandPatternTable, EveryKeyFindsItsOwnValue) {
    // The keys the evaluator places: for each of seven cards, how many of the seven rank above it, over
    // every order of seven ranks.
    std::vector<HandPatternTable::Item> patterns;
    for (std::uint32_t code = 0; code < 823543; ++code) {
        int level[7];
        unsigned used = 0;
        for (std::uint32_t j = 0, rest = code; j < 7; ++j, rest /= 7) {
            level[j] = static_cast<int>(rest % 7);
            used |= 1u << level[j];
        }
        if ((used & (used + 1)) != 0) {
            continue;
        }
        std::uint32_t key = 0;
        for (int j = 0; j < 7; ++j) {
            key |= static_cast<std::uint32_t>(
                       std::count_if(level, level + 7, [&](int l) { return l > level[j]; }))
                   << (3 * j);
        }
        patterns.push_back({key, valueOf(code)});
    }
    ASSERT_EQ(patterns.size(), 47293u);
    expectEveryKeyFindsItsValue(patterns);

    // Keys of no particular shape: 40 000 distinct 22-bit values from a fixed seed.
    std::mt19937 rng(5);
    std::set<std::uint32_t> seen;
    std::vector<HandPatternTable::Item> spread;
    while (spread.size() < 40000) {
        const std::uint32_t key = rng() & 0x3FFFFFu;
        if (seen.insert(key).second) {
            spread.push_back({key, valueOf(key >> 1)});
        }
    }
    expectEveryKeyFindsItsValue(spread);
}

TEST(HandPatternTable, NoItemsIsNotBuilt) {
    EXPECT_FALSE(HandPatternTable({}).built());
}

}  // namespace
