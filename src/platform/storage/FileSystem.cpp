/*
 * Turns relative paths into checked absolute paths under one of two folders and does file work on
 * them, at once or on a worker. Operations that take a root or a relative path pass through
 * resolve first, and those that change something always use the storage root. The asynchronous
 * calls resolve on the calling thread, then enqueue hands the file work to the worker and carries
 * its outcome to the callback in a shared FileResult.
 */
#include "platform/storage/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/app/Application.h"
#include "platform/storage/AtomicFile.h"
#include "platform/util/Guard.h"
#include "platform/util/Log.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// Whether `path` is `root` or lies inside it, comparing whole components.
bool isInside(const fs::path& root, const fs::path& path) {
    // The comparison looks at the text only, so both paths must already be canonical. "/a/b"
    // contains "/a/b/c" but not "/a/bc".
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (r->empty() && std::next(r) == root.end()) {
            break;  // a trailing separator of the root
        }
        if (p == path.end() || *r != *p) {
            return false;
        }
    }
    return true;
}

fs::path homeFolder() {
    const char* home = std::getenv("HOME");
    return home != nullptr && *home != '\0' ? fs::path(home) : fs::temp_directory_path();
}

}  // namespace

fs::path FileSystem::defaultApplicationFolder() {
    if (const char* dir = std::getenv("POKER_APP_DIR"); dir != nullptr && *dir != '\0') {
        return fs::path(dir);
    }
    std::error_code ec;
    // The link names the running executable, so the assets are found whatever the working
    // directory is: "/opt/app/game" gives "/opt/app/assets". If it cannot be read, the working
    // directory is used instead.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() / "assets" : exe.parent_path() / "assets";
}

fs::path FileSystem::defaultStorageFolder(const std::string& appId) {
    if (const char* dir = std::getenv("XDG_DATA_HOME"); dir != nullptr && *dir == '/') {
        return fs::path(dir) / appId;
    }
    return homeFolder() / ".local" / "share" / appId;
}

FileSystem::FileSystem(Application& app, Folders folders) : folders_(std::move(folders)), worker_(app) {
    // Made absolute once, so a later change of working directory does not move the roots.
    folders_.application = fs::absolute(folders_.application);
    folders_.storage = fs::absolute(folders_.storage);
}

FileSystem::~FileSystem() = default;

const fs::path& FileSystem::folder(Root root) const {
    return root == Root::Application ? folders_.application : folders_.storage;
}

// Runs for each storage path that gets as far as the link check, so a folder deleted while the app
// runs comes back. Permissions are set only on a folder made here. A failure is only logged, and
// the file operation that follows reports its own error.
void FileSystem::ensureStorageFolder() const {
    std::error_code ec;
    if (fs::is_directory(folders_.storage, ec)) {
        return;
    }
    fs::create_directories(folders_.storage, ec);
    if (ec) {
        Log::error("FileSystem", "cannot create the storage folder: " + ec.message());
        return;
    }
    fs::permissions(folders_.storage, fs::perms::owner_all, ec);
}

