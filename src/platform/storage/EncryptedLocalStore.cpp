/*
 * Keeps the items in a map in memory and mirrors them to one sealed file, sealing the whole map
 * again for each change. Construction starts libsodium, prepares the folder, obtains the key and
 * only then loads the items; a failure before loading leaves the store unsupported. Reads are
 * served from the map alone, while changes go to the map first, then to disk through save, and are
 * undone in the map when save fails.
 */
#include "platform/storage/EncryptedLocalStore.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/net/ByteArray.h"
#include "platform/storage/AtomicFile.h"
#include "platform/util/Log.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr char kTag[] = "EncryptedLocalStore";
// The store file: a 4-byte mark, the nonce, then the sealed items.
constexpr std::uint8_t kMagic[4] = {'E', 'L', 'S', '1'};
// With secretbox's 24-byte nonce this is 4 + 24 = 28, the offset where the sealed items begin.
constexpr std::size_t kHeader = sizeof(kMagic) + crypto_secretbox_NONCEBYTES;

// Resolves links in whatever part of each path exists, then compares whole components, so
// "/data/app" does not contain "/data/app2". Equal paths count as inside.
bool isInside(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    fs::path r = fs::weakly_canonical(root, ec);
    fs::path p = fs::weakly_canonical(path, ec);
    auto ri = r.begin();
    auto pi = p.begin();
    for (; ri != r.end(); ++ri, ++pi) {
        // A root written with a trailing separator ends in an empty component, which the other
        // path need not have.
        if (ri->empty() && std::next(ri) == r.end()) {
            break;
        }
        if (pi == p.end() || *ri != *pi) {
            return false;
        }
    }
    return true;
}

// What is odd about a path that should be a regular file (or, with `folder`, a directory): "a symbolic
// link", "a directory", "not a regular file" ("not a directory"); none when it is what it should be or
// absent.
const char* oddity(const fs::path& path, bool folder = false) {
    std::error_code ec;
    // symlink_status describes the link itself, where status would describe its target and hide
    // the link. A path that cannot be examined is not called odd; the later open reports the
    // error.
    const fs::file_status st = fs::symlink_status(path, ec);
    if (ec || st.type() == fs::file_type::not_found) {
        return nullptr;
    }
    if (st.type() == fs::file_type::symlink) {
        return "a symbolic link";
    }
    if (folder) {
        return st.type() == fs::file_type::directory ? nullptr : "not a directory";
    }
    if (st.type() == fs::file_type::directory) {
        return "a directory";
    }
    return st.type() == fs::file_type::regular ? nullptr : "not a regular file";
}

// A name beside `path` for what is set aside there: `path` + `suffix` + "-" + seconds since the epoch.
fs::path asideName(const fs::path& path, const std::string& suffix) {
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // concat adds to the text without a separator, so "store.key" with ".unusable" at second
    // 1700000000 becomes "store.key.unusable-1700000000" in the same folder.
    return fs::path(path).concat(suffix + "-" + std::to_string(stamp));
}

}  // namespace

fs::path EncryptedLocalStore::defaultFolder(const std::string& appId) {
    // Only an absolute value is accepted; a relative one would depend on the working directory, so
    // it falls through to HOME.
    if (const char* dir = std::getenv("XDG_CONFIG_HOME"); dir != nullptr && *dir == '/') {
        return fs::path(dir) / appId / "local-store";
    }
    const char* home = std::getenv("HOME");
    fs::path base = home != nullptr && *home != '\0' ? fs::path(home) : fs::temp_directory_path();
    return base / ".config" / appId / "local-store";
}

EncryptedLocalStore::EncryptedLocalStore(fs::path folder, fs::path storageFolder)
    : folder_(fs::absolute(std::move(folder))) {
    // sodium_init gives 1 when the library was already started, so only a negative result is a
    // failure.
    if (sodium_init() < 0) {
        Log::error(kTag, "the crypto library cannot start; the store is not supported");
        return;
    }
    if (!openFolder(storageFolder) || !loadOrCreateKey()) {
        return;
    }
    // Set before load, because a store file that cannot be used does not make the store
    // unsupported: load then leaves an empty map to go on with.
    supported_ = true;
    load();
}

