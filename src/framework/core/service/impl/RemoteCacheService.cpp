/*
 * Serves XML documents and pictures by address, keeping them in local files named by a hash and,
 * for pictures, as textures in memory. A picture request tries textureCache_, then joins a running
 * load of the same key, then reads the record file, and only then downloads. url2ContainerMapping_
 * holds the containers waiting for each key and url2LoaderMapping_ the running transfers. Every
 * picture load must finish in endLoad, which clears both entries and returns the pooled handler;
 * otherwise later requests for that key would wait forever.
 */
#include "framework/core/service/impl/RemoteCacheService.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>

#include "framework/core/service/IHttpService.h"
#include "framework/core/service/ILocalFileStorageService.h"
#include "framework/core/service/impl/BitmapdataPersistantWrapper.h"
#include "framework/core/service/impl/LocalFileStorageService.h"
#include "framework/core/service/impl/PlatformServices.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Logger.h"
#include "framework/util/amf/ClassAliasRegistry.h"
#include "framework/util/pool/SimpleClassFactory.h"
#include "platform/app/Application.h"
#include "platform/app/WorkQueue.h"
#include "platform/display/Event.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/media/ImageDecoder.h"
#include "platform/net/HttpClient.h"
#include "platform/util/Guard.h"

namespace framework {
RemoteCacheService::RemoteCacheService(PlatformServices& platform, IHttpService& http,
                                       ILocalFileStorageService& files)
    : platform_(platform),
      http_(http),
      files_(files),
      xmlHandlers_(std::make_unique<pool::SimpleClassFactory<XMLResultHandlerAdapter>>(), 0, 3),
      imageHandlers_(std::make_unique<pool::SimpleClassFactory<ImageResultHandler>>(), 0, 3),
      logger_(Logger::getLogger<RemoteCacheService>()) {
    // Picture records are stored under this alias, so it must be registered before the first
    // record is written or read.
    ClassAliasRegistry::instance().registerClassAlias<BitmapdataPersistantWrapper>(
        BitmapdataPersistantWrapper::ALIAS);
}

// The download callbacks capture this, so running picture transfers are stopped before the maps
// go.
RemoteCacheService::~RemoteCacheService() {
    for (const auto& [key, request] : url2LoaderMapping_) {
        platform_.http().cancel(request);
    }
}

// MD5 gives 16 bytes and so 32 lowercase hex digits, which form a safe file name whatever slashes
// or query the address has. Byte 0x0a is written as "0a": without the zero padding, different
// digests could yield the same text. pair has room for two digits and the terminator.
std::string RemoteCacheService::cacheKey(const std::string& url) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(url.data(), url.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

// With a cache file present, only resultHandler is used, and it must accept null, since a file
// that does not decode arrives that way. errorHandler belongs to the download path.
void RemoteCacheService::cacheXML(const std::string& url, XmlResultFunc resultHandler,
                                  XmlErrorFunc errorHandler) {
    const std::string path = "xmlcache/" + cacheKey(url);
    if (files_.isLocalFileExists(path)) {
        files_.readXmlFromLocalFile(path, [this, resultHandler](const XmlPtr& xml) {
            if (resultHandler) {
                platform::guarded(
                    "an XML result handler", [&] { resultHandler(xml); }, Logger::failureReport(*logger_));
            }
        });
        return;
    }
    // Success, error and time-out share this one adapter, and each ending returns it to the pool,
    // so only one of them may run for a request.
    auto adapter = xmlHandlers_.retrive();
    adapter->fill(std::move(resultHandler), std::move(errorHandler), path);
    auto onError = [this, adapter] { onXmlError(adapter); };
    http_.GET_URL(
        url, Value(), [this, adapter](const HttpReply& reply) { onXmlReply(adapter, reply); },
        [onError](const Value&) { onError(); }, onError);
}

void RemoteCacheService::onXmlReply(const std::shared_ptr<XMLResultHandlerAdapter>& adapter,
                                    const HttpReply& reply) {
    const XmlPtr& doc = reply.xml();
    if (!doc || !doc->document_element()) {
        // Not a document: nothing is stored, and the requester hears of the failure so its busy state ends.
        logger_->error("the download is not a well-formed XML document:", adapter->filePath);
        onXmlError(adapter);
        return;
    }
    // A short document is printed at once, before the requester gets it and may change it; a
    // longer one goes to the worker.
    if (reply.text().size() <= HttpReply::READ_IN_FRAME_BYTES) {
        files_.writeXmlToLocalFile(*doc, adapter->filePath);
    } else {
        writeLongDocument(reply.text(), adapter->filePath);
    }
    // The handler is copied out before the adapter goes back to the pool, because the handler may
    // call cacheXML itself and be given the same adapter again.
    auto result = adapter->resultHandler;
    xmlHandlers_.recycle(adapter);
    if (result) {
        platform::guarded(
            "an XML result handler", [&] { result(doc); }, Logger::failureReport(*logger_));
    }
}

void RemoteCacheService::writeLongDocument(const std::string& text, const std::string& path) {
    // Printing a long document takes longer than a frame: a worker prints its own copy, read from the text
    // (the requester has the first one), and only markup that fits a cache file comes back.
    auto markup = std::make_shared<std::optional<std::string>>();
    // The first function runs on the worker and touches only its copy of the text and the shared
    // markup. The second uses the service, so it must test alive_ before any member: the service
    // may have gone in the meantime.
    platform_.replyReader().post(
        [text, markup] {
            pugi::xml_document doc;
            if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_fragment)) {
                return;
            }
            std::ostringstream out;
            doc.print(out, "", pugi::format_raw);
            // Exactly 65535 bytes still fit. Longer or unparsable text leaves markup empty, which
            // the completion takes as the sign not to store.
            if (out.tellp() <= static_cast<std::streamoff>(LocalFileStorageService::MAX_XML_CACHE_BYTES)) {
                *markup = out.str();
            }
        },
        [this, alive = std::weak_ptr<bool>(alive_), markup, path] {
            if (alive.expired()) {
                return;
            }
            // writeXmlToLocalFile takes a node and not text, so the markup is parsed once more;
            // this is cheap at 65535 bytes or fewer.
            pugi::xml_document fitting;
            if (!*markup || !fitting.load_buffer((*markup)->data(), (*markup)->size())) {
                logger_->error("an XML document too long for the cache is not kept:", path);
                return;
            }
            files_.writeXmlToLocalFile(fitting, path);
        });
}