// Works in two stages: the text is checked and joined without touching the disk, then the result
// is compared with the root after links are resolved. An empty path or "." gives the root itself.
std::optional<fs::path> FileSystem::resolve(Root root, const std::string& relative,
                                            std::string* error) const {
    auto refuse = [&](const std::string& why) -> std::optional<fs::path> {
        if (error != nullptr) {
            *error = why;
        }
        Log::warn("FileSystem", why);
        return std::nullopt;
    };
    std::string text = relative;
    // Done before splitting, so that "..\x" is seen as a ".." component and not as one odd file
    // name.
    std::replace(text.begin(), text.end(), '\\', '/');
    // System calls end a path at the first zero byte, so they would act on a shorter path than the
    // one checked here.
    if (text.find('\0') != std::string::npos) {
        return refuse("refused a path with a zero byte");
    }
    if (!text.empty() && text.front() == '/') {
        return refuse("refused an absolute path: the path must be relative to an app folder");
    }
    fs::path joined = folder(root);
    std::size_t start = 0;
    // Empty and "." parts are dropped: "a//./b" splits into "a", "", "." and "b" and joins as a/b
    // under the root. The <= also admits the empty part after a trailing slash, and start then
    // passes the end.
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string part = text.substr(start, end - start);
        // Refused wherever it stands, even in "a/../b", which would stay inside the root.
        if (part == "..") {
            return refuse("refused a path with '..': it may not leave its app folder");
        }
        if (!part.empty() && part != ".") {
            joined /= part;
        }
        start = end + 1;
    }
    if (root == Root::Storage) {
        ensureStorageFolder();
    }
    std::error_code ec;
    // The weak form accepts a tail that does not exist yet, as for a new file. The root is
    // resolved too, so a root that is itself reached through a link still matches.
    fs::path base = fs::weakly_canonical(folder(root), ec);
    fs::path real = ec ? fs::path() : fs::weakly_canonical(joined, ec);
    if (ec || !isInside(base, real)) {
        return refuse("refused a path that leads out of its app folder through a link");
    }
    // Returns the path as joined, not the resolved one, so that remove deletes a link and not its
    // target, and callers can compare the result with the storage folder.
    return joined;
}

bool FileSystem::isFile(Root root, const std::string& path) const {
    auto p = resolve(root, path);
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

bool FileSystem::isFolder(Root root, const std::string& path) const {
    auto p = resolve(root, path);
    std::error_code ec;
    return p && fs::is_directory(*p, ec);
}

FileResult FileSystem::readResolved(const fs::path& path) {
    std::string error;
    FileResult result = FileResult::success();
    if (!AtomicFile::read(path, result.bytes, &error)) {
        return FileResult::failure("cannot read a file: " + error);
    }
    return result;
}

FileResult FileSystem::writeResolved(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    // The parent has to exist before the write, since the temporary file is created there as well.
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        return FileResult::failure("cannot create a folder: " + ec.message());
    }
    std::string error;
    if (!AtomicFile::write(path, bytes, 0600, &error)) {
        return FileResult::failure("cannot write a file: " + error);
    }
    return FileResult::success();
}

// Adds one rule to resolve: "" and "." name the storage folder itself, which a file must not
// replace.
std::optional<fs::path> FileSystem::resolveForWrite(const std::string& path, std::string& error) const {
    auto p = resolve(Root::Storage, path, &error);
    if (p && *p == folders_.storage) {
        error = "cannot write over the storage folder";
        return std::nullopt;
    }
    return p;
}

FileResult FileSystem::readFile(Root root, const std::string& path) const {
    std::string error;
    auto p = resolve(root, path, &error);
    return p ? readResolved(*p) : FileResult::failure(error);
}

FileResult FileSystem::writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) const {
    std::string error;
    auto p = resolveForWrite(path, error);
    return p ? writeResolved(*p, bytes) : FileResult::failure(error);
}

FileResult FileSystem::createFolder(const std::string& path) const {
    std::string error;
    auto p = resolve(Root::Storage, path, &error);
    if (!p) {
        return FileResult::failure(error);
    }
    std::error_code ec;
    fs::create_directories(*p, ec);
    return ec ? FileResult::failure("cannot create a folder: " + ec.message()) : FileResult::success();
}

FileResult FileSystem::remove(const std::string& path) const {
    std::string error;
    auto p = resolve(Root::Storage, path, &error);
    if (!p) {
        return FileResult::failure(error);
    }
    if (*p == folders_.storage) {
        return FileResult::failure("refused to delete the storage folder itself");
    }
    return removeEntry(*p);
}

namespace {

// Function-local statics are built on first use, so the seam does not depend on the order in which
// globals are initialized.
std::mutex& removalSeamMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<std::string>& failingRemovalName() {
    static std::optional<std::string> name;
    return name;
}

}  // namespace

void FileSystem::failRemovalOfEntriesNamed(std::optional<std::string> name) {
    std::lock_guard lock(removalSeamMutex());
    failingRemovalName() = std::move(name);
}

