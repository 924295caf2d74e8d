#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/util/HandPatternTable.h"

namespace game {

// Every pattern of seven ranks with what the evaluator makes of it. A pattern is the order of the seven
// ranks and nothing else: for each card, in input order, how many of the seven rank above it (0 to 6),
// which is all that the sort and the choice of the best five look at. There are 47 293 of them (the
// orderings of seven items, ties allowed), each built once from the class-by-class evaluation of ranks two
// apart (no straight) in seven suits (no flush).
class SevenCardPatterns {
  public:
    // What a pattern makes of seven cards without a flush or a straight, as 32 bits: the input places (0 to
    // 6; 7 is no card) of the best five, three bits each from bit 0, the class from bit 15, and from bit 19
    // the index of the sort's order for order(). Four bytes an entry keep the table in a core's own cache.
    using Entry = std::uint32_t;
    using Table = BasicHandPatternTable<sizeof(Entry)>;
    static constexpr unsigned kCardTypeShift = 15;
    static constexpr unsigned kOrderShift = 19;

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
        const Table::Value& bytes = table_.value(table_.slotOf(key));
        Entry entry = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&entry, bytes.data(), sizeof entry);
        } else {
            for (unsigned k = 0; k < sizeof entry; ++k) {
                entry |= Entry{bytes[k]} << (8 * k);
            }
        }
        return entry;
    }
    // Where each sorted place's card came from, three bits a place.
    std::uint32_t order(Entry entry) const { return orders_[entry >> kOrderShift]; }
    // The memory the patterns hold, in bytes.
    std::size_t bytes() const;

  private:
    struct Patterns {
        std::vector<Table::Item> items;
        std::vector<std::uint32_t> orders;  // the distinct sort orders, by index
    };
    explicit SevenCardPatterns(Patterns patterns);
    static Patterns everyPattern();

    Table table_;
    std::vector<std::uint32_t> orders_;
};

}  // namespace game
