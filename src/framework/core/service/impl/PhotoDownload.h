#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display/PixelBuffer.h"
#include "platform/display/Texture.h"
#include "platform/net/HttpClient.h"

namespace framework {

// One download of a player photo at a time: only http and https addresses, at most MAX_PHOTO_BYTES, with
// the HTTP idle time-out, decoded into a texture without blocking the frame on the network. The answer comes
// in a later frame (or at once for an address that is refused before any transfer); starting another
// download or cancelling drops the pending answer.
class PhotoDownload {
  public:
    static constexpr std::size_t MAX_PHOTO_BYTES = 2 * 1024 * 1024;
    static constexpr int MAX_PHOTO_SIDE = 2048;
    static constexpr double TIMEOUT_MS = 20000;

    // A texture and, when kept for lost GPU contexts, its pixels; or none and why.
    using Done = std::function<void(platform::TexturePtr texture,
                                    std::shared_ptr<platform::PixelBuffer> pixels, const std::string& error)>;

    PhotoDownload() = default;
    PhotoDownload(const PhotoDownload&) = delete;
    PhotoDownload& operator=(const PhotoDownload&) = delete;
    ~PhotoDownload();

    void start(const std::string& url, Done done);
    void cancel();
    bool isActive() const { return request_ != 0; }

    // True for an address that is downloaded: http or https.
    static bool isPhotoAddress(const std::string& url);

  private:
    void onResponse(const platform::HttpResponse& response, const Done& done);

    platform::HttpClient* http_ = nullptr;
    platform::HttpClient::RequestId request_ = 0;
};

}  // namespace framework
