/*
 * Keeps the pressed pointers by id and sends each change to the object hit when the press began. A
 * press makes an entry, later input updates it and the end erases it; hovers are hit-tested afresh
 * and never stored. The map is brought up to date before deliver runs, so listeners see the new
 * state.
 */
#include "platform/display/TouchProcessor.h"

#include <cmath>
#include <vector>

#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

namespace platform {

void TouchProcessor::touch(int id, double x, double y, TouchPhase phase, double timestamp) {
    if (!enabled_) {
        return;
    }
    auto it = touches_.find(id);
    if (phase == TouchPhase::Began) {
        Touch t;
        t.id = id;
        t.phase = TouchPhase::Began;
        t.globalX = t.previousGlobalX = x;
        t.globalY = t.previousGlobalY = y;
        t.timestamp = timestamp;
        // A negative lastTapTime_ means no tap yet. With taps 10 pixels apart at 1.0 s, 1.2 s and
        // 1.6 s, the counts are 1, 2 and 1, since the last gap of 0.4 s exceeds 0.3 s.
        bool nearLast = lastTapTime_ >= 0 && timestamp - lastTapTime_ <= kMultiTapTime &&
                        std::hypot(x - lastTapX_, y - lastTapY_) <= kMultiTapDistance;
        t.tapCount = nearLast ? lastTapCount_ + 1 : 1;
        lastTapTime_ = timestamp;
        lastTapX_ = x;
        lastTapY_ = y;
        lastTapCount_ = t.tapCount;
        if (DisplayObject* hit = stage_.hitTest(Point{x, y})) {
            t.target = hit->weak_from_this();
        }
        // Stored even when nothing was hit, so later moves of this id are not taken for hovers.
        touches_[id] = t;
        deliver(t);
        return;
    }
    if (it == touches_.end()) {
        if (phase == TouchPhase::Moved || phase == TouchPhase::Hover) {
            Touch t;
            t.id = id;
            t.phase = TouchPhase::Hover;
            t.globalX = t.previousGlobalX = x;
            t.globalY = t.previousGlobalY = y;
            t.timestamp = timestamp;
            if (DisplayObject* hit = stage_.hitTest(Point{x, y})) {
                t.target = hit->weak_from_this();
                deliver(t);
            }
        }
        return;
    }
    Touch& t = it->second;
    t.previousGlobalX = t.globalX;
    t.previousGlobalY = t.globalY;
    t.globalX = x;
    t.globalY = y;
    t.timestamp = timestamp;
    t.phase = phase == TouchPhase::Ended ? TouchPhase::Ended : TouchPhase::Moved;
    // The copy outlives the erase below, which would leave t dangling.
    Touch copy = t;
    if (copy.phase == TouchPhase::Ended) {
        touches_.erase(it);
    }
    deliver(copy);
}

void TouchProcessor::cancelAll(double timestamp) {
    // The ids are copied first because touch erases entries, and listeners may change the map too.
    std::vector<int> ids;
    for (const auto& [id, t] : touches_) {
        ids.push_back(id);
    }
    for (int id : ids) {
        auto it = touches_.find(id);
        if (it != touches_.end()) {
            touch(id, it->second.globalX, it->second.globalY, TouchPhase::Ended, timestamp);
        }
    }
}

void TouchProcessor::setEnabled(bool enabled, double timestamp) {
    // The touches must end before enabled_ is cleared, as touch drops its input once disabled.
    if (!enabled && enabled_) {
        cancelAll(timestamp);
    }
    enabled_ = enabled;
}

void TouchProcessor::deliver(const Touch& changed) {
    // The lock keeps the target alive while its listeners run.
    auto target = changed.target.lock();
    if (!target) {
        return;
    }
    std::vector<Touch> all{changed};
    for (const auto& [id, t] : touches_) {
        if (id != changed.id) {
            Touch other = t;
            other.phase = TouchPhase::Stationary;
            all.push_back(other);
        }
    }
    TouchEvent event(std::move(all), changed.timestamp);
    target->dispatchEvent(event);
}

}  // namespace platform
