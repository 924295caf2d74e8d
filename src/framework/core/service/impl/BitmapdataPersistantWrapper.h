#pragma once

#include <memory>

#include "framework/util/amf/IExternalizable.h"
#include "platform/display/PixelBuffer.h"

namespace framework {

// A picture record of the image caches: one picture (or none) stored as raw pixels, so that no image format
// is decoded again. Body, big-endian: present (1 byte), then for a picture its width, height and byte count
// (4 bytes each, signed) and the pixels, rows top to bottom, 4 bytes a pixel as alpha, red, green, blue,
// not premultiplied. The byte count must equal width × height × 4, within MAX_PIXELS.
class BitmapdataPersistantWrapper : public IExternalizable {
  public:
    // The class alias of the record in object files.
    static constexpr const char* ALIAS = "framework::BitmapdataPersistantWrapper";
    static constexpr long long MAX_PIXELS = 4096LL * 4096LL;

    BitmapdataPersistantWrapper() = default;
    explicit BitmapdataPersistantWrapper(std::shared_ptr<platform::PixelBuffer> picture)
        : bitmapdata(std::move(picture)) {}

    // Raises std::runtime_error for a picture whose pixels do not match its size, or over the cap.
    void writeExternal(platform::ByteArray& output) const override;
    void readExternal(platform::ByteArray& input) override;

    std::shared_ptr<platform::PixelBuffer> bitmapdata;
};

}  // namespace framework
