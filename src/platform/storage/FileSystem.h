#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/WorkQueue.h"

namespace platform {

class Application;

// The outcome of a file operation: `ok`, or a readable `error`. Reads carry the file's bytes.
struct FileResult {
    bool ok = false;
    std::string error;
    std::vector<std::uint8_t> bytes;

    static FileResult failure(std::string message) { return {false, std::move(message), {}}; }
    static FileResult success(std::vector<std::uint8_t> bytes = {}) { return {true, {}, std::move(bytes)}; }
};

// The two folders the app may touch: the read-only application folder (the installed assets) and the
// writable application-storage folder (caches; the client may empty it at any time).
//
// Every path a caller gives is relative to one of the roots, with "/" (or "\") between its components. A
// path that is absolute, has a ".." component, or leads out of the root through a symbolic link is refused
// with a clear error and touches nothing. Writes go to the storage folder only and are atomic: the bytes go
// to a temporary file beside the target, which then replaces it, so a crash leaves the old file or the new
// one, never half of one.
//
// Asynchronous operations run on one worker thread; their callbacks come back on the frame thread, from a
// poll hook of the application, each inside a guard. Callbacks still pending when the file system is
// destroyed are dropped.
class FileSystem {
  public:
    enum class Root { Application, Storage };
    using Callback = std::function<void(const FileResult&)>;

    struct Folders {
        std::filesystem::path application;
        std::filesystem::path storage;
    };

    // The installed assets: the folder named by POKER_APP_DIR, else "assets" next to the executable.
    static std::filesystem::path defaultApplicationFolder();
    // The app's XDG data folder: $XDG_DATA_HOME/<appId>, else ~/.local/share/<appId>.
    static std::filesystem::path defaultStorageFolder(const std::string& appId);

    // The storage folder is created (owner-only) on first use.
    FileSystem(Application& app, Folders folders);
    ~FileSystem();
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    const std::filesystem::path& folder(Root root) const;

    // The absolute path of `relative` under `root`, or none with `error` set when the path may not be used.
    std::optional<std::filesystem::path> resolve(Root root, const std::string& relative,
                                                 std::string* error = nullptr) const;

    bool isFile(Root root, const std::string& path) const;
    bool isFolder(Root root, const std::string& path) const;
    FileResult readFile(Root root, const std::string& path) const;
    // Writes the whole file in the storage folder, creating missing parent folders.
    FileResult writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) const;
    FileResult createFolder(const std::string& path) const;
    // Deletes a file, or a folder with everything in it. Deleting what does not exist succeeds; the storage
    // folder itself cannot be deleted (empty it by deleting what `list` gives).
    FileResult remove(const std::string& path) const;
    // Deletes one entry at an absolute path: a file, a folder with everything in it, or a symbolic link as
    // the link (its target never followed). What does not exist is already deleted.
    static FileResult removeEntry(const std::filesystem::path& path);
    // Test seam: removeEntry fails for every entry named `name` (none: the seam is off). Tests may run as
    // root, where permissions do not stop a deletion.
    static void failRemovalOfEntriesNamed(std::optional<std::string> name);

    // The names of the entries directly in a folder, sorted.
    std::optional<std::vector<std::string>> list(Root root, const std::string& path,
                                                 std::string* error = nullptr) const;

    void readFileAsync(Root root, const std::string& path, Callback done);
    void writeFileAsync(const std::string& path, std::vector<std::uint8_t> bytes, Callback done = {});

    // A new empty file of the user's own in the system's temporary folder, for data handed to other
    // components (an upload); the caller deletes it.
    static std::optional<std::filesystem::path> createTempFile(const std::string& prefix,
                                                               std::string* error = nullptr);

    // Asynchronous operations not yet called back.
    std::size_t pendingCount() const { return worker_.pendingCount(); }

  private:
    static FileResult readResolved(const std::filesystem::path& path);
    static FileResult writeResolved(const std::filesystem::path& path,
                                    const std::vector<std::uint8_t>& bytes);
    std::optional<std::filesystem::path> resolveForWrite(const std::string& path, std::string& error) const;
    void ensureStorageFolder() const;
    void enqueue(std::function<FileResult()> work, Callback done);

    Folders folders_;
    WorkQueue worker_;
};

}  // namespace platform
