/*
 * Plays the part of a Facebook session with a token read from the configuration. Opening reads the
 * setting again and lifts an earlier close, so a login after a logout works.
 */
#include "game/module/login/DesktopFacebookSession.h"

#include "framework/core/RuntimeInfo.h"

namespace game {

void DesktopFacebookSession::init(const std::string&, const std::string&) {
    token_ = framework::RuntimeInfo::instance().getConfigText(TOKEN_SETTING);
}

bool DesktopFacebookSession::isAvailable() const {
    return !framework::RuntimeInfo::instance().getConfigText(TOKEN_SETTING).empty();
}

void DesktopFacebookSession::openSession(const std::string&, OpenHandler handler) {
    token_ = framework::RuntimeInfo::instance().getConfigText(TOKEN_SETTING);
    closed_ = false;
    if (!handler) {
        return;
    }
    // The handler runs before openSession returns, so callers must be ready for it by then.
    if (token_.empty()) {
        handler(false, false, "Facebook is not available on this platform");
    } else {
        handler(true, false, "");
    }
}

}  // namespace game
