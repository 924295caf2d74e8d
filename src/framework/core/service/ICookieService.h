#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/service/IService.h"

namespace framework {

// The contract of persistent settings in the encrypted local store: one value per key, each key written and
// read with one type. An empty key raises std::invalid_argument ("property key could not be null").
class ICookieService : public IService {
  public:
    virtual bool isPropertyExists(const std::string& key) = 0;
    virtual void clearProperty(const std::string& key) = 0;
    // The stored text, or `defaultValue` when there is no item (none by default: a missing text and the
    // empty text differ).
    virtual std::optional<std::string> readString(const std::string& key,
                                                  std::optional<std::string> defaultValue = std::nullopt) = 0;
    virtual bool readBoolean(const std::string& key, bool defaultValue = false) = 0;
    virtual std::int32_t readInteger(const std::string& key, std::int32_t defaultValue = 0) = 0;
    // The stored bytes, or none when there is no item.
    virtual std::optional<std::vector<std::uint8_t>> readByteArray(const std::string& key) = 0;
    // Raises std::length_error for a text over 65535 bytes; the earlier item stays.
    virtual void writeString(const std::string& key, const std::string& value) = 0;
    virtual void writeBoolean(const std::string& key, bool value) = 0;
    virtual void writeInteger(const std::string& key, std::int32_t value) = 0;
    virtual void writeByteArray(const std::string& key, const std::vector<std::uint8_t>& value) = 0;
};

}  // namespace framework
