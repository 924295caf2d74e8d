#include "game/screens/component/common/NewerTipItem.h"

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/util/Layout.h"
#include "game/screens/component/common/NewerTipDirection.h"
#include "game/screens/component/common/NewerTipManager.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale9Image.h"

namespace game {

NewerTipItem::NewerTipItem(std::string screenName, std::string id, std::string text)
    : screenName(std::move(screenName)), id(std::move(id)), text(std::move(text)) {}

NewerTipItem::~NewerTipItem() {
    dispose();
}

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
                const std::string screen = screenName, tip = id;
                NewerTipManager::instance().finishNewerTip(screen, tip);  // may dispose of this item
            }
        },
        this);
    button->addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event&) { takeBubbleAway(); }, this);
}

void NewerTipItem::unlisten() {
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

std::shared_ptr<platform::Sprite> NewerTipItem::makeBubble() {
    auto bubble = std::make_shared<platform::Sprite>();
    bubble->setTouchable(false);
    auto label = std::make_shared<platform::Label>();
    TextFormatManager::instance().tryUseBitmapFont(*label, TextFormatManager::instance().newerTipTextFormat);
    label->setText(text);
    bubble->addChild(label);
    // A label measures itself once it is on the stage.
    if (platform::DisplayObjectContainer* layer = NewerTipManager::instance().tipLayer()) {
        layer->addChild(bubble);
    }
    label->validate();
    const double pad = framework::layoutScale(16);
    const double width = label->width() + 2 * pad;
    const double height = label->height() + 2 * pad;
    auto background = std::make_shared<platform::Scale9Image>(
        MainAtlas::texture("common-newer-tip-background"),
        platform::Rectangle{framework::layoutScale(16), framework::layoutScale(16), framework::layoutScale(8),
                            framework::layoutScale(8)});
    background->setSize(width, height);
    bubble->addChildAt(background, 0);
    label->setX(pad);
    label->setY(pad);
    return bubble;
}

bool NewerTipItem::showTip(double duration) {
    takeBubbleAway();
    raise("SHOW_NEWER_TIP");
    auto control = button_.lock();
    platform::DisplayObjectContainer* layer = NewerTipManager::instance().tipLayer();
    platform::Application* app = platform::Application::current();
    if ((!control && !bounds) || !layer || !app) {
        return false;
    }
    const platform::Rectangle target = bounds ? *bounds : control->getBounds(layer);
    const platform::Point centre =
        layer->localToGlobal({target.x + target.width / 2, target.y + target.height / 2});
    shownDirection_ = direction;
    const platform::Stage& stage = app->stage();
    if (direction == NewerTipDirection::HORIZONTAL) {
        shownDirection_ =
            centre.x > stage.stageWidth() / 2 ? NewerTipDirection::RIGHT : NewerTipDirection::LEFT;
    } else if (direction == NewerTipDirection::VERTICAL) {
        shownDirection_ =
            centre.y > stage.stageHeight() / 2 ? NewerTipDirection::DOWN : NewerTipDirection::UP;
    }

    bubble_ = makeBubble();
    const double w = bubble_->width(), h = bubble_->height();
    const double slide = framework::layoutScale(SLIDE_DISTANCE);
    double x = target.x + (target.width - w) / 2, y = target.y + (target.height - h) / 2, fromX = 0,
           fromY = 0;
    // The side is where the bubble's arrow points: a tip pointing down sits above its target.
    if (shownDirection_ == NewerTipDirection::DOWN) {
        y = target.y - h;
        fromY = -slide;
    } else if (shownDirection_ == NewerTipDirection::UP) {
        y = target.y + target.height;
        fromY = slide;
    } else if (shownDirection_ == NewerTipDirection::RIGHT) {
        x = target.x - w;
        fromX = -slide;
    } else {
        x = target.x + target.width;
        fromX = slide;
    }
    bubble_->setX(x + fromX);
    bubble_->setY(y + fromY);
    bubble_->setAlpha(0);
    layer->addChild(bubble_);

    auto slideIn = std::make_shared<platform::Tween>(bubble_, FADE_SECONDS, "easeOut");
    slideIn->moveTo(x, y).fadeTo(1);
    auto fadeOut = std::make_shared<platform::Tween>(bubble_, FADE_SECONDS);
    fadeOut->fadeTo(0).setDelay(std::max(0.0, duration - 2 * FADE_SECONDS));
    std::weak_ptr<platform::Sprite> shown = bubble_;
    fadeOut->setOnComplete([shown] {
        if (auto b = shown.lock()) {
            b->removeFromParent();
        }
    });
    slideIn->setOnComplete([app, fadeOut] { app->juggler().add(fadeOut); });
    app->juggler().add(slideIn);
    return true;
}

void NewerTipItem::takeBubbleAway() {
    if (!bubble_) {
        return;
    }
    if (platform::Application* app = platform::Application::current()) {
        app->juggler().removeTweens(bubble_.get());
    }
    bubble_->removeFromParent();
    bubble_.reset();
}

void NewerTipItem::remove() {
    raise("REMOVE_NEWER_TIP");
    takeBubbleAway();
}

void NewerTipItem::dispose() {
    unlisten();
    bounds.reset();
    takeBubbleAway();
}

}  // namespace game
