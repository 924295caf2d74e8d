#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Scroller.h"

namespace platform {

// Styles controls as they appear: an initializer registered for a control class runs once for each
// control of exactly that class that is added anywhere below a watched root (with the subtree it came
// in). Every scroller also gets the theme's scroll-bar factories before its class's initializer runs, so an
// initializer can still set its own. The popup overlay factory is handed to the popup manager as the
// overlay of every modal popup that names none. A theme stops watching when it is destroyed.
class Theme {
  public:
    using Initializer = std::function<void(Control&)>;

    Theme() = default;
    ~Theme();
    Theme(const Theme&) = delete;
    Theme& operator=(const Theme&) = delete;

    template <typename T>
    void setInitializerForClass(std::function<void(T&)> initializer) {
        setInitializer(typeid(T), [f = std::move(initializer)](Control& c) { f(static_cast<T&>(c)); });
    }
    template <typename T>
    void clearInitializerForClass() {
        setInitializer(typeid(T), nullptr);
    }
    void setInitializer(std::type_index type, Initializer initializer);

    void setHorizontalScrollBarFactory(Scroller::ScrollBarFactory factory);
    void setVerticalScrollBarFactory(Scroller::ScrollBarFactory factory);
    // Also sets the popup manager's global overlay factory.
    void setPopUpOverlayFactory(PopUpManager::OverlayFactory factory);

    // Styles what is below `root` now and whatever is added below it later.
    void watch(const std::shared_ptr<DisplayObjectContainer>& root);
    void unwatch(DisplayObjectContainer* root);
    // Styles `object` and its subtree now (each control once).
    void apply(DisplayObject& object);

  private:
    void applyTo(Control& control);

    std::unordered_map<std::type_index, Initializer> initializers_;
    Scroller::ScrollBarFactory hBarFactory_, vBarFactory_;
    std::vector<std::weak_ptr<DisplayObjectContainer>> roots_;
    // The controls already styled; an entry whose control died no longer counts.
    std::unordered_map<const DisplayObject*, std::weak_ptr<DisplayObject>> styled_;
};

}  // namespace platform
