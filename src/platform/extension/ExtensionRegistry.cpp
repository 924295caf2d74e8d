/*
 * Maps extension ids to factories and passes status reports on from the contexts it opened. A poll
 * hook on the application runs deliver, which visits the contexts still alive. The registry holds
 * them weakly: whoever opened a context owns it, and its reports stop when it is released.
 */
#include "platform/extension/ExtensionRegistry.h"

#include "platform/app/Application.h"
#include "platform/extension/AdServiceDesktop.h"
#include "platform/extension/CommonUtilsDesktop.h"
#include "platform/extension/ImagePickerDesktop.h"
#include "platform/extension/PushDesktop.h"
#include "platform/extension/VibrationDesktop.h"
#include "platform/util/Log.h"

namespace platform {

ExtensionRegistry::ExtensionRegistry(Application& app) : app_(app) {
    pollHook_ = app_.addPollHook([this] { deliver(); });
}

ExtensionRegistry::~ExtensionRegistry() {
    // The hook captures this, so it must go before the registry does.
    app_.removePollHook(pollHook_);
}

void ExtensionRegistry::add(const std::string& id, Factory factory) {
    // Adding an id again replaces its factory; contexts already opened stay as they are.
    factories_[id] = std::move(factory);
}

std::shared_ptr<ExtensionContext> ExtensionRegistry::open(const std::string& id) {
    auto it = factories_.find(id);
    if (it == factories_.end()) {
        Log::debug("ExtensionRegistry", "no extension " + id + " in this build");
        return nullptr;
    }
    std::shared_ptr<ExtensionContext> context = it->second();
    if (context) {
        opened_.push_back(context);
    }
    return context;
}

void ExtensionRegistry::addDesktopExtensions(DesktopExtensionOptions options) {
    // Only the store's pointer is captured, so the store must outlive the contexts made from it.
    add(CommonUtilsDesktop::ID,
        [store = options.store] { return std::make_shared<CommonUtilsDesktop>(store); });
    add(AdServiceDesktop::ID, [] { return std::make_shared<AdServiceDesktop>(); });
    add(VibrationDesktop::ID, [] { return std::make_shared<VibrationDesktop>(); });
    add(ImagePickerDesktop::ID, [this] { return std::make_shared<ImagePickerDesktop>(app_); });
    add(PushDesktop::ID, [token = options.pushToken] { return std::make_shared<PushDesktop>(token); });
}

void ExtensionRegistry::deliver() {
    std::erase_if(opened_, [](const std::weak_ptr<ExtensionContext>& w) { return w.expired(); });
    // Listeners may open further extensions, which would grow opened_ during the loop, so a copy
    // is walked.
    auto contexts = opened_;
    for (auto& weak : contexts) {
        if (auto context = weak.lock()) {
            context->deliverStatus();
        }
    }
}

}  // namespace platform
