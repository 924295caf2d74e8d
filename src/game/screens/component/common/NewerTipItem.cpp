/*
 * Shows one tip's bubble beside its target and reacts when that target is tapped or leaves the
 * stage. A show keeps a fixed order: the old bubble goes, an event lets listeners set the target,
 * and only then are the area, side and slide path worked out and two tweens chained. The target is
 * held weakly, so the item does not keep a control alive. A tap goes to the manager, which may
 * destroy the item during that call.
 */
#include "game/screens/component/common/NewerTipItem.h"

#include <algorithm>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/util/Layout.h"
#include "game/events/UIEventNames.h"
#include "game/screens/component/common/NewerTipDirection.h"
#include "game/screens/component/common/NewerTipManager.h"
#include "platform/app/Application.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tween.h"

namespace game {

NewerTipItem::NewerTipItem(std::string screenName, std::string id, std::string text)
    : screenName(std::move(screenName)), id(std::move(id)), text(std::move(text)) {}

NewerTipItem::~NewerTipItem() {
    dispose();
}

// Registering again first drops the listeners on the former control. A null button just leaves the
// tip without a control.
void NewerTipItem::setButton(const platform::DisplayObjectPtr& button) {
    unlisten();
    button_ = button;
    if (!button) {
        return;
    }
    listenedButton_ = button.get();
    button->addTouchListener(
        [this](platform::TouchEvent& e) {
            if (auto control = button_.lock();
                control && touchHelper_.check(e, control.get()) == TouchHelper::CLICK) {
                // Copied because the call takes references and may destroy this item, and its
                // strings with it, before it returns.
                const std::string screen = screenName, tip = id;
                NewerTipManager::instance().finishNewerTip(screen, tip);  // may dispose of this item
            }
        },
        this);
    button->addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event&) { takeBubbleAway(); }, this);
}

void NewerTipItem::unlisten() {
    // The raw pointer is only compared, not dereferenced, so a control that has already died is
    // simply skipped.
    if (auto control = button_.lock(); control && control.get() == listenedButton_) {
        control->removeEventListenersOf(this);
    }
    listenedButton_ = nullptr;
    button_.reset();
}

void NewerTipItem::raise(const char* event) {
    if (auto* context = framework::FrameworkGlobal::context()) {
        context->dispatchEventWith(event, false,
                                   framework::Value::record({{"screenName", screenName}, {"id", id}}));
    }
}

void NewerTipItem::setCurrentBounds(const platform::Rectangle& area) {
    if (area != currentBounds_) {
        currentBounds_ = area;
        if (bubble_) {
            bubble_->invalidate(platform::Control::INVALIDATION_FLAG_DATA);
        }
    }
}

bool NewerTipItem::showTip(double duration) {
    remove();
    raise(UIEventNames::SHOW_NEWER_TIP);  // a listener may register the target now
    auto control = button_.lock();
    if (!control && !bounds) {
        return false;
    }
    platform::DisplayObjectContainer* layer = NewerTipManager::instance().tipLayer();
    platform::Application* app = platform::Application::current();
    if (!layer || !app) {
        return false;
    }
    if (!bubble_) {
        bubble_ = std::make_shared<NewerTip>(text);
    }
    // Measured in the layer's own space because the bubble becomes a child of that layer. With no
    // bounds set, the check above has made sure that control is not null.
    setCurrentBounds(bounds ? *bounds : control->getBounds(layer));
    const platform::Rectangle& area = currentBounds_;

    const platform::Stage& stage = app->stage();
    shownDirection_ = direction;
    // Compares the target's centre with the stage's: on a stage 960 wide, a target 100 wide at x =
    // 300 is below (960 - 100) / 2 = 430, so LEFT is taken. A tie gives RIGHT, or DOWN in the
    // vertical case.
    if (direction == NewerTipDirection::HORIZONTAL) {
        shownDirection_ = area.x < (stage.stageWidth() - area.width) / 2 ? NewerTipDirection::LEFT
                                                                         : NewerTipDirection::RIGHT;
    } else if (direction == NewerTipDirection::VERTICAL) {
        shownDirection_ = area.y < (stage.stageHeight() - area.height) / 2 ? NewerTipDirection::UP
                                                                           : NewerTipDirection::DOWN;
    }
    bubble_->setDirection(shownDirection_);

    // The arrow's tip ends on the middle of the target's edge; the slide starts over the target.
    const double maxSlide = framework::layoutScale(MAX_TWEEN_DISTANCE);
    // With LEFT, scale 1 and a 100 by 40 target at (300, 200), the slide ends at (400, 220) and
    // starts at x = 400 - min(100, 64) = 336. A direction that matches no branch leaves both
    // points at the centre, so the bubble only fades.
    platform::Point end{area.x + area.width / 2, area.y + area.height / 2};
    platform::Point start = end;
    if (shownDirection_ == NewerTipDirection::UP) {
        end.y = area.y + area.height;
        start = {end.x, end.y - std::min(area.height, maxSlide)};
    } else if (shownDirection_ == NewerTipDirection::DOWN) {
        end.y = area.y;
        start = {end.x, end.y + std::min(area.height, maxSlide)};
    } else if (shownDirection_ == NewerTipDirection::LEFT) {
        end.x = area.x + area.width;
        start = {end.x - std::min(area.width, maxSlide), end.y};
    } else if (shownDirection_ == NewerTipDirection::RIGHT) {
        end.x = area.x;
        start = {end.x + std::min(area.width, maxSlide), end.y};
    }
    bubble_->setPosition(start.x, start.y);
    // The kept bubble may have been taken away half faded, so its alpha starts afresh on each
    // show.
    bubble_->setAlpha(0);
    layer->addChild(bubble_);
    bubble_->validate();

    auto slideIn = std::make_shared<platform::Tween>(bubble_, tweenTime);
    slideIn->moveTo(end.x, end.y).fadeTo(1);
    // For 3 s the parts are 0.5 sliding in, 3 - 2 * 0.5 = 2 waiting and 0.5 fading out. The fade
    // joins the juggler only after the slide, as both tweens drive alpha.
    auto fadeOut = std::make_shared<platform::Tween>(bubble_, tweenTime);
    fadeOut->fadeTo(0).setDelay(std::max(0.0, duration - 2 * tweenTime));
    slideIn->setOnComplete([app, fadeOut] { app->juggler().add(fadeOut); });
    app->juggler().add(slideIn);
    return true;
}

// The tweens go first, so that none keeps driving a bubble that is off the layer. No event is
// raised here, unlike in remove.
void NewerTipItem::takeBubbleAway() {
    if (!bubble_) {
        return;
    }
    if (platform::Application* app = platform::Application::current()) {
        app->juggler().removeTweens(bubble_.get());
    }
    bubble_->removeFromParent();
}

void NewerTipItem::remove() {
    raise(UIEventNames::REMOVE_NEWER_TIP);
    takeBubbleAway();
}

// May run twice, as when finishNewerTip disposes of an item and the destructor follows; the second
// pass finds nothing left to drop.
void NewerTipItem::dispose() {
    unlisten();
    bounds.reset();
    takeBubbleAway();
    if (bubble_) {
        bubble_->dispose();
        bubble_.reset();
    }
}

}  // namespace game
