/*
 * Records each vibration request and shows a glow in its place. The length is kept per context in
 * `lastMs_` and for the whole process in two atomics.
 */
#include "platform/extension/VibrationDesktop.h"

#include <atomic>

#include "platform/app/Application.h"
#include "platform/app/AttentionGlow.h"
#include "platform/util/Log.h"

namespace platform {

namespace {

// Each value is atomic by itself, but the two are updated one after the other, so they do not form
// a single snapshot.
std::atomic<int> requested{0};
std::atomic<double> lastRequested{0};

}  // namespace

int VibrationDesktop::vibrationsRequested() {
    return requested.load();
}

double VibrationDesktop::lastRequestedMs() {
    return lastRequested.load();
}

VibrationDesktop::VibrationDesktop() : ExtensionContext(ID) {
    addCall("isSupported", [](const ExtensionArgs&) -> ExtensionValue { return false; });
    addCall("vibrate", [this](const ExtensionArgs& args) -> ExtensionValue {
        lastMs_ = numberArg(args, 0);
        lastRequested = lastMs_;
        ++requested;
        Log::debug("Vibration", "vibrate " + std::to_string(static_cast<long>(lastMs_)) +
                                    " ms: the picture's edges glow instead");
        // A length of zero or less is still counted above but shows no glow.
        if (Application* app = Application::current(); app && lastMs_ > 0) {
            AttentionGlow::show(*app, lastMs_);
        }
        return {};
    });
}

}  // namespace platform
