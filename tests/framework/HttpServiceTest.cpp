/*
 * Drives HttpService against a local test server while the test pumps the frames. Each test sends
 * requests, pumps until the callbacks have run, and then checks what they left in `seen`, in local
 * counters or in the log. Result callbacks and the server-stop listener append to the same `seen`,
 * so its order is the order of delivery. Results pass through the shared TaskExecutor queue, which
 * some tests hold up with a task of their own to let a time-out overtake a waiting reply or to fix
 * the order of two replies.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "framework/ServiceTestSupport.h"
#include "framework/core/FrameworkEventTypes.h"
#include "framework/core/service/impl/HttpService.h"
#include "framework/util/JsonValue.h"
#include "platform/app/WorkQueue.h"
#include "support/Pump.h"
#include "support/TestHttpServer.h"
#include "support/TestHttpsServer.h"

using namespace framework;

namespace {

// Members are destroyed in reverse order, so `http` goes before the platform in `s` that it was
// built on. Keep the declaration order when adding members.
struct HttpServiceTest : ::testing::Test {
    testsupport::TestHttpServer server;  // outlives the client, which closes its kept-alive connections first
    testsupport::ServiceScope s;
    HttpService http{s.platform};
    std::vector<std::string> seen;

    HttpServiceTest() {
        server.server().Get("/stop", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"uid":-100,"msg":"back at noon"})", "application/json");
        });
        // The uid is text with a leading space here, and the tests expect it to count as -100 all
        // the same.
        server.server().Get("/stopText", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"uid":" -100","msg":"later"})", "application/json");
        });
        server.server().Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"uid":7,"msg":"fine"})", "application/json");
        });
        // Carries the same uid as markup, to show that the stop is looked for in JSON only.
        server.server().Get("/xml", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<list uid=\"-100\"/>", "text/xml");
        });
        // A server stop too long to read in a frame.
        server.server().Get("/long", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(R"({"uid":-100,"msg":")" + req.get_param_value("msg") + R"(","pad":")" +
                                std::string(kLongReplyBytes, 'p') + "\"}",
                            "application/json");
        });
        // Writes into the list the result callbacks use, so that a stop raised before its result
        // would show up as a wrong order.
        s.context.addEventListener(
            FrameworkEventTypes::SERVER_STOP,
            {this, [this](const BusEvent& e) { seen.push_back("stop:" + e.data.asText()); }});
    }

    // The padding alone is four times what is read in a frame, so the reply is over that limit
    // whatever `msg` holds.
    static constexpr std::size_t kLongReplyBytes = 4 * HttpReply::READ_IN_FRAME_BYTES;

    // Notes a long reply by its message, and whether it came read.
    IHttpService::ResultFunc noteLongResult() {
        // Dereferences json() without a check, so this callback is only for replies that are JSON
        // objects.
        return [this](const HttpReply& reply) {
            seen.push_back(std::string(reply.isRead() ? "read " : "unread ") +
                           "long:" + (*reply.json())["msg"].asText());
        };
    }
    IHttpService::ResultFunc noteResult() {
        return [this](const std::string& text) { seen.push_back("result:" + text); };
    }
    bool pump(const std::function<bool()>& done, double ms = 60000) {
        return testsupport::pumpUntil(s.headless, done, ms);
    }
    // Moving this clock lets a test pass a time limit at once, without waiting for it.
    platform::ManualClock& clock() { return s.headless.driver.backend().manualClock(); }
};

// The expected strings list the merged parameters in name order. The first request sends uid=7 in
// place of the default 5; the second one shows uid=5 again, so the override did not change the
// stored defaults.
TEST_F(HttpServiceTest, DefaultParametersGoWithEveryRequestAndACallOverridesThemForItselfOnly) {
    http.addDefaultParams("mtkey", "k1");
    http.addDefaultParams("uid", "5");
    http.addDefaultParams("mtkey", "k2");  // replaces
    http.POST_URL(server.url("/form"),
                  Value::record({{"mod", "user"}, {"uid", 7}, {"nick", "a b&c=d"}, {"on", true}}),
                  noteResult());
    // Each request is awaited before the next is sent, so the indexes 0 to 2 of `seen` match the
    // order of the calls.
    ASSERT_TRUE(pump([&] { return seen.size() == 1; }));
    http.setDefaultURL(server.url("/echo"));
    // The amount is a double beyond the 32-bit range and has to go out as plain digits, with
    // neither exponent nor fraction.
    http.GET(Value::record({{"money", 1234567890123.0}}), noteResult());
    ASSERT_TRUE(pump([&] { return seen.size() == 2; }));
    http.GET_URL(server.url("/header"), Value::record({{"name", "Connection"}}), noteResult());
    ASSERT_TRUE(pump([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen[0], "result:POST mod=user&mtkey=k2&nick=a b&c=d&on=true&uid=7");
    EXPECT_EQ(seen[1], "result:GET money=1234567890123&mtkey=k2&uid=5");
    EXPECT_EQ(seen[2], "result:keep-alive");
    EXPECT_EQ(http.getDefaultParams().at("uid"), "5");
    http.clearDefaultParams();
    EXPECT_TRUE(http.getDefaultParams().empty());
    EXPECT_EQ(http.activeRequestNum(), 0);
    EXPECT_FALSE(s.scope.log->contains("k2")) << "session keys never reach the log";
}

// The two stop replies must give the result first and the stop second. The same /stop without a
// result callback must give nothing at all.
TEST_F(HttpServiceTest, ServerStopIsRaisedAfterTheResultOnlyForJsonUidMinus100WithAResultCallback) {
    struct Case {
        const char* path;
        bool withResult;
        std::vector<std::string> expected;
    } cases[] = {
        {"/stop", true, {R"(result:{"uid":-100,"msg":"back at noon"})", "stop:back at noon"}},
        {"/stopText", true, {R"(result:{"uid":" -100","msg":"later"})", "stop:later"}},
        {"/stop", false, {}},
        {"/ok", true, {R"(result:{"uid":7,"msg":"fine"})"}},
        {"/xml", true, {R"(result:<list uid="-100"/>)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.withResult ? " with result" : " without result"));
        seen.clear();
        http.GET_URL(server.url(c.path), Value(), c.withResult ? noteResult() : IHttpService::ResultFunc());
        // `seen` is compared right after this without another frame, so a request has to stay
        // active until its result and stop have been delivered.
        ASSERT_TRUE(pump([&] { return http.activeRequestNum() == 0; }));
        EXPECT_EQ(seen, c.expected);
    }
}

// All three requests run out of time at 200 ms while their replies need 700 ms, and they differ
// only in their callbacks: with both, only the time-out one runs; with an error callback alone,
// that one gets none; with neither, nothing happens.
TEST_F(HttpServiceTest, TimeOutBeatsALateReplyAndEachRequestReportsOneOutcome) {
    http.setTimeout(200);
    int timeouts = 0;
    std::vector<Value> errors;
    http.GET_URL(
        server.url("/slow"), Value::record({{"ms", 700}}), noteResult(),
        [&](const Value& e) { errors.push_back(e); }, [&] { ++timeouts; });
    // Without a time-out callback the error callback hears of it, with none.
    http.GET_URL(server.url("/slow"), Value::record({{"ms", 700}}), noteResult(),
                 [&](const Value& e) { errors.push_back(e); });
    http.GET_URL(server.url("/slow"), Value::record({{"ms", 700}}));  // no callbacks: ends quietly
    ASSERT_TRUE(pump([&] { return http.activeRequestNum() == 0; }));
    EXPECT_EQ(timeouts, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].isNone());
    // The condition is never true, so this pumps for the full 800 ms, which takes the requests
    // past the 700 ms of their replies.
    pump([] { return false; }, 800);  // the late replies come and go unheard
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(errors.size(), 1u);
}

// Keeps the task queue busy: each step moves the app clock past the frame's task budget.
struct BusyTask : ITask {
    platform::ManualClock& clock;
    // Set by the test. Until then the task stays unfinished and whatever was queued after it
    // waits.
    bool done = false;
    explicit BusyTask(platform::ManualClock& c) : clock(c) {}
    void execute() override { clock.advance(20); }
    bool isFinished() const override { return done; }
    std::string name() const override { return "busy"; }
};

// A reply that has arrived but not been delivered can still time out. The time-out callback must
// then be the only one to run.
TEST_F(HttpServiceTest, ATimeOutWhileTheResultWaitsInTheQueueWinsAndNoServerStopFollows) {
    for (const char* path : {"/stop", "/long"}) {  // a short reply, and one a worker reads
        SCOPED_TRACE(path);
        auto busy = std::make_shared<BusyTask>(clock());
        TaskExecutor::instance().addTask(busy);
        // After this frame the busy task is running and no longer counted as queued, so the count
        // of 1 awaited below is the reply's own task.
        s.headless.app.runFrame();
        int timeouts = 0;
        http.GET_URL(server.url(path), Value(), noteResult(), {}, [&] { ++timeouts; });
        ASSERT_TRUE(pump([] { return TaskExecutor::instance().queuedTaskCount() == 1; }))
            << "the result waits behind the busy task";
        // Jumps past the request's time limit in one step while the busy task still keeps the
        // result back.
        clock().advance(20000);
        s.headless.app.runFrame();
        EXPECT_EQ(timeouts, 1);
        // With the queue released, a result or stop that survived the time-out would be delivered
        // within the next three frames and show in `seen`.
        busy->done = true;
        s.headless.driver.advanceFrames(3);
        EXPECT_EQ(TaskExecutor::instance().queuedTaskCount(), 0u) << "nothing is left to block the queue";
        EXPECT_TRUE(seen.empty()) << "neither the result nor the server stop";
    }
}

// A reply longer than a frame's share is read by a worker while its task holds its place in the queue: the
// results keep the order in which the replies completed, the long one is read once and never on the frame
// thread, and its server stop follows its result.
TEST_F(HttpServiceTest, ALongReplyIsReadOffTheFrameThreadAndKeepsItsPlaceAmongTheReplies) {
    auto busy = std::make_shared<BusyTask>(clock());
    TaskExecutor::instance().addTask(busy);  // holds the queue while both replies come in
    s.headless.app.runFrame();               // busy runs: the queue behind it is empty
    // Both counters run on across tests, so the starting values are kept and only the differences
    // are checked.
    const long worksBefore = s.platform.replyReader().worksRun();
    const std::size_t parsedBefore = JsonValue::parsedOnThisThread().bytes;
    http.GET_URL(server.url("/long"), Value::record({{"msg", "first"}}), noteLongResult());
    // The second request is sent only once the long reply has its task in the queue. That fixes
    // the order of completion, so the short reply cannot get ahead.
    ASSERT_TRUE(pump([] { return TaskExecutor::instance().queuedTaskCount() == 1; }));
    http.GET_URL(server.url("/ok"), Value(), noteResult());
    ASSERT_TRUE(pump([] { return TaskExecutor::instance().queuedTaskCount() == 2; }));
    busy->done = true;
    ASSERT_TRUE(pump([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"read long:first", "stop:first",
                                              R"(result:{"uid":7,"msg":"fine"})"}));
    // Exactly one more work means that the short reply was not handed to the worker either.
    EXPECT_EQ(s.platform.replyReader().worksRun(), worksBefore + 1) << "one reading, on the worker";
    // The long reply has more bytes than its padding, so parsing it on this thread would push the
    // difference over kLongReplyBytes.
    EXPECT_LT(JsonValue::parsedOnThisThread().bytes - parsedBefore, kLongReplyBytes)
        << "the frame thread parsed the short reply only";
}

// The first round asks for errors and the second does not. Both must leave no request active as
// soon as the call returns.
TEST_F(HttpServiceTest, CancelAllEndsEveryRequestWithOrWithoutErrors) {
    std::vector<Value> errors;
    for (int i = 0; i < 3; ++i) {
        http.GET_URL(server.url("/slow"), Value::record({{"ms", 800}}), noteResult(),
                     [&](const Value& e) { errors.push_back(e); });
    }
    EXPECT_EQ(http.activeRequestNum(), 3);
    // The error callbacks run inside this call: the three errors are checked with no frame pumped
    // in between.
    http.cancelAllRequest(true);
    EXPECT_EQ(http.activeRequestNum(), 0);
    ASSERT_EQ(errors.size(), 3u);
    for (const Value& e : errors) {
        EXPECT_TRUE(e.isNone());
    }
    for (int i = 0; i < 2; ++i) {
        http.GET_URL(
            server.url("/slow"), Value::record({{"ms", 300}}), noteResult(),
            [&](const Value& e) { errors.push_back(e); }, [&] { seen.push_back("timeout"); });
    }
    http.cancelAllRequest();
    EXPECT_EQ(http.activeRequestNum(), 0);
    // Pumps beyond the 300 ms the second round's replies take, so that a late result, error or
    // time-out would be noticed.
    pump([] { return false; }, 500);
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_TRUE(seen.empty());
}

// Covers a refused connection, an HTTP status 500 and a server whose certificate the client does
// not accept. The first two count as connection failures in the analytics; the last is a
// securityError and does not.
TEST_F(HttpServiceTest, TransferFailuresReachTheErrorCallbackAndIoErrorsAreCounted) {
    auto untrusted = std::make_unique<testsupport::TestHttpsServer>();
    struct Case {
        std::string url;
        const char* type;
        int connectionFailed;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(testsupport::refusedPort()) + "/x?mtkey=secret", "ioError", 1},
        {server.url("/status?code=500"), "ioError", 1},
        {untrusted->url("/echo"), "securityError", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The count expected below is per case, so the calls of the case before must go.
        s.analytics->calls.clear();
        Value error;
        bool called = false;
        // `called` is set before the throw, so the pump below still ends. The exception has to be
        // caught by the service, and the request must be closed in spite of it.
        http.POST_URL(c.url, Value::record({{"skey", "s3cret"}}), noteResult(), [&](const Value& e) {
            error = e;
            called = true;
            throw std::runtime_error("a failing callback is only logged");
        });
        ASSERT_TRUE(pump([&] { return called; }));
        EXPECT_EQ(error["type"].asText(), c.type);
        EXPECT_EQ(s.analytics->count("event:EVT_CONNECTION_FAILED"), c.connectionFailed);
        EXPECT_EQ(http.activeRequestNum(), 0);
    }
    EXPECT_TRUE(seen.empty());
    // One value was in a URL's query and the other among the posted parameters; neither may appear
    // in a log line.
    EXPECT_FALSE(s.scope.log->contains("secret"));
    EXPECT_FALSE(s.scope.log->contains("s3cret"));
    EXPECT_TRUE(s.scope.log->contains("a failing callback is only logged"));
}

TEST_F(HttpServiceTest, AReplyPastTheCapRunsTheErrorCallbackAndNeverTheResult) {
    // A login-sized reply with one huge text, sent chunked so that no length warns the client.
    constexpr std::size_t tooBig = HttpService::DEFAULT_MAX_REPLY_BYTES + 1;
    server.server().Get("/huge", [](const httplib::Request&, httplib::Response& res) {
        // `sent` lives in the mutable lambda and carries the progress from one call of the
        // provider to the next.
        res.set_chunked_content_provider(
            "application/json", [sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                if (sent >= tooBig) {
                    sink.done();
                    return true;
                }
                // The first chunk opens a JSON text and the following ones add 64 KiB each. The
                // text is never closed, because the cap is passed before its end matters.
                const std::string chunk =
                    sent == 0 ? std::string(R"({"uid":7,"title":")") : std::string(65536, 't');
                sent += chunk.size();
                // Once the client has hung up, write fails, and returning that false ends the
                // transfer.
                return sink.write(chunk.data(), chunk.size());
            });
    });
    // One byte more than the cap of 1000 set below.
    server.server().Get("/kilo", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(1001, 'k'), "text/plain");
    });
    // Zero stands for leaving the default cap in place and is never passed to the service. It has
    // to come first, since the smaller cap stays set on `http`.
    for (std::size_t cap : {std::size_t{0}, std::size_t{1000}}) {
        SCOPED_TRACE(cap);
        if (cap != 0) {
            http.setMaxReplyBytes(cap);  // the setting: a smaller cap catches a reply the default lets by
        }
        Value error;
        bool called = false;
        http.GET_URL(server.url(cap == 0 ? "/huge" : "/kilo"), Value(), noteResult(), [&](const Value& e) {
            error = e;
            called = true;
        });
        ASSERT_TRUE(pump([&] { return called; }, 20000));
        EXPECT_EQ(error["type"].asText(), "ioError");
        EXPECT_EQ(error["message"].asText(), "reply too large");
        EXPECT_EQ(http.activeRequestNum(), 0);
    }
    EXPECT_TRUE(seen.empty());
}

}  // namespace
