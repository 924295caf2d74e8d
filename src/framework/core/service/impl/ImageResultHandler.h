#pragma once

#include <string>

#include "framework/util/pool/IRecyclable.h"

namespace framework {

// One picture load of the remote cache: the address, its cache key and the picture record's path.
class ImageResultHandler : public pool::IRecyclable {
  public:
    void fill(std::string address, std::string cacheKey, std::string path) {
        url = std::move(address);
        key = std::move(cacheKey);
        filePath = std::move(path);
    }
    void recycle() override {
        url.clear();
        key.clear();
        filePath.clear();
    }

    std::string url;
    std::string key;
    std::string filePath;
};

}  // namespace framework