bool EncryptedLocalStore::openFolder(const fs::path& storageFolder) {
    // Checked before anything is renamed or created, so a refused folder stays untouched. An empty
    // storageFolder skips the check.
    if (!storageFolder.empty() && isInside(fs::absolute(storageFolder), folder_)) {
        Log::error(kTag, "refused a store folder inside the application-storage folder");
        return false;
    }
    std::error_code ec;
    if (const char* odd = oddity(folder_, true)) {
        // Never followed: the store would be written wherever the link points.
        const fs::path aside = asideName(folder_, ".unusable");
        fs::rename(folder_, aside, ec);
        if (ec) {
            Log::error(kTag, std::string("the store folder is ") + odd +
                                 " and cannot be set aside: " + ec.message());
            return false;
        }
        Log::error(kTag, std::string("the store folder is ") + odd + "; set aside as " +
                             aside.filename().string() + " and made anew");
    }
    fs::create_directories(folder_, ec);
    if (ec || !fs::is_directory(folder_, ec)) {
        Log::error(kTag, "cannot create the store folder: " + ec.message());
        return false;
    }
    // Also narrows a folder that existed before this run to owner-only access.
    fs::permissions(folder_, fs::perms::owner_all, ec);
    return true;
}

bool EncryptedLocalStore::loadOrCreateKey() {
    const fs::path path = keyFile();
    if (const char* odd = oddity(path)) {
        return replaceKey(std::string("the store key is ") + odd);
    }
    // O_NOFOLLOW makes the open itself fail if a link took the file's place after the check above.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        std::vector<std::uint8_t> key(crypto_secretbox_KEYBYTES);
        // The tests run on the open descriptor, so they describe the very file being read. It must
        // be a regular file, belong to the effective user and hold exactly one key: for a 32-byte
        // key, both 31 and 33 bytes are refused.
        bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                  st.st_size == static_cast<off_t>(key.size()) &&
                  ::read(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
        // The mask picks the group and other bits: mode 0640 leaves 040 and is tightened to 0600.
        // If that fails, the key counts as unusable and is replaced.
        if (ok && (st.st_mode & 077) != 0) {
            Log::warn(kTag, "the store key was readable by others; made it owner-only");
            ok = ::fchmod(fd, 0600) == 0;
        }
        ::close(fd);
        if (ok) {
            key_ = std::move(key);
            return true;
        }
        return replaceKey("the store key is cut short, foreign or unreadable");
    }
    // Only a missing file leads to a new key. Other errors, such as denied access, leave the file
    // alone, since a new key could not open the store sealed with the old one.
    if (errno != ENOENT) {
        Log::error(kTag, std::string("cannot open the store key: ") + std::strerror(errno));
        return false;
    }
    return createKey();
}

bool EncryptedLocalStore::replaceKey(const std::string& why) {
    const fs::path path = keyFile();
    std::error_code ec;
    const fs::path aside = asideName(path, ".unusable");
    fs::rename(path, aside, ec);
    if (ec) {
        Log::error(kTag, why + " and cannot be set aside: " + ec.message());
        return false;
    }
    Log::error(kTag, why + "; set aside as " + aside.filename().string() + ", starting with a new key");
    // key_ is still empty at this point, so setAside moves the old store away without trying to
    // seal an empty one. The new key then starts with no store file.
    setAside("its key was unusable");
    return createKey();
}

bool EncryptedLocalStore::createKey() {
    const fs::path path = keyFile();
    std::vector<std::uint8_t> key(crypto_secretbox_KEYBYTES);
    crypto_secretbox_keygen(key.data());
    std::string error;
    if (!AtomicFile::write(path, key, 0600, &error)) {
        Log::error(kTag, "cannot write the store key: " + error);
        return false;
    }
    // Taken into use only once it is on disk; items sealed with an unsaved key could not be opened
    // after a restart.
    key_ = std::move(key);
    return true;
}

void EncryptedLocalStore::load() {
    std::vector<std::uint8_t> sealed;
    std::error_code ec;
    // Looks at the entry itself, so a dangling link still counts as present and gets set aside
    // below. With no entry the map just stays empty, and no file is written until the first
    // change.
    if (!fs::exists(fs::symlink_status(storeFile(), ec))) {
        return;
    }
    if (const char* odd = oddity(storeFile())) {
        setAside(std::string("it is ") + odd);
        return;
    }
    std::string error;
    if (!AtomicFile::read(storeFile(), sealed, &error)) {
        Log::error(kTag, "cannot read the store: " + error);
        setAside("it could not be read");
        return;
    }
    // The shortest input accepted is 28 + 16 = 44 bytes, the header and the authentication tag.
    // Anything shorter would make the size subtraction below wrap around.
    if (sealed.size() < kHeader + crypto_secretbox_MACBYTES ||
        std::memcmp(sealed.data(), kMagic, sizeof kMagic) != 0) {
        setAside("it is cut short or not a store file");
        return;
    }
    std::vector<std::uint8_t> plain(sealed.size() - kHeader - crypto_secretbox_MACBYTES);
    // The tag is verified as part of opening, so a wrong key or a changed sealed byte gives a
    // nonzero result and plain is never parsed.
    if (crypto_secretbox_open_easy(plain.data(), sealed.data() + kHeader, sealed.size() - kHeader,
                                   sealed.data() + sizeof kMagic, key_.data()) != 0) {
        setAside("it does not open with this installation's key");
        return;
    }
    try {
        ByteArray in(std::move(plain));
        std::uint32_t count = in.readUInt32();
        // Items are gathered in a local map and moved into items_ only after the whole input has
        // parsed, so malformed data cannot leave half a store behind.
        std::map<std::string, std::vector<std::uint8_t>> items;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::string key = in.readUtfBytes(in.readUInt32());
            items[key] = in.readBytes(in.readUInt32());
        }
        // Leftover bytes mean the count and the content disagree; throwing sends this case through
        // the same handler as other malformed input.
        if (in.bytesAvailable() != 0) {
            throw ByteArrayEndError("bytes after the last item");
        }
        items_ = std::move(items);
    } catch (const std::exception& e) {
        setAside(std::string("its items are malformed (") + e.what() + ")");
    }
}

