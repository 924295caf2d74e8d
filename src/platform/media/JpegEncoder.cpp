/*
 * Checks the pixel buffer, compresses it with a handle made for this one call, and copies the
 * result out before the library's memory is released.
 */
#include "platform/media/JpegEncoder.h"

#include <turbojpeg.h>

#include <algorithm>

#include "platform/util/Log.h"

namespace platform {

std::optional<std::vector<std::uint8_t>> JpegEncoder::encode(const PixelBuffer& pixels, int quality) {
    // The library gets only a pointer and the dimensions, so a buffer shorter than those imply
    // would be read past its end.
    if (pixels.isEmpty() ||
        pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4) {
        Log::warn("JpegEncoder", "cannot encode an empty picture");
        return std::nullopt;
    }
    tjhandle handle = tjInitCompress();
    if (handle == nullptr) {
        Log::error("JpegEncoder", "cannot start the JPEG encoder");
        return std::nullopt;
    }
    // Starting from null lets the library allocate the output, which is why tjFree() releases it.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    int rc = tjCompress2(handle, pixels.rgba.data(), pixels.width, pixels.width * 4, pixels.height, TJPF_RGBA,
                         &out, &size, TJSAMP_420, std::clamp(quality, 1, 100), TJFLAG_ACCURATEDCT);
    std::optional<std::vector<std::uint8_t>> result;
    if (rc == 0) {
        result.emplace(out, out + size);
    } else {
        // The message belongs to the handle, so it is fetched before tjDestroy().
        Log::warn("JpegEncoder", std::string("cannot encode: ") + tjGetErrorStr2(handle));
    }
    tjFree(out);
    tjDestroy(handle);
    return result;
}

}  // namespace platform
