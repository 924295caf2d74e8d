/*
 * Keeps photo entries in a vector in the order of their addition and finds them by a linear search
 * on the id. Entries are shared pointers, so a view holds the same entry as the cache and frees it
 * for eviction by clearing its using_ mark.
 */
#include "framework/util/PhotoCache.h"

#include <algorithm>

#include "framework/core/pattern/Singleton.h"

namespace framework {

PhotoCache& PhotoCache::instance() {
    return Singleton::getInstance<PhotoCache>();
}

// Clears the shared entry itself, so anyone still holding it sees empty pointers.
void PhotoCache::dispose(PhotoCacheData& entry) {
    entry.texture.reset();
    entry.bitmapdata.reset();
}

void PhotoCache::addToCache(const std::string& id, platform::TexturePtr texture,
                            std::shared_ptr<platform::PixelBuffer> bitmapdata) {
    if (hasCache(id)) {
        return;
    }
    // At most one entry goes per addition: a cache that has grown to 105 entries stays at 105 when
    // an idle one is found, and becomes 106 when none is.
    if (entries_.size() >= CACHE_LENGTH) {
        auto idle = std::find_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->using_; });
        if (idle != entries_.end()) {
            dispose(**idle);
            entries_.erase(idle);
        }
    }
    entries_.push_back(std::make_shared<PhotoCacheData>(
        PhotoCacheData{id, std::move(texture), std::move(bitmapdata), true}));
}

void PhotoCache::removeFromCache(const std::string& id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->id == id; });
    if (it != entries_.end()) {
        dispose(**it);
        entries_.erase(it);
    }
}

std::shared_ptr<PhotoCacheData> PhotoCache::getCache(const std::string& id) {
    // Lookup goes through peekCache, and only a found entry is marked.
    auto entry = peekCache(id);
    if (entry) {
        entry->using_ = true;
    }
    return entry;
}

std::shared_ptr<PhotoCacheData> PhotoCache::peekCache(const std::string& id) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->id == id; });
    return it != entries_.end() ? *it : nullptr;
}

bool PhotoCache::hasCache(const std::string& id) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e->id == id; });
}

}  // namespace framework
