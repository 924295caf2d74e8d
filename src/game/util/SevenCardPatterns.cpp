#include "game/util/SevenCardPatterns.h"

#include <algorithm>
#include <map>
#include <utility>

#include "game/util/SortedHand.h"

namespace game {

SevenCardPatterns::SevenCardPatterns() : SevenCardPatterns(everyPattern()) {}

SevenCardPatterns::SevenCardPatterns(Patterns patterns)
    : table_(patterns.items), orders_(std::move(patterns.orders)) {}

std::size_t SevenCardPatterns::bytes() const {
    return table_.bytes() + orders_.size() * sizeof(std::uint32_t);
}

SevenCardPatterns::Patterns SevenCardPatterns::everyPattern() {
    Patterns patterns;
    std::vector<Table::Item>& items = patterns.items;
    std::vector<std::uint32_t>& orders = patterns.orders;
    items.reserve(kPatterns);
    std::map<std::uint32_t, std::uint32_t> orderIndex;
    unsigned level[7];
    for (unsigned code = 0; code < 823543; ++code) {  // every 7-digit number base 7: a level per card
        unsigned rest = code, used = 0;
        for (unsigned& l : level) {
            l = rest % 7;
            rest /= 7;
            used |= 1u << l;
        }
        if ((used & (used + 1)) != 0) {
            continue;  // the levels in use must run from 0 without a gap
        }
        // Ranks two apart, and the card's place as its suit, so that each card shows where it went.
        SortedHand::Code cards[7];
        unsigned higher[7];
        for (unsigned j = 0; j < 7; ++j) {
            cards[j] = static_cast<SortedHand::Code>((j + 1) << 8 | (2 + 2 * level[j]));
            higher[j] = static_cast<unsigned>(
                std::count_if(level, level + 7, [&](unsigned l) { return l > level[j]; }));
        }
        const SortedHand sorted = SortedHand::sort(cards);
        std::uint32_t order = 0;
        for (unsigned i = 0; i < 7; ++i) {
            order |= ((sorted.at(i) >> 8) - 1u) << (3 * i);
        }
        // At most 5040 orders (those of seven cards): the index fits the entry's 13 bits.
        const auto [at, added] = orderIndex.emplace(order, static_cast<std::uint32_t>(orders.size()));
        if (added) {
            orders.push_back(order);
        }
        const CalculateCardType::Evaluation e = sorted.evaluate();
        Entry entry = Entry{static_cast<unsigned>(e.cardType)} << kCardTypeShift | at->second << kOrderShift;
        for (unsigned k = 0; k < 5; ++k) {
            entry |= Entry{e.highCards[k] == 0 ? 7u : (e.highCards[k] >> 8) - 1u} << (3 * k);
        }
        Table::Item item{SevenCardPatterns::key(higher), {}};
        for (unsigned k = 0; k < sizeof entry; ++k) {
            item.value[k] = static_cast<std::uint8_t>(entry >> (8 * k));
        }
        items.push_back(item);
    }
    return patterns;
}

}  // namespace game
