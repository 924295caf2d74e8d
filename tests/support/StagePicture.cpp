/*
 * Takes a picture of the stage and writes it as a PNG in the folder above the test assets.
 */
#include "support/StagePicture.h"

#include <filesystem>

#include "platform/app/Snapshot.h"
#include "platform/media/ImageDecoder.h"

namespace testsupport {

bool writeStagePicture(platform::Application& app, const std::string& name) {
    auto picture = platform::Snapshot::ofStage(app);
    if (!picture) {
        return false;
    }
    const auto file = std::filesystem::path(POKER_TEST_ASSETS_DIR).parent_path() / name;
    // A folder that cannot be made is not reported here; the write below decides the result.
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    return platform::ImageDecoder::writePng(*picture, file.string());
}

}  // namespace testsupport
