#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/task/ITask.h"
#include "platform/app/Timer.h"
#include "platform/display/PixelBuffer.h"
#include "platform/display/Sprite.h"

namespace game {

// Sends a picked photo as the player's head image, one step per call of the task executor: 0 shows the busy
// overlay and stretches the picture onto a white 100 × 100 one (a picture of that size keeps its JPEG
// bytes); 1 encodes it as JPEG; 2 writes a temporary file; 3 starts the multipart upload to USER_DATA's
// `UPLOAD_PIC` (the session keys in its query) and hands over. The upload's reply {url, key} is registered
// with user/uploadpic; its "1" puts `url` into `b_picture`, `m_picture` and `s_picture`. The task ends
// exactly once, by success or failure: a notice, the overlay gone, the temporary file deleted. An upload that
// has given no reply text UPLOAD_TIMEOUT_MS after it started fails.
class ImageUploadTask : public framework::ITask, public std::enable_shared_from_this<ImageUploadTask> {
  public:
    static constexpr int PHOTO_SIZE = 100;
    static constexpr int JPEG_QUALITY = 100;
    static constexpr double UPLOAD_TIMEOUT_MS = 20000;
    static constexpr std::size_t MAX_REPLY_BYTES = 64 * 1024;
    static constexpr int STEP_DONE = 99;

    ImageUploadTask(std::shared_ptr<platform::PixelBuffer> sourceBitmapData,
                    std::vector<std::uint8_t> sourceJPEGData);
    ~ImageUploadTask() override;

    void execute() override;
    bool isFinished() const override { return step_ == STEP_DONE; }
    std::string name() const override { return "ImageUploadTask"; }

    // Tasks that have run their first step and not yet ended; the list keeps them alive while their upload
    // goes on.
    static const std::vector<std::shared_ptr<ImageUploadTask>>& runningTasks();
    // The temporary file while it exists, and the last one any task made (for checks that it is gone).
    const std::optional<std::filesystem::path>& tempFile() const { return tempFile_; }
    static const std::filesystem::path& lastTempFile();
    bool ended() const { return ended_; }

  private:
    void stepShowAndScale();
    void stepEncode();
    void stepWriteFile();
    void stepUpload();
    void onUploadDone(int status, bool ok, const std::string& reply);
    void onRegistered(const std::string& reply);
    void succeed(const std::string& url);
    void fail(const std::string& why);
    void end();

    std::shared_ptr<platform::PixelBuffer> picture_;
    std::vector<std::uint8_t> jpeg_;
    std::optional<std::filesystem::path> tempFile_;
    int step_ = 0;
    bool ended_ = false;
    std::shared_ptr<platform::Sprite> overlay_;
    std::uint64_t request_ = 0;
    platform::Timer timeout_;
};

}  // namespace game
