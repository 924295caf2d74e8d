/*
 * Builds each platform object when it is first asked for and returns the same one from then on.
 * The file system and the local store take their locations from folders(), and extensions() also
 * brings the local store and the HTTP client into being. Nothing here locks, so first calls must
 * not race on two threads.
 */
#include "framework/core/service/impl/PlatformServices.h"

#include <cstdlib>

#include "framework/core/RuntimeInfo.h"
#include "platform/app/Application.h"
#include "platform/app/WorkQueue.h"
#include "platform/extension/ExtensionRegistry.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/EncryptedLocalStore.h"
#include "platform/storage/FileSystem.h"

namespace framework {

PlatformServices::PlatformServices(platform::Application& app, std::optional<Folders> folders)
    : app_(app), folders_(std::move(folders)) {}

// Defined here because the header only forward-declares the types its unique_ptr members must
// delete.
PlatformServices::~PlatformServices() = default;

std::filesystem::path PlatformServices::defaultLocalStoreFolder() {
    // A variable that is set but empty counts as not set.
    if (const char* dir = std::getenv("POKER_LOCAL_STORE_DIR"); dir && *dir) {
        return dir;
    }
    return platform::EncryptedLocalStore::defaultFolder("poker-client");
}

std::string PlatformServices::desktopPushToken() {
    const char* token = std::getenv("POKER_DESKTOP_PUSH_TOKEN");
    return token ? token : "";
}

PlatformServices::Folders PlatformServices::folders() {
    // The answer is kept, so without explicit folders the first call has to wait until RuntimeInfo
    // has initialized.
    if (!folders_) {
        const RuntimeInfo& info = RuntimeInfo::instance();
        folders_ =
            Folders{info.applicationDirectory(), info.applicationStoragePath(), defaultLocalStoreFolder()};
    }
    return *folders_;
}

platform::HttpClient& PlatformServices::http() {
    if (!http_) {
        http_ = std::make_unique<platform::HttpClient>(app_);
    }
    return *http_;
}

platform::FileSystem& PlatformServices::files() {
    if (!files_) {
        const Folders f = folders();
        files_ = std::make_unique<platform::FileSystem>(
            app_, platform::FileSystem::Folders{f.application, f.storage});
    }
    return *files_;
}

platform::WorkQueue& PlatformServices::replyReader() {
    if (!replyReader_) {
        replyReader_ = std::make_unique<platform::WorkQueue>(app_);
    }
    return *replyReader_;
}

platform::EncryptedLocalStore& PlatformServices::localStore() {
    if (!store_) {
        const Folders f = folders();
        store_ = std::make_unique<platform::EncryptedLocalStore>(f.localStore, f.storage);
    }
    return *store_;
}

platform::ExtensionRegistry& PlatformServices::extensions() {
    if (!extensions_) {
        extensions_ = std::make_unique<platform::ExtensionRegistry>(app_);
        // The registry receives plain pointers to the store and the client. Both are declared
        // before extensions_ and are therefore destroyed after it; keep that order. The sandbox
        // setting is passed as a function, so it is read when called and not here.
        extensions_->addDesktopExtensions(
            {&localStore(), desktopPushToken(), &http(),
             [] { return RuntimeInfo::instance().getConfigText(BILLING_SANDBOX_SETTING); }});
    }
    return *extensions_;
}

}  // namespace framework
