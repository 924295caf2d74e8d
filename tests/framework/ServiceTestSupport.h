/*
 * Gives service tests a ready framework whose analytics calls can be read back as plain strings.
 * Constructing a ServiceScope builds the app and temporary folders, binds the task executor to
 * that app and installs the recorder as the standard back end. Tests then drive the services and
 * inspect the recorder through the scope. The executor and the analytics setting are global, so
 * two scopes alive at once would interfere.
 */
#pragma once

#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/service/impl/PlatformServices.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/AnalysisUtil.h"
#include "framework/util/IAnalyticsBackend.h"
#include "support/HeadlessApp.h"
#include "support/TempFolder.h"

namespace testsupport {

// An analytics back end that notes every call, as "name:argument".
class RecordingAnalytics : public framework::IAnalyticsBackend {
  public:
    explicit RecordingAnalytics(bool supported = true) : supported_(supported) {}
    bool isSupported() override { return supported_; }
    void setVersion(const std::string& v) override { calls.push_back("version:" + v); }
    void setUserId(const std::string& id) override { calls.push_back("user:" + id); }
    void setGender(Gender g) override { calls.push_back(g == Gender::Female ? "gender:f" : "gender:m"); }
    void startSession(const std::string& key) override { calls.push_back("start:" + key); }
    void endSession() override { calls.push_back("end"); }
    void logEvent(const std::string& id, const framework::Value& p) override {
        // Only events add to properties, so its entries line up with the "event:" entries of
        // calls, not with calls as a whole.
        calls.push_back("event:" + id);
        properties.push_back(p);
    }
    // Counts exact matches only: "event:" does not match "event:login".
    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) {
            n += c == call ? 1 : 0;
        }
        return n;
    }

    std::vector<std::string> calls;
    std::vector<framework::Value> properties;

  private:
    bool supported_;
};

// The framework on a headless app with the platform objects in a temporary folder: the bus, the task
// executor and a recording analytics back end.
struct ServiceScope {
    // Members are built in declaration order, whatever this list says. The platform object takes
    // the app and folder paths, so it has to stay declared after headless and temp.
    ServiceScope()
        : platform(headless.app,
                   framework::PlatformServices::Folders{temp / "app", temp / "storage", temp / "store"}) {
        // Only the app folder is created here; the storage and store paths are merely handed over.
        std::filesystem::create_directories(temp / "app");
        framework::TaskExecutor::instance().initialize(headless.app, framework::InternalTestAccess::key());
        framework::AnalysisUtil::setStandardBackend(analytics);
    }
    // This body runs before any member is destroyed, so the global analytics setting is reset
    // while the recorder and the app still exist.
    ~ServiceScope() { framework::AnalysisUtil::reset(framework::InternalTestAccess::key()); }

    FrameworkScope scope;
    TempFolder temp;
    HeadlessApp headless;
    framework::FrameworkContext context;
    // Shared with AnalysisUtil, and kept here so that tests can read the calls after they were
    // made.
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    framework::PlatformServices platform;
};

}  // namespace testsupport
