/*
 * Makes layers that scale a server picture when it arrives, and fills them through the remote
 * cache once the address has passed the scheme check.
 */
#include "game/screens/component/activity/NewestPicture.h"

#include <cctype>

#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Layout.h"

namespace game {

bool NewestPicture::isWebAddress(const std::string& url) {
    const auto startsWith = [&url](const char* scheme) {
        const std::string prefix(scheme);
        if (url.size() <= prefix.size()) {
            return false;
        }
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) {
                return false;
            }
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

std::shared_ptr<platform::Sprite> NewestPicture::layer() {
    auto layer = std::make_shared<platform::Sprite>();
    layer->setTouchable(false);
    // A shared pointer captured by the layer's own listener would keep the layer alive for good.
    platform::Sprite* raw = layer.get();
    layer->addEventListener(
        platform::Event::COMPLETE,
        [raw](platform::Event&) {
            if (raw->numChildren() > 0) {
                raw->getChildAt(0)->setScale(framework::layoutScale(1));
            }
        },
        raw);
    return layer;
}

void NewestPicture::load(const std::shared_ptr<platform::Sprite>& layer, const std::string& url) {
    framework::IRemoteCacheService* cache = framework::ServiceLocator::remoteCacheService();
    // A refused address goes on as the empty one, so the picture held before is still replaced.
    const std::string address = isWebAddress(url) ? url : std::string();
    if (cache) {
        cache->cacheImage(address, layer);
    } else {
        layer->removeChildren();
    }
}

}  // namespace game