// Nothing is stored for a failure, so the next cacheXML for the address downloads again. The
// handler is copied before recycling, as in onXmlReply.
void RemoteCacheService::onXmlError(const std::shared_ptr<XMLResultHandlerAdapter>& adapter) {
    auto error = adapter->errorHandler;
    xmlHandlers_.recycle(adapter);
    if (error) {
        platform::guarded(
            "an XML error handler", [&] { error(); }, Logger::failureReport(*logger_));
    }
}

// Returns at once with a container that is filled now or later; COMPLETE is dispatched on it once
// the picture is in. A load that fails dispatches no event.
RemoteCacheService::ContainerPtr RemoteCacheService::cacheImage(const std::string& url,
                                                                ContainerPtr container) {
    if (!container) {
        container = std::make_shared<platform::Sprite>();
    } else {
        container->removeChildren();
    }
    const std::string key = cacheKey(url);
    const std::string path = "imgcache/" + key;
    // A container waits for one picture at most. If it was waiting for picture A and is now given
    // B, it leaves A's list, or a late A would replace B. Stopping at the first match is enough,
    // and it also ends the loop right after the list has changed.
    for (auto& [waitingKey, list] : url2ContainerMapping_) {
        auto it = std::find(list.begin(), list.end(), container);
        if (it == list.end()) {
            continue;
        }
        if (waitingKey == key) {
            return container;  // it keeps waiting for this picture
        }
        list.erase(it);
        break;
    }
    // Tested only after the steps above, so an empty address empties a container and drops its
    // pending picture.
    if (url.empty()) {
        return container;
    }
    // The picture is added immediately, but COMPLETE is left to callLater, so the caller can still
    // attach a listener to the returned container. The lambda keeps the container alive until
    // then.
    if (auto cached = textureCache_.find(key); cached != textureCache_.end()) {
        container->addChild(std::make_shared<platform::Image>(cached->second));
        TaskExecutor::instance().callLater(
            FrameCallback(this, [container] { container->dispatchEventWith(platform::Event::COMPLETE); }), 1);
        return container;
    }
    // The entry itself marks a running load, even if every container has left its list; one
    // transfer serves all who ask meanwhile.
    if (auto loading = url2ContainerMapping_.find(key); loading != url2ContainerMapping_.end()) {
        loading->second.push_back(container);
        return container;
    }
    // Entered before the load starts, because readObjectFromLocalFile may call back inside the
    // call and serve needs the list.
    url2ContainerMapping_[key] = {container};
    auto handler = imageHandlers_.retrive();
    handler->fill(url, key, path);
    if (files_.isLocalFileExists(path)) {
        files_.readObjectFromLocalFile(
            path, [this, handler](const Value& record) { onRecordRead(handler, record); });
    } else {
        platform::HttpRequest request = platform::HttpRequest::get(url);
        request.idleTimeoutMs = 0;
        request.maxBodyBytes = MAX_PICTURE_BYTES;
        url2LoaderMapping_[key] = platform_.http().send(
            std::move(request), [this, handler](const platform::HttpResponse& r) { onDownload(handler, r); });
    }
    return container;
}

