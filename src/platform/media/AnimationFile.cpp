/*
 * Parses a frame file into a table of picture positions and decodes one picture at a time, when it
 * is drawn. load() walks the bytes with a Reader, checks each frame in turn and fills the members
 * only after the last one has passed, so a refused file leaves the object empty. Frames refer to
 * the kept bytes by offset, so both are set and cleared together. The current frame number counts
 * from 1 and is 0 when nothing is loaded; gotoAndStop() moves it, and bounds() and draw() go by
 * it.
 */
#include "platform/media/AnimationFile.h"

#include <algorithm>
#include <cstring>

#include "platform/media/ImageDecoder.h"
#include "platform/util/Log.h"

namespace platform {
namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The signature, the IHDR chunk's length and type, its width and height.
constexpr std::size_t kPngHeaderBytes = 8 + 8 + 8;

// Reads big-endian numbers from a byte range; every read is bounds-checked.
class Reader {
  public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    // Callers ask this before reading or skipping, since those move on without a check of their
    // own. That keeps at_ within the size, so the unsigned subtraction cannot wrap.
    bool has(std::size_t count) const { return bytes_.size() - at_ >= count; }
    std::size_t position() const { return at_; }
    void skip(std::size_t count) { at_ += count; }
    std::uint32_t u32() {
        // Widening before the shift keeps a top byte of 0x80 or more out of the sign bit of an
        // int.
        const std::uint32_t v = static_cast<std::uint32_t>(bytes_[at_]) << 24 |
                                static_cast<std::uint32_t>(bytes_[at_ + 1]) << 16 |
                                static_cast<std::uint32_t>(bytes_[at_ + 2]) << 8 | bytes_[at_ + 3];
        at_ += 4;
        return v;
    }
    std::uint16_t u16() {
        const auto v = static_cast<std::uint16_t>(bytes_[at_] << 8 | bytes_[at_ + 1]);
        at_ += 2;
        return v;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }

  private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
};

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Whether the PNG's chunks, from the signature to IEND, each lie wholly inside its bytes: a chunk that
// claims more than is there would have the decoder read on and on.
bool chunksFit(const std::uint8_t* png, std::size_t length) {
    // The chunks begin after the 8-byte signature. load() has already required at least 24 bytes,
    // so the subtraction in the loop cannot wrap.
    std::size_t at = 8;
    // A chunk takes at least 12 bytes: length, type and checksum, 4 each.
    while (length - at >= 12) {
        const std::uint32_t size = bigEndian32(png + at);
        // Subtracting instead of adding keeps a huge size from overflowing. With length 100 and at
        // 33, up to 55 data bytes fit.
        if (size > length - at - 12) {
            return false;
        }
        const bool end = std::memcmp(png + at + 4, "IEND", 4) == 0;
        at += 12 + static_cast<std::size_t>(size);
        if (end) {
            return true;
        }
    }
    // The bytes ran out before an IEND chunk, so the picture is refused as well.
    return false;
}

}  // namespace

// Returns false so that load() can pass the result straight on. unload() does not touch error_,
// which is why the reason survives.
bool AnimationFile::fail(std::string why) {
    unload();
    error_ = std::move(why);
    Log::error("AnimationFile", "not an animation: " + error_);
    return false;
}

