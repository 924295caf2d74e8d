#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/service/IHttpService.h"
#include "platform/app/Timer.h"
#include "platform/net/HttpRequest.h"

namespace platform {
struct HttpResponse;
}

namespace framework {

class HttpService;
class PlatformServices;
class ILogger;

// One request of the HTTP service in flight. It reports at most one outcome: its result, its error or its
// time-out; it leaves the service's active list when it is disposed.
class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
  public:
    HttpRequest(HttpService& service, PlatformServices& platform, platform::HttpMethod method,
                std::string url, IHttpService::Params params, IHttpService::ResultFunc result,
                IHttpService::ErrorFunc error, IHttpService::TimeoutFunc timeout, int timeoutMs,
                ILogger& logger);
    ~HttpRequest();

    // Starts the transfer, then the one-shot timer. Session keys (`mtkey`, `skey`, `uid`) go only where
    // SessionAddress allows: to any other address nothing is sent and the error callback hears of a
    // "securityError" in a later frame.
    void start();
    // Ends the transfer without its notifications; with `forceError` the error callback gets none.
    void cancel(bool forceError);
    // Drops the callbacks and the transfer, stops the timer and leaves the active list. Harmless twice.
    void dispose();
    bool ended() const { return ended_; }

  private:
    void onComplete(const platform::HttpResponse& response);
    void onResultTask(const HttpReply& reply);
    void onTimer();
    void onFailure(const platform::HttpResponse& response);
    // Calls the error callback with an error event of `type`, then disposes of the request.
    void reportError(const char* type, const std::string& message, int status = 0);
    std::string taskName() const;

    HttpService* service_;
    PlatformServices& platform_;
    platform::HttpMethod method_;
    std::string url_;
    IHttpService::Params params_;
    IHttpService::ResultFunc resultFunc_;
    IHttpService::ErrorFunc errorFunc_;
    IHttpService::TimeoutFunc timeoutFunc_;
    int timeoutMs_;
    ILogger& logger_;
    std::uint64_t loader_ = 0;
    platform::Timer timeoutId_;
    bool ended_ = false;
};

}  // namespace framework
