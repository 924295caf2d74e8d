/*
 * Drains the queue in passes: each takes the live controls as a batch, empties the queue and
 * validates shallowest first, while controls invalidated meanwhile gather for the next pass. A
 * nested validateAll returns 0 at once, so only the outer call works through the queue.
 */
#include "platform/ui/ValidationQueue.h"

#include <algorithm>

#include "platform/ui/Control.h"
#include "platform/util/Guard.h"
#include "platform/util/Log.h"

namespace platform {
namespace {

int depthOf(const DisplayObject& object) {
    int depth = 0;
    for (const DisplayObject* o = object.parent(); o != nullptr; o = o->parent()) {
        ++depth;
    }
    return depth;
}

}  // namespace

void ValidationQueue::add(const std::shared_ptr<Control>& control) {
    if (control) {
        queue_.push_back(control);
    }
}

int ValidationQueue::validateAll() {
    if (validating_) {
        return 0;
    }
    validating_ = true;
    int runs = 0;
    // A control that keeps invalidating itself while it draws must not hold the frame forever.
    constexpr int kMaxPasses = 16;
    for (int pass = 0; pass < kMaxPasses && !queue_.empty(); ++pass) {
        std::vector<std::shared_ptr<Control>> batch;
        for (auto& weak : queue_) {
            // Drops controls that died while waiting and repeated entries.
            if (auto c = weak.lock(); c && std::find(batch.begin(), batch.end(), c) == batch.end()) {
                batch.push_back(std::move(c));
            }
        }
        queue_.clear();
        std::stable_sort(batch.begin(), batch.end(),
                         [](const auto& a, const auto& b) { return depthOf(*a) < depthOf(*b); });
        for (auto& c : batch) {
            // Checked again here, since an earlier control in the batch may have validated this
            // one or taken it off the stage.
            if (c->stage() != nullptr && c->isInvalid()) {
                // A validation that throws is logged and the rest still run; it counts as a run
                // too.
                guarded("ValidationQueue", [&] { c->validate(); });
                ++runs;
            }
        }
    }
    if (!queue_.empty()) {
        Log::warn("ValidationQueue",
                  "controls kept invalidating themselves; the rest waits for the next frame");
    }
    validating_ = false;
    return runs;
}

}  // namespace platform
