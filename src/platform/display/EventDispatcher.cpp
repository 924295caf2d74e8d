/*
 * Keeps listeners in one vector per event type, sorted by priority at insertion, and calls them
 * from a copy taken when the dispatch reaches an object. Each entry shares an `alive` flag with
 * those copies: removal clears the flag before it erases the entry, which is how a dispatch
 * already under way learns of it. The methods that add or remove listeners report the change
 * through listenerCountChanged, after the list has been updated. A bubbling event takes its chain
 * from collectBubbleChain and passes through invokeListeners once per object.
 */
#include "platform/display/EventDispatcher.h"

#include <algorithm>

#include "platform/util/Guard.h"

namespace platform {

ListenerId EventDispatcher::nextId_ = 1;

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener, const void* owner,
                                             int priority) {
    ListenerId id = nextId_++;
    auto& list = listeners_[type];
    // Stops at the first entry of strictly lower priority, so equals keep their order of arrival:
    // with 5, 0, 0 present, a new 3 goes to index 1 and a new 0 to the end.
    auto pos = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.priority < priority; });
    list.insert(pos, Entry{id, priority, owner, std::move(listener), std::make_shared<bool>(true)});
    listenerCountChanged(type, 1);
    return id;
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerId id) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) {
        return;
    }
    auto& list = it->second;
    for (auto e = list.begin(); e != list.end(); ++e) {
        if (e->id == id) {
            *e->alive = false;
            list.erase(e);
            listenerCountChanged(type, -1);
            return;
        }
    }
}

// Ids come from one counter shared by all dispatchers, so an id alone identifies the entry and the
// search can end at the first match.
void EventDispatcher::removeEventListener(ListenerId id) {
    for (auto& [type, list] : listeners_) {
        for (auto e = list.begin(); e != list.end(); ++e) {
            if (e->id == id) {
                *e->alive = false;
                list.erase(e);
                listenerCountChanged(type, -1);
                return;
            }
        }
    }
}

// A null `owner` matches the listeners that were registered without one.
void EventDispatcher::removeEventListenersOf(const void* owner) {
    for (auto& [type, list] : listeners_) {
        const auto removed = std::erase_if(list, [owner](const Entry& e) {
            if (e.owner != owner) {
                return false;
            }
            *e.alive = false;
            return true;
        });
        // Called while the map is being walked: an override must not add a listener of a new type
        // here, since a rehash would invalidate the loop's iterators.
        if (removed > 0) {
            listenerCountChanged(type, -static_cast<int>(removed));
        }
    }
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    for (auto& [t, list] : listeners_) {
        if ((type.empty() || t == type) && !list.empty()) {
            for (Entry& e : list) {
                *e.alive = false;
            }
            const int removed = static_cast<int>(list.size());
            list.clear();
            listenerCountChanged(t, -removed);
        }
    }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    // Removal leaves an empty vector under its type, so finding the key is not enough.
    return it != listeners_.end() && !it->second.empty();
}

int EventDispatcher::listenerCount(const std::string& type) const {
    auto it = listeners_.find(type);
    return it == listeners_.end() ? 0 : static_cast<int>(it->second.size());
}

void EventDispatcher::dispatchEvent(Event& event) {
    event.target_ = this;
    // Clearing the flags lets an event object that was stopped earlier be dispatched again.
    event.stopsPropagation_ = event.stopsImmediatePropagation_ = false;
    if (!event.bubbles()) {
        invokeListeners(event);
        return;
    }
    // The chain is taken before any listener runs, and holds its objects alive while the event travels.
    std::vector<std::shared_ptr<EventDispatcher>> chain;
    collectBubbleChain(chain);
    invokeListeners(event);
    for (const auto& node : chain) {
        if (event.stopsPropagation()) {
            break;
        }
        node->invokeListeners(event);
    }
}

void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, std::any data) {
    Event event(type, bubbles, std::move(data));
    dispatchEvent(event);
}

void EventDispatcher::collectBubbleChain(std::vector<std::shared_ptr<EventDispatcher>>&) {}

void EventDispatcher::invokeListeners(Event& event) {
    auto it = listeners_.find(event.type());
    if (it == listeners_.end() || it->second.empty()) {
        return;
    }
    struct Call {
        Listener fn;
        std::shared_ptr<bool> alive;
    };
    // Copies of the functions are called because a listener may add or remove entries, which can
    // move or destroy the stored ones.
    std::vector<Call> calls;
    calls.reserve(it->second.size());
    for (const Entry& e : it->second) {
        calls.push_back({e.fn, e.alive});
    }
    EventDispatcher* previous = event.currentTarget_;
    event.currentTarget_ = this;
    for (Call& call : calls) {
        if (!*call.alive) {
            continue;
        }
        if (guardsListeners_) {
            guarded(event.type(), [&] { call.fn(event); });
        } else {
            call.fn(event);
        }
        if (event.stopsImmediatePropagation()) {
            break;
        }
    }
    // Restored so that a nested call with the same event leaves the outer listeners their own
    // current target.
    event.currentTarget_ = previous;
}

}  // namespace platform
