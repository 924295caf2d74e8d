#include "game/screens/component/tutorial/TutorialPage.h"

#include <algorithm>
#include <filesystem>

#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/util/Logger.h"
#include "platform/app/Application.h"
#include "platform/display/Touch.h"
#include "platform/media/ImageDecoder.h"
#include "platform/util/Guard.h"

namespace game {

TutorialPage::TutorialPage(Callback callback) : callback_(std::move(callback)) {}

TutorialPage::~TutorialPage() {
    if (app_) {
        app_->removeEventListenersOf(this);
    }
}

std::shared_ptr<TutorialPage> TutorialPage::create(Callback callback) {
    return std::make_shared<TutorialPage>(std::move(callback));
}

std::string TutorialPage::folder() {
    return (framework::RuntimeInfo::instance().applicationDirectory() /
            ("tutorial_" + framework::Localization::currentLocaleId()))
        .string();
}

void TutorialPage::show() {
    if (shown_) {
        return;
    }
    shown_ = true;
    app_ = platform::Application::current();
    if (!app_ || !showPage(1)) {
        framework::Logger::getLogger<TutorialPage>()->error("no tutorial pages in", folder());
        close();
        return;
    }
    self_ = shared_from_this();
    app_->setDisplayPaused(true);
    app_->addEventListener(
        platform::Event::NATIVE_TOUCH, [this](platform::Event& e) { onTouch(e); }, this);
}

bool TutorialPage::showPage(int page) {
    const auto file = std::filesystem::path(folder()) / (std::to_string(page) + ".png");
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return false;  // past the last page: the tutorial ends, nothing to warn about
    }
    std::optional<platform::PixelBuffer> picture = platform::ImageDecoder::decodeFile(file.string());
    if (!picture || picture->width <= 0 || picture->height <= 0) {
        return false;
    }
    platform::NativeLayer& layer = app_->nativeLayer();
    platform::NativeLayer::View view;
    // The page fills the screen, its proportions kept, centred.
    const double scale = std::min(static_cast<double>(layer.width()) / picture->width,
                                  static_cast<double>(layer.height()) / picture->height);
    view.scaleX = view.scaleY = scale;
    view.x = (layer.width() - picture->width * scale) / 2;
    view.y = (layer.height() - picture->height * scale) / 2;
    view.bitmap = std::make_shared<platform::PixelBuffer>(std::move(*picture));
    if (view_ != 0) {
        layer.setView(view_, std::move(view));
    } else {
        view_ = layer.addView(std::move(view));
    }
    page_ = page;
    return true;
}

void TutorialPage::onTouch(platform::Event& e) {
    const auto* touch = e.dataAs<platform::Touch>();
    if (!touch) {
        return;
    }
    if (touch->phase == platform::TouchPhase::Began) {
        touchId_ = touch->id;
    } else if (touch->phase == platform::TouchPhase::Ended && touch->id == touchId_) {
        touchId_ = -1;
        if (!showPage(page_ + 1)) {
            close();
        }
    }
}

void TutorialPage::close() {
    const auto keep = self_;  // this object lives until the end of its own close
    self_.reset();
    if (app_) {
        app_->removeEventListenersOf(this);
        if (view_ != 0) {
            app_->nativeLayer().removeView(view_);
            app_->setDisplayPaused(false);
        }
    }
    view_ = 0;
    if (auto callback = std::move(callback_)) {
        callback_ = nullptr;
        platform::guarded("TutorialPage.callback", callback);
    }
}

}  // namespace game
