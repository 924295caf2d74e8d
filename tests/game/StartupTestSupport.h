#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/service/ServiceLocator.h"
#include "support/TempFolder.h"

namespace testsupport {

// A whole start-up's surroundings: the generated application folder, a fresh storage folder, captured
// framework lines, and every shared instance dropped at the end.
class StartupScope {
  public:
    StartupScope() {
        setenv("POKER_LOCAL_STORE_DIR", localStore.path().c_str(), 1);
        framework::ServiceLocator::reset(framework::InternalTestAccess::key());
        framework::RuntimeInfo::setFolders(POKER_TEST_ASSETS_DIR, storage.path());
    }
    ~StartupScope() {
        framework::ServiceLocator::reset(framework::InternalTestAccess::key());
        unsetenv("POKER_LOCAL_STORE_DIR");
    }

    TempFolder storage;
    TempFolder localStore;
    FrameworkScope framework;
};

// The frames at which the bus carried the start-up's two events.
struct StartupEvents {
    long assetsComplete = -1;
    long initializeComplete = -1;
    std::vector<std::string> order;
};

}  // namespace testsupport
