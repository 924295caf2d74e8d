#include "game/screens/component/common/PromptUpdate.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "framework/core/RuntimeInfo.h"
#include "framework/core/service/ServiceLocator.h"
#include "platform/app/Application.h"
#include "platform/ui/PopUpManager.h"

namespace game {

PromptUpdate::PromptUpdate(std::string title, std::string message, std::string url)
    : DefaultPopUp(620, 420, DEFAULT_HEADER_HEIGHT),
      title_(std::move(title)),
      message_(std::move(message)),
      url_(std::move(url)) {}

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
