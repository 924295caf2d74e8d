/*
 * Fetches one picture over HTTP, checks it and hands the caller a texture or a reason for failure.
 * start gives up any pending request, refuses unusable addresses and sends the rest; the reply
 * then goes to onResponse, which calls done on every path. request_ is nonzero while a reply is
 * awaited and is reset before done runs, so a done that starts another download does not cancel
 * the request being answered.
 */
#include "framework/core/service/impl/PhotoDownload.h"

#include <algorithm>
#include <cctype>

#include "framework/core/service/ServiceLocator.h"
#include "framework/core/service/impl/PlatformServices.h"
#include "framework/entry/GpuDisplay.h"
#include "platform/app/Application.h"
#include "platform/media/ImageDecoder.h"
#include "platform/util/Log.h"

namespace framework {

namespace {
bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}
}  // namespace

// The reply callback captures this, so a pending request must not outlive the object.
PhotoDownload::~PhotoDownload() {
    cancel();
}

bool PhotoDownload::isPhotoAddress(const std::string& url) {
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

void PhotoDownload::start(const std::string& url, Done done) {
    cancel();
    if (!isPhotoAddress(url)) {
        done(nullptr, nullptr, "not an http or https address");
        return;
    }
    PlatformServices* services = ServiceLocator::platformServices();
    if (!services) {
        done(nullptr, nullptr, "no HTTP client");
        return;
    }
    // Kept so that cancel reaches the client that issued the request number; that client must
    // still exist then.
    http_ = &services->http();
    platform::HttpRequest request = platform::HttpRequest::get(url);
    request.idleTimeoutMs = TIMEOUT_MS;
    request.maxBodyBytes = MAX_PHOTO_BYTES;
    request_ = http_->send(std::move(request),
                           [this, done = std::move(done)](const platform::HttpResponse& response) {
                               request_ = 0;
                               onResponse(response, done);
                           });
}

void PhotoDownload::cancel() {
    if (request_ != 0 && http_) {
        http_->cancel(request_);
    }
    request_ = 0;
}

void PhotoDownload::onResponse(const platform::HttpResponse& response, const Done& done) {
    if (!response.ok()) {
        done(nullptr, nullptr,
             std::string(platform::httpErrorName(response.error)) + ": " + response.message);
        return;
    }
    std::optional<platform::PixelBuffer> pixels = platform::ImageDecoder::decodeBytes(response.body);
    if (!pixels || pixels->isEmpty()) {
        done(nullptr, nullptr, "the photo file is not a picture");
        return;
    }
    // The byte limit bounds only the compressed file, and a small file can decode to a huge
    // picture. A side of exactly 2048 is accepted.
    if (pixels->width > MAX_PHOTO_SIDE || pixels->height > MAX_PHOTO_SIDE) {
        done(nullptr, nullptr, "the photo is too large");
        return;
    }
    platform::Application* app = platform::Application::current();
    if (!app) {
        done(nullptr, nullptr, "no display");
        return;
    }
    const bool keep = GpuDisplay::handleLostContext;
    platform::TexturePtr texture =
        platform::Texture::fromPixels(app->backend().renderDevice(), *pixels, 1, keep);
    std::shared_ptr<platform::PixelBuffer> kept;
    // The pixels move out only after the texture has been made from them; in the other order
    // fromPixels would get an emptied buffer.
    if (keep) {
        kept = std::make_shared<platform::PixelBuffer>(std::move(*pixels));
    }
    done(std::move(texture), std::move(kept), {});
}

}  // namespace framework
