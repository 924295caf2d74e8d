#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Whole-file writes that never leave half a file: the bytes go to a new temporary file beside the target
// (created with `mode`), are flushed to disk, and the temporary file then takes the target's place.
class AtomicFile {
  public:
    static bool write(const std::filesystem::path& target, const std::vector<std::uint8_t>& bytes,
                      unsigned mode = 0644, std::string* error = nullptr);
    // Reads a whole regular file; false with `error` set when it cannot.
    static bool read(const std::filesystem::path& path, std::vector<std::uint8_t>& out,
                     std::string* error = nullptr);
};

}  // namespace platform
