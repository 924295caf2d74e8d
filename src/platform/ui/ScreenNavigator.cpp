/*
 * Keeps screens by id and swaps the active one, with or without a transition. showScreen() puts
 * the new screen beside the old one and wires its events, then finishTransition() takes the old
 * one off, either directly or when the transition calls back. Requests made meanwhile wait in
 * pending_, which holds a single id, so the latest one wins.
 */
#include "platform/ui/ScreenNavigator.h"

#include "platform/display/Stage.h"
#include "platform/util/Log.h"

namespace platform {

ScreenNavigator::~ScreenNavigator() {
    for (auto& [id, item] : screens_) {
        item.screen->removeEventListenersOf(this);
    }
}

void ScreenNavigator::addScreen(const std::string& id, DisplayObjectPtr screen, EventMap events) {
    if (!screen) {
        return;
    }
    if (screens_.contains(id)) {
        Log::warn("ScreenNavigator", "a screen with this id is already added: " + id);
        return;
    }
    screens_[id] = {std::move(screen), std::move(events)};
}

void ScreenNavigator::removeScreen(const std::string& id) {
    auto it = screens_.find(id);
    if (it == screens_.end()) {
        return;
    }
    // The lookup above must come first: the id may be a reference to activeId_, which
    // clearScreen() empties.
    if (activeId_ == id) {
        clearScreen();
    }
    it->second.screen->removeEventListenersOf(this);
    screens_.erase(it);
}

// Wires the mapped events of a screen as it becomes active. The navigator is the listeners' owner,
// so removeEventListenersOf(this) drops them when the screen is left.
void ScreenNavigator::listenTo(const std::string& id) {
    Item& item = screens_[id];
    for (const auto& [eventName, target] : item.events) {
        std::string to = target;
        item.screen->addEventListener(
            eventName, [this, to](Event&) { showScreen(to); }, this);
    }
}

// Does nothing for a screen that is not a Control, or before the navigator has a width; draw()
// sizes the active screen later.
void ScreenNavigator::sizeScreen(DisplayObject& screen) {
    if (auto* c = dynamic_cast<Control*>(&screen); c != nullptr && actualWidth() > 0) {
        c->setSize(actualWidth(), actualHeight());
    }
}

DisplayObject* ScreenNavigator::showScreen(const std::string& id) {
    auto it = screens_.find(id);
    if (it == screens_.end()) {
        Log::warn("ScreenNavigator", "no screen with id " + id);
        return nullptr;
    }
    if (transitioning_) {
        // The caller gets the requested screen although it is only queued.
        pending_ = id;
        return it->second.screen.get();
    }
    if (id == activeId_) {
        return active_.get();
    }
    DisplayObjectPtr old = active_;
    std::string oldId = activeId_;
    if (old) {
        old->removeEventListenersOf(this);
    }
    active_ = it->second.screen;
    activeId_ = id;
    sizeScreen(*active_);
    addChild(active_);
    listenTo(id);
    transitioning_ = true;
    setTouchable(false);
    dispatchEventWith(TRANSITION_START);
    if (transition_) {
        // A navigator dropped while its transition runs must not be called back by it.
        std::weak_ptr<DisplayObject> self = weak_from_this();
        // A navigator not owned by a shared_ptr has an empty weak pointer that could never be
        // locked, so the check is skipped for it.
        const bool shared = !self.expired();
        transition_->start(*this, oldId, old, id, active_, [this, self, shared, old] {
            if (!shared || self.lock()) {
                finishTransition(old);
            }
        });
    } else {
        finishTransition(old);
    }
    return active_.get();
}

void ScreenNavigator::finishTransition(DisplayObjectPtr old) {
    // Two ids may share one screen object, which must then stay on. The x is reset because a
    // transition may have moved the screen.
    if (old && old != active_) {
        removeChild(old.get());
        old->setX(0);
    }
    // Cleared before the event, so that a listener can call showScreen() and have it act at once.
    transitioning_ = false;
    setTouchable(true);
    dispatchEventWith(TRANSITION_COMPLETE);
    if (!pending_.empty()) {
        std::string next = std::move(pending_);
        pending_.clear();
        showScreen(next);
    }
}

void ScreenNavigator::clearScreen() {
    if (!active_) {
        return;
    }
    active_->removeEventListenersOf(this);
    removeChild(active_.get());
    active_ = nullptr;
    activeId_.clear();
}

void ScreenNavigator::draw() {
    double w = needsWidth() && stage() != nullptr ? stage()->stageWidth() : explicitWidth();
    double h = needsHeight() && stage() != nullptr ? stage()->stageHeight() : explicitHeight();
    setSizeInternal(w, h, false);
    if (active_) {
        sizeScreen(*active_);
    }
}

}  // namespace platform
