#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/service/IHttpService.h"
#include "framework/util/ILogger.h"
#include "platform/net/HttpRequest.h"

namespace framework {

class HttpRequest;
class PlatformServices;

// The system's only HTTP client. Each request carries the default parameters overlaid by the call's own,
// sent as form variables (URL-encoded by the transport); results run as executor tasks; a JSON reply whose
// `uid` is -100 raises "FrameworkEventTypes.SERVER_STOP" with its `msg` after the result callback. Log lines
// name the scheme, host and path of an address, never its query or the parameters (they carry session keys).
class HttpService : public IHttpService {
  public:
    static constexpr int DEFAULT_TIMEOUT = 10000;
    // The largest reply body taken by default: a longer reply fails as an I/O error ("reply too large").
    static constexpr std::size_t DEFAULT_MAX_REPLY_BYTES = 4u << 20;

    explicit HttpService(PlatformServices& platform);
    ~HttpService() override;

    void setDefaultURL(const std::string& url) override { defaultURL_ = url; }
    void setTimeout(int milliseconds) override { timeout_ = milliseconds; }
    void setMaxReplyBytes(std::size_t bytes) override { maxReplyBytes_ = bytes; }
    std::size_t maxReplyBytes() const { return maxReplyBytes_; }
    int activeRequestNum() const override { return static_cast<int>(activeRequestArr_.size()); }
    void addDefaultParams(const std::string& key, const std::string& value) override;
    void clearDefaultParams() override { defaultParams_.clear(); }
    Params& getDefaultParams() override { return defaultParams_; }

    void GET(const Value& params, ResultFunc result = {}, ErrorFunc error = {},
             TimeoutFunc timeout = {}) override;
    void POST(const Value& params, ResultFunc result = {}, ErrorFunc error = {},
              TimeoutFunc timeout = {}) override;
    void GET_URL(const std::string& url, const Value& params, ResultFunc result = {}, ErrorFunc error = {},
                 TimeoutFunc timeout = {}) override;
    void POST_URL(const std::string& url, const Value& params, ResultFunc result = {}, ErrorFunc error = {},
                  TimeoutFunc timeout = {}) override;
    void cancelAllRequest(bool forceError = false) override;

    // A parameter value as form text: whole numbers in plain decimal, flags as "true" / "false".
    static std::string formText(const Value& value);

  private:
    friend class HttpRequest;

    void send(platform::HttpMethod method, const std::string& url, const Value& params, ResultFunc result,
              ErrorFunc error, TimeoutFunc timeout);
    void removeRequest(const HttpRequest* request);

    PlatformServices& platform_;
    std::string defaultURL_;
    int timeout_ = DEFAULT_TIMEOUT;
    std::size_t maxReplyBytes_ = DEFAULT_MAX_REPLY_BYTES;
    std::vector<std::shared_ptr<HttpRequest>> activeRequestArr_;
    Params defaultParams_;
    std::unique_ptr<ILogger> logger_;
};

}  // namespace framework
