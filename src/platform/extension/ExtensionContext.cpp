/*
 * Looks up named calls and runs their handlers, and carries status reports from the posting thread
 * to the one that delivers them. Only the report queue is guarded by the mutex; the call table is
 * not.
 */
#include "platform/extension/ExtensionContext.h"

namespace platform {

ExtensionValue ExtensionContext::call(const std::string& name, const ExtensionArgs& args) {
    auto it = calls_.find(name);
    if (it == calls_.end()) {
        throw ExtensionError("the extension " + id_ + " has no call " + name);
    }
    return it->second(args);
}

void ExtensionContext::postStatus(std::string code, std::string level) {
    std::lock_guard lock(mutex_);
    pending_.push_back({std::move(code), std::move(level)});
}

void ExtensionContext::deliverStatus() {
    std::vector<ExtensionStatus> ready;
    {
        std::lock_guard lock(mutex_);
        // Taking the queue in one swap frees the lock before listeners run. A listener may thus
        // post again without a deadlock, and its report waits for the next delivery.
        ready.swap(pending_);
    }
    for (ExtensionStatus& status : ready) {
        dispatchEventWith(STATUS, false, status);
    }
}

std::string ExtensionContext::textArg(const ExtensionArgs& args, std::size_t index) {
    if (index >= args.size() || std::holds_alternative<std::monostate>(args[index])) {
        return {};
    }
    if (const auto* text = std::get_if<std::string>(&args[index])) {
        return *text;
    }
    // Arguments are counted from 1 in the message: index 0 is "argument 1".
    throw ExtensionError("argument " + std::to_string(index + 1) + " must be a text");
}

double ExtensionContext::numberArg(const ExtensionArgs& args, std::size_t index) {
    if (index >= args.size() || std::holds_alternative<std::monostate>(args[index])) {
        return 0;
    }
    if (const auto* number = std::get_if<double>(&args[index])) {
        return *number;
    }
    throw ExtensionError("argument " + std::to_string(index + 1) + " must be a number");
}

}  // namespace platform
