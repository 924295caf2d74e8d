/*
 * Stores one optional picture in a byte stream and reads it back, turning between the RGBA order
 * held in memory and the ARGB order of the record. Writing and reading apply the same size rules,
 * so a record that was written whole passes the checks on the way in. Reading fills a separate
 * buffer and hands it to the member as the last step, so a failure part-way leaves no picture.
 */
#include "framework/core/service/impl/BitmapdataPersistantWrapper.h"

#include <stdexcept>

namespace framework {

void BitmapdataPersistantWrapper::writeExternal(platform::ByteArray& output) const {
    if (!bitmapdata) {
        output.writeUInt8(0);
        return;
    }
    const platform::PixelBuffer& p = *bitmapdata;
    const long long pixels = static_cast<long long>(p.width) * p.height;
    // The signs are tested apart from the product, because sides of -2 and -3 would give a
    // plausible 6.
    if (p.width <= 0 || p.height <= 0 || pixels > MAX_PIXELS ||
        p.rgba.size() != static_cast<std::size_t>(pixels) * 4) {
        throw std::runtime_error("a picture whose pixels do not match its size");
    }
    output.writeUInt8(1);
    output.writeInt32(p.width);
    output.writeInt32(p.height);
    output.writeInt32(static_cast<std::int32_t>(pixels * 4));
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
        const std::uint8_t argb[4] = {p.rgba[i + 3], p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
        output.writeBytes(argb, 4);
    }
}

void BitmapdataPersistantWrapper::readExternal(platform::ByteArray& input) {
    // Dropped first, so an absent picture or a throw leaves null, not the earlier picture.
    bitmapdata.reset();
    const std::uint8_t present = input.readUInt8();
    if (present == 0) {
        return;
    }
    if (present != 1) {
        throw std::runtime_error("a picture record with a bad presence byte");
    }
    const std::int32_t width = input.readInt32();
    const std::int32_t height = input.readInt32();
    const std::int32_t count = input.readInt32();
    // Widened before multiplying: 65536 × 65536 overflows 32 bits, but here gives 4294967296 and
    // fails the cap.
    const long long pixels = static_cast<long long>(width) * height;
    if (width <= 0 || height <= 0 || pixels > MAX_PIXELS || count != pixels * 4) {
        throw std::runtime_error("a picture record whose size does not hold together");
    }
    // Checked before the buffer is sized, so a short record cannot cause an allocation of up to
    // 67108864 bytes.
    if (static_cast<std::size_t>(count) > input.bytesAvailable()) {
        throw platform::ByteArrayEndError("a picture record cut short");
    }
    auto picture = std::make_shared<platform::PixelBuffer>();
    picture->width = width;
    picture->height = height;
    picture->rgba.resize(static_cast<std::size_t>(count));
    input.readBytes(picture->rgba.data(), picture->rgba.size());
    for (std::size_t i = 0; i < picture->rgba.size(); i += 4) {
        // Alpha is saved because the next line overwrites its slot: 255, 10, 20, 30 becomes 10,
        // 20, 30, 255.
        const std::uint8_t a = picture->rgba[i];
        picture->rgba[i] = picture->rgba[i + 1];
        picture->rgba[i + 1] = picture->rgba[i + 2];
        picture->rgba[i + 2] = picture->rgba[i + 3];
        picture->rgba[i + 3] = a;
    }
    bitmapdata = std::move(picture);
}

}  // namespace framework
