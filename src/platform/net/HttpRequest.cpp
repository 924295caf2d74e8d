/*
 * Builds requests and turns error kinds into short phrases, which HttpClient puts into its log
 * lines.
 */
#include "platform/net/HttpRequest.h"

namespace platform {

// Takes over the contents of both arguments, leaving them moved-from. get() and post() pass their
// own by-value parameters, so their callers' strings are unaffected.
HttpRequest HttpRequest::make(HttpMethod method, std::string& url, Fields& form) {
    HttpRequest r;
    r.method = method;
    r.url = std::move(url);
    r.form = std::move(form);
    return r;
}

const char* httpErrorName(HttpError error) {
    switch (error) {
        case HttpError::None:
            return "none";
        case HttpError::Timeout:
            return "time-out";
        case HttpError::ConnectionRefused:
            return "connection refused";
        case HttpError::Dns:
            return "host not found";
        case HttpError::Tls:
            return "secure connection failed";
        case HttpError::HttpStatus:
            return "error status";
        case HttpError::TooLarge:
            return "reply too large";
        case HttpError::Network:
            return "network failure";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

}  // namespace platform
