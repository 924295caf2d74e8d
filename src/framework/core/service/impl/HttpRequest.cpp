/*
 * Carries one form request from sending to its outcome. The start method hands the transfer to the
 * HTTP client and arms a timer; onComplete sorts the response into time-out, failure or reply, and
 * a reply passes through the task executor to onResultTask, which calls the result callback and
 * may then announce a server stop. Once dispose has set ended_, later arrivals are ignored. The
 * transfer and the timer hold weak pointers while queued replies hold strong ones, so the request
 * must be owned by a shared_ptr before it starts.
 */
#include "framework/core/service/impl/HttpRequest.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkEventTypes.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/service/impl/HttpReplyTask.h"
#include "framework/core/service/impl/HttpService.h"
#include "framework/core/service/impl/PlatformServices.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/AnalysisUtil.h"
#include "framework/util/Logger.h"
#include "framework/util/NumberText.h"
#include "platform/app/Application.h"
#include "platform/app/WorkQueue.h"
#include "platform/net/HttpClient.h"
#include "platform/net/SessionAddress.h"
#include "platform/util/Guard.h"

namespace framework {
namespace {

// Whether a reply is a server stop: JSON with `uid` -100, as a number or a text that reads as it.
bool isServerStop(const HttpReply& reply) {
    const std::optional<Value>& json = reply.json();
    if (!json || !json->isRecord()) {
        return false;
    }
    const Value& uid = (*json)["uid"];
    if (uid.isNumber()) {
        return uid.asNumber() == -100;
    }
    if (uid.isText()) {
        const std::string& text = uid.asText();
        const char* begin = text.c_str();
        char* end = nullptr;
        // The whole text must be the number, blanks around it aside: "-100" and " -1e2 " match,
        // "-100x" does not.
        const double number = std::strtod(begin, &end);
        while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) {
            ++end;
        }
        return end != begin && *end == '\0' && number == -100;
    }
    return false;
}

// Whether the variables carry the session: a non-empty `mtkey`, `skey` or `uid`.
bool carriesSession(const IHttpService::Params& params) {
    for (const char* key : {"mtkey", "skey", "uid"}) {
        const auto it = params.find(key);
        // An empty value does not count, so a default such as an empty `skey` does not tie the
        // request to the allowed addresses.
        if (it != params.end() && !it->second.empty()) {
            return true;
        }
    }
    return false;
}

// The stop's message: a text as it stands, a number in its decimal form, nothing when absent or null.
Value messageOf(const HttpReply& reply) {
    // Call this only after isServerStop has returned true: that is what guarantees the JSON is
    // present and a record.
    const Value& msg = (*reply.json())["msg"];
    if (msg.isNone() || msg.isText()) {
        return msg;
    }
    if (msg.isNumber()) {
        return shortestDecimal(msg.asNumber());
    }
    return msg.toString();
}

}  // namespace

HttpRequest::HttpRequest(HttpService& service, PlatformServices& platform, platform::HttpMethod method,
                         std::string url, IHttpService::Params params, IHttpService::ResultFunc result,
                         IHttpService::ErrorFunc error, IHttpService::TimeoutFunc timeout, int timeoutMs,
                         ILogger& logger)
    : service_(&service),
      platform_(platform),
      method_(method),
      url_(std::move(url)),
      params_(std::move(params)),
      resultFunc_(std::move(result)),
      errorFunc_(std::move(error)),
      timeoutFunc_(std::move(timeout)),
      timeoutMs_(timeoutMs),
      logger_(logger) {}

HttpRequest::~HttpRequest() = default;

void HttpRequest::start() {
    std::weak_ptr<HttpRequest> weak = weak_from_this();
    if (carriesSession(params_) && !platform::SessionAddress::carriesKeys(url_)) {
        // Reported in a later frame, as a transfer failure would be.
        logger_.error("session keys go only to https or to http on loopback; nothing sent to",
                      platform::HttpClient::addressForLog(url_));
        // The refusal borrows the time-out's timer, which is free because this path returns before
        // arming it. Disposing of the request in the meantime stops the report too.
        timeoutId_.setTimeout(platform_.app().timers(), 0, [weak] {
            if (auto self = weak.lock()) {
                self->reportError("securityError", "refused");
            }
        });
        return;
    }
    platform::HttpRequest request;
    request.method = method_;
    request.url = url_;
    for (const auto& [name, value] : params_) {
        request.form.emplace_back(name, value);
    }
    request.headers.emplace_back("Connection", "keep-alive");
    // Two limits run side by side. With 20000 the transport gives up after that long idle, while
    // the timer below counts from the start, so a reply that trickles in steadily still times out.
    // Zero or less passes 0 here and arms no timer.
    request.idleTimeoutMs = timeoutMs_ > 0 ? timeoutMs_ : 0;
    request.maxBodyBytes = service_ ? service_->maxReplyBytes() : HttpService::DEFAULT_MAX_REPLY_BYTES;
    loader_ = platform_.http().send(std::move(request), [weak](const platform::HttpResponse& response) {
        if (auto self = weak.lock()) {
            self->onComplete(response);
        }
    });
    if (timeoutMs_ > 0) {
        timeoutId_.setTimeout(platform_.app().timers(), timeoutMs_, [weak] {
            if (auto self = weak.lock()) {
                self->onTimer();
            }
        });
    }
}

// Reads the address and variables, which dispose empties, so it must be called while the request
// is live.
std::string HttpRequest::taskName() const {
    return "HttpRequestResponseHandler(" + url_ + nlohmann::json(params_).dump() + ")";
}

