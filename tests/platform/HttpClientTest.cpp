/*
 * Runs the HTTP client against local test servers and checks what the server received and what the
 * callback was given. The fixture ties together a plain server, a headless app, a log capture and
 * a client bound to that app. A test sends a request, then pumps or advances the app until the
 * callback has stored a reply, so replies depend on the app being driven. Cases that need a
 * certificate start their own HTTPS server, and the body cap cases add their own routes. Log
 * checks make sure session keys in a query do not leak.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <algorithm>
#include <fstream>
#include <optional>

#include "platform/net/HttpClient.h"
#include "support/HeadlessApp.h"
#include "support/LogCapture.h"
#include "support/Pump.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"
#include "support/TestHttpsServer.h"

using namespace platform;
using testsupport::HeadlessApp;
using testsupport::pumpUntil;

namespace {

// The client takes the app in its initialiser, so it must be declared after it. Members are
// destroyed in reverse order, which ends the client while the app and the server still exist.
struct HttpClientTest : ::testing::Test {
    testsupport::TestHttpServer server;
    HeadlessApp h;
    testsupport::LogCapture log;
    HttpClient http{h.app};

    // Sends and waits (in real time) for the outcome.
    HttpResponse fetch(HttpRequest request) {
        std::optional<HttpResponse> out;
        http.send(std::move(request), [&](const HttpResponse& r) { out = r; });
        EXPECT_TRUE(pumpUntil(h, [&] { return out.has_value(); })) << "no reply";
        // With no reply the expectation above has already failed, and a default response lets the
        // test carry on without reading an empty optional.
        return out.value_or(HttpResponse{});
    }
};

TEST_F(HttpClientTest, GetAndPostCarryEncodedFormVariablesAndHeaders) {
    std::vector<std::pair<std::string, std::string>> form = {
        {"mod", "user"}, {"act", "main"}, {"text", "a b&c=d/\xc3\xa9"}};
    HttpRequest get = HttpRequest::get(server.url("/echo"), form);
    HttpResponse r = fetch(get);
    EXPECT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.status, 200);
    // The form was given as mod, act, text, but the reply lists the variables sorted by name. The
    // values come back decoded, so the space, the & and = inside the text and the two UTF-8 bytes
    // can only match if the client escaped them.
    EXPECT_EQ(r.text(), "GET act=main&mod=user&text=a b&c=d/\xc3\xa9");

    HttpRequest post = HttpRequest::post(server.url("/form"), form);
    EXPECT_EQ(fetch(post).text(), "POST act=main&mod=user&text=a b&c=d/\xc3\xa9");

    // This route answers with the value of the request header that the name variable asks for, so
    // the reply shows that the custom header was sent.
    HttpRequest header = HttpRequest::get(server.url("/header"), {{"name", "Connection"}});
    header.headers = {{"Connection", "keep-alive"}};
    EXPECT_EQ(fetch(header).text(), "keep-alive");
    EXPECT_EQ(http.activeCount(), 0u);
}

TEST_F(HttpClientTest, MultipartUploadSendsTheFilePartAndReportsProgress) {
    testsupport::TempFolder temp;
    // The factor 7 is odd, so the low byte runs through all 256 values before it repeats. Zero
    // bytes and line ends are therefore part of the upload and would expose any handling of it as
    // text.
    std::string content(300000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<char>(i * 7);
    }
    std::ofstream(temp / "photo.jpg", std::ios::binary) << content;
    unsigned char digest[16];
    EVP_Digest(content.data(), content.size(), digest, nullptr, EVP_md5(), nullptr);
    // Sixteen bytes make 32 hex digits plus the terminator. Each snprintf writes two digits and a
    // terminator that the next round overwrites; the last round starts at offset 30 and fills up
    // to index 32.
    char hex[33];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    }

    HttpRequest up = HttpRequest::post(server.url("/upload"), {{"mod", "user"}, {"act", "uploadpic"}});
    // The content comes from the path here, with the byte list left empty. The second upload below
    // does the reverse: no path, three bytes in memory.
    up.upload = HttpUpload{"Filedata", "photo.jpg", "image/jpeg", temp / "photo.jpg", {}};
    std::uint64_t lastSent = 0, total = 0;
    int progressCalls = 0;
    std::optional<HttpResponse> out;
    http.send(
        up, [&](const HttpResponse& r) { out = r; },
        [&](std::uint64_t sent, std::uint64_t all) {
            // Equal counts are accepted, as a report may come without new bytes; only a step
            // backwards fails.
            EXPECT_GE(sent, lastSent);
            lastSent = sent;
            total = all;
            ++progressCalls;
        });
    ASSERT_TRUE(pumpUntil(h, [&] { return out.has_value(); }));
    // The reply names the file part with its type, size and MD5, then the form fields sorted by
    // name. The digest matches only if all 300000 bytes arrived unchanged and in order.
    EXPECT_EQ(out->text(),
              "Filedata=photo.jpg;image/jpeg;300000;" + std::string(hex) + "|act=uploadpic|mod=user");
    EXPECT_GE(progressCalls, 1);
    // The total counts the whole multipart body, with its boundaries, part headers and form
    // fields, so it must exceed the bare file size.
    EXPECT_GT(total, content.size());
    EXPECT_EQ(lastSent, total);

    HttpRequest fromBytes = HttpRequest::post(server.url("/upload"));
    fromBytes.upload = HttpUpload{"f", "a.bin", "application/octet-stream", {}, {1, 2, 3}};
    // The first 35 characters end just after the size and its semicolon, which leaves the digest
    // out of the comparison.
    EXPECT_EQ(fetch(fromBytes).text().substr(0, 35), "f=a.bin;application/octet-stream;3;");
}

TEST_F(HttpClientTest, IdleTimeOutFiresAtTheConfiguredTimeOnTheAppClock) {
    HttpRequest slow = HttpRequest::get(server.url("/slow"), {{"ms", "5000"}, {"mtkey", "SESSION-SECRET"}});
    // The route would hold its answer for 5000 ms, far beyond this limit, so the time-out is the
    // only way the request can end here.
    slow.idleTimeoutMs = 300;
    std::optional<HttpResponse> out;
    const double start = h.app.nowMs();
    http.send(slow, [&](const HttpResponse& r) { out = r; });
    // The first advance stops 10 ms short of the limit and the second lands exactly on 300. This
    // pins the time-out to the app clock, with no dependence on real time passing.
    h.driver.advance(290);
    EXPECT_FALSE(out.has_value());
    h.driver.advance(10);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->error, HttpError::Timeout);
    EXPECT_DOUBLE_EQ(h.app.nowMs() - start, 300);
    EXPECT_EQ(http.activeCount(), 0u);
    // The log names the address without its query, which carries session keys.
    EXPECT_TRUE(log.contains("/slow: time-out")) << log.joined();
    EXPECT_FALSE(log.contains("SESSION-SECRET"));
}

TEST_F(HttpClientTest, FailuresAreReportedByKind) {
    // The status stays 0 when no HTTP reply was received. A 503 is an error too, but it keeps its
    // status and its body. Schemes other than HTTP come back as a plain network error through the
    // callback, like the other failures.
    struct Case {
        std::string url;
        HttpError error;
        int status;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(testsupport::refusedPort()) + "/", HttpError::ConnectionRefused,
         0},
        {"http://nothing.invalid/", HttpError::Dns, 0},
        {server.url("/status?code=503"), HttpError::HttpStatus, 503},
        {"ftp://127.0.0.1/file", HttpError::Network, 0},
        {"file:///etc/passwd", HttpError::Network, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        HttpResponse r = fetch(HttpRequest::get(c.url));
        EXPECT_EQ(r.error, c.error) << r.message;
        EXPECT_EQ(r.status, c.status);
        EXPECT_FALSE(r.ok());
        if (c.status == 503) {
            EXPECT_EQ(r.text(), "status 503");
        }
    }
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBack) {
    int calls = 0;
    auto count = [&](const HttpResponse&) { ++calls; };
    auto a = http.send(HttpRequest::get(server.url("/slow?ms=200")), count);
    http.send(HttpRequest::get(server.url("/slow?ms=200")), count);
    http.send(HttpRequest::get(server.url("/slow?ms=200")), count);
    EXPECT_EQ(http.activeCount(), 3u);
    http.cancel(a);
    // The second cancel of the same request must change nothing: the count goes from 3 to 2, not
    // to 1.
    http.cancel(a);
    EXPECT_EQ(http.activeCount(), 2u);
    // One step lets the remaining two requests get under way before they are all cancelled.
    h.driver.step();
    http.cancelAll();
    EXPECT_EQ(http.activeCount(), 0u);
    // The predicate never holds, so the pump uses up its limit of 300. That outlasts the 200 ms
    // the slow route waits, so late replies get their chance to call back wrongly.
    pumpUntil(
        h, [] { return false; }, 300);
    EXPECT_EQ(calls, 0) << "cancelled requests never call back, even once their replies came";

    // A throwing callback is logged and the client goes on.
    http.send(HttpRequest::get(server.url("/echo")),
              [](const HttpResponse&) { throw std::runtime_error("a failing callback"); });
    // The callback throws and stores nothing, so the wait watches the active count instead. It
    // reaches 0 only if the request is released in spite of the exception.
    ASSERT_TRUE(pumpUntil(h, [&] { return http.activeCount() == 0; }));
    EXPECT_TRUE(log.contains("a failing callback"));
    EXPECT_EQ(fetch(HttpRequest::get(server.url("/echo"))).text(), "GET ");
}

TEST_F(HttpClientTest, RedirectHopsGoOnlyToHttpsOrLoopbackAndAreCheckedBeforeTheyAreDialled) {
    // /to?code=C&target=T answers C with the location T, for a GET and a POST alike.
    const auto redirect = [](const httplib::Request& req, httplib::Response& res) {
        res.set_redirect(req.get_param_value("target"), std::stoi(req.get_param_value("code")));
    };
    server.server().Get("/to", redirect);
    server.server().Post("/to", redirect);
    // This route redirects to itself without end, so only the client's own limit on hops can stop
    // it. Its location is a bare path, which has to be resolved against the current address.
    server.server().Get("/loop",
                        [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    testsupport::TestHttpsServer secure;
    // TEST-NET-1: an address off this machine, which the rule refuses before any connection is made.
    const std::string offLoopback = "http://192.0.2.1:9/photo.png?mtkey=SESSION-SECRET";
    // A 303 turns the POST into a GET without its form, so the echo shows hop=2 alone. A 307
    // repeats the POST with its body, so the form route receives code and target again. Plain http
    // to a host other than the loopback is refused, and the message gives the address without its
    // query.
    struct Case {
        HttpMethod method;
        std::string code, target;
        HttpError error;
        std::string body;  // the start of the body, or of the message on an error
    } cases[] = {
        {HttpMethod::Get, "302", server.url("/echo?hop=2"), HttpError::None, "GET hop=2"},
        {HttpMethod::Post, "303", server.url("/echo?hop=2"), HttpError::None, "GET hop=2"},
        {HttpMethod::Post, "307", server.url("/form"), HttpError::None, "POST code=307&target="},
        {HttpMethod::Get, "301", secure.url("/echo"), HttpError::Tls, ""},  // followed: its CA is not trusted
        {HttpMethod::Get, "302", offLoopback, HttpError::Network,
         "redirect to http://192.0.2.1:9/photo.png refused"},
        {HttpMethod::Post, "308", "http://example.com/cgi", HttpError::Network,
         "redirect to http://example.com/cgi"},
        {HttpMethod::Get, "302", server.url("/loop"), HttpError::Network, "more than 5 redirects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code + " to " + c.target);
        std::string url = server.url("/to");
        HttpRequest::Fields form = {{"code", c.code}, {"target", c.target}};
        const HttpResponse r = fetch(HttpRequest::make(c.method, url, form));
        EXPECT_EQ(r.error, c.error) << r.message;
        // Only as many characters are compared as the row gives. The TLS row has an empty text, so
        // there the error kind alone decides.
        EXPECT_EQ((r.ok() ? r.text() : r.message).substr(0, c.body.size()), c.body);
    }
    EXPECT_EQ(secure.requestCount(), 0) << "the TLS handshake failed before any request";
    EXPECT_TRUE(log.contains("redirect to http://192.0.2.1:9/photo.png refused")) << log.joined();
    EXPECT_FALSE(log.contains("SESSION-SECRET"));
}

TEST(HttpClientAddress, LogFormDropsQueryFragmentAndCredentials) {
    EXPECT_EQ(HttpClient::addressForLog("https://u:p@host:8080/cgi/index.php?mtkey=S#x"),
              "https://host:8080/cgi/index.php");
    // An @ after the first slash of the path belongs to the path and stays; only one in the host
    // part ends a user name and password.
    EXPECT_EQ(HttpClient::addressForLog("http://host/a@b?c"), "http://host/a@b");
    // A space becomes %20, not a plus sign, and an & inside a value becomes %26. The fields keep
    // their given order, and an empty value still leaves its name and equals sign.
    EXPECT_EQ(HttpClient::encodeForm({{"a b", "1&2"}, {"c", ""}}), "a%20b=1%262&c=");
}

}  // namespace

namespace {

TEST(HttpClientTls, VerifiesThePeerWithTheExtraCaAndFailsWithoutIt) {
    testsupport::TestHttpsServer server;
    HeadlessApp h;
    testsupport::LogCapture log;
    // The CA bundle is given to the constructor, so each call builds its own client. The app is
    // shared, and the reply is copied into a local optional before the client goes away.
    auto fetchWith = [&](const std::string& caBundle, const std::string& url) {
        HttpClient http(h.app, caBundle);
        std::optional<HttpResponse> out;
        http.send(HttpRequest::get(url, {{"a", "1"}}), [&](const HttpResponse& r) { out = r; });
        EXPECT_TRUE(pumpUntil(h, [&] { return out.has_value(); }));
        return out.value_or(HttpResponse{});
    };
    const auto& certs = server.certificates();
    HttpResponse trusted = fetchWith(certs.caFile.string(), server.url("/echo"));
    EXPECT_TRUE(trusted.ok()) << trusted.message;
    EXPECT_EQ(trusted.text(), "GET a=1");

    // Each row breaks one condition of the successful request above: the extra CA is absent, the
    // wrong CA is given, or the address uses a host the certificate does not cover. The server is
    // the same throughout, so the failure comes from verification alone.
    struct Case {
        const char* what;
        std::string ca, url;
    } failing[] = {
        {"system CAs only", "", server.url("/echo")},
        {"another CA", certs.otherCaFile.string(), server.url("/echo")},
        {"a host name the certificate does not name", certs.caFile.string(),
         "https://127.0.0.1:" + std::to_string(server.port()) + "/echo"},
    };
    for (const Case& c : failing) {
        SCOPED_TRACE(c.what);
        HttpResponse r = fetchWith(c.ca, c.url);
        EXPECT_EQ(r.error, HttpError::Tls) << r.message;
        EXPECT_TRUE(r.body.empty());
    }
}

}  // namespace

namespace {

// Routes that send `bytes` of body, announced by Content-Length or chunked without any length.
void addBodyRoutes(testsupport::TestHttpServer& server) {
    server.server().Get("/sized", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::string(std::stoul(req.get_param_value("bytes")), 'x'), "text/plain");
    });
    server.server().Get("/chunked", [](const httplib::Request& req, httplib::Response& res) {
        const std::size_t total = std::stoul(req.get_param_value("bytes"));
        // The lambda is mutable because it keeps the count of bytes sent between calls. For 10001
        // bytes it writes 4096, 4096 and 1809, then finds nothing left and ends the body with
        // done.
        res.set_chunked_content_provider(
            "text/plain", [total, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                const std::size_t n = std::min<std::size_t>(4096, total - sent);
                if (n == 0) {
                    sink.done();
                    return true;
                }
                sent += n;
                // The temporary string lives until write has returned. A failed write returns
                // false, which ends the transfer when the client has gone.
                return sink.write(std::string(n, 'y').data(), n);
            });
    });
}

}  // namespace

TEST_F(HttpClientTest, ABodyPastTheCapFailsAsTooLargeWithOrWithoutALength) {
    addBodyRoutes(server);
    // The cap is inclusive: 10000 bytes pass a cap of 10000 and 10001 do not. A cap of 0 means no
    // limit. The chunked rows announce no length, so the client can notice the excess only by
    // counting what arrives.
    struct Case {
        std::string path;
        std::size_t cap;
        HttpError error;
    } cases[] = {
        {"/sized?bytes=20000", 10000, HttpError::TooLarge},
        {"/chunked?bytes=20000", 10000, HttpError::TooLarge},
        {"/chunked?bytes=10001", 10000, HttpError::TooLarge},
        {"/sized?bytes=10000", 10000, HttpError::None},
        {"/chunked?bytes=10000", 10000, HttpError::None},
        {"/chunked?bytes=20000", 0, HttpError::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " cap " + std::to_string(c.cap));
        HttpRequest request = HttpRequest::get(server.url(c.path));
        request.maxBodyBytes = c.cap;
        HttpResponse r = fetch(request);
        EXPECT_EQ(r.error, c.error) << r.message;
        if (c.error == HttpError::TooLarge) {
            EXPECT_TRUE(r.body.empty()) << "an oversized body is dropped";
        } else {
            // The expected size is read back from the number after the equals sign in the path.
            EXPECT_EQ(r.body.size(), std::stoul(c.path.substr(c.path.find('=') + 1)));
        }
    }
    EXPECT_TRUE(log.contains("reply too large")) << log.joined();
    EXPECT_EQ(http.activeCount(), 0u);
}
