/*
 * Puts popups, with an overlay beneath the modal ones, on a common root and keeps track of them in
 * one static list. The list runs from the bottom popup to the top one, so the questions about the
 * topmost popup walk it backwards. Each way out leads through forget(): an explicit removal, the
 * removal of all, and the popup's own REMOVED event when other code takes it off its parent.
 */
#include "platform/ui/PopUpManager.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/Control.h"

namespace platform {
namespace {

PopUpManager::OverlayFactory& globalFactory() {
    static PopUpManager::OverlayFactory factory;
    return factory;
}

std::weak_ptr<DisplayObjectContainer>& rootSlot() {
    static std::weak_ptr<DisplayObjectContainer> slot;
    return slot;
}

DisplayObjectPtr clearOverlay() {
    // The size is provisional; addPopUp() stretches the overlay over the root before showing it.
    auto q = std::make_shared<Quad>(100, 100, 0x000000);
    q->setAlpha(0);
    return q;
}

// Kept so that the manager's listeners can be told apart from others on the popup.
const int kOwnerTag = 0;

}  // namespace

std::vector<PopUpManager::Entry>& PopUpManager::entries() {
    static std::vector<Entry> list;
    return list;
}

DisplayObjectContainer* PopUpManager::root() {
    // The root is held weakly: once a custom one is destroyed, popups go to the current
    // application's stage, and without an application there is no root.
    if (auto r = rootSlot().lock()) {
        return r.get();
    }
    Application* app = Application::current();
    return app != nullptr ? &app->stage() : nullptr;
}

void PopUpManager::setRoot(std::weak_ptr<DisplayObjectContainer> root) {
    rootSlot() = std::move(root);
}

void PopUpManager::setOverlayFactory(OverlayFactory factory) {
    globalFactory() = std::move(factory);
}

PopUpManager::OverlayFactory PopUpManager::overlayFactory() {
    return globalFactory();
}

void PopUpManager::stretch(DisplayObject& overlay) {
    DisplayObjectContainer* r = root();
    if (r == nullptr) {
        return;
    }
    Rectangle b = r->getBounds(r);
    if (auto* stage = dynamic_cast<Stage*>(r)) {
        b = {0, 0, double(stage->stageWidth()), double(stage->stageHeight())};
    }
    overlay.setPosition(b.x, b.y);
    overlay.setWidth(b.width);
    overlay.setHeight(b.height);
}

DisplayObject* PopUpManager::addPopUp(DisplayObjectPtr popUp, bool isModal, bool isCentered,
                                      OverlayFactory overlayFactory) {
    DisplayObjectContainer* r = root();
    if (!popUp || r == nullptr) {
        return nullptr;
    }
    // Adding a popup again first drops its old entry, overlay and listeners, so it has at most one
    // entry.
    if (isPopUp(popUp.get())) {
        removePopUp(popUp.get());
    }
    DisplayObjectPtr overlay;
    if (isModal) {
        // The call's own factory wins over the global one. With neither, or when the factory
        // returns null, the clear overlay is used.
        OverlayFactory f = overlayFactory ? overlayFactory : globalFactory();
        overlay = f ? f() : clearOverlay();
        if (!overlay) {
            overlay = clearOverlay();
        }
        stretch(*overlay);
        DisplayObject* raw = popUp.get();
        overlay->addEventListener(
            Event::TOUCH,
            [raw](Event& e) {
                auto* te = dynamic_cast<TouchEvent*>(&e);
                auto* self = dynamic_cast<DisplayObject*>(e.currentTarget());
                // The bare pointer is looked up in the list before it is used; a tap that arrives
                // after the popup was forgotten does nothing.
                if (te != nullptr && self != nullptr && te->getTouch(self, TouchPhase::Ended) &&
                    isPopUp(raw)) {
                    raw->dispatchEventWith(OVERLAY_TAP);
                }
            },
            &kOwnerTag);
        r->addChild(overlay);
    }
    // The entry is in place before the popup gets its parent, so code that runs during addChild
    // already finds it with isPopUp().
    entries().push_back({popUp, overlay, isCentered});
    r->addChild(popUp);
    DisplayObject* raw = popUp.get();
    popUp->addEventListener(
        Event::REMOVED,
        [raw](Event& e) {
            // An event whose target is another object, such as a child of the popup, must not
            // close the popup. It isn't disposed here, because whoever removed it may still want
            // it.
            if (e.target() == raw) {
                forget(raw, false);
            }
        },
        &kOwnerTag);
    if (isCentered) {
        if (auto* c = dynamic_cast<Control*>(raw)) {
            // Gives the control its final size, which the centring reads.
            c->validate();
        }
        centerPopUp(raw);
        popUp->addEventListener(
            Control::RESIZE, [raw](Event&) { centerPopUp(raw); }, &kOwnerTag);
    }
    return raw;
}

void PopUpManager::forget(const DisplayObject* popUp, bool dispose) {
    auto& list = entries();
    auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.popUp.get() == popUp; });
    if (it == list.end()) {
        return;
    }
    // The entry leaves the list and the listeners go before anything is taken off its parent. The
    // REMOVED event raised by that would otherwise come back here for the same popup.
    Entry entry = std::move(*it);
    list.erase(it);
    entry.popUp->removeEventListenersOf(&kOwnerTag);
    if (entry.overlay) {
        entry.overlay->removeFromParent(true);
    }
    if (entry.popUp->parent() != nullptr) {
        entry.popUp->removeFromParent(dispose);
    } else if (dispose) {
        entry.popUp->dispose();
    }
    // The caller is often the popup itself (a button's handler closing its own popup): the popup stays
    // alive until the current callback has returned, and is released at the next timer pass.
    if (Application* app = Application::current()) {
        app->timers().setTimeout(0, [keepAlive = std::move(entry.popUp)] {});
    }
}

