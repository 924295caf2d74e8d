/*
 * Turns each call into an HttpRequest and owns it while it is active. The GET and POST forms
 * differ only in method and address and meet in send, which merges the variables, lists the
 * request and starts it. A request takes itself off the list through removeRequest when it is
 * disposed, so loops that end requests walk a copy.
 */
#include "framework/core/service/impl/HttpService.h"

#include <charconv>
#include <cmath>

#include "framework/core/Record.h"
#include "framework/core/service/impl/HttpRequest.h"
#include "framework/util/Logger.h"

namespace framework {

HttpService::HttpService(PlatformServices& platform)
    : platform_(platform), logger_(Logger::getLogger<HttpService>()) {}

HttpService::~HttpService() {
    auto requests = activeRequestArr_;
    for (auto& request : requests) {
        // Disposed, not cancelled with an error, so no callback runs while the service is being
        // destroyed.
        request->dispose();
    }
}

void HttpService::addDefaultParams(const std::string& key, const std::string& value) {
    defaultParams_[key] = value;
}

std::string HttpService::formText(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::None:
            return "";
        case Value::Kind::Flag:
            return value.asFlag() ? "true" : "false";
        case Value::Kind::Number: {
            const double n = value.asNumber();
            // Whole numbers go out without a fraction or exponent: 5.0 becomes "5". The bound
            // keeps the cast in range and stays below 2^53, up to which a double holds every
            // integer exactly.
            if (std::isfinite(n) && n == std::trunc(n) && std::fabs(n) < 9.0e15) {
                return std::to_string(static_cast<long long>(n));
            }
            char text[32];
            // Gives the shortest text that reads back as the same double, such as "0.1"; that
            // needs at most 24 characters, so 32 are enough.
            auto end = std::to_chars(text, text + sizeof text, n).ptr;
            return std::string(text, end);
        }
        case Value::Kind::Text:
            return value.asText();
        default:
            return value.toString();
    }
}

void HttpService::GET(const Value& params, ResultFunc result, ErrorFunc error, TimeoutFunc timeout) {
    send(platform::HttpMethod::Get, defaultURL_, params, std::move(result), std::move(error),
         std::move(timeout));
}

void HttpService::POST(const Value& params, ResultFunc result, ErrorFunc error, TimeoutFunc timeout) {
    send(platform::HttpMethod::Post, defaultURL_, params, std::move(result), std::move(error),
         std::move(timeout));
}

void HttpService::GET_URL(const std::string& url, const Value& params, ResultFunc result, ErrorFunc error,
                          TimeoutFunc timeout) {
    send(platform::HttpMethod::Get, url, params, std::move(result), std::move(error), std::move(timeout));
}

void HttpService::POST_URL(const std::string& url, const Value& params, ResultFunc result, ErrorFunc error,
                           TimeoutFunc timeout) {
    send(platform::HttpMethod::Post, url, params, std::move(result), std::move(error), std::move(timeout));
}

void HttpService::send(platform::HttpMethod method, const std::string& url, const Value& params,
                       ResultFunc result, ErrorFunc error, TimeoutFunc timeout) {
    // The call's own fields win over the defaults. A field with no value replaces its default with
    // an empty text, not removing it, and params that are not a record send the defaults alone.
    Params merged = defaultParams_;
    if (auto record = params.asRecord()) {
        for (const auto& [name, value] : record->fields()) {
            merged[name] = formText(value);
        }
    }
    auto request =
        std::make_shared<HttpRequest>(*this, platform_, method, url, std::move(merged), std::move(result),
                                      std::move(error), std::move(timeout), timeout_, *logger_);
    // Listed before it starts, so that a request disposed at any later point finds its entry to
    // remove.
    activeRequestArr_.push_back(request);
    request->start();
}

void HttpService::cancelAllRequest(bool forceError) {
    const auto requests = activeRequestArr_;  // callbacks may start new requests
    for (const auto& request : requests) {
        // Requests started by these callbacks are not in the copy, so they keep running.
        request->cancel(forceError);
    }
}

void HttpService::removeRequest(const HttpRequest* request) {
    std::erase_if(activeRequestArr_, [request](const auto& r) { return r.get() == request; });
}

}  // namespace framework
