#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/Event.h"

namespace platform {

using ListenerId = std::uint64_t;
using Listener = std::function<void(Event&)>;

// Named events with listeners ordered by priority (higher first, then in the order added). A listener may be
// registered with an owner, so that everything one owner registered can be removed in one call. Listeners
// removed during a dispatch are not called afterwards; listeners added during a dispatch wait for the next.
// Each listener runs inside a guard unless the dispatcher was told otherwise.
class EventDispatcher {
  public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() = default;

    ListenerId addEventListener(const std::string& type, Listener listener, const void* owner = nullptr,
                                int priority = 0);
    void removeEventListener(const std::string& type, ListenerId id);
    void removeEventListener(ListenerId id);
    // Removes every listener of `owner`, of all types.
    void removeEventListenersOf(const void* owner);
    // Removes every listener of `type`, or of all types when `type` is empty.
    void removeEventListeners(const std::string& type = {});
    bool hasEventListener(const std::string& type) const;
    int listenerCount(const std::string& type) const;

    // Dispatches to this object, and then to its bubble chain when the event bubbles.
    virtual void dispatchEvent(Event& event);
    void dispatchEventWith(const std::string& type, bool bubbles = false, std::any data = {});

  protected:
    // The objects a bubbling event visits after this one, nearest first. Display objects return their
    // parents.
    virtual void collectBubbleChain(std::vector<std::shared_ptr<EventDispatcher>>& chain);
    // Calls this object's listeners of the event's type.
    void invokeListeners(Event& event);
    void setGuardsListeners(bool guards) { guardsListeners_ = guards; }
    // Told each time the number of listeners of `type` changes by `delta` (added, removed or cleared).
    virtual void listenerCountChanged(const std::string& type, int delta) {
        (void)type;
        (void)delta;
    }
    static void setTarget(Event& event, EventDispatcher* target) { event.target_ = target; }

  private:
    struct Entry {
        ListenerId id;
        int priority;
        const void* owner;
        Listener fn;
        std::shared_ptr<bool> alive;
    };

    std::unordered_map<std::string, std::vector<Entry>> listeners_;
    bool guardsListeners_ = true;
    static ListenerId nextId_;
};

}  // namespace platform
