#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/NativeLayer.h"
#include "platform/display/PixelBuffer.h"
#include "platform/extension/ExtensionContext.h"

namespace platform {

class Application;

// The desktop side of the image picker. Calls, in the order a caller uses them: "setLogging" (flag);
// "isSupported" and "isImagePickerAvailable" (flags: the desktop file chooser, `zenity`, is on the PATH and
// a display is set, or a test pick is waiting); "displayOverlay" (width, height, RGBA bytes of a still
// picture of the screen, shown on the native layer in place of the paused display while the picker is
// open); "displayImagePicker" (crop flag) opens the chooser, run without a shell and polled each frame, and
// reports "DID_FINISH_PICKING" or "DID_CANCEL" as its status; after a finish "getPickedImageWidth",
// "getPickedImageHeight", "getPickedImagePixels" (RGBA bytes) and "getPickedImageJpeg" (the file's bytes
// when it is a square JPEG, else none) read the picture. The picked path is only opened: a file that is no
// picture, or more than 8192 pixels on a side, is logged and reported as a cancel. With crop the largest
// centred square is kept.
class ImagePickerDesktop : public ExtensionContext {
  public:
    static constexpr const char* ID = "com.orvela.ane.imagepicker";
    static constexpr const char* DID_FINISH_PICKING = "DID_FINISH_PICKING";
    static constexpr const char* DID_CANCEL = "DID_CANCEL";
    static constexpr int MAX_SIDE = 8192;
    static constexpr std::uintmax_t MAX_FILE_BYTES = 64u << 20;

    struct Picked {
        PixelBuffer picture;
        std::vector<std::uint8_t> jpeg;  // the file's own bytes, kept only for a square JPEG
    };

    explicit ImagePickerDesktop(Application& app);
    ~ImagePickerDesktop() override;

    // Test seam: the next "displayImagePicker" answers with this file, or with a cancel for none, without
    // any dialog. Cleared once used.
    static void setNextPick(std::optional<std::filesystem::path> path);
    static void clearNextPick();

    // Opens a picked file: decoded, bounded, cropped to its largest centred square when asked.
    static std::optional<Picked> open(const std::filesystem::path& path, bool crop);

  private:
    void startChooser();
    void poll();
    void finish(std::optional<std::filesystem::path> path);
    void removeOverlay();
    bool chooserAvailable() const;

    Application& app_;
    int pollHook_ = 0;
    bool logging_ = false;
    bool crop_ = true;
    std::optional<Picked> picked_;
    NativeLayer::ViewId overlay_ = 0;
    bool pausedDisplay_ = false;
    int child_ = -1;  // the chooser's process id while it runs
    int outFd_ = -1;  // its standard output
    std::string output_;
};

}  // namespace platform
