#pragma once

#include <memory>

#include "framework/core/service/ICookieService.h"
#include "framework/util/ILogger.h"

namespace platform {
class EncryptedLocalStore;
}

namespace framework {

class PlatformServices;

// Settings, flags and small counters in the encrypted local store, one item per key, big-endian: a text as a
// 2-byte length and its UTF-8 bytes, a flag as one byte, an integer as 4 bytes, bytes as they are. Every
// read goes to the store. Where the store does not work, each operation logs and reads give their default.
class CookieService : public ICookieService {
  public:
    explicit CookieService(PlatformServices& platform);
    ~CookieService() override;

    bool isSupported();

    bool isPropertyExists(const std::string& key) override;
    void clearProperty(const std::string& key) override;
    std::optional<std::string> readString(const std::string& key,
                                          std::optional<std::string> defaultValue = std::nullopt) override;
    bool readBoolean(const std::string& key, bool defaultValue = false) override;
    std::int32_t readInteger(const std::string& key, std::int32_t defaultValue = 0) override;
    std::optional<std::vector<std::uint8_t>> readByteArray(const std::string& key) override;
    void writeString(const std::string& key, const std::string& value) override;
    void writeBoolean(const std::string& key, bool value) override;
    void writeInteger(const std::string& key, std::int32_t value) override;
    void writeByteArray(const std::string& key, const std::vector<std::uint8_t>& value) override;

  private:
    // The store when it works (after the key check), else nullptr with an error logged.
    platform::EncryptedLocalStore* storeFor(const std::string& key, const char* operation);
    void write(const std::string& key, const std::vector<std::uint8_t>& bytes, const char* operation);

    PlatformServices& platform_;
    std::unique_ptr<ILogger> logger_;
};

}  // namespace framework