void PopUpManager::removePopUp(DisplayObject* popUp, bool dispose) {
    forget(popUp, dispose);
}

void PopUpManager::removeAllPopUps(bool dispose) {
    // Works from the top down and reads the list afresh each time, since handlers may add or
    // remove popups meanwhile.
    while (!entries().empty()) {
        forget(entries().back().popUp.get(), dispose);
    }
}

bool PopUpManager::isPopUp(const DisplayObject* object) {
    const auto& list = entries();
    return std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.popUp.get() == object; });
}

bool PopUpManager::isTopLevelPopUp(const DisplayObject* popUp) {
    const auto& list = entries();
    // A popup is top level while no modal popup lies above it. With A, modal B and C added in that
    // order, C and B are and A isn't. An object not in the list gives false.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->popUp.get() == popUp) {
            return true;
        }
        if (it->overlay) {
            return false;
        }
    }
    return false;
}

std::pair<DisplayObject*, DisplayObject*> PopUpManager::topModalPopUp() {
    const auto& list = entries();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->overlay) {
            return {it->popUp.get(), it->overlay.get()};
        }
    }
    return {nullptr, nullptr};
}

// Null means either that the popup isn't modal or that it isn't in the list.
DisplayObject* PopUpManager::overlayOf(const DisplayObject* popUp) {
    for (const Entry& e : entries()) {
        if (e.popUp.get() == popUp) {
            return e.overlay.get();
        }
    }
    return nullptr;
}

void PopUpManager::centerPopUp(DisplayObject* popUp) {
    DisplayObjectContainer* r = root();
    if (popUp == nullptr || r == nullptr) {
        return;
    }
    double w = r->width(), h = r->height();
    if (auto* stage = dynamic_cast<Stage*>(r)) {
        w = stage->stageWidth();
        h = stage->stageHeight();
    }
    // The position is that of the pivot, so its scaled offset is added: a popup 200 wide with
    // pivotX 100 and scale 1 on a stage 800 wide gets x = 300 + 100 = 400.
    popUp->setPosition((w - popUp->width()) / 2 + popUp->pivotX() * popUp->scaleX(),
                       (h - popUp->height()) / 2 + popUp->pivotY() * popUp->scaleY());
}

int PopUpManager::popUpCount() {
    return static_cast<int>(entries().size());
}

}  // namespace platform
