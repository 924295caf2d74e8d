/*
 * Keeps decoded sounds by name and starts each play on a free mixer channel. The player owns the
 * device, the sounds and a table with one serial per channel; play() stamps the chosen channel
 * with a new serial and returns a handle that knows both. A handle acts only while its serial is
 * still the one in the table, and it holds the table weakly, so it may outlive its play or the
 * whole player. When no device was opened, open_ stays false and the methods return early.
 */
#include "platform/media/SoundPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/util/Log.h"

namespace platform {
namespace {
constexpr char kTag[] = "SoundPlayer";
}

// For each channel, the serial of the play that last started on it.
struct SoundPlayback::Channels {
    std::vector<std::uint64_t> serials;
    // Starts at 1 because 0 in the table marks a channel that has not been used yet.
    std::uint64_t next = 1;
};

// Owns one decoded sound; it has to be destroyed while the mixer is still open.
struct SoundPlayer::Chunk {
    Mix_Chunk* chunk = nullptr;
    ~Chunk() { Mix_FreeChunk(chunk); }
};

void SoundPlayback::stop() {
    // Gives null once the player is gone, so the mixer is not called after it was closed.
    auto c = channels_.lock();
    if (c && c->serials[static_cast<std::size_t>(channel_)] == serial_) {
        Mix_HaltChannel(channel_);
    }
}

bool SoundPlayback::isPlaying() const {
    auto c = channels_.lock();
    // The serial stays in the table after a sound ends, so the channel itself must be asked as
    // well.
    return c && c->serials[static_cast<std::size_t>(channel_)] == serial_ && Mix_Playing(channel_) != 0;
}

SoundPlayer::SoundPlayer(bool useDevice, int channels)
    : channels_(std::make_shared<SoundPlayback::Channels>()) {
    if (!useDevice) {
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::info(kTag, std::string("no audio: ") + SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::info(kTag, std::string("no audio device: ") + Mix_GetError());
        // Balances the init above, since the destructor does nothing when open_ is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    open_ = true;
    // The table is sized by the number of channels the mixer reports, not by the number asked for.
    int count = Mix_AllocateChannels(std::max(1, channels));
    channels_->serials.assign(static_cast<std::size_t>(count), 0);
}

SoundPlayer::~SoundPlayer() {
    if (!open_) {
        return;
    }
    // The order matters: playback stops before the sounds are freed, the sounds go before the
    // mixer closes, and the audio subsystem is left last.
    Mix_HaltChannel(-1);
    sounds_.clear();
    channels_.reset();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SoundPlayer::loadFolder(const std::filesystem::path& folder) {
    int loaded = 0;
    std::error_code ec;
    // The error-code forms end the loop instead of throwing, so a folder that cannot be opened
    // counts as 0 sounds.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string ext = it->path().extension().string();
        // Makes ".WAV" match too; taking an unsigned char keeps negative values away from
        // tolower().
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (it->is_regular_file() && (ext == ".wav" || ext == ".ogg" || ext == ".mp3")) {
            loaded += load(it->path().stem().string(), it->path()) ? 1 : 0;
        }
    }
    return loaded;
}

bool SoundPlayer::load(const std::string& name, const std::filesystem::path& file) {
    if (!open_) {
        return false;
    }
    // The file is closed here in every case (the mixer does not close it when decoding fails).
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    Mix_Chunk* chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw != nullptr) {
        SDL_RWclose(rw);
    }
    if (chunk == nullptr) {
        Log::warn(kTag, "cannot load the sound " + name + ": " + Mix_GetError());
        return false;
    }
    auto c = std::make_unique<Chunk>();
    c->chunk = chunk;
    // Loading a name again replaces the earlier sound and frees it.
    sounds_[name] = std::move(c);
    return true;
}

std::optional<SoundPlayback> SoundPlayer::play(const std::string& name, double volume) {
    if (!open_) {
        return std::nullopt;
    }
    auto it = sounds_.find(name);
    if (it == sounds_.end()) {
        Log::warn(kTag, "no sound named " + name);
        return std::nullopt;
    }
    // clamp() would let NaN through, so a volume that is not finite becomes silence.
    const double v = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
    // Each play keeps its own volume on its channel, set before the channel starts.
    int channel = -1;
    // The channel is picked here, not by the mixer, because its volume must be set before the
    // start.
    for (std::size_t i = 0; i < channels_->serials.size(); ++i) {
        if (Mix_Playing(static_cast<int>(i)) == 0) {
            channel = static_cast<int>(i);
            break;
        }
    }
    if (channel < 0) {
        return std::nullopt;  // every channel is busy
    }
    // Volume 0.5 becomes 64 of the mixer's 128.
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, it->second->chunk, 0) < 0) {
        return std::nullopt;
    }
    // Stamped only after a successful start; from here on, handles to earlier plays on this
    // channel are stale.
    const std::uint64_t serial = channels_->next++;
    channels_->serials[static_cast<std::size_t>(channel)] = serial;
    return SoundPlayback(channels_, channel, serial);
}

void SoundPlayer::stopAll() {
    if (open_) {
        Mix_HaltChannel(-1);
    }
}

int SoundPlayer::playingCount() const {
    return open_ ? Mix_Playing(-1) : 0;
}

}  // namespace platform
