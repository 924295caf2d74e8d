#pragma once

#include <filesystem>

#include "framework/core/module/IModule.h"
#include "framework/core/module/ModuleBase.h"

namespace framework {
class ILogger;
}

namespace game {

// The system controller. At start-up, when the installed version differs from the configured one (or none is
// stored), it stores the configured version and empties the storage folder.
class SystemModule : public framework::ModuleBase, public framework::IModule {
  public:
    void initialize() override;

    // Deletes every file and every folder directly in `folder`, folders with their contents; a failure is
    // logged and the rest is skipped (false). A missing folder is already empty.
    static bool clearStorageFolder(const std::filesystem::path& folder, framework::ILogger& logger);

  private:
    void checkInstalledVersion();
};

}  // namespace game
