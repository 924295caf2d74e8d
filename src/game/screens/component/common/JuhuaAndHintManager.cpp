/*
 * Shows a spinner or a text message over a display object without making it a child of that
 * object. Each target has an entry holding its status and an overlay sprite, which is added to the
 * target's parent above the target. A show call clears the old state, sets the new status and lets
 * update() fill the overlay; attach() and position() follow at once if the parent is on the stage,
 * or else when the target is added to it. Spinners are borrowed from a shared pool, while an entry
 * keeps its hint label for reuse.
 */
#include "game/screens/component/common/JuhuaAndHintManager.h"

#include "framework/util/pool/SimpleFunctionFactory.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/ui/Control.h"

namespace game {
namespace {
void validateIfControl(platform::DisplayObject* object) {
    if (auto* control = dynamic_cast<platform::Control*>(object)) {
        control->validate();
    }
}
}  // namespace

JuhuaAndHintManager::JuhuaAndHintManager()
    : pool_(std::make_unique<framework::pool::SimpleFunctionFactory<Juhua>>(
                [] { return std::make_shared<Juhua>(MainAtlas::texture("loading-skin")); }),
            0, MAX_IDLE_JUHUA) {}

JuhuaAndHintManager& JuhuaAndHintManager::instance() {
    static JuhuaAndHintManager manager;
    return manager;
}

void JuhuaAndHintManager::showJuhua(platform::DisplayObject* target) {
    if (!target) {
        return;
    }
    auto& self = instance();
    // Clearing first sends a spinner already shown back to the pool and takes down a hint, so the
    // two never appear together.
    self.doClear(target);
    Entry& entry = self.ensureEntry(target);
    entry.status = STATUS_JUHUA;
    self.update(target, entry);
}

void JuhuaAndHintManager::showHint(platform::DisplayObject* target, const std::string& message) {
    if (!target) {
        return;
    }
    auto& self = instance();
    self.doClear(target);
    Entry& entry = self.ensureEntry(target);
    if (!entry.hint) {
        entry.hint = std::make_shared<platform::Label>();
        TextFormatManager& formats = TextFormatManager::instance();
        formats.tryUseTextField(*entry.hint, formats.contentWindowHintFmt);
        entry.hint->setWordWrap(true);
        entry.hint->setTouchable(false);
    }
    entry.hint->setText(message);
    entry.status = STATUS_HINT;
    self.update(target, entry);
}

void JuhuaAndHintManager::clear(platform::DisplayObject* target) {
    if (target) {
        instance().doClear(target);
    }
}

int JuhuaAndHintManager::status(const platform::DisplayObject* target) {
    // A null target gives STATUS_NONE, because the show methods never store an entry for null.
    Entry* entry = instance().entryOf(target);
    return entry ? entry->status : STATUS_NONE;
}

platform::Sprite* JuhuaAndHintManager::overlayOf(const platform::DisplayObject* target) {
    Entry* entry = instance().entryOf(target);
    return entry ? entry->overlay.get() : nullptr;
}

std::size_t JuhuaAndHintManager::idleJuhuaCount() {
    return instance().pool_.heldCount();
}

// Entries are keyed by address but do not keep their target alive. Dropping dead ones before a
// lookup stops a new object at a reused address from inheriting an old entry. The overlay belongs
// to the target's parent, so it must be taken down here or it would stay on screen.
void JuhuaAndHintManager::forgetExpired() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.target.expired()) {
            if (it->second.overlay) {
                it->second.overlay->removeFromParent();
            }
            if (it->second.juhua) {
                it->second.juhua->removeFromParent();
                pool_.recycle(std::move(it->second.juhua));
            }
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

JuhuaAndHintManager::Entry* JuhuaAndHintManager::entryOf(const platform::DisplayObject* target) {
    forgetExpired();
    auto it = entries_.find(target);
    return it == entries_.end() ? nullptr : &it->second;
}

// The target must be owned by a shared_ptr: otherwise weak_from_this() is empty and the entry
// counts as expired at the next lookup.
JuhuaAndHintManager::Entry& JuhuaAndHintManager::ensureEntry(platform::DisplayObject* target) {
    forgetExpired();
    Entry& entry = entries_[target];
    if (entry.target.expired()) {
        entry.target = target->weak_from_this();
    }
    // The flag keeps repeated show calls from adding the listeners again. They look the entry up
    // on each event instead of capturing it, as it may have been erased since.
    if (!entry.listening) {
        entry.listening = true;
        target->addEventListener(
            platform::Event::ADDED_TO_STAGE,
            [this, target](platform::Event&) {
                if (Entry* e = entryOf(target)) {
                    attach(target, *e);
                }
            },
            this);
        target->addEventListener(
            platform::Event::REMOVED_FROM_STAGE,
            [this, target](platform::Event&) {
                if (Entry* e = entryOf(target); e && e->overlay) {
                    e->overlay->removeFromParent();
                }
            },
            this);
    }
    return entry;
}

// The entry, its listeners and the emptied overlay stay in place for the next show call.
void JuhuaAndHintManager::doClear(platform::DisplayObject* target) {
    Entry* entry = entryOf(target);
    if (!entry) {
        return;
    }
    entry->status = STATUS_NONE;
    if (entry->juhua) {
        entry->juhua->removeFromParent();
        pool_.recycle(std::move(entry->juhua));
        // Makes sure the entry no longer refers to the recycled spinner, so update() takes one
        // from the pool next time.
        entry->juhua = nullptr;
    }
    if (entry->hint) {
        entry->hint->removeFromParent();
    }
}

void JuhuaAndHintManager::update(platform::DisplayObject* target, Entry& entry) {
    if (!entry.overlay) {
        entry.overlay = std::make_shared<platform::Sprite>();
        entry.overlay->setTouchable(false);
    }
    entry.overlay->removeChildren();
    if (entry.status == STATUS_JUHUA) {
        if (!entry.juhua) {
            entry.juhua = pool_.retrive();
        }
        entry.overlay->addChild(entry.juhua);
    } else if (entry.status == STATUS_HINT) {
        entry.overlay->addChild(entry.hint);
    }
    platform::DisplayObjectContainer* parent = target->parent();
    // Off the stage nothing is placed yet; the ADDED_TO_STAGE listener attaches the overlay later.
    if (parent && parent->stage()) {
        attach(target, entry);
    }
}

void JuhuaAndHintManager::attach(platform::DisplayObject* target, Entry& entry) {
    platform::DisplayObjectContainer* parent = target->parent();
    if (!parent || !entry.overlay) {
        return;
    }
    // The overlay must be a direct child of the target's current parent, which may have changed
    // since the last attach. If it already is, it is moved to the last index so that it draws
    // above its siblings.
    if (!parent->contains(entry.overlay.get()) || entry.overlay->parent() != parent) {
        parent->addChild(entry.overlay);
    } else {
        parent->setChildIndex(entry.overlay.get(), parent->numChildren() - 1);
    }
    entry.attached = true;
    position(target, entry);
}

void JuhuaAndHintManager::position(platform::DisplayObject* target, Entry& entry) {
    // The parent is validated first, since its layout can move or resize the target; the target's
    // own size is then up to date when read below.
    validateIfControl(target->parent());
    validateIfControl(target);
    const double w = target->width(), h = target->height();
    if (entry.status == STATUS_JUHUA && entry.juhua) {
        // Coordinates are in the parent's space, like the target's. The spinner turns about its
        // centre, so half the size is enough: a target at x 10, 101 wide, puts it at 60.
        entry.juhua->setX(target->x() + static_cast<int>(w / 2));
        entry.juhua->setY(target->y() + static_cast<int>(h / 2));
    } else if (entry.status == STATUS_HINT && entry.hint) {
        entry.hint->validate();
        // The label is placed by its left edge, so its own width is taken off first: 200 wide with
        // an 81-wide hint gives an offset of 59. It is validated above so that this width fits the
        // current text.
        entry.hint->setX(target->x() + static_cast<int>((w - entry.hint->width()) / 2));
        entry.hint->setY(target->y() + static_cast<int>((h - entry.hint->height()) / 2));
    }
}

}  // namespace game