FileResult FileSystem::removeEntry(const fs::path& path) {
    {
        // The lock covers only the name check and is released before a deletion that may take
        // long. Only the entry passed in is compared, not what lies inside a folder.
        std::lock_guard lock(removalSeamMutex());
        if (failingRemovalName() && path.filename() == *failingRemovalName()) {
            return FileResult::failure("cannot delete: refused by the test seam");
        }
    }
    std::error_code ec;
    // remove_all takes a symbolic link itself away, never what it points to.
    fs::remove_all(path, ec);
    return ec ? FileResult::failure("cannot delete: " + ec.message()) : FileResult::success();
}

std::optional<std::vector<std::string>> FileSystem::list(Root root, const std::string& path,
                                                         std::string* error) const {
    auto p = resolve(root, path, error);
    if (!p) {
        return std::nullopt;
    }
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(*p, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    // An error during iteration also ends the loop, so it is checked afterwards, and a partial
    // list is never returned as a complete one.
    if (ec) {
        if (error != nullptr) {
            *error = "cannot list a folder: " + ec.message();
        }
        return std::nullopt;
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

void FileSystem::readFileAsync(Root root, const std::string& path, Callback done) {
    std::string error;
    auto p = resolve(root, path, &error);
    if (!p) {
        // A refused path goes through the queue as well, so the callback arrives the same way as
        // for a finished read.
        enqueue([error] { return FileResult::failure(error); }, std::move(done));
        return;
    }
    enqueue([target = *p] { return readResolved(target); }, std::move(done));
}

void FileSystem::writeFileAsync(const std::string& path, std::vector<std::uint8_t> bytes, Callback done) {
    std::string error;
    auto p = resolveForWrite(path, error);
    if (!p) {
        enqueue([error] { return FileResult::failure(error); }, std::move(done));
        return;
    }
    // The path and bytes are owned by the task, so the write does not depend on the caller's
    // variables or on this object.
    enqueue([target = *p, bytes = std::move(bytes)] { return writeResolved(target, bytes); },
            std::move(done));
}

std::optional<fs::path> FileSystem::createTempFile(const std::string& prefix, std::string* error) {
    std::string safe;
    for (char c : prefix) {
        // Replaces everything but letters, digits, "-" and "_", so "my file/1" becomes "my_file_1"
        // and a slash cannot change the folder. The cast is needed because isalnum is undefined
        // for negative char values.
        safe += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    }
    std::string pattern = (fs::temp_directory_path() / (safe + "-XXXXXX")).string();
    // mkstemp replaces the X characters in pattern itself, which therefore holds the real file
    // name afterwards.
    int fd = ::mkstemp(pattern.data());  // owner-only, never an existing file
    if (fd < 0) {
        if (error != nullptr) {
            *error = "cannot create a temporary file";
        }
        return std::nullopt;
    }
    ::close(fd);
    return fs::path(pattern);
}

void FileSystem::enqueue(std::function<FileResult()> work, Callback done) {
    // Shared by both lambdas: the worker fills it and the callback step reads it. There is no
    // lock, so the second step must not start before the first has finished.
    auto result = std::make_shared<FileResult>();
    // The work touches files only (no logging, no app state); its outcome is reported on the frame thread.
    worker_.post(
        [result, work = std::move(work)] {
            // Turns exceptions, such as running out of memory on a large read, into a failed
            // result, so the callback still learns the outcome.
            try {
                *result = work();
            } catch (const std::exception& e) {
                *result = FileResult::failure(std::string("the file operation failed: ") + e.what());
            } catch (...) {
                *result = FileResult::failure("the file operation failed");
            }
        },
        [result, done = std::move(done)] {
            // The callback may be empty, as with the default argument of writeFileAsync; the
            // outcome is then dropped.
            if (done) {
                guarded("FileSystem.callback", [&] { done(*result); });
            }
        });
}

}  // namespace platform
