/*
 * Sends analytics reports and login sessions to one of two back ends, with static methods that
 * share the single State returned by state(). A preferred back end wins in init; only when the
 * standard one is chosen are the login and logout handlers attached to the bus. The handlers open
 * and close the standard session, while onEvent passes each report on and adds the profile to
 * purchase and login events. Back ends belong in place before init, which does nothing more once
 * it has succeeded.
 */
#include "framework/util/AnalysisUtil.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/Record.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/SharedNames.h"
#include "framework/core/model/Model.h"
#include "framework/util/DesktopAnalyticsBackend.h"
#include "framework/util/Logger.h"

namespace framework {
namespace {

ILogger& logger() {
    static auto instance = Logger::getLogger<AnalysisUtil>();
    return *instance;
}

// A login-record field read as a whole number: numbers cut towards zero, texts that read as a number; else 0.
long long wholeNumber(const Value& value) {
    // The finite check comes before the cast because converting NaN or infinity to an integer is
    // undefined.
    if (value.isNumber()) {
        const double n = value.asNumber();
        return std::isfinite(n) ? static_cast<long long>(n) : 0;
    }
    if (value.isText()) {
        const char* begin = value.asText().c_str();
        char* end = nullptr;
        const double n = std::strtod(begin, &end);
        // A leading number is enough, so "12.9abc" gives 12; end stays at begin when the text
        // starts with no number. strtod also accepts "inf" and "nan", hence the finite check.
        return end != begin && std::isfinite(n) ? static_cast<long long>(n) : 0;
    }
    return 0;
}

std::string percentText(long long win, long long lose) {
    // The result is a fraction with two decimals: 3 wins and 1 loss give "0.75". With no games the
    // divisor becomes 1, so the text is "0.00".
    const long long sum = win + lose;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f",
                  static_cast<double>(win) / static_cast<double>(sum == 0 ? 1 : sum));
    return text;
}

const char* kUserData = SharedNames::USER_DATA;
const char* kFriendList = SharedNames::RANKING_LIST_INITIAL_FRIEND;

}  // namespace

AnalysisUtil::State& AnalysisUtil::state() {
    static State s{nullptr, std::make_shared<DesktopAnalyticsBackend>()};
    return s;
}

// init alone sets preferredFound, so the first preferred back end has to be set before it; a
// replacement after that is used from the next event.
void AnalysisUtil::setPreferredBackend(std::shared_ptr<IPreferredAnalytics> backend) {
    state().preferred = std::move(backend);
}

void AnalysisUtil::setStandardBackend(std::shared_ptr<IAnalyticsBackend> backend) {
    state().standard = std::move(backend);
}

void AnalysisUtil::reset(OrvelaInternal) {
    // The handlers come off the bus before the state is replaced, so that a login after the reset
    // no longer reaches them.
    if (FrameworkContext* bus = FrameworkGlobal::context()) {
        bus->removeEventListener(SharedNames::USER_LOGGED_IN, &AnalysisUtil::onUserLoggedIn);
        bus->removeEventListener(SharedNames::USER_LOGGED_OUT, &AnalysisUtil::onUserLoggedOut);
    }
    state() = State{nullptr, std::make_shared<DesktopAnalyticsBackend>()};
}

void AnalysisUtil::init() {
    State& s = state();
    // Only a successful run sets the flag, so after a failure init can be called again.
    if (s.initialized) {
        return;
    }
    if (s.preferred) {
        s.preferredFound = true;
        s.initialized = true;
        logger().info("analytics through the preferred back end");
        return;
    }
    logger().error("no preferred analytics back end in this edition");
    try {
        if (!s.standard) {
            logger().error("no standard analytics back end");
            return;
        }
        s.standardFound = true;
        if (!s.standard->isSupported()) {
            logger().error("the standard analytics back end is not supported here");
            return;
        }
        s.standard->setVersion(RuntimeInfo::instance().getConfigText("version"));
        if (FrameworkContext* bus = FrameworkGlobal::context()) {
            bus->addEventListener(SharedNames::USER_LOGGED_IN, &AnalysisUtil::onUserLoggedIn);
            bus->addEventListener(SharedNames::USER_LOGGED_OUT, &AnalysisUtil::onUserLoggedOut);
        }
        // Set last: an exception from the steps above leaves the flag false.
        s.initialized = true;
        logger().info("analytics through the standard back end");
    } catch (const std::exception& e) {
        logger().error("the standard analytics back end failed", e);
    }
}

