#pragma once

#include <string>

#include "framework/core/service/IRemoteCacheService.h"
#include "framework/util/pool/IRecyclable.h"

namespace framework {

// One XML download of the remote cache: the requester's two handlers and the cache file's path.
class XMLResultHandlerAdapter : public pool::IRecyclable {
  public:
    void fill(IRemoteCacheService::XmlResultFunc result, IRemoteCacheService::XmlErrorFunc error,
              std::string path) {
        resultHandler = std::move(result);
        errorHandler = std::move(error);
        filePath = std::move(path);
    }
    void recycle() override {
        resultHandler = {};
        errorHandler = {};
        filePath.clear();
    }

    IRemoteCacheService::XmlResultFunc resultHandler;
    IRemoteCacheService::XmlErrorFunc errorHandler;
    std::string filePath;
};

}  // namespace framework
