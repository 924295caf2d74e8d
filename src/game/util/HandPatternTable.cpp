/*
 * Builds a table in which each key gets a slot of its own, with exactly as many slots as items.
 * Keys fall into buckets by the top bits of their multiplied value, and for each filled bucket
 * place searches for one displacement that sends all its keys to free slots. built_ stays false
 * for an empty list or when a bucket finds no displacement.
 */
#include "game/util/HandPatternTable.h"

#include <algorithm>
#include <numeric>

namespace game {

namespace {

// The displacements tried for a bucket: the first numbers of a multiplicative sequence, spread over all 32
// bits so that each moves the scaled slot.
constexpr std::uint32_t kTries = 1u << 22;
// The multiplier is odd, so different n give different displacements, starting with 0 for n = 0.
constexpr std::uint32_t displacementAt(std::uint32_t n) {
    return n * 0x9E3779B9u;
}

}  // namespace

template <std::size_t Bytes>
BasicHandPatternTable<Bytes>::BasicHandPatternTable(const std::vector<Item>& items)
    : displacement_(std::size_t{1} << kBucketBits, 0),
      values_(items.size(), Value{}),
      size_(static_cast<std::uint32_t>(items.size())) {
    built_ = !items.empty() && place(items);
}

template <std::size_t Bytes>
std::size_t BasicHandPatternTable<Bytes>::bytes() const {
    return displacement_.size() * sizeof(std::uint32_t) + values_.size() * sizeof(Value);
}

template <std::size_t Bytes>
bool BasicHandPatternTable<Bytes>::place(const std::vector<Item>& items) {
    std::vector<std::vector<std::uint32_t>> buckets(displacement_.size());
    for (std::uint32_t i = 0; i < size_; ++i) {
        buckets[(items[i].key * kMultiplier) >> (64 - kBucketBits)].push_back(i);
    }
    // The fullest buckets first, while most slots are still free.
    std::vector<std::uint32_t> byFill(buckets.size());
    std::iota(byFill.begin(), byFill.end(), 0u);
    std::stable_sort(byFill.begin(), byFill.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return buckets[a].size() > buckets[b].size(); });
    std::vector<bool> taken(size_, false);
    std::vector<std::uint32_t> slots;
    for (std::uint32_t bucket : byFill) {
        const std::vector<std::uint32_t>& members = buckets[bucket];
        if (members.empty()) {
            // The buckets are sorted by size, so the remaining ones are empty too and keep
            // displacement 0.
            break;
        }
        bool placed = false;
        for (std::uint32_t n = 0; n < kTries && !placed; ++n) {
            slots.clear();
            for (std::uint32_t i : members) {
                // Two items with the same key get the same slot at every displacement, so a
                // duplicate key makes the build fail.
                const std::uint32_t slot = slotWith(items[i].key * kMultiplier, displacementAt(n));
                if (taken[slot] || std::find(slots.begin(), slots.end(), slot) != slots.end()) {
                    break;
                }
                slots.push_back(slot);
            }
            // Fewer slots than members means a collision ended the loop. taken changes only once
            // the whole bucket fits, so a failed try leaves nothing to undo.
            placed = slots.size() == members.size();
            if (placed) {
                displacement_[bucket] = displacementAt(n);
            }
        }
        if (!placed) {
            return false;
        }
        for (std::size_t k = 0; k < members.size(); ++k) {
            taken[slots[k]] = true;
            values_[slots[k]] = items[members[k]].value;
        }
    }
    return true;
}

template class BasicHandPatternTable<4>;
template class BasicHandPatternTable<8>;

}  // namespace game
