/*
 * Serves a gift picture from the first source that has it: the texture map in memory, the cache
 * file on disk, or a download drawn into a bitmap. A request that misses memory parks its
 * container in `waiting_` and its key in `queue_`, whose front is the gift in progress. runStep
 * picks file or download, and both paths lead to onGiftReady or failed, which hand over to
 * processNextInQueue. A new exit path has to reach one of these two, or the queue stands still.
 * Delayed steps and callbacks that use the loader check `alive_` first.
 */
#include "game/screens/component/gift/GiftLoader.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/core/service/ILocalFileStorageService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/service/impl/BitmapdataPersistantWrapper.h"
#include "framework/core/service/impl/PhotoDownload.h"
#include "framework/core/service/impl/PlatformServices.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/entry/GpuDisplay.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "framework/util/amf/ClassAliasRegistry.h"
#include "game/model/ModelKeys.h"
#include "platform/app/Application.h"
#include "platform/display/Event.h"
#include "platform/display/Image.h"
#include "platform/media/AnimationFile.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/FileSystem.h"
#include "platform/util/Guard.h"

namespace game {
namespace {

framework::ILogger& logger() {
    static const auto log = framework::Logger::getLogger<GiftLoader>();
    return *log;
}

// Keys are made by keyOf, whose prefix has five characters, so "GIFT_12" gives "12". A text of
// fewer than five characters would make substr throw.
std::string idOfKey(const std::string& key) {
    return key.substr(5);  // after "GIFT_"
}

// The byte count has to match the sides at four bytes a pixel: a full 128 × 128 picture has 65536.
// The cast makes the multiplication run in size_t.
bool isCachedPicture(const std::shared_ptr<platform::PixelBuffer>& pixels) {
    return pixels && !pixels->isEmpty() && pixels->width <= GiftLoader::MAX_SIDE &&
           pixels->height <= GiftLoader::MAX_SIDE &&
           pixels->rgba.size() == static_cast<std::size_t>(pixels->width) * pixels->height * 4;
}

}  // namespace

// The picture record goes to disk as a typed object, so its alias is registered here, before this
// loader can read or write a cache file.
GiftLoader::GiftLoader() {
    framework::ClassAliasRegistry::instance().registerClassAlias<framework::BitmapdataPersistantWrapper>(
        framework::BitmapdataPersistantWrapper::ALIAS);
}

// A download still under way finds the loader gone through `alive_` and does nothing; it is not cancelled
// here, as the HTTP client may already have gone at the end of the run.
GiftLoader::~GiftLoader() = default;

GiftLoader& GiftLoader::instance() {
    return framework::Singleton::getInstance<GiftLoader>();
}

// instance() is called inside the try, so an exception from creating the loader is caught as well.
void GiftLoader::loadAndSetGift(platform::DisplayObjectContainer& container, const std::string& giftId) {
    try {
        instance().load(container, giftId);
    } catch (const std::exception& e) {
        logger().error(std::string("a gift picture could not be set: ") + e.what());
    } catch (...) {
        logger().error("a gift picture could not be set");
    }
}

// At most ten digits pass. Leading zeros are allowed, but "007" and "7" give different keys and so
// separate textures and cache files.
bool GiftLoader::isGiftId(const std::string& text) {
    return !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos &&
           text.find_first_not_of('0') != std::string::npos;
}

std::string GiftLoader::cachePath(const std::string& giftId) {
    return "giftcache_" + framework::Localization::currentLocaleId() + "/" + keyOf(giftId) + ".cache";
}

// Containers destroyed while waiting stay in the list until forget or onGiftReady removes them, so
// only the live ones are counted.
std::size_t GiftLoader::waitingCount(const std::string& giftId) const {
    const auto it = waiting_.find(keyOf(giftId));
    if (it == waiting_.end()) {
        return 0;
    }
    return static_cast<std::size_t>(std::count_if(it->second.begin(), it->second.end(),
                                                  [](const ContainerRef& ref) { return !ref.expired(); }));
}

// [SECTION] Requests

void GiftLoader::load(platform::DisplayObjectContainer& container, const std::string& giftId) {
    // A container waits for one gift at most. Without this, a reused tile could later receive the
    // picture of the gift it showed before.
    forget(container);
    if (!isGiftId(giftId)) {
        container.removeChildren(0, -1, true);
        return;
    }
    const std::string key = keyOf(giftId);
    // On this path "complete" is raised before the call returns, so a listener has to be on the
    // container beforehand.
    if (const auto cached = textures_.find(key); cached != textures_.end()) {
        fill(container, cached->second);
        return;
    }
    container.removeChildren(0, -1, true);
    // Waiting needs a weak reference, which exists only for a container owned by a shared_ptr; one
    // on the stack gives null here.
    auto shared =
        std::dynamic_pointer_cast<platform::DisplayObjectContainer>(container.weak_from_this().lock());
    if (!shared) {
        logger().error("a container that no one shares cannot wait for a gift picture");
        return;
    }
    waiting_[key].push_back(shared);
    // A key stays in `loading_` from queueing until onGiftReady or failed, so several tiles with
    // the same gift share one load.
    if (loading_.count(key) != 0) {
        return;  // it waits for the load already queued
    }
    loading_.insert(key);
    queue_.push_back(key);
    // While `running_` is set, the key just waits its turn. Otherwise the queue was empty, so this
    // key is its front, as processNextInQueue expects.
    if (!running_) {
        running_ = true;
        runStep(key);
    }
}

// Expired references are swept out on the same pass. Only the vectors shrink; the map entries
// stay.
void GiftLoader::forget(const platform::DisplayObjectContainer& container) {
    for (auto& [key, list] : waiting_) {
        std::erase_if(list, [&container](const ContainerRef& ref) {
            const auto waiting = ref.lock();
            return !waiting || waiting.get() == &container;
        });
    }
}

// [SECTION] Load steps

void GiftLoader::runStep(const std::string& key) {
    // The file is looked up under the current locale. Without a storage service the gift is
    // downloaded.
    framework::ILocalFileStorageService* files = framework::ServiceLocator::localFileStorageService();
    if (files && files->isLocalFileExists(cachePath(idOfKey(key)))) {
        readCacheFile(key);
    } else {
        download(key);
    }
}

void GiftLoader::readCacheFile(const std::string& key) {
    framework::ILocalFileStorageService* files = framework::ServiceLocator::localFileStorageService();
    const std::string path = cachePath(idOfKey(key));
    // The callback holds a raw `this`, so it tests the weak flag before touching any member.
    std::weak_ptr<bool> alive = alive_;
    files->readObjectFromLocalFile(path, [this, alive, key, path](const framework::Value& record) {
        if (alive.expired()) {
            return;
        }
        const auto wrapper = record.as<framework::BitmapdataPersistantWrapper>();
        if (!wrapper || !isCachedPicture(wrapper->bitmapdata)) {
            // A file that cannot serve would fail every run until the cache is cleared: it goes, and the gift
            // is downloaded again in this same step.
            logger().error("the cached picture cannot be read, downloading it again: " + path);
            if (framework::PlatformServices* services = framework::ServiceLocator::platformServices()) {
                services->files().remove(path);
            }
            download(key);
            return;
        }
        // The texture is stored before the delayed onGiftReady, so a request arriving in those two
        // frames is served from memory.
        textures_[key] = makeTexture(*wrapper->bitmapdata);
        wrapper->bitmapdata.reset();  // the texture holds the picture now
        later([this, key] { onGiftReady(key); });
    });
}

// The address is joined without a separator, so the base has to bring its own closing slash. It is
// read from the user record at each download.
void GiftLoader::download(const std::string& key) {
    const framework::Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    const std::string base = user["SWFURL"].asText();
    framework::PlatformServices* services = framework::ServiceLocator::platformServices();
    const std::string url = base + "flash/gift/" + idOfKey(key) + ".swf";
    if (base.empty() || !services || !framework::PhotoDownload::isPhotoAddress(url)) {
        logger().error("a gift animation cannot be downloaded without an http or https address");
        failed(key);
        return;
    }
    platform::HttpRequest request = platform::HttpRequest::get(url);
    request.idleTimeoutMs = DOWNLOAD_IDLE_MS;
    request.maxBodyBytes = platform::AnimationFile::MAX_FILE_BYTES;
    std::weak_ptr<bool> alive = alive_;
    services->http().send(std::move(request), [this, alive, key](const platform::HttpResponse& response) {
        if (!alive.expired()) {
            onDownload(key, response);
        }
    });
}

// Each early return goes through failed, which releases the queue for the next gift.
void GiftLoader::onDownload(const std::string& key, const platform::HttpResponse& response) {
    if (!response.ok()) {
        logger().error(std::string("gift animation download failed: ") +
                       platform::httpErrorName(response.error));
        failed(key);
        return;
    }
    platform::AnimationFile animation;
    if (!animation.load(response.body)) {
        logger().error("gift " + idOfKey(key) + " is not an animation: " + animation.error());
        failed(key);
        return;
    }
    std::shared_ptr<platform::PixelBuffer> pixels = rasterise(animation);
    // The pixels are a separate buffer by now, so the animation can go before the texture step.
    animation.unload();
    if (!pixels) {
        logger().error("gift " + idOfKey(key) + " has no frame that can be drawn");
        failed(key);
        return;
    }
    later([this, key, pixels] { storeTexture(key, pixels); });
}

// The texture is made first because the pixels are moved into the disk record afterwards. Waiting
// containers are scheduled before the write, so showing the picture does not depend on the file.
void GiftLoader::storeTexture(const std::string& key, std::shared_ptr<platform::PixelBuffer> pixels) {
    textures_[key] = makeTexture(*pixels);
    later([this, key] { onGiftReady(key); });
    if (framework::ILocalFileStorageService* files = framework::ServiceLocator::localFileStorageService()) {
        // The record keeps the pixels until they are written; then their memory goes.
        files->writeObjectToLocalFile(
            framework::Value(std::make_shared<framework::BitmapdataPersistantWrapper>(std::move(pixels))),
            cachePath(idOfKey(key)), [](bool, const framework::Value& object) {
                // The success flag is ignored: the pixels are dropped even if the write failed.
                // The callback uses no loader member and so needs no `alive_` check.
                if (auto written = object.as<framework::BitmapdataPersistantWrapper>()) {
                    written->bitmapdata.reset();
                }
            });
    }
}

void GiftLoader::onGiftReady(const std::string& key) {
    // Cleared before the containers are filled; the texture is already stored, so a listener
    // asking for this gift again is served at once.
    loading_.erase(key);
    const platform::TexturePtr texture = textures_[key];
    auto waiting = waiting_.find(key);
    while (waiting != waiting_.end() && !waiting->second.empty()) {
        // The reference is copied and popped before fill, because a "complete" listener may call
        // load, whose forget edits this same vector. Taking from the back serves the latest
        // request first.
        const ContainerRef ref = waiting->second.back();
        waiting->second.pop_back();
        if (auto container = ref.lock()) {
            fill(*container, texture);
        }
        waiting = waiting_.find(key);  // a "complete" listener may have asked for more
    }
    waiting_.erase(key);
    processNextInQueue();
}

// The waiting list is kept: a later request for the same gift queues it anew, and its success also
// fills the containers still waiting from this attempt.
void GiftLoader::failed(const std::string& key) {
    loading_.erase(key);
    processNextInQueue();
}

// The front is the gift just finished. With GIFT_3 and GIFT_8 queued, GIFT_3 is popped and GIFT_8
// starts two frames later; `running_` stays true meanwhile, so load only appends.
void GiftLoader::processNextInQueue() {
    if (!queue_.empty()) {
        queue_.pop_front();
    }
    if (queue_.empty()) {
        running_ = false;
        return;
    }
    const std::string next = queue_.front();
    later([this, next] { runStep(next); });
}

// [SECTION] Drawing

int GiftLoader::chooseFrame(platform::AnimationFile& animation) {
    int chosen = 0;
    double best = 0;
    for (int frame = 1; frame <= animation.totalFrames(); ++frame) {
        animation.gotoAndStop(frame);
        const platform::Rectangle bounds = animation.bounds();
        // Frames of 90 × 90 and 105 × 100 lie 1900 and 500 from the target, so the second wins.
        // The strict comparison below keeps the earlier of two equals.
        const double distance = std::fabs(std::floor(bounds.width * bounds.height) - TARGET_AREA);
        if (chosen == 0 || distance < best) {
            chosen = frame;
            best = distance;
        }
    }
    return chosen;
}

std::shared_ptr<platform::PixelBuffer> GiftLoader::rasterise(platform::AnimationFile& animation) {
    const int frame = chooseFrame(animation);
    // chooseFrame leaves the animation on its last frame, so the chosen one has to be set again.
    if (frame == 0 || !animation.gotoAndStop(frame)) {
        return nullptr;
    }
    const platform::Rectangle bounds = animation.bounds();
    // The right edge counts, not the content's width: x 10 with width 95.6 gives 105 pixels, and x
    // 20 with width 120 gives 140, cut to 128.
    const int width = std::min(MAX_SIDE, static_cast<int>(std::floor(bounds.x + bounds.width)));
    const int height = std::min(MAX_SIDE, static_cast<int>(std::floor(bounds.y + bounds.height)));
    if (width < 1 || height < 1) {
        return nullptr;
    }
    auto pixels = std::make_shared<platform::PixelBuffer>(width, height, 0);
    if (!animation.draw(*pixels)) {
        return nullptr;
    }
    return pixels;
}

// Throws without a running application, whose render device the texture needs. If layoutScale(80)
// is 160, the scale is 0.625 and 100 pixels cover 160.
platform::TexturePtr GiftLoader::makeTexture(const platform::PixelBuffer& pixels) const {
    platform::Application* app = platform::Application::current();
    if (!app) {
        throw std::runtime_error("no display for a gift picture");
    }
    // 100 drawn pixels take 80 design units on screen.
    return platform::Texture::fromPixels(app->backend().renderDevice(), pixels,
                                         100 / framework::layoutScale(80),
                                         framework::GpuDisplay::handleLostContext);
}

// Each container gets its own Image over the shared texture. The event follows addChild, so
// listeners find the picture in place.
void GiftLoader::fill(platform::DisplayObjectContainer& container, const platform::TexturePtr& texture) {
    container.removeChildren(0, -1, true);
    container.addChild(std::make_shared<platform::Image>(texture));
    platform::guarded("[GiftLoader] complete: ",
                      [&] { container.dispatchEventWith(platform::Event::COMPLETE); });
}

// The flag is captured weakly when the step is scheduled; a strong copy would keep it alive and
// defeat the check.
void GiftLoader::later(std::function<void()> step) {
    std::weak_ptr<bool> alive = alive_;
    framework::TaskExecutor::instance().callLater(framework::FrameCallback(this,
                                                                           [alive, step = std::move(step)] {
                                                                               if (!alive.expired()) {
                                                                                   step();
                                                                               }
                                                                           }),
                                                  STEP_FRAMES);
}

}  // namespace game
