#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/PixelBuffer.h"
#include "platform/display/Texture.h"

namespace platform {
class AnimationFile;
struct HttpResponse;
}  // namespace platform

namespace game {

// Puts gift pictures into display containers. A gift's animation is downloaded once (`SWFURL` of the user
// record + "flash/gift/" + id + ".swf"), the frame whose content is nearest to 100 × 100 drawn into a bitmap
// of at most 128 × 128, kept as a texture for the run and as a picture record on disk
// ("giftcache_" + locale + "/GIFT_" + id + ".cache") for later runs. One gift loads at a time, its steps
// two frames apart; containers that wait are held weakly, so one disposed meanwhile is simply dropped.
class GiftLoader {
  public:
    static constexpr int MAX_SIDE = 128;
    static constexpr double TARGET_AREA = 100 * 100;
    static constexpr int STEP_FRAMES = 2;
    static constexpr double DOWNLOAD_IDLE_MS = 20000;

    GiftLoader();
    ~GiftLoader();
    GiftLoader(const GiftLoader&) = delete;
    GiftLoader& operator=(const GiftLoader&) = delete;

    // Empties the container and fills it with the picture of gift `giftId` (decimal digits), at once when
    // the picture is in memory, else when its load ends; "complete" is raised on the container once the
    // picture is in. An empty id, or one that is not a positive whole number in digits, leaves it empty and
    // cancels what it waited for. Never throws.
    static void loadAndSetGift(platform::DisplayObjectContainer& container, const std::string& giftId);

    static GiftLoader& instance();

    // Whether the text is a gift id: decimal digits only, not all zeros.
    static bool isGiftId(const std::string& text);
    // The frame (from 1) whose content area, fraction dropped, is nearest to TARGET_AREA; the earliest among
    // equals; 0 for an animation without frames.
    static int chooseFrame(platform::AnimationFile& animation);
    // The chosen frame drawn into a transparent bitmap as wide and high as the frame's right and bottom
    // edges (at most MAX_SIDE); none when the frame gives less than one pixel or cannot be drawn.
    static std::shared_ptr<platform::PixelBuffer> rasterise(platform::AnimationFile& animation);

    // The cache file of a gift id under the current locale.
    static std::string cachePath(const std::string& giftId);

    bool hasTexture(const std::string& giftId) const { return textures_.count(keyOf(giftId)) != 0; }
    bool isIdle() const { return !running_ && queue_.empty(); }
    std::size_t waitingCount(const std::string& giftId) const;

  private:
    using ContainerRef = std::weak_ptr<platform::DisplayObjectContainer>;

    static std::string keyOf(const std::string& giftId) { return "GIFT_" + giftId; }
    void load(platform::DisplayObjectContainer& container, const std::string& giftId);
    void forget(const platform::DisplayObjectContainer& container);
    void runStep(const std::string& key);
    void readCacheFile(const std::string& key);
    void download(const std::string& key);
    void onDownload(const std::string& key, const platform::HttpResponse& response);
    void storeTexture(const std::string& key, std::shared_ptr<platform::PixelBuffer> pixels);
    void onGiftReady(const std::string& key);
    void failed(const std::string& key);
    void processNextInQueue();
    void later(std::function<void()> step);
    platform::TexturePtr makeTexture(const platform::PixelBuffer& pixels) const;
    static void fill(platform::DisplayObjectContainer& container, const platform::TexturePtr& texture);

    std::map<std::string, platform::TexturePtr> textures_;
    std::map<std::string, std::vector<ContainerRef>> waiting_;
    std::set<std::string> loading_;
    std::deque<std::string> queue_;
    bool running_ = false;
    // Callbacks that outlive the loader find this gone and do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
