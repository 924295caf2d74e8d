#include "framework/core/localization/FolderLocalizationEnvironment.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "framework/core/RuntimeInfo.h"
#include "platform/app/Application.h"

namespace framework {
namespace {

std::optional<std::string> readWhole(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

std::vector<std::string> FolderLocalizationEnvironment::preferredLanguages() {
    platform::Application* app = platform::Application::current();
    return app ? app->deviceInfo().preferredLanguages : std::vector<std::string>{};
}

std::optional<std::string> FolderLocalizationEnvironment::installedVersion() {
    return std::nullopt;
}

std::string FolderLocalizationEnvironment::configuredVersion() {
    return RuntimeInfo::instance().getConfigText("version");
}

bool FolderLocalizationEnvironment::deleteStorageEntry(const std::string& path, std::string& error) {
    const std::filesystem::path storage = RuntimeInfo::instance().applicationStoragePath();
    if (storage.empty()) {
        return true;
    }
    std::error_code ec;
    std::filesystem::remove_all(storage / path, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    return true;
}

std::optional<std::string> FolderLocalizationEnvironment::readFile(const std::string& path) {
    const RuntimeInfo& info = RuntimeInfo::instance();
    if (!info.applicationDirectory().empty()) {
        if (auto text = readWhole(info.applicationDirectory() / path)) {
            return text;
        }
    }
    if (!info.applicationStoragePath().empty()) {
        return readWhole(info.applicationStoragePath() / path);
    }
    return std::nullopt;
}

std::shared_ptr<LocalizationResource> FolderLocalizationEnvironment::readCache(const std::string&) {
    return nullptr;
}

void FolderLocalizationEnvironment::writeCache(const std::string&,
                                               std::shared_ptr<const LocalizationResource>) {}

}  // namespace framework
