#pragma once

#include <filesystem>

namespace testsupport {

// A fresh folder under the system's temporary folder, deleted with everything in it at the end of the test.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& sub) const { return path_ / sub; }

  private:
    std::filesystem::path path_;
};

}  // namespace testsupport
