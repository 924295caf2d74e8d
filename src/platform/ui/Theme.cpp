/*
 * Walks display trees and styles each control it meets, remembering it so that a second visit does
 * nothing. Watching a root styles its present subtree and then sends each later addition through
 * the same walk. Controls get the factories and initializer registered at that moment, so these
 * should be set before watching starts.
 */
#include "platform/ui/Theme.h"

#include <algorithm>

#include "platform/display/DisplayObjectContainer.h"

namespace platform {

Theme::~Theme() {
    for (auto& root : roots_) {
        if (auto r = root.lock()) {
            r->removeEventListenersOf(this);
        }
    }
}

void Theme::setInitializer(std::type_index type, Initializer initializer) {
    if (initializer) {
        initializers_[type] = std::move(initializer);
    } else {
        initializers_.erase(type);
    }
}

void Theme::setHorizontalScrollBarFactory(Scroller::ScrollBarFactory factory) {
    hBarFactory_ = std::move(factory);
}

void Theme::setVerticalScrollBarFactory(Scroller::ScrollBarFactory factory) {
    vBarFactory_ = std::move(factory);
}

void Theme::setPopUpOverlayFactory(PopUpManager::OverlayFactory factory) {
    PopUpManager::setOverlayFactory(std::move(factory));
}

void Theme::watch(const std::shared_ptr<DisplayObjectContainer>& root) {
    if (!root) {
        return;
    }
    // Drops an earlier watch of the same root, so that an addition is not handled twice.
    unwatch(root.get());
    roots_.push_back(root);
    root->addEventListener(
        Event::ADDED,
        [this](Event& e) {
            if (auto* added = dynamic_cast<DisplayObject*>(e.target())) {
                apply(*added);
            }
        },
        this);
    apply(*root);
}

void Theme::unwatch(DisplayObjectContainer* root) {
    std::erase_if(roots_, [&](const std::weak_ptr<DisplayObjectContainer>& r) {
        auto locked = r.lock();
        if (locked && locked.get() == root) {
            locked->removeEventListenersOf(this);
            return true;
        }
        // Roots that have been destroyed are dropped along the way.
        return !locked;
    });
}

void Theme::apply(DisplayObject& object) {
    if (auto* control = dynamic_cast<Control*>(&object)) {
        applyTo(*control);
    }
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
        // A copy: an initializer may add or remove children.
        std::vector<DisplayObjectPtr> children = container->children();
        for (const auto& child : children) {
            apply(*child);
        }
    }
}

void Theme::applyTo(Control& control) {
    auto [entry, added] = styled_.try_emplace(&control);
    // Entries go by address, which a new control can reuse after an old one died; an expired entry
    // is therefore taken over and the new control styled.
    if (!added && !entry->second.expired()) {
        return;
    }
    entry->second = control.weak_from_this();
    // Dead entries are swept out when the size reaches a multiple of 256 from 512 on, which spares
    // a scan on every call.
    if (styled_.size() > 256 && styled_.size() % 256 == 0) {
        std::erase_if(styled_, [](const auto& e) { return e.second.expired(); });
    }
    if (auto* scroller = dynamic_cast<Scroller*>(&control)) {
        if (hBarFactory_) {
            scroller->setHorizontalScrollBarFactory(hBarFactory_);
        }
        if (vBarFactory_) {
            scroller->setVerticalScrollBarFactory(vBarFactory_);
        }
    }
    auto it = initializers_.find(typeid(control));
    if (it != initializers_.end() && it->second) {
        it->second(control);
    }
}

}  // namespace platform
