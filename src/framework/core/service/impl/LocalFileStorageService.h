#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/service/ILocalFileStorageService.h"
#include "framework/util/ILogger.h"
#include "platform/storage/FileSystem.h"

namespace framework {

class PlatformServices;

// Small files by relative path: looked up in the application folder first, else in the storage folder,
// where every write lands. Object files hold one value in Action Message Format 3 (typed records under
// their class alias); XML cache files a 2-byte big-endian length and the markup. Every component of a path
// must be a safe token (letters, digits, "_", "-", "."; not "." or ".."), so paths built from server data
// cannot leave the storage folder; the file system checks the roots once more.
class LocalFileStorageService : public ILocalFileStorageService {
  public:
    // The longest markup an XML cache file holds.
    static constexpr std::size_t MAX_XML_CACHE_BYTES = 65535;

    explicit LocalFileStorageService(PlatformServices& platform);
    ~LocalFileStorageService() override;

    bool isLocalFileExists(const std::string& path) override;
    void readObjectFromLocalFile(const std::string& path, ObjectCallback callback) override;
    void readXmlFromLocalFile(const std::string& path, XmlCallback callback) override;
    Value syncReadObjectFromLocalFile(const std::string& path) override;
    XmlPtr syncReadXmlFromLocalFile(const std::string& path) override;
    void writeObjectToLocalFile(const Value& object, const std::string& path,
                                WriteCallback callback = {}) override;
    void writeXmlToLocalFile(const pugi::xml_node& xml, const std::string& path) override;

    // The path with "/" between its components, or none when a component is not a safe token.
    static std::optional<std::string> normalizedPath(const std::string& path);
    // Letters, digits, "_", "-" and "." (but not "." or ".."): safe as one component of a path.
    static bool isSafeToken(const std::string& text);

    // The object file bytes of a value, and the value of object file bytes (none when they do not decode).
    static bool encodeObject(const Value& object, std::vector<std::uint8_t>& bytes,
                             std::string* error = nullptr);
    static Value decodeObject(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);
    static XmlPtr decodeXmlCache(const std::vector<std::uint8_t>& bytes);

  private:
    struct Target {
        platform::FileSystem::Root root;
        std::string path;
    };
    // Where a path leads (creating the parent folder in the storage folder); none when it may not be used.
    std::optional<Target> resolve(const std::string& path);
    bool isFileTarget(const Target& target);
    // Clears the way for a write in the storage folder; none when the path may not be used.
    std::optional<std::string> prepareWrite(const std::string& path);

    PlatformServices& platform_;
    std::unique_ptr<ILogger> logger_;
};

}  // namespace framework
