#include "game/screens/component/common/TopTip.h"

#include <cmath>
#include <numbers>

#include "framework/core/pattern/Singleton.h"
#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Quad.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Scale9Image.h"

namespace game {
namespace {

bool isBroadcast(const std::optional<std::string>& type) {
    return type == std::string("BROADCAST");
}
bool isLaba(const std::optional<std::string>& type) {
    return type == std::string("LABA");
}

}  // namespace

TopTip::~TopTip() {
    if (platform::Application* app = platform::Application::current()) {
        app->timers().cancel(timer_);
    }
}

TopTip& TopTip::instance() {
    return framework::Singleton::getInstance<TopTip>();
}

platform::DisplayObjectPtr TopTip::imageOf(const framework::Value& value) {
    if (auto object = value.as<platform::DisplayObject>()) {
        return object;
    }
    if (auto image = value.as<platform::Image>()) {
        return image;
    }
    if (auto sprite = value.as<platform::Sprite>()) {
        return sprite;
    }
    if (auto container = value.as<platform::DisplayObjectContainer>()) {
        return container;
    }
    if (auto quad = value.as<platform::Quad>()) {
        return quad;
    }
    if (auto clip = value.as<platform::MovieClip>()) {
        return clip;
    }
    if (auto loader = value.as<platform::ImageLoader>()) {
        return loader;
    }
    if (auto control = value.as<platform::Control>()) {
        return control;
    }
    return nullptr;
}

void TopTip::show(const std::string& message, platform::DisplayObjectPtr image,
                  std::optional<std::string> key, std::optional<std::string> type) {
    Notice notice{message, (isBroadcast(type) || isLaba(type)) ? nullptr : image, key, type};
    if (showing_ && *showing_ == notice) {
        return;
    }
    for (const Notice& w : waiting_) {
        if (w == notice) {
            return;
        }
    }
    if (key && showing_ && showing_->key == key) {
        showing_ = notice;
        present(notice);
        return;
    }
    for (Notice& w : waiting_) {
        if (key && w.key == key) {
            w = notice;
            return;
        }
    }
    waiting_.push_back(notice);
    if (!showing_) {
        next();
    }
}

void TopTip::build() {
    view_ = std::make_shared<platform::Sprite>();
    view_->setTouchable(false);
    auto background = std::make_shared<platform::Scale9Image>(
        MainAtlas::texture("top-tip-background"),
        platform::Rectangle{framework::layoutScale(16), framework::layoutScale(16), framework::layoutScale(8),
                            framework::layoutScale(8)});
    background_ = background;
    view_->addChild(background_);
    halo_ = std::make_shared<platform::Image>(MainAtlas::texture("top-tip-turn"), "top-tip-turn");
    halo_->setPivotX(halo_->width() / 2);
    halo_->setPivotY(halo_->height() / 2);
    label_ = std::make_shared<platform::Label>();
    view_->addChild(label_);
}

void TopTip::present(const Notice& notice) {
    if (!view_) {
        build();
    }
    platform::Application* app = platform::Application::current();
    if (icon_) {
        icon_->removeFromParent();
        icon_.reset();
    }
    halo_->removeFromParent();
    if (app) {
        app->juggler().removeTweens(halo_.get());
    }
    TextFormatManager& formats = TextFormatManager::instance();
    const auto& format = isBroadcast(notice.type) ? formats.topTipMsgTextFormat
                         : isLaba(notice.type)    ? formats.topTipLabaTextFormat
                                                  : formats.topTipTextFormat;
    formats.tryUseBitmapFont(*label_, format);
    label_->setText(notice.message);
    label_->validate();

    const double pad = framework::layoutScale(16);
    const double height = framework::layoutScale(64);
    double x = pad;
    if (isBroadcast(notice.type) || isLaba(notice.type)) {
        const char* name = isBroadcast(notice.type) ? "icon_toptip_message" : "icon_toptip_laba";
        icon_ = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    } else if (notice.image) {
        icon_ = notice.image;
        halo_->setPosition(x + icon_->width() / 2, height / 2);
        view_->addChild(halo_);
        if (app) {
            auto turn = std::make_shared<platform::Tween>(halo_, HALO_TURN_SECONDS);
            turn->animate("rotation", halo_->rotation() + 2 * std::numbers::pi).setRepeatCount(0);
            app->juggler().add(turn);
        }
    }
    if (icon_) {
        icon_->removeFromParent();
        icon_->setPosition(x, (height - icon_->height()) / 2);
        view_->addChild(icon_);
        x += icon_->width() + pad;
    }
    label_->setPosition(x, (height - label_->height()) / 2);
    const double stageWidth = app ? app->stage().stageWidth() : label_->width() + x + pad;
    const double width = std::max(x + label_->width() + pad, stageWidth * 0.6);
    background_->setWidth(width);
    background_->setHeight(height);
    view_->setX(std::round((stageWidth - width) / 2));
}

void TopTip::next() {
    platform::Application* app = platform::Application::current();
    if (waiting_.empty()) {
        showing_.reset();
        if (view_) {
            if (app) {
                app->juggler().removeTweens(halo_.get());
                app->juggler().removeTweens(view_.get());
            }
            platform::PopUpManager::removePopUp(view_.get());
        }
        return;
    }
    showing_ = waiting_.front();
    waiting_.pop_front();
    present(*showing_);
    if (!platform::PopUpManager::isPopUp(view_.get())) {
        platform::PopUpManager::addPopUp(view_, false, false);
    }
    // Each notice slides in from the top edge.
    view_->setY(-background_->height());
    if (app) {
        app->juggler().removeTweens(view_.get());
        auto slide = std::make_shared<platform::Tween>(view_, SLIDE_SECONDS, "easeOut");
        slide->animate("y", 0);
        app->juggler().add(slide);
        app->timers().cancel(timer_);
        timer_ = app->timers().setTimeout(SHOW_MS, [this] { next(); });
    } else {
        view_->setY(0);
    }
}

}  // namespace game
