#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/ScreenTransition.h"

namespace platform {

// Shows one screen at a time, by id. Screens that are not shown leave the stage but are kept. When the
// active screen raises an event named in its map, the navigator shows the mapped screen. While a transition
// runs the navigator takes no touches; it raises "transitionStart" and "transitionComplete".
class ScreenNavigator : public Control {
  public:
    static constexpr const char* TRANSITION_START = "transitionStart";
    static constexpr const char* TRANSITION_COMPLETE = "transitionComplete";
    using EventMap = std::map<std::string, std::string>;

    ~ScreenNavigator() override;

    void addScreen(const std::string& id, DisplayObjectPtr screen, EventMap events = {});
    void removeScreen(const std::string& id);
    bool hasScreen(const std::string& id) const { return screens_.contains(id); }
    // Shows the screen (a screen asked for during a transition is shown after it). Returns it, or nullptr for
    // an unknown id.
    DisplayObject* showScreen(const std::string& id);
    void clearScreen();
    DisplayObject* activeScreen() const { return active_.get(); }
    const std::string& activeScreenID() const { return activeId_; }
    // No transition (nullptr) swaps screens at once.
    void setTransition(std::shared_ptr<ScreenTransition> transition) { transition_ = std::move(transition); }
    bool isTransitionActive() const { return transitioning_; }

  protected:
    void draw() override;

  private:
    struct Item {
        DisplayObjectPtr screen;
        EventMap events;
    };

    void listenTo(const std::string& id);
    void finishTransition(DisplayObjectPtr old);
    void sizeScreen(DisplayObject& screen);

    std::map<std::string, Item> screens_;
    DisplayObjectPtr active_;
    std::string activeId_;
    std::shared_ptr<ScreenTransition> transition_;
    bool transitioning_ = false;
    std::string pending_;
};

}  // namespace platform
