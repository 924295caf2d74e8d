#pragma once

#include "framework/core/localization/LocalizationEnvironment.h"
#include "framework/util/ILogger.h"

namespace framework {

// The language's environment on the runtime information's folders and the running application's device.
// The installed-version setting comes from the cookie service and the compiled cache is an object file of
// the local-file service; without those services the setting reads as absent and no cache is read or
// written.
class FolderLocalizationEnvironment : public LocalizationEnvironment {
  public:
    FolderLocalizationEnvironment();
    ~FolderLocalizationEnvironment() override;

    std::vector<std::string> preferredLanguages() override;
    std::optional<std::string> installedVersion() override;
    std::string configuredVersion() override;
    bool deleteStorageEntry(const std::string& path, std::string& error) override;
    std::optional<std::string> readFile(const std::string& path) override;
    std::shared_ptr<LocalizationResource> readCache(const std::string& path) override;
    void writeCache(const std::string& path, std::shared_ptr<const LocalizationResource> resource) override;

  private:
    // A directory standing where the cache file belongs is renamed aside (and logged), so that the cache
    // is built in its place.
    void setAsideFolderAt(const std::string& path);

    std::unique_ptr<ILogger> logger_;
};

}  // namespace framework
