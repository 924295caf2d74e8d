#include "game/util/SevenCardPatterns.h"

#include <algorithm>
#include <bit>

#include "game/util/SortedHand.h"

namespace game {

namespace {

// The entry as the table's eight bytes, low byte first.
HandPatternTable::Value bytesOf(SevenCardPatterns::Entry entry) {
    HandPatternTable::Value value;
    for (unsigned k = 0; k < 8; ++k) {
        value[k] = static_cast<std::uint8_t>(entry >> (8 * k));
    }
    return value;
}

}  // namespace

SevenCardPatterns::SevenCardPatterns() : table_(everyPattern()) {}

std::vector<HandPatternTable::Item> SevenCardPatterns::everyPattern() {
    std::vector<HandPatternTable::Item> items;
    items.reserve(kPatterns);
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
        auto placeOf = [](SortedHand::Code card) { return card == 0 ? 7u : (card >> 8) - 1u; };
        const CalculateCardType::Evaluation e = sorted.evaluate();
        Entry entry = Entry{static_cast<unsigned>(e.cardType)} << kCardTypeShift;
        for (unsigned k = 0; k < 5; ++k) {
            entry |= Entry{placeOf(e.highCards[k])} << (3 * k);
        }
        // Levels count down from the highest rank and run down the sorted order, each level's cards
        // together.
        const unsigned levels = static_cast<unsigned>(std::bit_width(used));
        auto levelAt = [&](unsigned i) { return levels - 1 - level[placeOf(sorted.at(i))]; };
        Entry last = 0x1FFFFF, first = 0xFFF;  // 7 where a level has no card
        for (unsigned i = 0; i < 7; ++i) {
            const unsigned l = levelAt(i);
            last = (last & ~(Entry{7} << (3 * l))) | Entry{placeOf(sorted.at(i))} << (3 * l);
            const unsigned firstField = l == 0 ? 3 : l - 4;
            if ((l == 0 || l >= 4) && (i == 0 || levelAt(i - 1) != l)) {
                first = (first & ~(Entry{7} << (3 * firstField))) | Entry{placeOf(sorted.at(i))}
                                                                        << (3 * firstField);
            }
        }
        entry |= last << kLastOfLevelShift | first << kFirstOfLevelShift;
        items.push_back({key(higher), bytesOf(entry)});
    }
    return items;
}

}  // namespace game
