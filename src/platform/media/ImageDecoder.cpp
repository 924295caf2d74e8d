/*
 * Turns encoded pictures into tightly packed RGBA buffers through SDL_image, and writes such
 * buffers out as PNG. Both decoders pass their surface, null on failure, to fromSurface(), which
 * logs, converts, copies and frees. Each public method first makes sure the library's format
 * support has been set up.
 */
#include "platform/media/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/util/Log.h"

namespace platform {
namespace {

void ensureInitialised() {
    // A local static is initialised once, even when several threads arrive together.
    static const bool initialised = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)initialised;
}

// Takes ownership of `surface` and frees it on every path; `what` only fills in the log message.
std::optional<PixelBuffer> fromSurface(SDL_Surface* surface, const char* what) {
    if (surface == nullptr) {
        Log::warn("ImageDecoder", std::string("cannot decode ") + what + ": " + IMG_GetError());
        return std::nullopt;
    }
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, whatever format the file
    // had.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (rgba == nullptr) {
        Log::warn("ImageDecoder", std::string("cannot convert ") + what + ": " + SDL_GetError());
        return std::nullopt;
    }
    PixelBuffer out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because a surface's pitch may be larger than its width times 4.
        std::memcpy(out.row(y), static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace

std::optional<PixelBuffer> ImageDecoder::decodeFile(const std::string& path) {
    ensureInitialised();
    return fromSurface(IMG_Load(path.c_str()), "a picture file");
}

std::optional<PixelBuffer> ImageDecoder::decodeBytes(const std::vector<std::uint8_t>& bytes) {
    ensureInitialised();
    if (bytes.empty()) {
        Log::warn("ImageDecoder", "cannot decode an empty picture");
        return std::nullopt;
    }
    // The stream borrows the bytes without copying them; the 1 in the next call has the loader
    // close it, also on failure.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return fromSurface(IMG_Load_RW(rw, 1), "picture bytes");
}

bool ImageDecoder::writePng(const PixelBuffer& pixels, const std::string& path) {
    ensureInitialised();
    if (pixels.isEmpty()) {
        return false;
    }
    // The surface borrows the buffer's pixels, so freeing it leaves them alone. SDL wants a
    // non-const pointer, though saving only reads.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.rgba.data()), pixels.width,
                                           pixels.height, 32, pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) {
        Log::warn("ImageDecoder", std::string("cannot write a PNG file: ") + IMG_GetError());
    }
    return ok;
}

}  // namespace platform
