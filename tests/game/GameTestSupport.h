#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../framework/FrameworkTestSupport.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/service/ServiceLocator.h"
#include "support/TempFolder.h"

namespace testsupport {

// A language environment over the shipped assets folder (or given texts), without a cache.
class AssetLanguageEnvironment : public framework::LocalizationEnvironment {
  public:
    explicit AssetLanguageEnvironment(std::string overrideText = {}) : override_(std::move(overrideText)) {}
    std::vector<std::string> preferredLanguages() override { return {"en"}; }
    std::optional<std::string> installedVersion() override { return "1.0.3"; }
    std::string configuredVersion() override { return "1.0.3"; }
    bool deleteStorageEntry(const std::string&, std::string&) override { return true; }
    std::optional<std::string> readFile(const std::string& path) override {
        if (!override_.empty()) {
            return override_;
        }
        std::ifstream in(std::string(POKER_TEST_ASSETS_DIR) + "/" + path, std::ios::binary);
        if (!in) {
            return std::nullopt;
        }
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    std::shared_ptr<framework::LocalizationResource> readCache(const std::string&) override {
        return nullptr;
    }
    void writeCache(const std::string&, std::shared_ptr<const framework::LocalizationResource>) override {}

  private:
    std::string override_;
};

// Loads the shipped English language (or the given language text) for one test.
inline void loadLanguage(std::string text = {}) {
    framework::Localization::setEnvironment(std::make_unique<AssetLanguageEnvironment>(std::move(text)));
    framework::Localization::initalize({"en_EN"}, "en_EN");
}

// The built-in services (the real cookie service over an encrypted store, the local files) on an app, with
// the storage folder and the store in a temporary folder and the application folder the shipped assets.
// A storage folder may be given instead, for a test that runs the client twice over the same storage.
struct GameServices {
    explicit GameServices(platform::Application& app, const std::filesystem::path& storage = {}) {
        setenv("POKER_LOCAL_STORE_DIR", (temp / "store").c_str(), 1);
        framework::RuntimeInfo::setFolders(POKER_TEST_ASSETS_DIR,
                                           storage.empty() ? temp / "storage" : storage);
        framework::RuntimeInfo::instance().initialize(app, framework::InternalTestAccess::key());
        framework::ServiceLocator::initialize(app, framework::InternalTestAccess::key());
    }
    ~GameServices() {
        framework::ServiceLocator::reset(framework::InternalTestAccess::key());
        unsetenv("POKER_LOCAL_STORE_DIR");
    }
    framework::ICookieService& cookies() { return *framework::ServiceLocator::cookieService(); }

    TempFolder temp;
};

}  // namespace testsupport
