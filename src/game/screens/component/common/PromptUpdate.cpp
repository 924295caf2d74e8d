#include "game/screens/component/common/PromptUpdate.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Layout.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/ui/PopUpManager.h"

namespace game {

PromptUpdate::PromptUpdate(std::string title, std::string message, std::string url)
    : DefaultPopUp(620, 420, DEFAULT_HEADER_HEIGHT),
      title_(std::move(title)),
      message_(std::move(message)),
      url_(std::move(url)) {}

DynamicHitAreaButtonPtr PromptUpdate::makeButton(const char* up, const char* down, const char* labelKey,
                                                 void (PromptUpdate::*action)()) {
    auto button = std::make_shared<DynamicHitAreaButton>(
        nineSliceSkin(up), nineSliceSkin(down), framework::Localization::getText(labelKey).value_or(""));
    TextFormatManager::instance().tryUseBitmapFont(*button,
                                                   TextFormatManager::instance().defaultButtonLabelFmt);
    button->setSize(framework::layoutScale(180), framework::layoutScale(76));
    button->addEventListener(
        platform::Event::TRIGGERED, [this, action](platform::Event&) { (this->*action)(); }, this);
    addChild(button);
    return button;
}

void PromptUpdate::initialize() {
    DefaultPopUp::initialize();
    TextFormatManager& formats = TextFormatManager::instance();
    titleLabel_ = std::make_shared<platform::Label>();
    formats.tryUseBitmapFont(*titleLabel_, formats.titleTextFormat);
    titleLabel_->setText(title_);
    titleLabel_->validate();
    titleLabel_->setPosition(static_cast<int>((POPUP_WIDTH - titleLabel_->width()) * 0.5),
                             static_cast<int>((HEADER_HEIGHT - titleLabel_->height()) * 0.5));
    addChild(titleLabel_);

    const platform::Rectangle inner = innerPanelBounds();
    const double pad = framework::layoutScale(24);
    messageLabel_ = std::make_shared<platform::Label>();
    formats.tryUseTextField(*messageLabel_, formats.dialogContentTextFormat);
    messageLabel_->setWordWrap(true);
    messageLabel_->setWidth(inner.width - 2 * pad);
    messageLabel_->setText(message_);
    messageLabel_->setPosition(inner.x + pad, inner.y + pad);
    addChild(messageLabel_);
    messageLabel_->validate();

    updateNowButton_ = makeButton("common-green-btn-up", "common-green-btn-down", "COMMON.UPDATE_UPDATE_NOW",
                                  &PromptUpdate::updateNow);
    notPromptButton_ = makeButton("common-grey-btn-up", "common-grey-btn-down", "COMMON.UPDATE_NOT_PROMPT",
                                  &PromptUpdate::notPrompt);
    laterButton_ = makeButton("common-blue-btn-up", "common-blue-btn-down", "COMMON.UPDATE_LATER_PROMPT",
                              &PromptUpdate::later);

    // The message decides the height: the buttons go below it, the frame grows when it has to.
    const double gap = framework::layoutScale(20);
    const double buttonWidth = updateNowButton_->width();
    const double rowWidth = 3 * buttonWidth + 2 * gap;
    const double buttonsY = std::max(inner.y + pad + messageLabel_->height() + pad,
                                     POPUP_HEIGHT - BOTTOM_HEIGHT - pad - updateNowButton_->height());
    double x = static_cast<int>((POPUP_WIDTH - rowWidth) * 0.5);
    for (const auto& button : {updateNowButton_, notPromptButton_, laterButton_}) {
        button->setPosition(x, buttonsY);
        x += buttonWidth + gap;
    }
    const int needed = static_cast<int>(buttonsY + updateNowButton_->height() + pad + BOTTOM_HEIGHT);
    if (needed > POPUP_HEIGHT) {
        resizeFrame(needed);
    }
}

void PromptUpdate::show() {
    platform::PopUpManager::addPopUp(shared_from_this(), true, true);
}

std::string PromptUpdate::notPromptKey() {
    return "PromptUpdate.notPrompt." + framework::RuntimeInfo::instance().getConfigText("version");
}

bool PromptUpdate::checkNotPrompt() {
    framework::ICookieService* cookies = framework::ServiceLocator::cookieService();
    return cookies && cookies->readBoolean(notPromptKey(), false);
}

long long PromptUpdate::getVersionNumber(const std::string& version) {
    if (version.empty()) {
        return 0;
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = version.find('.', start);
        parts.push_back(version.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) {
            break;
        }
        start = dot + 1;
    }
    double sum = 0;
    const std::size_t n = parts.size();
    for (std::size_t i = 0; i < n; ++i) {
        char* end = nullptr;
        const double part = std::strtod(parts[i].c_str(), &end);
        if (end != parts[i].c_str() && std::isfinite(part)) {
            sum += part * std::pow(100.0, static_cast<double>(n - 1 - i));
        }
    }
    return std::isfinite(sum) && std::abs(sum) < 9e18 ? static_cast<long long>(std::trunc(sum)) : 0;
}

void PromptUpdate::updateNow() {
    platform::PopUpManager::removePopUp(this);
    if (platform::Application* app = platform::Application::current()) {
        app->openUrl(url_);  // refuses anything but http and https
    }
}

void PromptUpdate::notPrompt() {
    platform::PopUpManager::removePopUp(this);
    if (framework::ICookieService* cookies = framework::ServiceLocator::cookieService()) {
        cookies->writeBoolean(notPromptKey(), true);
    }
}

void PromptUpdate::later() {
    platform::PopUpManager::removePopUp(this);
}

}  // namespace game
