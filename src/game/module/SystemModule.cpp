#include "game/module/SystemModule.h"

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "framework/core/RuntimeInfo.h"
#include "framework/core/service/ICookieService.h"
#include "framework/util/ILogger.h"
#include "game/model/CookieKeys.h"

namespace game {

void SystemModule::initialize() {
    checkInstalledVersion();
}

void SystemModule::checkInstalledVersion() {
    framework::ICookieService* cookies = cookieService();
    if (cookies == nullptr) {
        logger().error("no cookie service: the installed version stays unchecked");
        return;
    }
    const std::string version = runtimeInfo().getConfigText("version");
    const std::optional<std::string> installed = cookies->readString(CookieKeys::INSTALLED_VERSION);
    if (installed && *installed == version) {
        return;
    }
    logger().info("a new version is installed:", version);
    cookies->writeString(CookieKeys::INSTALLED_VERSION, version);
    clearStorageFolder(runtimeInfo().applicationStoragePath(), logger());
}

bool SystemModule::clearStorageFolder(const std::filesystem::path& folder, framework::ILogger& logger) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(folder, ec))) {
        return true;
    }
    if (!fs::is_directory(fs::symlink_status(folder, ec))) {
        logger.error("the storage folder is not a folder:", folder.string());
        return false;
    }
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        entries.push_back(it->path());
    }
    if (ec) {
        logger.error("could not list the storage folder:", ec.message());
        return false;
    }
    for (const fs::path& entry : entries) {
        // remove_all takes a symbolic link itself away, never what it points to.
        fs::remove_all(entry, ec);
        if (ec) {
            logger.error("could not delete", entry.filename().string(), ec.message());
            return false;
        }
    }
    return true;
}

}  // namespace game
