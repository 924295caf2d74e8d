#pragma once

#include <SDL_render.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

// Upright pictures of scaled copies, for SDL's software renderer. SDL stretches a blended or tinted copy
// pixel by pixel through its slowest blitter, and where a clip rectangle cuts a stretch it picks other
// texels than the whole stretch shows. A picture of the destination's size, stretched once unblended (SDL's
// cheap stretch) and tinted on the CPU, is copied texel for texel instead (the cheap blended copy), so that
// a copy cut by a clip shows exactly what the whole copy shows.
//
// A picture is kept while the same stretch is drawn, wherever it lands (a sliding picture keeps it), and
// dropped after some frames unused. Its alpha is not part of what it is kept by: a new alpha tints the kept
// stretch again from an untinted copy on the CPU (a fade costs no stretch and no new picture). Beyond a
// ceiling of kept pixels, stretches are drawn into one scratch picture at every draw.
class StretchedPictures {
  public:
    // What a stretch shows: which texels, at which size, mirrored, tinted and sampled how (not where).
    struct Stretch {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;  // of the texture's pixels
        SDL_Rect src{};
        int width = 0, height = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Color tint{255, 255, 255, 255};
        bool smoothing = false;
    };

    // Pictures for `renderer` (not owned; the pictures must be dropped before it goes): none above
    // `maxPicturePixels` each, at most `maxPixels` kept together.
    StretchedPictures(SDL_Renderer* renderer, long maxPicturePixels, long maxPixels);
    ~StretchedPictures();
    StretchedPictures(const StretchedPictures&) = delete;
    StretchedPictures& operator=(const StretchedPictures&) = delete;

    // Whether a stretch to width × height goes through a picture (larger ones are drawn directly).
    bool takes(int width, int height) const;
    // The picture of `stretch`, of its size, to be copied whole and unscaled; made or brought up to date now
    // (frame `frame`), or drawn into the scratch picture (good until the next call) when the kept ones are
    // at their ceiling. None when SDL fails (logged). The renderer's target is as it was, its clip rectangle
    // gone when a picture was drawn; the texture's blend mode and tint are as they were.
    SDL_Texture* picture(const Stretch& stretch, std::uint64_t frame);
    // Drops the pictures last drawn before frame `frame`.
    void dropUnusedBefore(std::uint64_t frame);
    // Drops every picture (and the scratch one).
    void dropAll();
    // Drops the pictures of `texture` (it is going; a texture made later may get its address).
    void dropTexture(SDL_Texture* texture);

    std::size_t count() const { return kept_.size(); }
    // What the kept pictures hold, with their untinted copies, in pixels.
    long pixels() const { return pixels_; }

  private:
    struct Key {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, w = 0, h = 0;
        int width = 0, height = 0;
        int flip = 0;
        std::uint32_t rgb = 0;
        bool smoothing = false;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Kept {
        SDL_Texture* picture = nullptr;
        std::uint64_t version = 0;
        Uint8 alpha = 255;
        std::vector<std::uint8_t> untinted;  // RGBA; kept once the alpha has changed
        std::uint64_t lastFrame = 0;
    };

    static Key keyOf(const Stretch& stretch);
    // A kept picture for `key`, made now (blank); none at the ceiling.
    Kept* make(const Key& key, std::uint64_t frame);
    SDL_Texture* scratch(int width, int height);
    // Stretches the texels into the renderer's target (a picture of the stretch's size), untinted; false
    // when SDL fails.
    bool stretchInto(const Stretch& stretch);
    // Reads the picture (the renderer's target) back into `out`.
    bool readBack(const Stretch& stretch, std::vector<std::uint8_t>& out);
    // Uploads `untinted` tinted by the stretch's tint into `picture`.
    bool uploadTinted(SDL_Texture* picture, const Stretch& stretch,
                      const std::vector<std::uint8_t>& untinted);
    // Draws `stretch` into `picture` (the renderer's target): the texels, then the tint.
    bool draw(SDL_Texture* picture, const Stretch& stretch);
    // Tints the kept picture for the stretch's new alpha from its untinted copy; without one the picture
    // must be the renderer's target, and the copy is made now.
    bool retint(Kept& kept, const Stretch& stretch);
    void release(const Key& key, Kept& kept);
    // Drops the pictures for which `drops(key, kept)` holds.
    template <typename Predicate>
    void dropIf(Predicate drops);

    SDL_Renderer* renderer_;
    long maxPicturePixels_, maxPixels_;
    std::unordered_map<Key, Kept, KeyHash> kept_;
    long pixels_ = 0;
    SDL_Texture* scratch_ = nullptr;
    int scratchWidth_ = 0, scratchHeight_ = 0;
    std::vector<std::uint8_t> read_;    // pixels read back
    std::vector<std::uint8_t> tinted_;  // pixels tinted for an upload
};

}  // namespace platform
