#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Application;
class EncryptedLocalStore;
class ExtensionRegistry;
class FileSystem;
class HttpClient;
class WorkQueue;
}  // namespace platform

namespace framework {

// The platform objects behind the built-in services, each made at its first use for the running
// application. Without explicit folders they come from RuntimeInfo (known once it has initialized) and from
// the local-store folder setting.
class PlatformServices {
  public:
    struct Folders {
        std::filesystem::path application;
        std::filesystem::path storage;
        std::filesystem::path localStore;
    };

    explicit PlatformServices(platform::Application& app, std::optional<Folders> folders = std::nullopt);
    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    platform::Application& app() const { return app_; }
    platform::HttpClient& http();
    platform::FileSystem& files();
    // The worker that reads long replies and documents off the frame thread.
    platform::WorkQueue& replyReader();
    platform::EncryptedLocalStore& localStore();
    // The extensions of this build: the desktop sides, keeping their generated identity in the local store.
    platform::ExtensionRegistry& extensions();

    // The encrypted store's folder: POKER_LOCAL_STORE_DIR, else the user's configuration folder. It must lie
    // outside the storage folder, which the client empties.
    static std::filesystem::path defaultLocalStoreFolder();
    // The game-config.xml setting that names the sandbox store of desktop billing.
    static constexpr const char* BILLING_SANDBOX_SETTING = "PlayStoreSandboxURL";

    // The push token the desktop side grants (POKER_DESKTOP_PUSH_TOKEN); none by default.
    static std::string desktopPushToken();

  private:
    Folders folders();

    platform::Application& app_;
    std::optional<Folders> folders_;
    std::unique_ptr<platform::HttpClient> http_;
    std::unique_ptr<platform::FileSystem> files_;
    std::unique_ptr<platform::EncryptedLocalStore> store_;
    std::unique_ptr<platform::ExtensionRegistry> extensions_;
    std::unique_ptr<platform::WorkQueue> replyReader_;
};

}  // namespace framework
