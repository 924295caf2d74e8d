/*
 * Wraps a native extension that shows a dialog and answers questions about the device. Each query
 * is a call by name whose loosely typed result is read as a text or a flag, with an empty text or
 * false standing in for a result of another type. The dialog's outcome does not come back from the
 * call: it arrives later as a status report, which is raised again as an event on this object.
 */
#include "native/commonutils/CommonUtils.h"

#include <stdexcept>

#include "framework/core/pattern/Singleton.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/service/impl/PlatformServices.h"
#include "platform/app/Application.h"
#include "platform/extension/ExtensionRegistry.h"

namespace framework {
namespace {

std::string trimmed(const std::optional<std::string>& text) {
    if (!text) {
        return {};
    }
    const char* blanks = " \t\n\r\f\v";
    const auto begin = text->find_first_not_of(blanks);
    // Missing and all-blank texts both end up empty; without this test substr would raise on npos.
    if (begin == std::string::npos) {
        return {};
    }
    // For "  OK \n" begin is 2 and the last non-blank is 3, so 3 - 2 + 1 = 2 characters are kept.
    return text->substr(begin, text->find_last_not_of(blanks) - begin + 1);
}

}  // namespace

CommonUtils::CommonUtils() {
    if (PlatformServices* platform = ServiceLocator::platformServices()) {
        context_ = platform->extensions().open(EXTENSION_ID);
    }
    // Raising here means a finished object always has a context, which is why the other methods
    // use it unchecked.
    if (!context_) {
        throw std::runtime_error("the common utilities extension could not be opened");
    }
    context_->addEventListener(
        platform::ExtensionContext::STATUS,
        [this](platform::Event& e) {
            const auto* status = e.dataAs<platform::ExtensionStatus>();
            // Status reports with other codes, or events without a status, are dropped.
            if (status &&
                (status->code == CommonUtilsEvent::DIALOG_CLOSE || status->code == CommonUtilsEvent::ERROR)) {
                dispatchEventWith(status->code, false, CommonUtilsEvent{status->code, status->level});
            }
        },
        this);
}

// Needed because the listener captured this and the context is shared.
CommonUtils::~CommonUtils() {
    context_->removeEventListenersOf(this);
}

CommonUtils& CommonUtils::instance() {
    return Singleton::getInstance<CommonUtils>();
}

bool CommonUtils::onIPhone() const {
    PlatformServices* platform = ServiceLocator::platformServices();
    return platform && platform->app().deviceInfo().operatingSystem.find("iPhone") != std::string::npos;
}

std::string CommonUtils::textCall(const std::string& name) {
    const platform::ExtensionValue result = context_->call(name);
    const auto* text = std::get_if<std::string>(&result);
    return text ? *text : std::string();
}

void CommonUtils::openNativeDialog(const std::optional<std::string>& title,
                                   const std::optional<std::string>& message,
                                   const std::optional<std::string>& button1Txt,
                                   const std::optional<std::string>& button2Txt) {
    context_->call("openNativeDialog",
                   {trimmed(title), trimmed(message), trimmed(button1Txt), trimmed(button2Txt)});
}

// A result that is not a bool counts as no network.
bool CommonUtils::isNetworkAvailable() {
    const platform::ExtensionValue result = context_->call("isNetworkAvailable");
    const auto* flag = std::get_if<bool>(&result);
    return flag && *flag;
}

std::string CommonUtils::getMacAddress() {
    return textCall("getMacAddress");
}

std::string CommonUtils::getDeviceName() {
    // The extension's function has a different name on iPhone, here and for the device id.
    return textCall(onIPhone() ? "_getDeviceName" : "getDeviceName");
}

std::string CommonUtils::getDeviceId() {
    return textCall(onIPhone() ? "_getDeviceID" : "getDeviceId");
}

}  // namespace framework