void HttpRequest::onComplete(const platform::HttpResponse& response) {
    // The transfer is over, so its id is forgotten before dispose or cancel could try to cancel
    // it.
    loader_ = 0;
    if (ended_) {
        return;
    }
    if (!response.ok()) {
        if (response.error == platform::HttpError::Timeout) {
            onTimer();  // the transport's idle time-out: the request ran out of time
        } else {
            onFailure(response);
        }
        return;
    }
    // With no result callback the reply is dropped unread, so a server stop inside it is not
    // announced.
    if (!resultFunc_) {
        dispose();
        return;
    }
    // Keeps the request alive until its queued task has run. The timer stays armed meanwhile, so a
    // time-out can still overtake a waiting reply, and onResultTask then does nothing.
    auto self = shared_from_this();
    auto reply = std::make_shared<HttpReply>(response.text());
    if (reply->text().size() <= HttpReply::READ_IN_FRAME_BYTES) {
        TaskExecutor::instance().addSimpleCommand(taskName(),
                                                  TaskFunction(this,
                                                               [self, reply](const TaskArguments&) {
                                                                   reply->read();
                                                                   self->onResultTask(*reply);
                                                               }),
                                                  false);
        return;
    }
    // A long reply is read on a worker while its task holds the reply's place in the queue.
    auto task = std::make_shared<HttpReplyTask>(
        taskName(), [self, reply] { self->onResultTask(*reply); }, [self] { return !self->ended_; });
    // The worker and the task share the reply, so it outlives whichever finishes first. If the
    // request ends during the read, the task stops waiting and its delivery falls through at the
    // ended_ test.
    platform_.replyReader().post([reply] { reply->read(); }, [task] { task->markRead(); });
    TaskExecutor::instance().addTask(task);
}

void HttpRequest::onResultTask(const HttpReply& reply) {
    if (ended_) {
        return;
    }
    // Decided before the callback, which may change the reply's records it is handed.
    const bool serverStop = isServerStop(reply);
    const Value message = serverStop ? messageOf(reply) : Value();
    platform::guarded(
        "result callback", [&] { resultFunc_(reply); }, Logger::failureReport(logger_));
    if (ended_) {  // the result callback cancelled every request
        return;
    }
    // Disposed before the event goes out, so a listener that cancels all requests no longer finds
    // this one. The message was copied to a local and survives.
    dispose();
    if (serverStop) {
        logger_.info("the server has stopped");
        if (FrameworkContext* bus = FrameworkGlobal::context()) {
            bus->dispatchEventWith(FrameworkEventTypes::SERVER_STOP, false, message);
        }
    }
}

// A TLS failure becomes a "securityError" and sends no analysis event; other failures become an
// "ioError" and do. Time-outs are taken out earlier, in onComplete.
void HttpRequest::onFailure(const platform::HttpResponse& response) {
    const bool security = response.error == platform::HttpError::Tls;
    if (!security) {
        AnalysisUtil::onEvent("EVT_CONNECTION_FAILED");
    }
    logger_.error(security ? "security error" : "io error", platform::httpErrorName(response.error),
                  platform::HttpClient::addressForLog(url_));
    reportError(security ? "securityError" : "ioError", platform::httpErrorName(response.error),
                response.status);
}

void HttpRequest::reportError(const char* type, const std::string& message, int status) {
    if (ended_) {
        return;
    }
    if (errorFunc_) {
        const Value event = Value::record({{"type", type}, {"status", status}, {"message", message}});
        const double started = platform_.app().nowMs();
        // Called through a copy, because the callback may cancel this request, and dispose would
        // then empty the member while it runs.
        auto error = errorFunc_;
        platform::guarded(
            "error callback", [&] { error(event); }, Logger::failureReport(logger_));
        logger_.debug("error callback took", platform_.app().nowMs() - started, "ms");
    }
    dispose();
}

// Reached from the timer and from the transport's idle time-out. With a time-out callback only
// that one is told; without it, cancel(true) calls the error callback with an empty value.
void HttpRequest::onTimer() {
    if (ended_) {
        return;
    }
    logger_.info("request timed out:", platform::HttpClient::addressForLog(url_));
    if (timeoutFunc_) {
        auto timeout = timeoutFunc_;
        platform::guarded(
            "timeout callback", [&] { timeout(); }, Logger::failureReport(logger_));
        cancel(false);
    } else {
        cancel(true);
    }
}

void HttpRequest::cancel(bool forceError) {
    if (ended_) {
        return;
    }
    if (loader_) {
        platform_.http().cancel(loader_);
        loader_ = 0;
    }
    // Copied before dispose drops it and called afterwards, so the callback meets a request that
    // has already ended and left the active list.
    auto error = errorFunc_;
    // Leaving the active list may release the last other owner; this pointer keeps the object
    // alive to the end of the method.
    auto keep = shared_from_this();
    dispose();
    if (forceError && error) {
        platform::guarded(
            "error callback", [&] { error(Value()); }, Logger::failureReport(logger_));
    }
}

void HttpRequest::dispose() {
    if (ended_) {
        return;
    }
    // Set before the clean-up, so a call that comes back in during it returns at once.
    ended_ = true;
    if (loader_) {
        platform_.http().cancel(loader_);
        loader_ = 0;
    }
    timeoutId_.cancel();
    resultFunc_ = {};
    errorFunc_ = {};
    timeoutFunc_ = {};
    url_.clear();
    params_.clear();
    if (service_) {
        // The link is cleared first and the call comes last: removeRequest may drop the last owner
        // and destroy this object, so no member may be touched after it.
        HttpService* service = service_;
        service_ = nullptr;
        service->removeRequest(this);
    }
}

}  // namespace framework
