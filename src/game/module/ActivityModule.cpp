/*
 * Keeps the activity list and opens the built-in activities and the activity web pages. The list
 * comes in two steps: its XML is fetched, parsed in a queued task and stored under ACT_LIST, then
 * an HTTP reply adds the player's statuses and the same records are published under
 * ACT_LIST_DISPLAYING. `loading_` blocks a second request while one is out, and `session_`, raised
 * at each login, lets replies to an earlier login be dropped. Icons and popups are made on demand,
 * so handlers that did not just make one test for it first.
 */
#include "game/module/ActivityModule.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkEventTypes.h"
#include "framework/core/Record.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/IModel.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/service/IRemoteCacheService.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/JsonValue.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/module/TaskReporter.h"
#include "game/screens/component/WebWindow.h"
#include "game/screens/component/activity/ActivityDailySignInPopupPage.h"
#include "game/screens/component/activity/ActivityLoginRewardPopupPage.h"
#include "game/screens/component/activity/ActivityNewestPopupPage.h"
#include "game/screens/component/activity/ActivityPage.h"
#include "game/screens/component/activity/ActivityTaskPopupPage.h"
#include "game/screens/component/activity/ActivityWheelPopupPage.h"
#include "game/screens/component/activity/DailySignInIcon.h"
#include "game/screens/component/activity/NewestIcon.h"
#include "game/screens/component/activity/TaskIcon.h"
#include "game/screens/component/activity/WheelIcon.h"
#include "game/screens/component/main/MainMenuIds.h"
#include "game/screens/component/tutorial/TutorialPage.h"
#include "game/util/ValueReading.h"
#include "platform/app/Application.h"
#include "platform/ui/Control.h"