void RemoteCacheService::onRecordRead(const std::shared_ptr<ImageResultHandler>& handler,
                                      const Value& record) {
    auto wrapper = record.as<BitmapdataPersistantWrapper>();
    // A record of another type, or a default Value from a failed read, gives no wrapper. The
    // waiting containers then stay without a picture.
    if (!wrapper || !wrapper->bitmapdata) {
        logger_->error("the picture record holds no picture:", handler->filePath);
        endLoad(handler);
        return;
    }
    auto texture =
        platform::Texture::fromPixels(platform_.app().backend().renderDevice(), *wrapper->bitmapdata);
    wrapper->bitmapdata.reset();  // the texture holds the picture now
    // Cached before serve runs, so a listener asking for the same address gets the texture and
    // does not join the list being emptied.
    textureCache_[handler->key] = texture;
    serve(handler->key, texture);
    endLoad(handler);
}

void RemoteCacheService::onDownload(const std::shared_ptr<ImageResultHandler>& handler,
                                    const platform::HttpResponse& response) {
    // The transfer is over, so its entry goes first; endLoad would otherwise cancel a finished
    // request.
    url2LoaderMapping_.erase(handler->key);
    if (!response.ok()) {
        logger_->error("picture download failed:", platform::httpErrorName(response.error));
        // Also removes whatever was put into the containers while they waited.
        if (auto waiting = url2ContainerMapping_.find(handler->key); waiting != url2ContainerMapping_.end()) {
            for (const auto& container : waiting->second) {
                container->removeChildren();
            }
        }
        endLoad(handler);
        return;
    }
    auto decoded = platform::ImageDecoder::decodeBytes(response.body);
    if (!decoded || decoded->isEmpty()) {
        logger_->error("the download is not a picture:", handler->filePath);
        endLoad(handler);
        return;
    }
    // Shared because the record takes the picture over for the write; the texture must be made
    // before the pointer is moved away.
    auto picture = std::make_shared<platform::PixelBuffer>(std::move(*decoded));
    auto texture = platform::Texture::fromPixels(platform_.app().backend().renderDevice(), *picture);
    textureCache_[handler->key] = texture;
    // The record keeps the picture until it is written; then the picture's memory goes.
    files_.writeObjectToLocalFile(Value(std::make_shared<BitmapdataPersistantWrapper>(std::move(picture))),
                                  handler->filePath, [](bool, const Value& object) {
                                      if (auto written = object.as<BitmapdataPersistantWrapper>()) {
                                          written->bitmapdata.reset();
                                      }
                                  });
    serve(handler->key, texture);
    endLoad(handler);
}

// Takes containers from the back, so the latest to ask is served first. Each one leaves the list
// before its listener runs, and the loop holds no iterator into the list, so a listener may call
// cacheImage again. The texture is shared, but every container needs an Image of its own, since a
// display object has one parent.
void RemoteCacheService::serve(const std::string& key, const platform::TexturePtr& texture) {
    auto waiting = url2ContainerMapping_.find(key);
    if (waiting == url2ContainerMapping_.end()) {
        return;
    }
    auto& list = waiting->second;
    while (!list.empty()) {
        ContainerPtr container = list.back();
        list.pop_back();
        container->removeChildren();
        container->addChild(std::make_shared<platform::Image>(texture));
        platform::guarded(
            "a complete listener", [&] { container->dispatchEventWith(platform::Event::COMPLETE); },
            Logger::failureReport(*logger_));
    }
}

// Removing the waiting entry lets a later request for the key start afresh, for example after a
// failed download. The handler is recycled last because its key is needed for the lookups; callers
// must not use it afterwards.
void RemoteCacheService::endLoad(const std::shared_ptr<ImageResultHandler>& handler) {
    if (auto loader = url2LoaderMapping_.find(handler->key); loader != url2LoaderMapping_.end()) {
        platform_.http().cancel(loader->second);
        url2LoaderMapping_.erase(loader);
    }
    url2ContainerMapping_.erase(handler->key);
    imageHandlers_.recycle(handler);
}

}  // namespace framework
