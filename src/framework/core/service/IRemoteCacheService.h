#pragma once

#include <functional>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "framework/core/service/IService.h"
#include "platform/display/DisplayObjectContainer.h"

namespace framework {

// The contract of XML files and pictures fetched by address, cached on disk and pictures in memory.
class IRemoteCacheService : public IService {
  public:
    using XmlPtr = std::shared_ptr<pugi::xml_document>;
    // The document, or none when a cached copy cannot be read.
    using XmlResultFunc = std::function<void(const XmlPtr& xml)>;
    using XmlErrorFunc = std::function<void()>;
    using ContainerPtr = std::shared_ptr<platform::DisplayObjectContainer>;

    virtual void cacheXML(const std::string& url, XmlResultFunc resultHandler, XmlErrorFunc errorHandler) = 0;
    // The container (a new one when none is given) into which an image of the picture will be placed; it
    // raises "complete" once the image is there.
    virtual ContainerPtr cacheImage(const std::string& url, ContainerPtr container = nullptr) = 0;
};

}  // namespace framework
