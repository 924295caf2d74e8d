#pragma once

#include <cstddef>
#include <cstdint>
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
    // What a pattern makes of seven cards without a flush or a straight, byte by byte: the input places
    // (0 to 6; 7 is no card) of the best five in bytes 0 to 4, the class in byte 5, and in bytes 6 and 7
    // (low byte first) the index of the sort's order for order().
    using Entry = HandPatternTable::Value;
    static constexpr unsigned kCardTypeByte = 5;
    static constexpr unsigned kOrderByte = 6;

    static constexpr std::size_t kPatterns = 47293;

    SevenCardPatterns();

    // False when the table could not be placed: every hand then goes the long way.
    bool built() const { return table_.built(); }
    // The entry of a pattern key; only keys of real patterns may be asked for.
    const Entry& entry(std::uint32_t key) const { return table_.value(table_.slotOf(key)); }
    // Where each sorted place's card came from, three bits a place.
    std::uint32_t order(const Entry& entry) const {
        return orders_[entry[kOrderByte] | unsigned{entry[kOrderByte + 1]} << 8];
    }
    // The memory the patterns hold, in bytes.
    std::size_t bytes() const;

  private:
    struct Patterns {
        std::vector<HandPatternTable::Item> items;
        std::vector<std::uint32_t> orders;  // the distinct sort orders, by index
    };
    explicit SevenCardPatterns(Patterns patterns);
    static Patterns everyPattern();

    HandPatternTable table_;
    std::vector<std::uint32_t> orders_;
};

}  // namespace game
