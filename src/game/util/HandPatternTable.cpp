#include "game/util/HandPatternTable.h"

#include <algorithm>
#include <numeric>

namespace game {

HandPatternTable::HandPatternTable(const std::vector<Item>& items)
    : displacement_(std::size_t{1} << kBucketBits, 0),
      best_(items.size(), 0),
      order_(items.size(), 0),
      size_(static_cast<std::uint32_t>(items.size())) {
    built_ = !items.empty() && place(items);
}

bool HandPatternTable::place(const std::vector<Item>& items) {
    std::vector<std::vector<std::uint32_t>> buckets(displacement_.size());
    for (std::uint32_t i = 0; i < size_; ++i) {
        buckets[bucketOf(items[i].key)].push_back(i);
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
            break;
        }
        bool placed = false;
        for (std::uint32_t d = 0; d <= 0xFFFF && !placed; ++d) {
            slots.clear();
            for (std::uint32_t i : members) {
                const std::uint32_t slot = slotWith(items[i].key, d, size_);
                if (taken[slot] || std::find(slots.begin(), slots.end(), slot) != slots.end()) {
                    break;
                }
                slots.push_back(slot);
            }
            placed = slots.size() == members.size();
            if (placed) {
                displacement_[bucket] = static_cast<std::uint16_t>(d);
            }
        }
        if (!placed) {
            return false;
        }
        for (std::size_t k = 0; k < members.size(); ++k) {
            taken[slots[k]] = true;
            best_[slots[k]] = items[members[k]].best;
            order_[slots[k]] = items[members[k]].order;
        }
    }
    return true;
}

}  // namespace game
