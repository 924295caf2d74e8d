/*
 * Runs HTTP transfers without blocking: send() sets up a libcurl easy handle and adds it to the
 * shared multi handle, and poll() later drives all of them from the application's hook. poll()
 * does the network work first and gathers outcomes as ids and values, then follows redirects and
 * applies idle time-outs, and calls progress and done callbacks last. A Transfer holds the buffers
 * libcurl points into, so it stays at one heap address in transfers_ until release() detaches and
 * frees it. Callbacks may change transfers_, so the loops that call them look each id up again.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/app/Application.h"
#include "platform/net/SessionAddress.h"
#include "platform/util/Guard.h"
#include "platform/util/Log.h"

namespace platform {
namespace {

constexpr char kTag[] = "HttpClient";
constexpr int kMaxRedirects = 5;

// The function-local static runs the global set-up once per process, however many clients are
// built. The constructor calls this before it creates its multi handle.
void initialiseCurl() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

// Gives an empty string when the file cannot be opened, so the constructor treats an unreadable
// bundle and an empty one alike.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Codes not listed end up as Network. That includes the write error onBody() provokes at the size
// cap, which is why poll() tests overCap before it asks here.
HttpError errorOf(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpError::Dns;
        case CURLE_COULDNT_CONNECT:
            return HttpError::ConnectionRefused;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::Timeout;
        case CURLE_FILESIZE_EXCEEDED:  // the announced length is past the cap
            return HttpError::TooLarge;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
            return HttpError::Tls;
        default:
            return HttpError::Network;
    }
}

// Shared by onBody(), which fills it, and poll(), which reads overCap to tell a stop at the cap
// from other write failures. The body pointer leads into the same Transfer's response; maxBytes 0
// means no cap.
struct BodySink {
    std::vector<std::uint8_t>* body = nullptr;
    std::size_t maxBytes = 0;
    bool overCap = false;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* out) {
    auto* sink = static_cast<BodySink*>(out);
    // The stored size never passes maxBytes, so the subtraction cannot wrap. With a cap of 100 and
    // 80 bytes stored, a chunk of 20 is kept and one of 21 ends the transfer.
    if (sink->maxBytes != 0 && size * count > sink->maxBytes - sink->body->size()) {
        sink->overCap = true;
        // Swapping with an empty vector gives the memory back at once; clear() would keep the
        // capacity.
        std::vector<std::uint8_t>().swap(*sink->body);
        return 0;  // libcurl ends the transfer with a write error
    }
    sink->body->insert(sink->body->end(), data, data + size * count);
    return size * count;
}

}  // namespace

// State of one request across all its redirect hops. libcurl holds raw pointers to this object and
// to its sink, errorText and postBody, so it must not move or die while the easy handle exists.
struct HttpClient::Transfer {
    HttpClient* client = nullptr;
    RequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    // libcurl does not copy POSTFIELDS data, and a 307 or 308 hop sends it again, so the text has
    // to last as long as the handle.
    std::string postBody;
    std::string logAddress;
    char errorText[CURL_ERROR_SIZE] = {};
    HttpResponse response;
    BodySink sink;
    DoneFn done;
    ProgressFn progress;
    double timeoutMs = 0;
    double lastActivityMs = 0;
    std::int64_t lastDown = 0, lastUp = 0;
    std::uint64_t upNow = 0, upTotal = 0;
    // Set by onProgress() and cleared by poll(), so several upload steps within one frame become a
    // single progress call with the latest numbers.
    bool progressPending = false;
    bool post = false;
    int redirects = 0;
};

HttpClient::HttpClient(Application& app, std::string extraCaBundle) : app_(app) {
    initialiseCurl();
    multi_ = curl_multi_init();
    pollHook_ = app_.addPollHook([this] { poll(); });
    if (!extraCaBundle.empty()) {
        std::string extra = readText(extraCaBundle);
        if (extra.empty()) {
            Log::error(kTag, "the extra CA bundle cannot be read; only the system's CAs are trusted");
        } else {
            const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
            if (info->cainfo != nullptr) {
                // The CA blob set in send() takes the place of libcurl's default bundle file, so
                // that bundle is read in here as well; with the extra one alone, ordinary public
                // hosts would fail verification.
                caBlob_ = readText(info->cainfo);
            }
            // The line break keeps the first PEM header of the extra bundle off the last line of
            // the system one, should that lack a final newline.
            caBlob_ += "\n" + extra;
        }
    }
}

HttpClient::~HttpClient() {
    // The easy handles have to leave the multi handle before it is cleaned up. Their done
    // callbacks are not called.
    cancelAll();
    app_.removePollHook(pollHook_);
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::string HttpClient::encodeForm(const std::vector<std::pair<std::string, std::string>>& form) {
    std::string out;
    for (const auto& [name, value] : form) {
        char* n = curl_easy_escape(nullptr, name.data(), static_cast<int>(name.size()));
        char* v = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
        if (!out.empty()) {
            out += '&';
        }
        // A name or value that libcurl fails to escape comes out empty, but its "=" stays, so the
        // pair still has its usual shape.
        out += std::string(n != nullptr ? n : "") + "=" + (v != nullptr ? v : "");
        curl_free(n);
        curl_free(v);
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> HttpClient::decodeForm(const std::string& text) {
    const auto decode = [](std::string part) {
        // Plus signs are replaced before the percent decoding, so an escaped plus survives:
        // "a%2Bb+c" becomes "a+b c".
        std::replace(part.begin(), part.end(), '+', ' ');
        int length = 0;
        char* out = curl_easy_unescape(nullptr, part.data(), static_cast<int>(part.size()), &length);
        std::string decoded =
            out != nullptr ? std::string(out, static_cast<std::size_t>(length)) : std::string();
        curl_free(out);
        return decoded;
    };
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further "&", find() gives npos and min() turns it into the text's end; start
        // then becomes size + 1 and the loop stops. Empty stretches are skipped, so "a=1&&b" gives
        // a with "1" and b with "".
        const std::size_t end = std::min(text.find('&', start), text.size());
        const std::string pair = text.substr(start, end - start);
        if (!pair.empty()) {
            // Only the first "=" splits the pair: "k=a=b" has the value "a=b".
            const std::size_t eq = pair.find('=');
            pairs.emplace_back(decode(pair.substr(0, eq)),
                               eq == std::string::npos ? "" : decode(pair.substr(eq + 1)));
        }
        start = end + 1;
    }
    return pairs;
}

std::string HttpClient::addressForLog(const std::string& url) {
    std::string out = url.substr(0, url.find_first_of("?#"));
    // Drop any user:password@ part of the authority.
    std::size_t scheme = out.find("://");
    std::size_t authority = scheme == std::string::npos ? 0 : scheme + 3;
    std::size_t pathStart = out.find('/', authority);
    std::size_t at = out.rfind('@', pathStart == std::string::npos ? out.size() : pathStart);
    if (at != std::string::npos && at >= authority) {
        out.erase(authority, at + 1 - authority);
    }
    return out;
}

// Only prepares and registers the transfer; bytes move when poll() next runs, so done is never
// called from inside send().
HttpClient::RequestId HttpClient::send(HttpRequest request, DoneFn done, ProgressFn uploadProgress) {
    auto t = std::make_unique<Transfer>();
    t->client = this;
    t->id = nextId_++;
    t->done = std::move(done);
    t->progress = std::move(uploadProgress);
    t->timeoutMs = request.idleTimeoutMs;
    t->lastActivityMs = app_.nowMs();
    t->logAddress = addressForLog(request.url);
    t->post = request.method == HttpMethod::Post;
    t->easy = curl_easy_init();
    CURL* e = t->easy;

    std::string url = request.url;
    if (request.method == HttpMethod::Get && !request.form.empty()) {
        // A query already in the address is extended, not replaced: "/p?a=1" with b=2 becomes
        // "/p?a=1&b=2".
        url += (url.find('?') == std::string::npos ? "?" : "&") + encodeForm(request.form);
    }
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, hop by hop, so that each hop is checked before it is dialled.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caBlob_.empty()) {
        // NOCOPY makes the handle read caBlob_ in place. That holds because the string is filled
        // in the constructor and not changed afterwards, and the destructor frees the transfers
        // before members go.
        curl_blob blob{caBlob_.data(), caBlob_.size(), CURL_BLOB_NOCOPY};
        curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
    }
    // Keeps libcurl from using signals, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    t->sink = {&t->response.body, request.maxBodyBytes};
    if (request.maxBodyBytes != 0) {
        // Lets libcurl give up as soon as the reply announces a length past the cap; onBody()
        // counts the bytes that really arrive and so covers replies without a length.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    }
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t->sink);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    // Lets poll() get from a finished easy handle back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());

    for (const auto& [name, value] : request.headers) {
        t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
    }
    if (request.method == HttpMethod::Post) {
        if (request.upload) {
            t->mime = curl_mime_init(e);
            for (const auto& [name, value] : request.form) {
                curl_mimepart* part = curl_mime_addpart(t->mime);
                curl_mime_name(part, name.c_str());
                curl_mime_data(part, value.data(), value.size());
            }
            const HttpUpload& up = *request.upload;
            curl_mimepart* part = curl_mime_addpart(t->mime);
            curl_mime_name(part, up.fieldName.c_str());
            if (!up.file.empty()) {
                // The file is read while the transfer runs, so it must stay in place until then;
                // curl_mime_data() copies its bytes at once.
                curl_mime_filedata(part, up.file.c_str());
            } else {
                curl_mime_data(part, reinterpret_cast<const char*>(up.bytes.data()), up.bytes.size());
            }
            // Has to follow curl_mime_filedata(), which sets the part's file name from the local
            // path; this call replaces it with the requested one.
            curl_mime_filename(part, up.fileName.c_str());
            curl_mime_type(part, up.contentType.c_str());
            curl_easy_setopt(e, CURLOPT_MIMEPOST, t->mime);
        } else {
            t->postBody = encodeForm(request.form);
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->postBody.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.c_str());
        }
    }
    if (t->headers != nullptr) {
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    }

    RequestId id = t->id;
    curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
    transfers_.emplace(id, std::move(t));
    return id;
}

// libcurl calls this also when nothing has moved, so only a changed counter renews the idle clock.
// It just records numbers: user callbacks wait for poll(), as they may cancel the very transfer
// libcurl is working on. Returning 0 lets the transfer go on.
int HttpClient::onProgress(void* self, std::int64_t, std::int64_t dlNow, std::int64_t ulTotal,
                           std::int64_t ulNow) {
    auto* t = static_cast<Transfer*>(self);
    if (dlNow != t->lastDown || ulNow != t->lastUp) {
        t->lastActivityMs = t->client->app_.nowMs();
        if (ulNow != t->lastUp && t->progress) {
            t->progressPending = true;
        }
        t->lastDown = dlNow;
        t->lastUp = ulNow;
    }
    t->upNow = static_cast<std::uint64_t>(ulNow);
    t->upTotal = static_cast<std::uint64_t>(ulTotal);
    return 0;
}

void HttpClient::poll() {
    if (transfers_.empty()) {
        return;
    }
    int running = 0;
    curl_multi_perform(static_cast<CURLM*>(multi_), &running);

    struct Ended {
        RequestId id;
        HttpResponse response;
    };
    std::vector<Ended> ended;
    // Hops are followed after the message loop, because follow() takes the handle off the multi
    // handle and a message's data does not survive that. The raw pointers stay valid, as no
    // callback runs in between.
    std::vector<std::pair<Transfer*, std::string>> hops;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        if (msg->data.result == CURLE_OK) {
            if (std::string target = redirectTarget(t->easy, status); !target.empty()) {
                hops.emplace_back(t, std::move(target));
                continue;
            }
        }
        HttpResponse r = std::move(t->response);
        r.status = static_cast<int>(status);
        // Comes first because libcurl reports a stop at the cap as a plain write error, which
        // would otherwise be named Network.
        if (t->sink.overCap) {
            r.error = HttpError::TooLarge;
            r.message = "more than " + std::to_string(t->sink.maxBytes) + " bytes";
        } else if (msg->data.result != CURLE_OK) {
            r.error = errorOf(msg->data.result);
            r.message = t->errorText[0] != '\0' ? t->errorText : curl_easy_strerror(msg->data.result);
        } else if (status >= 400) {
            r.error = HttpError::HttpStatus;
            r.message = "status " + std::to_string(status);
        }
        ended.push_back({t->id, std::move(r)});
    }
    for (auto& [t, target] : hops) {
        if (std::optional<HttpResponse> refused = follow(*t, target)) {
            ended.push_back({t->id, std::move(*refused)});
        }
    }
    const double now = app_.nowMs();
    for (auto& [transferId, t] : transfers_) {
        const RequestId id = transferId;  // a lambda may not capture a structured binding (clang 14)
        // A transfer that already ended this frame is passed over, so it cannot get a second
        // outcome. A hop just followed has a renewed lastActivityMs and starts its idle time
        // afresh.
        if (t->timeoutMs > 0 && now - t->lastActivityMs >= t->timeoutMs &&
            std::none_of(ended.begin(), ended.end(), [&](const Ended& e) { return e.id == id; })) {
            HttpResponse r;
            r.error = HttpError::Timeout;
            r.message = "no data for " + std::to_string(static_cast<long>(t->timeoutMs)) + " ms";
            ended.push_back({id, std::move(r)});
        }
    }

    // Numbers are copied out before any callback runs, since a callback that sends or cancels
    // would disturb a loop over transfers_. Progress goes out before the endings, so a last upload
    // step is reported ahead of done.
    std::vector<std::pair<RequestId, std::pair<std::uint64_t, std::uint64_t>>> progress;
    for (auto& [id, t] : transfers_) {
        if (t->progressPending) {
            t->progressPending = false;
            progress.push_back({id, {t->upNow, t->upTotal}});
        }
    }
    for (auto& [id, p] : progress) {
        auto it = transfers_.find(id);
        if (it != transfers_.end() && it->second->progress) {
            // A copy, because the callback may cancel its own request and so destroy the Transfer
            // holding the original.
            ProgressFn fn = it->second->progress;
            const auto [sent, total] = std::pair(p.first, p.second);
            guarded("HttpClient.progress", [&fn, sent = sent, total = total] { fn(sent, total); });
        }
    }
    for (Ended& e : ended) {
        auto it = transfers_.find(e.id);
        if (it != transfers_.end()) {  // a callback may have cancelled it
            finish(*it->second, std::move(e.response));
        }
    }
}

std::string HttpClient::redirectTarget(void* easy, long status) {
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308) {
        return {};
    }
    char* target = nullptr;
    // libcurl works out the absolute address from the Location header and keeps the string itself.
    // Without such a header it is null, and the 3xx reply is then delivered as an ordinary
    // response.
    curl_easy_getinfo(static_cast<CURL*>(easy), CURLINFO_REDIRECT_URL, &target);
    return target != nullptr ? target : "";
}

std::optional<HttpResponse> HttpClient::follow(Transfer& t, const std::string& target) {
    HttpResponse refused;
    refused.error = HttpError::Network;
    // Counts over the whole request: the fifth redirect is followed, the sixth is refused.
    if (++t.redirects > kMaxRedirects) {
        refused.message = "more than " + std::to_string(kMaxRedirects) + " redirects";
        return refused;
    }
    if (!SessionAddress::carriesKeys(target)) {
        refused.message = "redirect to " + addressForLog(target) + " refused: not https nor http on loopback";
        return refused;
    }
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    CURLM* multi = static_cast<CURLM*>(multi_);
    // A finished easy handle starts again only after being removed from the multi handle and added
    // anew; its other options stay set.
    curl_multi_remove_handle(multi, t.easy);
    // As browsers do: a 303, and a 301 or 302 after a POST, go on as a GET; 307 and 308 repeat the request.
    if (t.post && (status == 301 || status == 302 || status == 303)) {
        curl_easy_setopt(t.easy, CURLOPT_HTTPGET, 1L);
        t.post = false;
    }
    curl_easy_setopt(t.easy, CURLOPT_URL, target.c_str());
    // Drops the redirect reply's own body, so it neither mixes with the next one nor counts
    // towards the cap. The assignment leaves the body member where it is, so the sink's pointer
    // still fits.
    t.response = HttpResponse{};
    t.logAddress = addressForLog(target);
    t.lastActivityMs = app_.nowMs();
    t.lastDown = t.lastUp = 0;
    curl_multi_add_handle(multi, t.easy);
    return std::nullopt;
}

void HttpClient::finish(Transfer& t, HttpResponse response) {
    if (!response.ok()) {
        Log::warn(kTag, t.logAddress + ": " + httpErrorName(response.error) + " (" + response.message + ")");
    }
    // The callback is moved out and the transfer released before it is called, so that inside done
    // the id is already inactive and new requests can be started freely.
    DoneFn done = std::move(t.done);
    release(t);  // t is gone from here on
    if (done) {
        guarded("HttpClient.done", [&] { done(response); });
    }
}

// The easy handle goes first, as it refers to the mime parts and header list until it is cleaned
// up. The erase destroys t, so callers must not touch it afterwards.
void HttpClient::release(Transfer& t) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
    curl_easy_cleanup(t.easy);
    curl_mime_free(t.mime);
    curl_slist_free_all(t.headers);
    transfers_.erase(t.id);
}

void HttpClient::cancel(RequestId id) {
    auto it = transfers_.find(id);
    if (it != transfers_.end()) {
        release(*it->second);
    }
}

void HttpClient::cancelAll() {
    // Takes the first entry afresh each time, since release() erases it and would invalidate a
    // running iterator.
    while (!transfers_.empty()) {
        release(*transfers_.begin()->second);
    }
}

}  // namespace platform
