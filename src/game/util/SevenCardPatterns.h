#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/util/HandPatternTable.h"

namespace game {

// Every pattern of seven ranks with what the evaluator makes of it. A pattern is the order of the seven
// ranks and nothing else: for each card, in input order, how many of the seven rank above it (0 to 6,
// three bits a card), which is all that the sort and the choice of the best five look at. There are
// 47 293 of them (the orderings of seven items, ties allowed), each built once from the class-by-class
// evaluation of ranks two apart (no straight) in seven suits (no flush).
class SevenCardPatterns {
  public:
    // What a pattern makes of seven cards without a flush, as one 64-bit word of three-bit input places
    // (0 to 6; 7 is no card). Without a straight: the best five from bit 0 and the class from bit 15. The
    // distinct ranks of a pattern are its levels, 0 the highest. A straight takes the sorted order's last
    // card of each of its ranks but the lowest, whose first card it takes: the last card of each level from
    // bit 19, and the first card of levels 4, 5, 6 and 0 (the wheel's ace) from bit 40.
    using Entry = std::uint64_t;
    static constexpr unsigned kCardTypeShift = 15;
    static constexpr unsigned kLastOfLevelShift = 19;
    static constexpr unsigned kFirstOfLevelShift = 40;

    static constexpr std::size_t kPatterns = 47293;

    // The key of a pattern from how many cards rank above each card: cards 0 to 3 in bits 0, 16, 32 and
    // 48, cards 4 to 6 three bits above those, as the evaluator reads them from its vector lanes, whose
    // eighth lane is no card, which all seven rank above.
    static constexpr std::uint64_t key(const unsigned (&higher)[7]) {
        std::uint64_t key = std::uint64_t{7} << 51;
        for (unsigned j = 0; j < 7; ++j) {
            key |= std::uint64_t{higher[j]} << (16 * (j % 4) + 3 * (j / 4));
        }
        return key;
    }

    SevenCardPatterns();

    // False when the table could not be placed: every hand then goes the long way.
    bool built() const { return table_.built(); }
    // The entry of a pattern key; only keys of real patterns may be asked for.
    Entry entry(std::uint64_t key) const {
        const HandPatternTable::Value& bytes = table_.value(table_.slotOf(key));
        Entry entry = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&entry, bytes.data(), sizeof entry);
        } else {
            for (unsigned k = 0; k < 8; ++k) {
                entry |= Entry{bytes[k]} << (8 * k);
            }
        }
        return entry;
    }
    // The memory the patterns hold, in bytes.
    std::size_t bytes() const { return table_.bytes(); }

  private:
    static std::vector<HandPatternTable::Item> everyPattern();

    HandPatternTable table_;
};

}  // namespace game
