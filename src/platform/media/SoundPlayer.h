#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class SoundPlayer;

// One started play of a sound. Stopping it after it ended, or after its channel went to another sound, does
// nothing.
class SoundPlayback {
  public:
    void stop();
    bool isPlaying() const;

  private:
    friend class SoundPlayer;
    struct Channels;
    SoundPlayback(std::weak_ptr<Channels> channels, int channel, std::uint64_t serial)
        : channels_(std::move(channels)), channel_(channel), serial_(serial) {}

    std::weak_ptr<Channels> channels_;
    int channel_;
    std::uint64_t serial_;
};

// Short embedded sounds on SDL2_mixer, by name (a sound file's name without its extension). Plays of one
// sound overlap, each on a channel of its own. Without an audio device (none on the machine, or a player
// made silent, as on the headless backend) it loads nothing, plays nothing and never fails. Only one
// player may have the device at a time.
class SoundPlayer {
  public:
    // `useDevice` false makes a silent player.
    explicit SoundPlayer(bool useDevice = true, int channels = 16);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    bool hasDevice() const { return open_; }
    // Loads every .wav, .ogg and .mp3 file of a folder; returns how many loaded.
    int loadFolder(const std::filesystem::path& folder);
    bool load(const std::string& name, const std::filesystem::path& file);
    bool has(const std::string& name) const { return sounds_.count(name) != 0; }

    // Starts `name` once at `volume` 0..1; none when silent, unknown or no channel is free.
    std::optional<SoundPlayback> play(const std::string& name, double volume = 1);
    void stopAll();
    int playingCount() const;

  private:
    struct Chunk;

    bool open_ = false;
    std::map<std::string, std::unique_ptr<Chunk>> sounds_;
    std::shared_ptr<SoundPlayback::Channels> channels_;
};

}  // namespace platform
