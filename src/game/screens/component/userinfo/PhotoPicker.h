#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/PixelBuffer.h"

namespace platform {
class ExtensionContext;
}

namespace game {

// The user-info page's way to the platform's image picker: looked up once, with its logging on; a missing
// extension means no photo upload.
class PhotoPicker {
  public:
    // The picked picture and its JPEG bytes (empty when the picker had none); both empty for a cancel.
    using Done = std::function<void(std::shared_ptr<platform::PixelBuffer>, std::vector<std::uint8_t>)>;

    PhotoPicker();
    ~PhotoPicker();

    bool exists() const { return context_ != nullptr; }
    bool isSupported() const;
    bool isImagePickerAvailable() const;
    // Hands over the still picture of the screen (may be none) and opens the picker with cropping on; `done`
    // is called once, when the picker closes.
    void pick(std::shared_ptr<platform::PixelBuffer> still, Done done);

  private:
    bool flag(const char* call) const;
    void onStatus(const std::string& code);

    std::shared_ptr<platform::ExtensionContext> context_;
    Done done_;
};

}  // namespace game
