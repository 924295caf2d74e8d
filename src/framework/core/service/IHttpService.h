#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "framework/core/Value.h"
#include "framework/core/service/HttpReply.h"
#include "framework/core/service/IService.h"

namespace framework {

// The contract of the HTTP service: form requests to the web CGI with the default parameters, a time-out and
// replies handled in the frame loop. Each request reports at most one outcome through its callbacks.
class IHttpService : public IService {
  public:
    // The reply, its body read once (HttpReply), run as a task of the TaskExecutor in the order the replies
    // completed.
    using ResultFunc = std::function<void(const HttpReply& reply)>;
    // The failure: a record {type, status, message} for a transfer failure, none for a forced cancel or a
    // time-out reported as an error.
    using ErrorFunc = std::function<void(const Value& event)>;
    using TimeoutFunc = std::function<void()>;
    using Params = std::map<std::string, std::string>;

    // The address of GET and POST.
    virtual void setDefaultURL(const std::string& url) = 0;
    // Milliseconds; applies to requests started afterwards.
    virtual void setTimeout(int milliseconds) = 0;
    // The cap on a reply body, in bytes, for requests started afterwards; a longer reply fails as a transfer
    // failure (error callback, message "reply too large").
    virtual void setMaxReplyBytes(std::size_t bytes) = 0;
    virtual int activeRequestNum() const = 0;
    virtual void addDefaultParams(const std::string& key, const std::string& value) = 0;
    virtual void clearDefaultParams() = 0;
    // The service's own table (not a copy); copy it before changing it.
    virtual Params& getDefaultParams() = 0;

    // `params` is a record (none for no parameters of the call's own): numbers go in plain decimal, flags as
    // "true" / "false", texts as they are.
    virtual void GET(const Value& params, ResultFunc result = {}, ErrorFunc error = {},
                     TimeoutFunc timeout = {}) = 0;
    virtual void POST(const Value& params, ResultFunc result = {}, ErrorFunc error = {},
                      TimeoutFunc timeout = {}) = 0;
    virtual void GET_URL(const std::string& url, const Value& params, ResultFunc result = {},
                         ErrorFunc error = {}, TimeoutFunc timeout = {}) = 0;
    virtual void POST_URL(const std::string& url, const Value& params, ResultFunc result = {},
                          ErrorFunc error = {}, TimeoutFunc timeout = {}) = 0;
    // Cancels every request in flight, oldest first; with `forceError` each error callback is told.
    virtual void cancelAllRequest(bool forceError = false) = 0;
};

}  // namespace framework
