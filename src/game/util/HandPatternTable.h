#pragma once

#include <cstdint>
#include <vector>

namespace game {

// A read-only map from a seven-card rank pattern (a key of at most 22 bits) to two 32-bit words, laid out
// as a minimal perfect hash: a key goes to one of 2^14 buckets, each bucket holds the number that sends its
// keys to free slots, and the slots hold the words. A lookup is two reads and no comparison, so only keys
// that were among the items may be looked up.
class HandPatternTable {
  public:
    struct Item {
        std::uint32_t key;
        std::uint32_t best;
        std::uint32_t order;
    };

    // Places every item; distinct keys are required. When no placement is found (built() false), every
    // lookup must be left to the caller's own way.
    explicit HandPatternTable(const std::vector<Item>& items);

    bool built() const { return built_; }
    std::uint32_t slotOf(std::uint32_t key) const {
        return slotWith(key, displacement_[bucketOf(key)], size_);
    }
    std::uint32_t best(std::uint32_t slot) const { return best_[slot]; }
    std::uint32_t order(std::uint32_t slot) const { return order_[slot]; }

  private:
    static constexpr unsigned kBucketBits = 14;

    static unsigned bucketOf(std::uint32_t key) {
        return static_cast<unsigned>((key * 0x9E3779B97F4A7C15u) >> (64 - kBucketBits));
    }
    static std::uint32_t slotWith(std::uint32_t key, std::uint32_t displacement, std::uint32_t size) {
        std::uint64_t mixed =
            (key ^ (std::uint64_t{displacement} * 0xC2B2AE3D27D4EB4Fu)) * 0xFF51AFD7ED558CCDu;
        mixed ^= mixed >> 32;
        return static_cast<std::uint32_t>(((mixed & 0xFFFFFFFFu) * size) >> 32);
    }
    bool place(const std::vector<Item>& items);

    std::vector<std::uint16_t> displacement_;
    std::vector<std::uint32_t> best_;
    std::vector<std::uint32_t> order_;
    std::uint32_t size_ = 0;
    bool built_ = false;
};

}  // namespace game
