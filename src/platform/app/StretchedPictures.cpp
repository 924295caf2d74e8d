/*
 * Keeps stretched copies of textures as ready-made pictures and redraws them only when their
 * texels or alpha change. A request is looked up by texture, source rectangle, size, flip, colour
 * tint and smoothing; a match in version and alpha is returned at once. Otherwise the stretch is
 * drawn into a kept picture, or into the shared scratch picture when none can be made. Tinting
 * reads the render target back, scales the bytes and uploads them, so the target must be set
 * first. One pixel count, covering pictures and their untinted copies, is held against the ceiling
 * and must follow every change.
 */
#include "platform/app/StretchedPictures.h"

#include <string>

#include "platform/util/Log.h"

namespace platform {

namespace {
constexpr const char* kTag = "StretchedPictures";
// SDL stretches at most this many pixels along a side.
constexpr int kMaxSide = 16384;

void logSdlError(const char* what) {
    Log::error(kTag, std::string(what) + ": " + SDL_GetError());
}

// Alpha counts as tint too: white at alpha 254 still takes the read-back and upload.
bool tinted(const SDL_Color& tint) {
    return tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
}

long area(int width, int height) {
    return static_cast<long>(width) * height;
}

// The texture's blend mode and tint, put back when it goes out of scope.
class TextureState {
  public:
    // Must be built before stretchInto() overwrites these settings on the caller's texture; the
    // destructor then restores them on every way out of picture().
    explicit TextureState(SDL_Texture* texture) : texture_(texture) {
        SDL_GetTextureBlendMode(texture_, &mode_);
        SDL_GetTextureColorMod(texture_, &r_, &g_, &b_);
        SDL_GetTextureAlphaMod(texture_, &a_);
    }
    ~TextureState() {
        SDL_SetTextureBlendMode(texture_, mode_);
        SDL_SetTextureColorMod(texture_, r_, g_, b_);
        SDL_SetTextureAlphaMod(texture_, a_);
    }
    TextureState(const TextureState&) = delete;
    TextureState& operator=(const TextureState&) = delete;