namespace game {

using framework::Value;

namespace {

// The store's tab of props, and its page in the main menu.
constexpr int STORE_PROPS_TAB = 1;

std::string text(const char* key) {
    return framework::Localization::getText(key).value_or("");
}

std::string lowered(std::string s) {
    // The parameter is unsigned because `tolower` is undefined for negative values, which the
    // bytes of UTF-8 text can be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// "1" as a text or the number 1.
bool isOne(const Value& value) {
    return ValueReading::textOf(value) == "1";
}

// The address with every "%XX" decoded; none when a "%" is not followed by two hex digits.
std::optional<std::string> percentDecoded(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text, so a trailing "%4" fails. The digit tests also
        // keep `stoi` below from throwing; "%28" gives 0x28, the character "(".
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            return std::nullopt;
        }
        out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return out;
}

// A null title key leaves the title empty.
ActivityVOPtr builtIn(const char* id, const char* titleKey) {
    auto vo = std::make_shared<ActivityVO>();
    vo->id = id;
    vo->title = titleKey ? text(titleKey) : "";
    vo->isSpecial = true;
    vo->show = "1";
    return vo;
}

// The one object of a built-in activity, made at the first call.
template <typename T>
std::shared_ptr<T>& ensure(std::shared_ptr<T>& slot) {
    if (!slot) {
        slot = std::make_shared<T>();
    }
    return slot;
}

}  // namespace

ActivityModule::ActivityModule() = default;

ActivityModule::~ActivityModule() {
    // Listeners were registered with `this` as their owner; one called after destruction would go
    // through a dangling pointer.
    framework::detachOwner(this);
    framework::TaskExecutor::instance().removeEnterframeCallbacksOf(this);
}

// [SECTION] Start and the built-in activities

void ActivityModule::initialize() {
    activityPage_ = std::make_shared<ActivityPage>();
    if (auto* bus = context()) {
        using Listener = framework::FrameworkContext::Listener;
        bus->addEventListener(CommandEventNames::USER_LOGGED_IN,
                              Listener(this, &ActivityModule::onUserLoggedIn));
        // Added after `onUserLoggedIn`, so at the first login it runs once the session has been
        // reset.
        bus->addEventListener(CommandEventNames::USER_LOGGED_IN,
                              Listener(this, &ActivityModule::onFirstUserLoggedIn));
        bus->addEventListener(CommandEventNames::ENTER_ACTIVITY_PAGE,
                              Listener(this, &ActivityModule::onEnterActivityPage));
        bus->addEventListener(CommandEventNames::PREPARE_ACTIVITY_PAGE,
                              Listener(this, &ActivityModule::onPrepareActivityPage));
        bus->addEventListener(CommandEventNames::OPEN_ACTIVITY_POP_UP,
                              Listener(this, &ActivityModule::onOpenActivityPopUp));
        bus->addEventListener(framework::FrameworkEventTypes::DAY_PASSED,
                              Listener(this, &ActivityModule::onDayPassed));
        bus->addEventListener(UIEventNames::SHOW_ACT_WHEEL, Listener(this, &ActivityModule::onShowActWheel));
        bus->addEventListener(UIEventNames::SHOW_ACT_DAILY_SIGN_IN,
                              Listener(this, &ActivityModule::onShowActDailySignIn));
        // Needed on both branches: the list stored at the end of this method takes the pointers
        // made here.
        buildStaticActivities();
        // Heard after the day's reset above: listeners of one event run in the order they were added.
        bus->addEventListener(framework::FrameworkEventTypes::DAY_PASSED,
                              Listener(this, &ActivityModule::onDayPassedSignIn));
    } else {
        buildStaticActivities();
    }
    TaskReporter::instance().initialize();
    // The task and login-reward activities are built too, but are not part of this list.
    model().setData(
        ModelKeys::ACT_LIST_IN_MAIN_PAGE,
        Value::list({Value(staticActNewest_), Value(staticActDailySignIn_), Value(staticActWheel_)}));
}

// Each icon factory returns the one icon held in its slot instead of a new one, so a completion
// mark set by this module reaches the icon already handed out. The lambdas capture `this`, so the
// records' callbacks must not be called once the module is gone.
void ActivityModule::buildStaticActivities() {
    staticActNewest_ = builtIn("static_1", "ACTIVITY.ACT_NEWEST_TITLE");
    staticActNewest_->iconFactory = [this]() -> std::shared_ptr<platform::DisplayObject> {
        return ensure(newestIcon_);
    };
    staticActNewest_->specialProc = [this](bool) { newestProc(); };

    staticActDailySignIn_ = builtIn("static_3", "ACTIVITY.ACT_DAILY_SIGN_IN_MAIN_TITLE");
    staticActDailySignIn_->iconFactory = [this]() -> std::shared_ptr<platform::DisplayObject> {
        ensureSignInIcon();
        return signInIcon_;
    };
    staticActDailySignIn_->specialProc = [this](bool) { dailySignInProc(); };

    staticActWheel_ = builtIn("static_2", "ACTIVITY.ACT_WHEEL_TITLE");
    staticActWheel_->iconFactory = [this]() -> std::shared_ptr<platform::DisplayObject> {
        ensureWheelIcon();
        return wheelIcon_;
    };
    staticActWheel_->specialProc = [this](bool) { wheelProc(); };

    staticActTask_ = builtIn("static_4", nullptr);
    staticActTask_->iconFactory = [this]() -> std::shared_ptr<platform::DisplayObject> {
        return ensure(taskIcon_);
    };
    staticActTask_->specialProc = [this](bool) { ensure(taskPopup_)->show(); };

    staticActLoginReward_ = builtIn("static_5", nullptr);
    staticActLoginReward_->specialProc = [this](bool) { ensure(loginRewardPopup_)->show(); };
}

void ActivityModule::ensureWheelIcon() {
    ensure(wheelIcon_);
}

void ActivityModule::ensureSignInIcon() {
    ensure(signInIcon_);
}

void ActivityModule::newestProc() {
    const Value hasAct = userData()["HasAct"];
    // `HasAct` means nothing new when it is absent, reads as zero (0 or "0") or is a blank text. A
    // text that is no number yields no value, which compares unequal to 0.0, so it opens the
    // popup.
    const bool none = hasAct.isNone() || ValueReading::numberOf(hasAct) == 0.0 ||
                      (hasAct.isText() && ActivityVO::trimmed(hasAct.asText()).empty());
    if (none) {
        context()->dispatchEventWith(UIEventNames::SHOW_TOP_TIP, false,
                                     Value::record({{"message", text("ACTIVITY.ACT_NEWEST_EMPTY")}}));
        return;
    }
    ensure(newestPopup_)->show();
}

void ActivityModule::dailySignInProc() {
    // The listener is added only when the popup is made; adding it at each call would stack up
    // handlers. The handler tests the icon because the popup can be opened before any icon was
    // asked for.
    if (!signInPopup_) {
        signInPopup_ = std::make_shared<ActivityDailySignInPopupPage>();
        signInPopup_->addEventListener(
            platform::Event::COMPLETE,
            [this](platform::Event&) {
                if (signInIcon_) {
                    signInIcon_->setIsCompleted(true);
                }
            },
            this);
    }
    signInPopup_->show();
}

// Built once like the sign-in popup. The mark set on completion stays until the day change or the
// next login sets it anew.
void ActivityModule::wheelProc() {
    if (!wheelPopup_) {
        wheelPopup_ = std::make_shared<ActivityWheelPopupPage>();
        wheelPopup_->addEventListener(
            platform::Event::COMPLETE,
            [this](platform::Event&) {
                if (wheelIcon_) {
                    wheelIcon_->setIsCompleted(true);
                }
            },
            this);
    }
    wheelPopup_->show();
}

// [SECTION] Login and the day change

void ActivityModule::onUserLoggedIn(const framework::BusEvent&) {
    // Raised before anything is requested, so replies still under way for the earlier login carry
    // an old number and are ignored. Those replies then no longer clear `loading_`, so it has to
    // be cleared here, or the new login could never load its list.
    ++session_;
    loading_ = false;
    // A parse already queued finds no document and ends without storing the earlier login's list.
    pendingXml_.reset();
    model().clearData(ModelKeys::ACT_LIST);
    model().clearData(ModelKeys::ACT_LIST_DISPLAYING);
    if (signInPopup_) {
        signInPopup_->clearDataCache();
    }
    if (wheelPopup_) {
        wheelPopup_->clearRewardHistory();
        // A spin cut off by the logout never hears its reply: stop it where it stands.
        wheelPopup_->stopAnimation();
    }
    // Must follow the clearing of ACT_LIST: with a list still stored and not expired, only the
    // statuses would be fetched again.
    cacheActivityXML();
    if (isOne(userData()["firstin"])) {
        // At a player's first login the daily check is handed to the tutorial as its callback
        // instead of running at once.
        auto tutorial = TutorialPage::create([this] { dailyFirstLoginCheck(); });
        tutorial_ = tutorial;
        tutorial->show();
    } else {
        dailyFirstLoginCheck();
    }
    ensureWheelIcon();
    // The wheel counts as used up until the reply tells otherwise; without an HTTP service it
    // stays so.
    wheelIcon_->setIsCompleted(true);
    requestWheelTimes();
    ensureSignInIcon();
    const Value user = userData();
    // The flag is accepted under two spellings. It marks the day's first login, so it is negated:
    // "1" leaves the sign-in icon not completed.
    signInIcon_->setIsCompleted(!(isOne(user["dailyfirstin"]) || isOne(user["dailyFirstin"])));
    TaskReporter::instance().userLoggedIn();
    TaskReporter::instance().report();
}

void ActivityModule::onFirstUserLoggedIn(const framework::BusEvent&) {
    if (auto* bus = context()) {
        // Removes itself so that later logins do not repeat the advance request. The listener is
        // built again from the same object and method to match the one added at the start.
        bus->removeEventListener(
            CommandEventNames::USER_LOGGED_IN,
            framework::FrameworkContext::Listener(this, &ActivityModule::onFirstUserLoggedIn));
    }
    ActivityTaskPopupPage::advanceRequest();
}

void ActivityModule::dailyFirstLoginCheck() {
    const Value user = userData();
    if (isOne(user["dailyfirstin"]) || isOne(user["dailyFirstin"])) {
        dailySignInProc();
    }
}

void ActivityModule::requestWheelTimes() {
    framework::IHttpService* http = httpService();
    if (!http) {
        return;
    }
    // Copied into the callbacks, so a reply that arrives after another login cannot change the new
    // player's icon.
    const int session = session_;
    const auto failed = [this, session] {
        if (session == session_ && wheelIcon_) {
            // With the count unknown after a failed request, the wheel is shown as still open.
            wheelIcon_->setIsCompleted(false);
        }
    };
    http->POST(
        Value::record({{"mod", "dazhuanpan"}, {"act", "GetCanPlayTimes"}}),
        [this, session](const std::string& reply) {
            if (session != session_ || !wheelIcon_) {
                return;
            }
            // Read as the wheel popup reads it, so that the icon and the popup agree ("2\n" is two).
            const double left = ActivityWheelPopupPage::spinsLeftOf(reply).value_or(0);
            // A reply without a readable count was turned into 0 above, so it marks the wheel as
            // completed, unlike a failed request.
            wheelIcon_->setIsCompleted(left == 0);
        },
        [failed](const Value&) { failed(); }, failed);
}

// Resets the daily marks and caches of whatever icons and popups exist. The session is not raised,
// so requests under way stay valid across midnight, and the activity list is kept.
void ActivityModule::onDayPassed(const framework::BusEvent&) {
    if (wheelIcon_) {
        wheelIcon_->setIsCompleted(false);
    }
    if (signInIcon_) {
        signInIcon_->setIsCompleted(false);
        signInIcon_->refreshDate();
    }
    if (signInPopup_) {
        // `onDayPassedSignIn` shows this popup for the same event, so yesterday's data has to be
        // gone by then.
        signInPopup_->clearDataCache();
    }
    if (wheelPopup_) {
        wheelPopup_->clearRewardHistory();
    }
    if (taskIcon_) {
        taskIcon_->resetDate();
    }
    TaskReporter::instance().dayPassed();
}

void ActivityModule::onDayPassedSignIn(const framework::BusEvent&) {
    dailySignInProc();
}

void ActivityModule::onShowActWheel(const framework::BusEvent&) {
    wheelProc();
}

void ActivityModule::onShowActDailySignIn(const framework::BusEvent&) {
    dailySignInProc();
}

// [SECTION] The activity list

void ActivityModule::onPrepareActivityPage(const framework::BusEvent& e) {
    // Cleared before the page is attached, so that it does not start with the list of an earlier
    // visit; ENTER_ACTIVITY_PAGE then starts the loading that fills it again.
    model().clearData(ModelKeys::ACT_LIST_DISPLAYING);
    if (auto container = e.data.as<platform::Control>()) {
        container->addChild(activityPage_);
    } else {
        logger().error("PREPARE_ACTIVITY_PAGE without a page container");
    }
}

void ActivityModule::onEnterActivityPage(const framework::BusEvent&) {
    cacheActivityXML();
}

// Milliseconds since the epoch. Without an application this is 0, so a stored list then does not
// expire.
double ActivityModule::now() const {
    platform::Application* app = platform::Application::current();
    return app ? app->clock().epochMs() : 0;
}

// Entry point of the loading chain, used at login and whenever the page is entered. It does
// nothing while a request is out, asks only for the statuses when the stored list is still fresh,
// and otherwise fetches the XML first.
void ActivityModule::cacheActivityXML() {
    if (loading_) {
        return;
    }
    // The list is still fresh at the exact moment of expiry: parsed at time t, it is used up to
    // and including t + CACHE_XML_MS.
    if (model().hasData(ModelKeys::ACT_LIST) && !(cacheXMLExpireTime_ < now())) {
        loadUserActivity();
        return;
    }
    framework::IRemoteCacheService* cache = remoteCacheService();
    // Checked before the list is cleared and the flag set, so a missing service leaves both
    // untouched and a later call can try again.
    if (!cache) {
        return;
    }
    model().clearData(ModelKeys::ACT_LIST);
    // Set before the request goes out: were the answer to come within the call itself, setting it
    // afterwards would leave the flag on for good.
    loading_ = true;
    const int session = session_;
    cache->cacheXML(
        ValueReading::textOf(userData()["ACT_ROOT"]),
        [this, session](const std::shared_ptr<pugi::xml_document>& xml) { onActivityXml(session, xml); },
        [this, session] { defaultErrorHandler(session); });
}

void ActivityModule::onActivityXml(int session, const std::shared_ptr<pugi::xml_document>& xml) {
    // This comes before any change of state, because a late answer must not clear the flag that
    // now belongs to a newer login's request.
    if (session != session_) {
        return;
    }
    // Cleared for failure and success alike; `loadUserActivity`, which follows the parse, gives up
    // while the flag is set.
    loading_ = false;
    if (!xml || !xml->document_element()) {
        logger().error("the activity list could not be read");
        defaultErrorHandler(session);
        return;
    }
    // The queued command takes no argument, so the document waits in this member, where a login
    // can withdraw it.
    pendingXml_ = xml;
    taskExecutor().addSimpleCommand(PARSE_TASK,
                                    framework::FrameCallback(this, &ActivityModule::parseActivityXml));
}

void ActivityModule::parseActivityXml() {
    // Taking the document empties the slot, so another queued parse would find nothing to do, and
    // the XML is released when this method ends.
    const std::shared_ptr<pugi::xml_document> xml = std::move(pendingXml_);
    pendingXml_.reset();
    if (!xml) {
        return;  // a login came in between
    }
    framework::List records;
    // Only direct children of the root named "a" become records, in document order; a root without
    // them gives an empty list.
    for (pugi::xml_node element : xml->document_element().children("a")) {
        records.emplace_back(std::make_shared<ActivityVO>(element));
    }
    model().setData(ModelKeys::ACT_LIST, Value(std::move(records)));
    // The lifetime counts from the parse, not from the request.
    cacheXMLExpireTime_ = now() + CACHE_XML_MS;
    loadUserActivity();
}

// Second half of the chain: asks for the player's statuses, with ACT_LIST already stored. It uses
// the same flag as the XML request, so the two never run at once.
void ActivityModule::loadUserActivity() {
    if (loading_) {
        return;
    }
    framework::IHttpService* http = httpService();
    if (!http) {
        return;
    }
    loading_ = true;
    model().clearData(ModelKeys::ACT_LIST_DISPLAYING);
    const int session = session_;
    http->POST(
        Value::record({{"mod", "mobileact"}, {"act", "get"}}),
        [this, session](const framework::HttpReply& reply) {
            refreshUserActivityStatusResult(session, reply);
        },
        [this, session](const Value&) { defaultErrorHandler(session); },
        [this, session] { defaultErrorHandler(session); });
}

// The list holds ids as text while the reply may send either kind, so id "12" matches both "12"
// and the number 12. Texts must be equal character by character, so "012" does not match "12";
// other kinds of value match nothing.
bool ActivityModule::sameId(const std::string& id, const Value& actid) {
    if (actid.isText()) {
        return actid.asText() == id;
    }
    if (actid.isNumber()) {
        const std::optional<double> number = ValueReading::numberOf(Value(id));
        return number && *number == actid.asNumber();
    }
    return false;
}

// Joins the reply's statuses to the stored list by id. The records are changed in place through
// their shared pointers, so ACT_LIST and ACT_LIST_DISPLAYING refer to the same objects.
void ActivityModule::refreshUserActivityStatusResult(int session, const framework::HttpReply& reply) {
    if (session != session_) {
        return;
    }
    loading_ = false;
    const Value list = model().getData(ModelKeys::ACT_LIST);
    std::vector<Value> entries;
    if (const std::optional<Value>& parsed = reply.json()) {
        if (const auto items = parsed->asList()) {
            entries.assign(items->begin(), items->end());
        } else if (const auto fields = parsed->asRecord()) {
            // The reply may also be an object instead of an array; its field names are ignored,
            // since each entry carries its own `actid`.
            for (const auto& [name, value] : fields->fields()) {
                entries.push_back(value);
            }
        }
    } else {
        logger().error("the activity statuses are no JSON; the list keeps the statuses it had");
    }
    if (const auto records = list.asList()) {
        for (const Value& item : *records) {
            const ActivityVOPtr record = item.as<ActivityVO>();
            if (!record) {
                continue;
            }
            // The first entry with the id wins, and entries that are not objects are passed over
            // before their fields are read.
            const auto entry = std::find_if(entries.begin(), entries.end(), [&record](const Value& e) {
                return e.isRecord() && sameId(record->id, e["actid"]);
            });
            if (entry == entries.end()) {
                // A record the reply does not mention keeps the count, target and status it had.
                continue;
            }
            // NaN keeps an absent count apart from a real 0.
            record->count = ValueReading::numberOf((*entry)["count"]).value_or(std::nan(""));
            record->target = ValueReading::numberOf((*entry)["target"]).value_or(std::nan(""));
            record->status = ValueReading::textOf((*entry)["status"]);
        }
    }
    // Published even after an unreadable reply, so the page gets its list and does not stay empty.
    model().setData(ModelKeys::ACT_LIST_DISPLAYING, list);
}

// Ends either request after a failure. It stores a message text where a list normally stands, so
// readers of ACT_LIST_DISPLAYING must tell the two apart. ACT_LIST is not touched, so after a
// failed status request the next visit need not fetch a fresh XML again.
void ActivityModule::defaultErrorHandler(int session) {
    if (session != session_) {
        return;
    }
    loading_ = false;
    model().setData(ModelKeys::ACT_LIST_DISPLAYING, text("COMMON.PHP_REQUEST_ERROR_MSG"));
}

// [SECTION] Activity pages in the web window

void ActivityModule::onOpenActivityPopUp(const framework::BusEvent& e) {
    const ActivityVOPtr vo = e.data.as<ActivityVO>();
    if (!vo) {
        return;
    }
    // A size of 0 is one the XML did not give: the window then takes the stage less its margin.
    const auto pixels = [](std::int32_t units) -> std::optional<double> {
        return units > 0 ? std::optional<double>(framework::layoutScale(units)) : std::nullopt;
    };
    WebWindow::instance().openAndGo(vo->url, true, pixels(vo->width), pixels(vo->height), {OPEN_VIP_SENTINEL},
                                    [this](WebWindow& window, const std::string& location) {
                                        return locationChangeCallback(window, location);
                                    });
}

// Returns false for a location handled here and true for any other. The search runs on a
// lower-case copy, so the sentinels themselves must be in lower case.
bool ActivityModule::locationChangeCallback(WebWindow&, const std::string& location) {
    const std::string low = lowered(location);
    if (low.find(MISSION_CHANGE_SENTINEL) != std::string::npos) {
        // Passes the location as it came, because lowering it would change the JSON keys, such as
        // `newStatus`, and the message.
        onMissionChange(location);
        return false;
    }
    if (low.find(OPEN_VIP_SENTINEL) != std::string::npos) {
        // The tab is set before the page is entered, since it applies to the next entry; in the
        // reverse order the store would open without it.
        context()->dispatchEventWith(CommandEventNames::STORE_SET_NEXT_ENTER_SUB_PAGE, false,
                                     STORE_PROPS_TAB);
        context()->dispatchEventWith(UIEventNames::ENTER_SUB_PAGE, false, MainMenuIds::STORE_PAGE);
        return false;
    }
    return true;
}

// Reads a notice that a page passes as JSON in parentheses within the location.
// "%28%7B%22id%22%3A7%7D%29" decodes to `({"id":7})`, and the parser gets the part between the
// first "(" and the next ")".
void ActivityModule::onMissionChange(const std::string& location) {
    const std::optional<std::string> decoded = percentDecoded(location);
    const std::size_t open = decoded ? decoded->find('(') : std::string::npos;
    // `open` is npos after a failed decoding too, and `close` then takes it over, so `decoded` is
    // read only when it holds a text.
    const std::size_t close = open == std::string::npos ? open : decoded->find(')', open + 1);
    const std::optional<Value> notice =
        close == std::string::npos ? std::nullopt
                                   : framework::JsonValue::parse(decoded->substr(open + 1, close - open - 1));
    if (!notice || !notice->isRecord()) {
        logger().error("a mission change that cannot be read is ignored");
        return;
    }
    if (const auto records = model().getData(ModelKeys::ACT_LIST).asList()) {
        for (const Value& item : *records) {
            const ActivityVOPtr record = item.as<ActivityVO>();
            if (!record || !sameId(record->id, (*notice)["id"])) {
                continue;
            }
            const std::string status = ValueReading::textOf((*notice)["newStatus"]);
            if (record->status != status) {
                record->status = status;
                // Writing to the record does not go through the Model, so the displayed list's
                // observers are told explicitly, and only when the status really changed.
                model().notifyDataChange(ModelKeys::ACT_LIST_DISPLAYING);
            }
            break;
        }
    }
    // Shown even when no stored record has the notice's id or its status was already the same.
    const std::string message = ValueReading::textOf((*notice)["message"]);
    if (!message.empty()) {
        context()->dispatchEventWith(UIEventNames::SHOW_TOP_TIP, false,
                                     Value::record({{"message", message}}));
    }
}

}  // namespace game