void AnalysisUtil::onUserLoggedIn(const BusEvent&) {
    State& s = state();
    // The user comes from the model, not from the event, so the data must be stored there before
    // the login is announced.
    const Value user = Model::instance().getData(kUserData);
    if (!s.standard || user.isNone()) {
        return;
    }
    try {
        const Value& uid = user["uid"];
        // The uid may be a number or a text; the back end receives text either way. Id and gender
        // are set before the session starts, and a failure in either skips the start.
        s.standard->setUserId(uid.isNumber() ? std::to_string(uid.asInteger()) : uid.asText());
        s.standard->setGender(user["sex"].asText() == "f" ? IAnalyticsBackend::Gender::Female
                                                          : IAnalyticsBackend::Gender::Male);
        s.standard->startSession(RuntimeInfo::instance().getConfigText("FlurryAPIKey"));
    } catch (const std::exception& e) {
        logger().error("analytics session start failed", e);
    }
}

void AnalysisUtil::onUserLoggedOut(const BusEvent&) {
    State& s = state();
    if (!s.standard) {
        return;
    }
    try {
        s.standard->endSession();
    } catch (const std::exception& e) {
        logger().error("analytics session end failed", e);
    }
}

void AnalysisUtil::addProfileProperties(Record& p, const Value& user, const Value& friendList) {
    const Value& age = user["age"];
    p.set("age", age.isEmpty() ? Value(0) : age);
    p.set("sex", user["sex"]);
    // The first test catches a fraction such as 0.5, which wholeNumber would cut to 0; the second
    // covers a text such as "2".
    p.set("vip", user["vip"].asNumber() > 0 || wholeNumber(user["vip"]) > 0 ? "Y" : "N");
    p.set("money", user["money"]);
    p.set("level", user["level"]);
    p.set("bank_money", user["bank_money"]);
    p.set("orvela", user["orvela"]);
    const long long win = wholeNumber(user["win"]);
    const long long lose = wholeNumber(user["lose"]);
    p.set("win_pct", percentText(win, lose));
    p.set("mat_win_pct", percentText(wholeNumber(user["mwin"]), wholeNumber(user["mlose"])));
    p.set("ply_num", win + lose);
    p.set("friend_num", friendList.isNone() ? 0 : static_cast<double>(friendList.size()));
}

void AnalysisUtil::onEvent(const std::string& eventId, const std::optional<std::string>& label,
                           Value properties) {
    State& s = state();
    std::optional<std::string> callLabel = label;
    try {
        if (eventId == "EVT_PURCHASE" || eventId == "EVT_LOGIN_SUCCESS") {
            const Value user = Model::instance().getData(kUserData);
            if (!user.isNone()) {
                if (!properties.isRecord()) {
                    properties = Value::record();
                }
                auto record = properties.asRecord();
                if (callLabel) {
                    record->set("label", *callLabel);
                    // The label now travels inside the record. Clearing it keeps the preferred
                    // back end from getting it twice; without user data it stays a separate
                    // argument.
                    callLabel.reset();
                }
                addProfileProperties(*record, user, Model::instance().getData(kFriendList));
            }
        }
        // Until init has picked the preferred back end, events fall through to the standard one.
        if (s.preferredFound && s.preferred) {
            s.preferred->onEvent(eventId, callLabel, properties);
            return;
        }
        if (s.standard) {
            if (callLabel) {
                if (!properties.isRecord()) {
                    properties = Value::record();
                }
                // The standard back end has no label parameter, so a label still held here goes in
                // as a property.
                properties.asRecord()->set("label", *callLabel);
            }
            s.standard->logEvent(eventId, properties.isRecord() ? properties : Value());
        }
    } catch (const std::exception& e) {
        logger().error("analytics report dropped:", eventId, e);
    } catch (...) {
        logger().error("analytics report dropped:", eventId);
    }
}

}  // namespace framework
