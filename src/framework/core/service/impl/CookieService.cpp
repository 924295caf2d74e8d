/*
 * Turns typed settings into byte items of the encrypted store and back. Reads, writes and removals
 * go through storeFor, which decides in one place whether the store can be used and the key is
 * acceptable. Items carry no type mark, so a key must be read as the kind it was written:
 * readBoolean on a stored integer would just test its highest byte. A write or removal that the
 * store refuses is logged, and the caller is not told.
 */
#include "framework/core/service/impl/CookieService.h"

#include <stdexcept>

#include "framework/core/service/impl/PlatformServices.h"
#include "framework/util/Logger.h"
#include "platform/storage/EncryptedLocalStore.h"

namespace framework {

CookieService::CookieService(PlatformServices& platform)
    : platform_(platform), logger_(Logger::getLogger<CookieService>()) {}

CookieService::~CookieService() = default;

bool CookieService::isSupported() {
    return platform_.localStore().isSupported();
}

// Support is tested before the key, so an empty key throws only where the store works; elsewhere
// the call is logged and dropped. Callers must expect both a null result and the exception.
platform::EncryptedLocalStore* CookieService::storeFor(const std::string& key, const char* operation) {
    platform::EncryptedLocalStore& store = platform_.localStore();
    if (!store.isSupported()) {
        logger_->error("the encrypted local store is not supported:", operation, "of", key, "is lost");
        return nullptr;
    }
    if (key.empty()) {
        throw std::invalid_argument("property key could not be null");
    }
    return &store;
}

bool CookieService::isPropertyExists(const std::string& key) {
    auto* store = storeFor(key, "isPropertyExists");
    return store && store->getItem(key).has_value();
}

void CookieService::clearProperty(const std::string& key) {
    if (auto* store = storeFor(key, "clearProperty")) {
        if (!store->removeItem(key)) {
            logger_->error("could not remove", key);
        }
    }
}

std::optional<std::string> CookieService::readString(const std::string& key,
                                                     std::optional<std::string> defaultValue) {
    auto* store = storeFor(key, "readString");
    auto item = store ? store->getItem(key) : std::nullopt;
    if (!item) {
        return defaultValue;
    }
    if (item->size() < 2) {
        logger_->error("the stored text of", key, "is cut short");
        return defaultValue;
    }
    // High byte first: 1 and 44 give 256 + 44 = 300, so the item must hold at least 302 bytes.
    // Bytes beyond that are ignored.
    const std::size_t length = (static_cast<std::size_t>((*item)[0]) << 8) | (*item)[1];
    if (item->size() < 2 + length) {
        logger_->error("the stored text of", key, "is cut short");
        return defaultValue;
    }
    return std::string(item->begin() + 2, item->begin() + 2 + static_cast<std::ptrdiff_t>(length));
}

bool CookieService::readBoolean(const std::string& key, bool defaultValue) {
    auto* store = storeFor(key, "readBoolean");
    auto item = store ? store->getItem(key) : std::nullopt;
    // Unlike a damaged text, an item too short for its kind gives the default without a log line;
    // readInteger does the same below 4 bytes.
    if (!item || item->empty()) {
        return defaultValue;
    }
    return (*item)[0] != 0;
}

std::int32_t CookieService::readInteger(const std::string& key, std::int32_t defaultValue) {
    auto* store = storeFor(key, "readInteger");
    auto item = store ? store->getItem(key) : std::nullopt;
    if (!item || item->size() < 4) {
        return defaultValue;
    }
    // Built unsigned so that a high top byte is not shifted into a sign bit; the cast then brings
    // negatives back: FF FF FF FE reads as -2.
    const std::uint32_t bits = (static_cast<std::uint32_t>((*item)[0]) << 24) |
                               (static_cast<std::uint32_t>((*item)[1]) << 16) |
                               (static_cast<std::uint32_t>((*item)[2]) << 8) | (*item)[3];
    return static_cast<std::int32_t>(bits);
}

// An empty result means either that the key has no item or that the store is not supported.
std::optional<std::vector<std::uint8_t>> CookieService::readByteArray(const std::string& key) {
    auto* store = storeFor(key, "readByteArray");
    return store ? store->getItem(key) : std::nullopt;
}

void CookieService::write(const std::string& key, const std::vector<std::uint8_t>& bytes,
                          const char* operation) {
    if (auto* store = storeFor(key, operation)) {
        if (!store->setItem(key, bytes)) {
            logger_->error("could not write", key);
        }
    }
}

void CookieService::writeString(const std::string& key, const std::string& value) {
    // Asked before the checks below, so without a store an empty key or an over-long text is
    // logged, not thrown. The empty byte list is only there to reach storeFor's log line.
    if (!isSupported()) {
        write(key, {}, "writeString");  // logs
        return;
    }
    if (key.empty()) {
        throw std::invalid_argument("property key could not be null");
    }
    // The limit is what the 2-byte length can express, and it counts bytes, not characters. A
    // longer text would wrap its length and be read back cut.
    if (value.size() > 65535) {
        throw std::length_error("a stored text holds at most 65535 bytes");
    }
    // The inverse of readString: a text of 300 bytes starts with 1 and 44.
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(value.size() >> 8),
                                    static_cast<std::uint8_t>(value.size() & 0xff)};
    bytes.insert(bytes.end(), value.begin(), value.end());
    write(key, bytes, "writeString");
}

void CookieService::writeBoolean(const std::string& key, bool value) {
    write(key, {static_cast<std::uint8_t>(value ? 1 : 0)}, "writeBoolean");
}

void CookieService::writeInteger(const std::string& key, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    write(key,
          {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
           static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)},
          "writeInteger");
}

void CookieService::writeByteArray(const std::string& key, const std::vector<std::uint8_t>& value) {
    write(key, value, "writeByteArray");
}

}  // namespace framework
