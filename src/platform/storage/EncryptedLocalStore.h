#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Small byte values by key that survive restarts, cache clearing and updates, encrypted at rest.
//
// The store lives in a folder of its own (owner-only), which must not lie inside the application-storage
// folder, since the client empties that one. It holds two files: a random key of this installation
// (owner-only) and the store, sealed with that key (libsodium secretbox). Every change rewrites the store
// atomically. A store file that cannot be opened with the key (cut short, damaged, from another
// installation, a link) is logged, kept aside under a new name, and replaced by an empty store; a key file
// that cannot be used (cut short, a directory, a link) is set aside the same way with the store it sealed,
// and a new key is made. A store folder that is a symbolic link is never followed: it is set aside too and
// the folder made anew. Each log line says which of these it was.
class EncryptedLocalStore {
  public:
    // $XDG_CONFIG_HOME/<appId>/local-store, else ~/.config/<appId>/local-store.
    static std::filesystem::path defaultFolder(const std::string& appId);

    // Opens (or creates) the store in `folder`. `storageFolder` is the application-storage folder: a store
    // folder inside it is refused, and the store is then not supported.
    explicit EncryptedLocalStore(std::filesystem::path folder, std::filesystem::path storageFolder = {});

    // Whether the store works here; when it does not, reads find nothing and writes fail.
    bool isSupported() const { return supported_; }

    // The value, or none when the key has no item (an empty item is an empty value, not none).
    std::optional<std::vector<std::uint8_t>> getItem(const std::string& key) const;
    bool setItem(const std::string& key, const std::vector<std::uint8_t>& value);
    bool removeItem(const std::string& key);
    // Removes every item.
    bool reset();

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path storeFile() const { return folder_ / "store.bin"; }
    std::filesystem::path keyFile() const { return folder_ / "store.key"; }

  private:
    bool openFolder(const std::filesystem::path& storageFolder);
    bool loadOrCreateKey();
    // Sets the key file aside (logging `why`) with the store it opened, then makes a new key.
    bool replaceKey(const std::string& why);
    bool createKey();
    void load();
    void setAside(const std::string& why);
    bool save();

    std::filesystem::path folder_;
    bool supported_ = false;
    std::vector<std::uint8_t> key_;
    std::map<std::string, std::vector<std::uint8_t>> items_;
};

}  // namespace platform
