#pragma once

#include "framework/core/localization/LocalizationEnvironment.h"

namespace framework {

// The language's environment on the runtime information's folders and the running application's device.
// The installed-version setting and the compiled cache join through the cookie and local-file services;
// until those are registered the setting reads as absent and no cache is read or written.
class FolderLocalizationEnvironment : public LocalizationEnvironment {
  public:
    std::vector<std::string> preferredLanguages() override;
    std::optional<std::string> installedVersion() override;
    std::string configuredVersion() override;
    bool deleteStorageEntry(const std::string& path, std::string& error) override;
    std::optional<std::string> readFile(const std::string& path) override;
    std::shared_ptr<LocalizationResource> readCache(const std::string& path) override;
    void writeCache(const std::string& path, std::shared_ptr<const LocalizationResource> resource) override;
};

}  // namespace framework
