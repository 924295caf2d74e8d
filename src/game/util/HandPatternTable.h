#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace game {

// A read-only map from a seven-card rank pattern (a 64-bit key) to `Bytes` bytes, laid out as a
// minimal perfect hash: one multiplication sends a key to one of 2^14 buckets, each bucket holds the
// number that sends its keys to free slots, and the slots hold the bytes. A lookup is two reads and no
// comparison, so only keys that were among the items may be looked up.
template <std::size_t Bytes>
class BasicHandPatternTable {
  public:
    using Value = std::array<std::uint8_t, Bytes>;
    struct Item {
        std::uint64_t key;
        Value value;
    };

    // Places every item; distinct keys are required. When no placement is found (built() false), every
    // lookup must be left to the caller's own way.
    explicit BasicHandPatternTable(const std::vector<Item>& items);

    bool built() const { return built_; }
    std::uint32_t slotOf(std::uint64_t key) const {
        const std::uint64_t mixed = key * kMultiplier;
        return slotWith(mixed, displacement_[mixed >> (64 - kBucketBits)]);
    }
    const Value& value(std::uint32_t slot) const { return values_[slot]; }
    // The memory the table holds, in bytes.
    std::size_t bytes() const;

  private:
    static constexpr unsigned kBucketBits = 14;
    static constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;

    // The 32 bits of the mixed key from bit 18 (keys that differ only above them differ in the bucket),
    // moved by the bucket's displacement, scaled to the slots.
    std::uint32_t slotWith(std::uint64_t mixed, std::uint32_t displacement) const {
        const std::uint32_t moved = static_cast<std::uint32_t>(mixed >> 18) ^ displacement;
        return static_cast<std::uint32_t>((std::uint64_t{moved} * size_) >> 32);
    }
    bool place(const std::vector<Item>& items);

    std::vector<std::uint32_t> displacement_;
    std::vector<Value> values_;
    std::uint32_t size_ = 0;
    bool built_ = false;
};

// Eight bytes a key.
using HandPatternTable = BasicHandPatternTable<8>;

}  // namespace game