void EncryptedLocalStore::setAside(const std::string& why) {
    items_.clear();
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(storeFile(), ec))) {
        return;
    }
    const fs::path aside = asideName(storeFile(), ".corrupt");
    fs::rename(storeFile(), aside, ec);
    Log::error(kTag, "the store was set aside as " + aside.filename().string() +
                         " and replaced by an empty one: " + why);
    // During replaceKey there is no key yet, so nothing can be sealed. When load calls this the
    // key is present, and an empty store is written at once.
    if (!key_.empty()) {
        save();
    }
}

// Writes the layout that load parses: the item count, then for each item the key length, key,
// value length and value. A change here needs the same change in load. On false the map is left as
// it is, so the caller has to undo its own edit.
bool EncryptedLocalStore::save() {
    ByteArray out;
    out.writeUInt32(static_cast<std::uint32_t>(items_.size()));
    for (const auto& [key, value] : items_) {
        out.writeUInt32(static_cast<std::uint32_t>(key.size()));
        out.writeUtfBytes(key);
        out.writeUInt32(static_cast<std::uint32_t>(value.size()));
        out.writeBytes(value);
    }
    // For 15 bytes of plain items the file takes 28 + 16 + 15 = 59 bytes.
    std::vector<std::uint8_t> sealed(kHeader + crypto_secretbox_MACBYTES + out.length());
    std::memcpy(sealed.data(), kMagic, sizeof kMagic);
    // Secretbox needs a different nonce for each message under one key, so every save draws a new
    // one, stored in the clear because opening needs it.
    randombytes_buf(sealed.data() + sizeof kMagic, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(sealed.data() + kHeader, out.data(), out.length(), sealed.data() + sizeof kMagic,
                          key_.data());
    // Wipes the serialized plaintext before its buffer is released; the items themselves remain in
    // items_.
    sodium_memzero(const_cast<std::uint8_t*>(out.data()), out.length());
    std::string error;
    if (!AtomicFile::write(storeFile(), sealed, 0600, &error)) {
        Log::error(kTag, "cannot write the store: " + error);
        return false;
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> EncryptedLocalStore::getItem(const std::string& key) const {
    auto it = items_.find(key);
    if (it == items_.end()) {
        return std::nullopt;
    }
    return it->second;
}

bool EncryptedLocalStore::setItem(const std::string& key, const std::vector<std::uint8_t>& value) {
    if (!supported_) {
        return false;
    }
    // The optional tells an existing empty value from no item, so a failed save either restores
    // the old value or erases the new entry.
    auto previous = getItem(key);
    items_[key] = value;
    if (!save()) {
        if (previous) {
            items_[key] = *previous;
        } else {
            items_.erase(key);
        }
        return false;
    }
    return true;
}

bool EncryptedLocalStore::removeItem(const std::string& key) {
    if (!supported_) {
        return false;
    }
    auto it = items_.find(key);
    if (it == items_.end()) {
        // A missing key is already removed, so this succeeds without rewriting the file.
        return true;
    }
    // The value is moved out first because erase destroys it, and a failed save has to put it
    // back.
    auto previous = std::move(it->second);
    items_.erase(it);
    if (!save()) {
        items_[key] = std::move(previous);
        return false;
    }
    return true;
}

bool EncryptedLocalStore::reset() {
    if (!supported_) {
        return false;
    }
    auto previous = std::move(items_);
    // A moved-from map is valid but its content is unspecified, so clear makes sure that an empty
    // store is what gets saved.
    items_.clear();
    if (!save()) {
        items_ = std::move(previous);
        return false;
    }
    return true;
}

}  // namespace platform