  private:
    SDL_Texture* texture_;
    SDL_BlendMode mode_ = SDL_BLENDMODE_BLEND;
    Uint8 r_ = 255, g_ = 255, b_ = 255, a_ = 255;
};
}  // namespace

// Each part is mixed into the running hash, so the order of parts matters: the same numbers with x
// and y swapped generally hash differently.
std::size_t StretchedPictures::KeyHash::operator()(const Key& key) const {
    std::size_t h = std::hash<const void*>()(key.texture);
    for (const long part : {long(key.x), long(key.y), long(key.w), long(key.h), long(key.width),
                            long(key.height), long(key.flip), long(key.rgb), long(key.smoothing)}) {
        h ^= std::hash<long>()(part) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return h;
}

StretchedPictures::StretchedPictures(SDL_Renderer* renderer, long maxPicturePixels, long maxPixels)
    : renderer_(renderer), maxPicturePixels_(maxPicturePixels), maxPixels_(maxPixels) {}

StretchedPictures::~StretchedPictures() {
    dropAll();
}

// Zero and negative sizes are refused as well, so the later texture and buffer sizes are always
// positive.
bool StretchedPictures::takes(int width, int height) const {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           area(width, height) <= maxPicturePixels_;
}

StretchedPictures::Key StretchedPictures::keyOf(const Stretch& stretch) {
    Key key;
    key.texture = stretch.texture;
    key.x = stretch.src.x;
    key.y = stretch.src.y;
    key.w = stretch.src.w;
    key.h = stretch.src.h;
    key.width = stretch.width;
    key.height = stretch.height;
    key.flip = static_cast<int>(stretch.flip);
    // Packs the tint as red, green, blue from the high byte down: (255, 128, 0) gives 0xFF8000.
    // Alpha and version are left out, so a change in either finds the same entry and updates it in
    // place.
    key.rgb = std::uint32_t(stretch.tint.r) << 16 | std::uint32_t(stretch.tint.g) << 8 | stretch.tint.b;
    key.smoothing = stretch.smoothing;
    return key;
}

SDL_Texture* StretchedPictures::picture(const Stretch& stretch, std::uint64_t frame) {
    if (stretch.texture == nullptr || !takes(stretch.width, stretch.height)) {
        return nullptr;
    }
    const Key key = keyOf(stretch);
    auto found = kept_.find(key);
    // The version tells whether the texels are still current, the alpha whether the uploaded tint
    // is; both must match to skip drawing.
    if (found != kept_.end() && found->second.version == stretch.version &&
        found->second.alpha == stretch.tint.a) {
        // Marks the picture as used in this frame, which keeps dropUnusedBefore() from taking it.
        found->second.lastFrame = frame;
        return found->second.picture;
    }
    // Remembered so that the caller's target can be set again after drawing; a retint from a copy
    // at hand never switches it.
    SDL_Texture* const previous = SDL_GetRenderTarget(renderer_);
    const TextureState state(stretch.texture);
    SDL_Texture* result = nullptr;
    bool switched = false;
    auto drawInto = [&](SDL_Texture* picture) {
        switched = true;
        return SDL_SetRenderTarget(renderer_, picture) == 0;
    };
    const bool fresh = found == kept_.end();
    if (Kept* kept = fresh ? make(key, frame) : &found->second) {
        kept->lastFrame = frame;
        bool drawn = true;
        if (fresh || kept->version != stretch.version) {
            // The untinted copy shows the old texels, so it goes, and its pixels leave the count
            // before the vector is emptied. A fresh entry has none and subtracts zero.
            pixels_ -= static_cast<long>(kept->untinted.size() / 4);
            kept->untinted.clear();
            // The target is switched first because both the stretch and the read-back work on
            // whatever target is current.
            drawn = drawInto(kept->picture) && draw(kept->picture, stretch);
        } else {
            // Only the alpha changed: no new stretch once the untinted one is at hand.
            drawn = (!kept->untinted.empty() || drawInto(kept->picture)) && retint(*kept, stretch);
        }
        kept->version = stretch.version;
        kept->alpha = stretch.tint.a;
        if (drawn) {
            result = kept->picture;
        } else {
            logSdlError("cannot draw a stretched picture");
            // Looked up again because the earlier iterator is the end for a fresh entry. A picture
            // that failed to draw is removed, so the next request starts anew instead of finding
            // half-drawn pixels.
            auto it = kept_.find(key);
            release(it->first, it->second);
            kept_.erase(it);
        }
    } else if (SDL_Texture* scratch = this->scratch(stretch.width, stretch.height)) {
        if (drawInto(scratch) && draw(scratch, stretch)) {
            result = scratch;
        } else {
            logSdlError("cannot draw a stretched picture");
        }
    }
    if (switched && SDL_SetRenderTarget(renderer_, previous) != 0) {
        logSdlError("cannot change the render target back");
    }
    return result;
}

// Counts the new picture against the ceiling before creating it. The entry is added only once the
// texture exists, so a failure leaves neither an empty entry nor a wrong count.
StretchedPictures::Kept* StretchedPictures::make(const Key& key, std::uint64_t frame) {
    const long pixels = area(key.width, key.height);
    if (pixels_ + pixels > maxPixels_) {
        // Makes room from pictures not used in this frame; those already handed out for it stay
        // valid.
        dropUnusedBefore(frame);
        if (pixels_ + pixels > maxPixels_) {
            return nullptr;
        }
    }
    SDL_Texture* picture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, key.width, key.height);
    if (picture == nullptr) {
        logSdlError("cannot make a stretched picture");
        return nullptr;
    }
    Kept& kept = kept_[key];
    kept.picture = picture;
    pixels_ += pixels;
    return &kept;
}

SDL_Texture* StretchedPictures::scratch(int width, int height) {
    // Reused only at exactly the same size, because the caller copies the picture whole. Another
    // size destroys the old texture, and with it the pointer returned before.
    if (scratch_ != nullptr && scratchWidth_ == width && scratchHeight_ == height) {
        return scratch_;
    }
    if (scratch_ != nullptr) {
        SDL_DestroyTexture(scratch_);
    }
    scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    scratchWidth_ = scratch_ != nullptr ? width : 0;
    scratchHeight_ = scratch_ != nullptr ? height : 0;
    if (scratch_ == nullptr) {
        logSdlError("cannot make a scratch picture");
    }
    return scratch_;
}

bool StretchedPictures::draw(SDL_Texture* picture, const Stretch& stretch) {
    if (!stretchInto(stretch)) {
        return false;
    }
    // A white, opaque tint changes no byte, so the slow read-back and upload are skipped.
    return !tinted(stretch.tint) || (readBack(stretch, read_) && uploadTinted(picture, stretch, read_));
}

bool StretchedPictures::retint(Kept& kept, const Stretch& stretch) {
    if (kept.untinted.empty()) {
        // The first change of alpha: the stretch again (the picture is the renderer's target), untinted,
        // read back; kept while the ceiling allows.
        const long pixels = area(stretch.width, stretch.height);
        // The copy costs as many pixels again as the picture. With a ceiling of 1000000 and 950000
        // in use, a 300 × 200 picture (60000) keeps none: the shared buffer is used, and the next
        // alpha change stretches again.
        const bool keep = pixels_ + pixels <= maxPixels_;
        std::vector<std::uint8_t>& untinted = keep ? kept.untinted : read_;
        if (!stretchInto(stretch) || !readBack(stretch, untinted)) {
            kept.untinted.clear();
            return false;
        }
        // Counted only after the read-back succeeded; on failure the copy is emptied, and
        // release() then subtracts nothing for it.
        pixels_ += keep ? pixels : 0;
        return uploadTinted(kept.picture, stretch, untinted);
    }
    return uploadTinted(kept.picture, stretch, kept.untinted);
}

bool StretchedPictures::stretchInto(const Stretch& stretch) {
    // Unblended and untinted, every pixel of the picture gets its texel as it is: SDL's plain stretch.
    SDL_SetTextureBlendMode(stretch.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(stretch.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(stretch.texture, 255);
    SDL_SetTextureScaleMode(stretch.texture, stretch.smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // A clip rectangle still in force would leave part of the picture undrawn.
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Rect whole{0, 0, stretch.width, stretch.height};
    const int result =
        stretch.flip == SDL_FLIP_NONE
            ? SDL_RenderCopy(renderer_, stretch.texture, &stretch.src, &whole)
            : SDL_RenderCopyEx(renderer_, stretch.texture, &stretch.src, &whole, 0, nullptr, stretch.flip);
    return result == 0;
}

bool StretchedPictures::readBack(const Stretch& stretch, std::vector<std::uint8_t>& out) {
    // Four bytes per pixel and rows without padding, matching the pitch of width × 4 used here and
    // in the upload.
    out.resize(static_cast<std::size_t>(area(stretch.width, stretch.height)) * 4);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), stretch.width * 4) ==
           0;
}

bool StretchedPictures::uploadTinted(SDL_Texture* picture, const Stretch& stretch,
                                     const std::vector<std::uint8_t>& untinted) {
    // As SDL's blitters tint a texel: each channel times its tint, over 255, rounded down.
    const unsigned tint[4] = {stretch.tint.r, stretch.tint.g, stretch.tint.b, stretch.tint.a};
    // One table per channel, so the division runs 1024 times rather than for every byte of the
    // picture. With a tint of 128, a value of 200 becomes 200 × 128 / 255 = 100.
    std::uint8_t tinted[4][256];
    for (std::size_t c = 0; c < 4; ++c) {
        for (unsigned v = 0; v < 256; ++v) {
            tinted[c][v] = static_cast<std::uint8_t>(v * tint[c] / 255u);
        }
    }
    // Written to a separate buffer so that the untinted bytes stay intact for the next alpha;
    // tinting in place would compound from one fade step to the next.
    tinted_.resize(untinted.size());
    const std::uint8_t* in = untinted.data();
    std::uint8_t* out = tinted_.data();
    for (std::size_t i = 0; i + 3 < untinted.size(); i += 4) {
        out[i] = tinted[0][in[i]];
        out[i + 1] = tinted[1][in[i + 1]];
        out[i + 2] = tinted[2][in[i + 2]];
        out[i + 3] = tinted[3][in[i + 3]];
    }
    return SDL_UpdateTexture(picture, nullptr, tinted_.data(), stretch.width * 4) == 0;
}

// Frees the texture and takes its pixels and those of its untinted copy off the count, but leaves
// the map entry to the caller. A 100 × 50 picture with a copy gives back 10000.
void StretchedPictures::release(const Key& key, Kept& kept) {
    if (kept.picture != nullptr) {
        SDL_DestroyTexture(kept.picture);
        kept.picture = nullptr;
    }
    pixels_ -= area(key.width, key.height) + static_cast<long>(kept.untinted.size() / 4);
}

template <typename Predicate>
void StretchedPictures::dropIf(Predicate drops) {
    for (auto it = kept_.begin(); it != kept_.end();) {
        if (drops(it->first, it->second)) {
            // Released before the erase, which destroys the key and entry that release() reads.
            release(it->first, it->second);
            it = kept_.erase(it);
        } else {
            ++it;
        }
    }
}

void StretchedPictures::dropUnusedBefore(std::uint64_t frame) {
    // Strictly older only: a picture last used in the given frame stays.
    dropIf([frame](const Key&, const Kept& kept) { return kept.lastFrame < frame; });
}

void StretchedPictures::dropTexture(SDL_Texture* texture) {
    dropIf([texture](const Key& key, const Kept&) { return key.texture == texture; });
}

void StretchedPictures::dropAll() {
    for (auto& [key, kept] : kept_) {
        release(key, kept);
    }
    // Erased in one go after the loop, since erasing inside it would invalidate the iterator.
    kept_.clear();
    pixels_ = 0;
    if (scratch_ != nullptr) {
        SDL_DestroyTexture(scratch_);
        scratch_ = nullptr;
        scratchWidth_ = scratchHeight_ = 0;
    }
}

}  // namespace platform
