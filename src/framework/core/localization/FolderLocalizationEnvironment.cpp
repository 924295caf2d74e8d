/*
 * Supplies the localization code with device languages, version texts, language files and the
 * compiled cache. Language files are looked up under the application folder and then the storage
 * folder, while cache objects go through the local-file service. Absent folders, services or a
 * running application lead to empty results rather than errors, and the caller then falls back.
 * Cache trouble is logged and reported as a missing cache, which makes the caller parse the
 * language file again.
 */
#include "framework/core/localization/FolderLocalizationEnvironment.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "framework/core/RuntimeInfo.h"
#include "framework/core/SharedNames.h"
#include "framework/core/localization/LocalizationCache.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Logger.h"
#include "platform/app/Application.h"

namespace framework {
namespace {

// The whole file as raw bytes, with no line-end translation. An empty file gives an empty string,
// while a missing path, a directory or a file that cannot be opened gives none. The error code
// keeps the file check from throwing.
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

FolderLocalizationEnvironment::FolderLocalizationEnvironment()
    : logger_(Logger::getLogger<FolderLocalizationEnvironment>()) {}

FolderLocalizationEnvironment::~FolderLocalizationEnvironment() = default;

std::vector<std::string> FolderLocalizationEnvironment::preferredLanguages() {
    platform::Application* app = platform::Application::current();
    // With no running application the list is empty, and Localization then chooses a locale for an
    // empty device language.
    return app ? app->deviceInfo().preferredLanguages : std::vector<std::string>{};
}

std::optional<std::string> FolderLocalizationEnvironment::installedVersion() {
    ICookieService* cookies = ServiceLocator::cookieService();
    return cookies ? cookies->readString(SharedNames::INSTALLED_VERSION) : std::nullopt;
}

std::string FolderLocalizationEnvironment::configuredVersion() {
    return RuntimeInfo::instance().getConfigText("version");
}

// The path must be relative and name an entry inside the storage folder, because an absolute path
// would replace that folder in the join. Folders are removed with their contents. An entry that
// does not exist counts as success, as does having no storage folder at all; error is written just
// on failure.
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

// The application's own copy wins. Storage is tried when there is no application folder or the
// file cannot be read from it.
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

std::shared_ptr<LocalizationResource> FolderLocalizationEnvironment::readCache(const std::string& path) {
    // Must come before the service is asked, so that a directory in the cache's place is already
    // out of the way when the file is looked up and later written.
    setAsideFolderAt(path);
    ILocalFileStorageService* files = ServiceLocator::localFileStorageService();
    if (!files || !files->isLocalFileExists(path)) {
        return nullptr;
    }
    auto resource = LocalizationCache::fromValue(files->syncReadObjectFromLocalFile(path));
    if (!resource) {
        logger_->info("the language cache is not usable and is built again:", path);
    }
    return resource;
}

void FolderLocalizationEnvironment::setAsideFolderAt(const std::string& path) {
    const std::filesystem::path storage = RuntimeInfo::instance().applicationStoragePath();
    if (storage.empty()) {
        return;
    }
    const std::filesystem::path onDisk = storage / path;
    std::error_code ec;
    // symlink_status does not follow links, so a link to a directory is left alone. A missing
    // entry also ends here, which is the usual case before the first cache is written.
    if (std::filesystem::symlink_status(onDisk, ec).type() != std::filesystem::file_type::directory) {
        return;
    }
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::filesystem::path aside = onDisk;
    // += extends the file name, where / would add a path level. With a stamp of 1000,
    // zh_Hant.xmlcache becomes zh_Hant.xmlcache.unusable-1000 in the same folder, so it goes too
    // when the whole lang folder is deleted.
    aside += ".unusable-" + std::to_string(stamp);
    std::filesystem::rename(onDisk, aside, ec);
    if (ec) {
        logger_->error("the language cache is a directory that cannot be set aside:", path, ec.message());
        return;
    }
    logger_->error("the language cache is a directory; set aside as", aside.filename().string(),
                   "and built again:", path);
}

// Nothing is returned to the caller. A failed write costs no more than a log line, as the language
// is already in memory and can be parsed again when no cache is found.
void FolderLocalizationEnvironment::writeCache(const std::string& path,
                                               std::shared_ptr<const LocalizationResource> resource) {
    ILocalFileStorageService* files = ServiceLocator::localFileStorageService();
    if (!files || !resource) {
        return;
    }
    // The callback captures a copy of the path and not this, and fetches its own logger.
    files->writeObjectToLocalFile(LocalizationCache::toValue(*resource), path, [path](bool ok, const Value&) {
        // The environment may be gone when the write ends.
        if (!ok) {
            Logger::getLogger<FolderLocalizationEnvironment>()->error("could not write the language cache",
                                                                      path);
        }
    });
}

}  // namespace framework