bool AnimationFile::load(const std::vector<std::uint8_t>& bytes) {
    unload();
    error_.clear();
    if (bytes.size() > MAX_FILE_BYTES) {
        return fail("the file is larger than 2 MiB");
    }
    Reader in(bytes);
    // These 8 bytes cover the magic, the version and the count, so the reads up to the first frame
    // need no further check.
    if (!in.has(8) || std::memcmp(bytes.data(), "GFRM", 4) != 0) {
        return fail("no frame-file header");
    }
    in.skip(4);
    if (in.u16() != VERSION) {
        return fail("an unknown version");
    }
    const int count = in.u16();
    if (count < 1 || count > MAX_FRAMES) {
        return fail("a frame count of " + std::to_string(count));
    }
    std::vector<Frame> frames;
    frames.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The fixed part of a frame: x, y and the byte count, 4 bytes each.
        if (!in.has(12)) {
            return fail("frame " + std::to_string(i + 1) + " is cut short");
        }
        Frame f;
        f.x = in.i32();
        f.y = in.i32();
        const std::uint32_t length = in.u32();
        if (f.x < -MAX_OFFSET || f.x > MAX_OFFSET || f.y < -MAX_OFFSET || f.y > MAX_OFFSET) {
            return fail("frame " + std::to_string(i + 1) + " lies too far out");
        }
        // The minimum length keeps the fixed-position reads below, up to byte 23 of the picture,
        // inside this frame.
        if (length < kPngHeaderBytes || !in.has(length)) {
            return fail("frame " + std::to_string(i + 1) + " has a bad length");
        }
        const std::uint8_t* png = bytes.data() + in.position();
        if (std::memcmp(png, kPngSignature, 8) != 0 || std::memcmp(png + 12, "IHDR", 4) != 0) {
            return fail("frame " + std::to_string(i + 1) + " is not a PNG picture");
        }
        const std::uint32_t width = bigEndian32(png + 16);
        const std::uint32_t height = bigEndian32(png + 20);
        // Compared before the conversion to int, so a width such as 0x80000000 is refused here and
        // never turns negative.
        if (width < 1 || height < 1 || width > MAX_FRAME_SIDE || height > MAX_FRAME_SIDE) {
            return fail("frame " + std::to_string(i + 1) + " has a picture of a bad size");
        }
        if (!chunksFit(png, length)) {
            return fail("frame " + std::to_string(i + 1) + " has a picture whose parts overrun it");
        }
        f.width = static_cast<int>(width);
        f.height = static_cast<int>(height);
        f.offset = in.position();
        f.length = length;
        in.skip(length);
        frames.push_back(f);
    }
    // Offsets were counted from the start of `bytes`, so they hold for this full copy too.
    data_ = bytes;
    frames_ = std::move(frames);
    current_ = 1;
    return true;
}

void AnimationFile::unload() {
    data_.clear();
    data_.shrink_to_fit();
    frames_.clear();
    current_ = 0;
}

bool AnimationFile::gotoAndStop(int frame) {
    if (frame < 1 || frame > totalFrames()) {
        return false;
    }
    current_ = frame;
    return true;
}

Rectangle AnimationFile::bounds() const {
    if (current_ < 1) {
        return {};
    }
    const Frame& f = frames_[static_cast<std::size_t>(current_ - 1)];
    return {static_cast<double>(f.x), static_cast<double>(f.y), static_cast<double>(f.width),
            static_cast<double>(f.height)};
}

// Decodes the picture afresh on each call; nothing decoded is kept between draws.
bool AnimationFile::draw(PixelBuffer& target) {
    if (current_ < 1) {
        return false;
    }
    const Frame& f = frames_[static_cast<std::size_t>(current_ - 1)];
    const auto begin = data_.begin() + static_cast<std::ptrdiff_t>(f.offset);
    const std::optional<PixelBuffer> picture = ImageDecoder::decodeBytes(
        std::vector<std::uint8_t>(begin, begin + static_cast<std::ptrdiff_t>(f.length)));
    // The copying below is clipped by the size from the header, so a picture of another size would
    // be read outside its rows.
    if (!picture || picture->width != f.width || picture->height != f.height) {
        Log::error("AnimationFile", "frame " + std::to_string(current_) + " cannot be decoded");
        return false;
    }
    // Whole-pixel offsets without scaling: each pixel lands on one pixel, so copying is the smooth drawing.
    const int left = std::max(0, f.x);
    const int top = std::max(0, f.y);
    // With x -10, width 50 and a target 30 wide, left is 0 and right is 30, and reading starts at
    // the picture's column 10.
    const int right = std::min(target.width, f.x + f.width);
    const int bottom = std::min(target.height, f.y + f.height);
    if (right <= left || bottom <= top) {
        return true;  // nothing of the frame falls inside the target
    }
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* from = picture->row(y - f.y) + static_cast<std::size_t>(left - f.x) * 4;
        std::uint8_t* to = target.row(y) + static_cast<std::size_t>(left) * 4;
        for (int x = left; x < right; ++x, from += 4, to += 4) {
            // Source over what is already there.
            const unsigned a = from[3];
            // An opaque source hides what is below, and an empty target pixel has nothing to blend
            // with, so both cases are a plain copy.
            if (a == 255 || to[3] == 0) {
                std::memcpy(to, from, 4);
                continue;
            }
            // Colours are stored unmultiplied, so the weighted sum is divided by the resulting
            // alpha. Alpha 128 over an opaque pixel gives back 127 and out 255; colour 200 over
            // 100 then becomes 150.
            const unsigned back = to[3] * (255 - a) / 255;
            const unsigned out = a + back;
            for (int c = 0; c < 3; ++c) {
                to[c] = static_cast<std::uint8_t>(out ? (from[c] * a + to[c] * back) / out : 0);
            }
            to[3] = static_cast<std::uint8_t>(out);
        }
    }
    return true;
}

}  // namespace platform
