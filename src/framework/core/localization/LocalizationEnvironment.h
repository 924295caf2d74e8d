#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/localization/LocalizationResource.h"

namespace framework {

// What the language needs of the rest of the system: the device's languages, the installed-version
// setting, the configured version, the language files and the compiled cache in the storage folder.
class LocalizationEnvironment {
  public:
    virtual ~LocalizationEnvironment() = default;

    // The device's preferred languages, most preferred first.
    virtual std::vector<std::string> preferredLanguages() = 0;
    // The persistent setting INSTALLED_VERSION; none when absent.
    virtual std::optional<std::string> installedVersion() = 0;
    // The configuration's "version".
    virtual std::string configuredVersion() = 0;
    // Deletes a file or folder of the storage folder; false with `error` set on failure.
    virtual bool deleteStorageEntry(const std::string& path, std::string& error) = 0;
    // The text of a file looked up in the application folder, then the storage folder; none when missing.
    virtual std::optional<std::string> readFile(const std::string& path) = 0;
    // The compiled language of an object file; nullptr when absent, damaged or of another kind.
    virtual std::shared_ptr<LocalizationResource> readCache(const std::string& path) = 0;
    // Replaces the object file in the background; nothing waits for it.
    virtual void writeCache(const std::string& path,
                            std::shared_ptr<const LocalizationResource> resource) = 0;
};

}  // namespace framework
