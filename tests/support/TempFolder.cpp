/*
 * Makes a uniquely named folder with mkdtemp, which fills in the pattern's X characters in place,
 * and deletes it on destruction.
 */
#include "support/TempFolder.h"

#include <cstdlib>
#include <string>

namespace testsupport {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "poker-test-XXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    path_ = made != nullptr ? std::filesystem::path(made) : std::filesystem::path(pattern);
}

TempFolder::~TempFolder() {
    // With an error_code, a failed delete is not thrown out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace testsupport
