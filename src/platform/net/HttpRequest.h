#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class HttpMethod { Get, Post };

// A file part of a multipart upload: from a file, or from bytes when `file` is empty.
struct HttpUpload {
    std::string fieldName;
    std::string fileName;
    std::string contentType = "application/octet-stream";
    std::filesystem::path file;
    std::vector<std::uint8_t> bytes;
};

// One request. The form variables go in the query string of a GET and, URL-encoded, in the body of a POST;
// with an upload, a POST is sent as multipart form data holding the variables and the file part.
struct HttpRequest {
    using Fields = std::vector<std::pair<std::string, std::string>>;

    static HttpRequest get(std::string url, Fields form = {}) { return make(HttpMethod::Get, url, form); }
    static HttpRequest post(std::string url, Fields form = {}) { return make(HttpMethod::Post, url, form); }
    static HttpRequest make(HttpMethod method, std::string& url, Fields& form);

    HttpMethod method = HttpMethod::Get;
    std::string url;
    Fields form;
    Fields headers;
    // The request fails with a time-out when no byte has moved for this long (on the app's clock); 0: never.
    double idleTimeoutMs = 0;
    // The transfer fails (HttpError::TooLarge) once the reply body would grow past this many bytes, whether
    // or not the reply announced its length; 0: no cap.
    std::size_t maxBodyBytes = 0;
    std::optional<HttpUpload> upload;
};

enum class HttpError {
    None,
    Timeout,            // the idle time-out ran out
    ConnectionRefused,  // nobody answered at the address (refused or unreachable)
    Dns,                // the host name could not be resolved
    Tls,                // the secure connection failed: an unverified peer or host name, or a handshake error
    HttpStatus,         // the server answered with a status of 400 or more (the body is kept)
    TooLarge,           // the reply body passed the request's cap (the body is dropped)
    Network,            // any other transfer failure
};

struct HttpResponse {
    int status = 0;
    std::vector<std::uint8_t> body;
    HttpError error = HttpError::None;
    std::string message;  // what went wrong, for logs

    bool ok() const { return error == HttpError::None; }
    std::string text() const { return std::string(body.begin(), body.end()); }
};

const char* httpErrorName(HttpError error);

}  // namespace platform
