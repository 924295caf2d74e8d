/*
 * Replaces whole files through a temporary sibling and reads whole regular files into memory. A
 * write creates the sibling, loops until the kernel has taken every byte, flushes it and renames
 * it over the target, so the target keeps its old content until the last step. Failures come back
 * as false, with text for the caller who passed an error string.
 */
#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace platform {
namespace {

// Has to run before cleanup calls such as close or unlink, which may overwrite the errno it turns
// into text.
void setError(std::string* error, const std::string& what) {
    if (error != nullptr) {
        *error = what + ": " + std::strerror(errno);
    }
}

std::string randomSuffix() {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static constexpr char digits[] = "0123456789abcdef";
    std::string s;
    std::uint64_t v = rng();
    // Each digit takes the lowest four bits, so 12 digits use 48 of the 64 random bits; a value
    // ending in 0x3a starts the suffix with "a3".
    for (int i = 0; i < 12; ++i) {
        s += digits[v & 15];
        v >>= 4;
    }
    return s;
}

}  // namespace

bool AtomicFile::write(const std::filesystem::path& target, const std::vector<std::uint8_t>& bytes,
                       unsigned mode, std::string* error) {
    // Appending to the target's own path keeps the temporary file in the same folder, because
    // rename cannot move a file across filesystems.
    std::filesystem::path temp = target;
    temp += ".tmp-" + randomSuffix();
    // O_EXCL makes a name that is already taken an error instead of reusing that file.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) {
        setError(error, "cannot create a temporary file");
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            setError(error, "cannot write");
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        // A write may be partial: if 6 of 10 bytes are taken, the next call asks for 4 bytes from
        // offset 6.
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        setError(error, "cannot flush");
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        setError(error, "cannot replace the file");
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool AtomicFile::read(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::string* error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, "cannot open");
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error != nullptr) {
            *error = "not a regular file";
        }
        ::close(fd);
        return false;
    }
    out.clear();
    // The size is only a hint for the allocation; the loop below reads until end of file, so a
    // file that changes size meanwhile is still handled.
    out.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            setError(error, "cannot read");
            ::close(fd);
            return false;
        }
        if (n == 0) {
            break;
        }
        out.insert(out.end(), chunk, chunk + n);
    }
    ::close(fd);
    return true;
}

}  // namespace platform
