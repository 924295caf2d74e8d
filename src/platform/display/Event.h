#pragma once

#include <any>
#include <string>

namespace platform {

class EventDispatcher;

// A named event with one data value. Bubbling events travel from the target up through its parents.
class Event {
  public:
    // Names the platform itself raises.
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* TRIGGERED = "triggered";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* TOUCH = "touch";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* SUSPEND = "suspend";
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";
    static constexpr const char* TEXT_INPUT = "textInput";
    // Raised on the application for each touch while the display is paused (data: a Touch without target).
    static constexpr const char* NATIVE_TOUCH = "nativeTouch";
    static constexpr const char* RESIZE = "resize";

    explicit Event(std::string type, bool bubbles = false, std::any data = {})
        : type_(std::move(type)), bubbles_(bubbles), data_(std::move(data)) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    const std::any& data() const { return data_; }
    // The data as T, or nullptr when it holds something else.
    template <typename T>
    const T* dataAs() const {
        return std::any_cast<T>(&data_);
    }

    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }

    // Stops the event from reaching further objects (listeners of the current object still run).
    void stopPropagation() { stopsPropagation_ = true; }
    // Stops the event at once, also for the remaining listeners of the current object.
    void stopImmediatePropagation() { stopsPropagation_ = stopsImmediatePropagation_ = true; }
    bool stopsPropagation() const { return stopsPropagation_; }
    bool stopsImmediatePropagation() const { return stopsImmediatePropagation_; }

  private:
    friend class EventDispatcher;

    std::string type_;
    bool bubbles_;
    std::any data_;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool stopsPropagation_ = false;
    bool stopsImmediatePropagation_ = false;
};

}  // namespace platform
