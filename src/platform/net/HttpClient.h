#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/HttpRequest.h"

namespace platform {

class Application;

// HTTP and HTTPS requests on one libcurl multi handle, moved along by a poll hook of the application once a
// frame. Callbacks run on the frame thread inside a guard, after the frame's network work, so a callback may
// start or cancel requests. Each request ends with exactly one `done` call, unless it is cancelled (then
// never).
//
// Secure connections always verify the peer's certificate and host name against the system's CA store and,
// when one is given, an extra CA bundle (a PEM file); nothing turns that off. Only http and https
// addresses are fetched. Up to five redirects are followed, each hop only to an address that may carry
// session keys (SessionAddress): any other ends the request as a network error before it is dialled. Log
// lines name the scheme, host and path of an address, never its query, since queries carry session keys.
class HttpClient {
  public:
    using RequestId = std::uint64_t;
    using DoneFn = std::function<void(const HttpResponse&)>;
    // Bytes of the request body sent so far, and their total.
    using ProgressFn = std::function<void(std::uint64_t sent, std::uint64_t total)>;

    explicit HttpClient(Application& app, std::string extraCaBundle = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a request; its outcome comes to `done` in a later frame.
    RequestId send(HttpRequest request, DoneFn done, ProgressFn uploadProgress = {});
    // Ends a request without any callback. Unknown or finished ids are ignored.
    void cancel(RequestId id);
    void cancelAll();
    std::size_t activeCount() const { return transfers_.size(); }
    bool isActive(RequestId id) const { return transfers_.count(id) != 0; }

    // "scheme://host[:port]/path" of an address, for log lines.
    static std::string addressForLog(const std::string& url);
    // Form variables in the standard URL encoding ("a=1&b=x%20y").
    static std::string encodeForm(const std::vector<std::pair<std::string, std::string>>& form);
    // The pairs of a URL-encoded form ("+" as a blank), in order; a pair without "=" has an empty value.
    static std::vector<std::pair<std::string, std::string>> decodeForm(const std::string& text);

  private:
    struct Transfer;

    void poll();
    void finish(Transfer& transfer, HttpResponse response);
    // The address a finished transfer is sent on to, "" when it is no redirect.
    static std::string redirectTarget(void* easy, long status);
    // Sends the transfer on to `target`; the failure that ends it instead, when the hop is refused.
    std::optional<HttpResponse> follow(Transfer& transfer, const std::string& target);
    void release(Transfer& transfer);
    static int onProgress(void* self, std::int64_t dlTotal, std::int64_t dlNow, std::int64_t ulTotal,
                          std::int64_t ulNow);

    Application& app_;
    void* multi_ = nullptr;
    int pollHook_ = 0;
    std::string caBlob_;  // the system CA bundle plus the extra one, when an extra one is given
    std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
    RequestId nextId_ = 1;
};

}  // namespace platform
