/*
 * Moves one pooled background in and out of a row; light_ is non-null exactly while it is on loan
 * from the pool, and show, hide and the destructor rely on that.
 */
#include "game/screens/component/common/RowHighlight.h"

#include "game/screens/component/common/PoolManager.h"
#include "platform/app/Application.h"
#include "platform/tween/Tween.h"

namespace game {

namespace {

// Null when there is no current application; show then skips the fade and goes straight to full
// opacity.
platform::Juggler* juggler() {
    platform::Application* app = platform::Application::current();
    return app ? &app->juggler() : nullptr;
}

}  // namespace

RowHighlight::~RowHighlight() {
    hide();
}

void RowHighlight::show(platform::DisplayObjectContainer& row, const platform::DisplayObject& dark) {
    hide();
    light_ = PoolManager::commonRowBackgroundLightPool().retrive();
    light_->setTouchable(false);
    row.addChildAt(light_, row.getChildIndex(&dark) + 1);
    light_->setSize(dark.width(), dark.height());
    light_->setAlpha(0.1);
    if (platform::Juggler* j = juggler()) {
        auto fade = std::make_shared<platform::Tween>(light_, FADE_SECONDS, "easeOut");
        fade->fadeTo(1);
        j->add(fade);
    } else {
        light_->setAlpha(1);
    }
}

void RowHighlight::hide() {
    if (!light_) {
        return;
    }
    if (platform::Juggler* j = juggler()) {
        // The fade must stop before the background goes back, or it would go on changing the
        // opacity of one that another row may already have taken.
        j->removeTweens(light_.get());
    }
    light_->removeFromParent();
    PoolManager::commonRowBackgroundLightPool().recycle(light_);
    light_.reset();
}

void RowHighlight::setSize(double width, double height) {
    if (light_) {
        light_->setSize(width, height);
    }
}

}  // namespace game
