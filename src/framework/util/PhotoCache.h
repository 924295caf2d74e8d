#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/util/PhotoCacheData.h"

namespace framework {

// Downloaded player photos as textures, shared by every view that shows them, in the order they were
// added. The capacity is a soft limit: at CACHE_LENGTH entries an addition evicts the first entry no view
// is using; when every entry is in use the cache grows instead, so no shown texture is ever disposed.
class PhotoCache {
  public:
    static constexpr std::size_t CACHE_LENGTH = 100;

    static PhotoCache& instance();

    // Adds an entry marked in use; an id already cached keeps its first texture (the given one stays the
    // caller's).
    void addToCache(const std::string& id, platform::TexturePtr texture,
                    std::shared_ptr<platform::PixelBuffer> bitmapdata = nullptr);
    // Disposes and removes the entry, in use or not.
    void removeFromCache(const std::string& id);
    // The entry, now marked in use; nullptr when absent. A view sets `using_` false when it lets go.
    std::shared_ptr<PhotoCacheData> getCache(const std::string& id);
    bool hasCache(const std::string& id) const;
    // The entry as it is, its in-use mark untouched; nullptr when absent.
    std::shared_ptr<PhotoCacheData> peekCache(const std::string& id) const;

    std::size_t size() const { return entries_.size(); }

  private:
    static void dispose(PhotoCacheData& entry);

    std::vector<std::shared_ptr<PhotoCacheData>> entries_;
};

}  // namespace framework
