#include "game/screens/component/common/TopTip.h"

#include "framework/core/pattern/Singleton.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopUpManager.h"

namespace game {

TopTip& TopTip::instance() {
    return framework::Singleton::getInstance<TopTip>();
}

void TopTip::show(const std::string& message, platform::DisplayObjectPtr image,
                  std::optional<std::string> key, std::optional<std::string> type) {
    Notice notice{message,
                  (type == std::string("BROADCAST") || type == std::string("LABA")) ? nullptr : image, key,
                  type};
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
        if (auto* label = view_ ? dynamic_cast<platform::Label*>(view_.get()) : nullptr) {
            label->setText(notice.message);
        }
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

void TopTip::next() {
    platform::Application* app = platform::Application::current();
    if (waiting_.empty()) {
        showing_.reset();
        if (view_) {
            platform::PopUpManager::removePopUp(view_.get());
        }
        return;
    }
    showing_ = waiting_.front();
    waiting_.pop_front();
    if (!view_) {
        auto label = std::make_shared<platform::Label>();
        TextFormatManager& formats = TextFormatManager::instance();
        const auto& format = showing_->type == std::string("BROADCAST") ? formats.topTipMsgTextFormat
                             : showing_->type == std::string("LABA")    ? formats.topTipLabaTextFormat
                                                                        : formats.topTipTextFormat;
        formats.tryUseBitmapFont(*label, format);
        label->setTouchable(false);
        view_ = label;
    }
    static_cast<platform::Label&>(*view_).setText(showing_->message);
    if (!platform::PopUpManager::isPopUp(view_.get())) {
        platform::PopUpManager::addPopUp(view_, false, false);
    }
    if (app) {
        app->timers().cancel(timer_);
        timer_ = app->timers().setTimeout(SHOW_MS, [this] { next(); });
    }
}

}  // namespace game
