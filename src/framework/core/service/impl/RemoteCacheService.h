#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/service/IRemoteCacheService.h"
#include "framework/core/service/impl/ImageResultHandler.h"
#include "framework/core/service/impl/XMLResultHandlerAdapter.h"
#include "framework/util/ILogger.h"
#include "framework/util/pool/ObjectPool.h"
#include "platform/display/Texture.h"

namespace platform {
struct HttpResponse;
}

namespace framework {

class HttpReply;
class IHttpService;
class ILocalFileStorageService;
class PlatformServices;

// What is fetched by address, fetched once: XML documents on disk ("xmlcache/" + the MD5 of the address, an
// XML cache file), pictures as textures in memory and as picture records on disk ("imgcache/" + the MD5).
// Nothing expires; the storage folder's emptying ends the disk copies. A download that is not a well-formed
// XML document is not stored and the requester's error handler runs. Pictures are downloaded directly (no
// default parameters, no time-out), one load per address however many containers wait for it.
class RemoteCacheService : public IRemoteCacheService {
  public:
    // The largest picture download taken; a longer one fails like any other failed download.
    static constexpr std::size_t MAX_PICTURE_BYTES = 8u << 20;

    RemoteCacheService(PlatformServices& platform, IHttpService& http, ILocalFileStorageService& files);
    ~RemoteCacheService() override;

    void cacheXML(const std::string& url, XmlResultFunc resultHandler, XmlErrorFunc errorHandler) override;
    ContainerPtr cacheImage(const std::string& url, ContainerPtr container = nullptr) override;

    // 32 lower-case hexadecimal digits of the MD5 of the address's UTF-8 bytes.
    static std::string cacheKey(const std::string& url);

    bool hasTexture(const std::string& key) const { return textureCache_.count(key) != 0; }
    std::size_t loadingCount() const { return url2ContainerMapping_.size(); }

  private:
    void onXmlReply(const std::shared_ptr<XMLResultHandlerAdapter>& adapter, const HttpReply& reply);
    // Writes the cache file of a document whose text is too long to print on the frame thread.
    void writeLongDocument(const std::string& text, const std::string& path);
    void onXmlError(const std::shared_ptr<XMLResultHandlerAdapter>& adapter);
    void onRecordRead(const std::shared_ptr<ImageResultHandler>& handler, const Value& record);
    void onDownload(const std::shared_ptr<ImageResultHandler>& handler,
                    const platform::HttpResponse& response);
    void serve(const std::string& key, const platform::TexturePtr& texture);
    void endLoad(const std::shared_ptr<ImageResultHandler>& handler);

    PlatformServices& platform_;
    IHttpService& http_;
    ILocalFileStorageService& files_;
    std::map<std::string, platform::TexturePtr> textureCache_;
    std::map<std::string, std::vector<ContainerPtr>> url2ContainerMapping_;
    std::map<std::string, std::uint64_t> url2LoaderMapping_;
    pool::ObjectPool<XMLResultHandlerAdapter> xmlHandlers_;
    pool::ObjectPool<ImageResultHandler> imageHandlers_;
    std::unique_ptr<ILogger> logger_;
    // Work handed to a worker finds through it whether the cache still stands when the work comes back.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace framework
