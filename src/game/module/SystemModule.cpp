/*
 * Runs the system page: puts the settings, help or feedback page into a container lent by the main
 * screen, and handles cache clearing, the vibration test and feedback. initialize creates the
 * pages, subscribes to the bus and the tab bar, then compares the stored version with the running
 * one. Preparing the page and choosing a tab both end in showTab. Feedback passes through a single
 * model entry, which is cleared, then holds either a list of records or an error text.
 */
#include "game/module/SystemModule.h"

#include <cmath>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/IModel.h"
#include "framework/core/service/ICommonNativeService.h"
#include "framework/core/service/ICookieService.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/ILogger.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/CookieKeys.h"
#include "game/model/FeedbackVO.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/main/BottomTabMenuGroup.h"
#include "game/screens/component/main/MainMenuIds.h"
#include "game/screens/component/system/FeedbackPage.h"
#include "game/screens/component/system/HelpPage.h"
#include "game/screens/component/system/SettingPage.h"
#include "platform/storage/FileSystem.h"
#include "platform/ui/Control.h"

namespace game {

using framework::Value;

namespace {

// A missing text falls back to its key, so the player sees something rather than an empty tip.
std::string textOf(const char* key) {
    return framework::Localization::getText(key).value_or(key);
}

}  // namespace

SystemModule::SystemModule() = default;

SystemModule::~SystemModule() {
    framework::detachOwner(this);
}

// The pages must exist before a listener or the tab callback can run, since showTab hands them to
// the container. Without a bus, the tab callback and the version check are still set up.
void SystemModule::initialize() {
    settingPage_ = std::make_shared<SettingPage>();
    helpPage_ = std::make_shared<HelpPage>();
    feedbackPage_ = std::make_shared<FeedbackPage>();
    if (auto* bus = context()) {
        using Listener = framework::FrameworkContext::Listener;
        bus->addEventListener(CommandEventNames::USER_LOGGED_IN,
                              Listener(this, &SystemModule::onUserLoggedIn));
        bus->addEventListener(CommandEventNames::PREPARE_SYSTEM_PAGE,
                              Listener(this, &SystemModule::onPrepare));
        bus->addEventListener(CommandEventNames::SYSTEM_SET_NEXT_ENTER_SUB_PAGE,
                              Listener(this, &SystemModule::onSetNextEnterSubPage));
        bus->addEventListener(CommandEventNames::SYSTEM_SHOCK_SWITCH_CHANGE,
                              Listener(this, &SystemModule::onShockSwitchChange));
        bus->addEventListener(CommandEventNames::SYSTEM_CLEAR_CACHE,
                              Listener(this, &SystemModule::onClearCacheAsked));
        bus->addEventListener(CommandEventNames::SEND_USER_FEEDBACK,
                              Listener(this, &SystemModule::onSendUserFeedback));
    }
    BottomTabMenuGroup::registerTabCategoryCallback(MainMenuIds::SYSTEM_PAGE,
                                                    [this](int index) { onTabChange(index); });
    checkInstalledVersion();
}

// Compares for equality only, so an older version clears the folder just as a newer one does, and
// so does a first start with no stored version. Without the cookie service nothing is cleared, as
// there is no stored version to compare with. A failed clearing is only logged, and with the
// cookie already written the next start does not repeat it.
void SystemModule::checkInstalledVersion() {
    framework::ICookieService* cookies = cookieService();
    if (cookies == nullptr) {
        logger().error("no cookie service: the installed version stays unchecked");
        return;
    }
    const std::string version = runtimeInfo().getConfigText("version");
    const std::optional<std::string> installed = cookies->readString(CookieKeys::INSTALLED_VERSION);
    if (installed && *installed == version) {
        return;
    }
    logger().info("a new version is installed:", version);
    // The cookie first: a clearing cut short by a crash is not repeated at every start.
    cookies->writeString(CookieKeys::INSTALLED_VERSION, version);
    onClearCache();
}

bool SystemModule::onClearCache() {
    const std::filesystem::path& folder = runtimeInfo().applicationStoragePath();
    if (folder.empty()) {
        return true;  // no storage folder: nothing to clear
    }
    logger().debug("clear cache directory -> ", folder.string());
    return clearStorageFolder(folder, logger());
}

bool SystemModule::clearStorageFolder(const std::filesystem::path& folder, framework::ILogger& logger) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Looks at the path itself without following a link: a storage folder that is a link counts as
    // no folder and is refused, so the link's target is not emptied.
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (!fs::exists(status)) {
        return true;
    }
    if (!fs::is_directory(status)) {
        logger.error("clear cache error:", "the storage folder is not a folder");
        return false;
    }
    // The paths are collected before anything is deleted, because whether a running directory
    // iterator notices removals is unspecified. A listing error therefore returns before the first
    // deletion.
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        entries.push_back(it->path());
    }
    if (ec) {
        logger.error("clear cache error:", ec.message());
        return false;
    }
    // Entries removed before a failure stay removed, so false can mean a partly emptied folder.
    for (const fs::path& entry : entries) {
        const platform::FileResult removed = platform::FileSystem::removeEntry(entry);
        if (!removed.ok) {
            logger.error("clear cache error:", entry.filename().string(), removed.error);
            return false;
        }
    }
    return true;
}

void SystemModule::onClearCacheAsked(const framework::BusEvent&) {
    const bool cleared = onClearCache();
    if (auto* bus = context()) {
        bus->dispatchEventWith(
            UIEventNames::SHOW_TOP_TIP, false,
            textOf(cleared ? "SETTING.CLEAR_CACHE_COMPLETE_MSG" : "SETTING.CLEAR_CACHE_FAIL_MSG"));
    }
}

// A new login starts without the feedback of the previous session.
void SystemModule::onUserLoggedIn(const framework::BusEvent&) {
    model().clearData(ModelKeys::USER_FEEDBACK_LIST);
}

// Accepts only the whole numbers 0 to 2; 1.5, 7, NaN or a text all become the settings tab. The
// stored value is thus never -1, which onPrepare reads as "nothing requested".
void SystemModule::onSetNextEnterSubPage(const framework::BusEvent& e) {
    const double tab = e.data.isNumber() ? e.data.asNumber() : 0;
    const bool known =
        std::isfinite(tab) && tab == std::floor(tab) && tab >= TAB_SETTING && tab <= TAB_FEEDBACK;
    nextEnterSubPage_ = known ? static_cast<int>(tab) : TAB_SETTING;
}

void SystemModule::onShockSwitchChange(const framework::BusEvent& e) {
    if (!e.data.asFlag()) {
        return;
    }
    if (const auto native = nativeService()) {
        native->vibrate(SHOCK_TEST_MS);
    }
}

void SystemModule::onPrepare(const framework::BusEvent& e) {
    const auto container = e.data.as<platform::Control>();
    if (!container) {
        logger().error("PREPARE_SYSTEM_PAGE without a page container");
        return;
    }
    page_ = container;
    if (nextEnterSubPage_ != -1) {
        const int tab = nextEnterSubPage_;
        // The request counts for one visit; the next one without a new request opens the settings
        // tab.
        nextEnterSubPage_ = -1;
        currentTabIndex_ = tab;
        showTab(tab);
        // The page shows the requested tab at once and the bar follows some frames later. If the
        // bar then reports the index that is already current, onTabChange ignores it.
        taskExecutor().callLater(
            framework::TaskFunction(
                this, [tab](const framework::TaskArguments&) { BottomTabMenuGroup::gotoTabOfInstance(tab); }),
            REQUESTED_TAB_FRAMES);
        return;
    }
    currentTabIndex_ = TAB_SETTING;
    showTab(TAB_SETTING);
}

// A repeated index returns early, which also avoids a second feedback load. Otherwise the old page
// must be removed first, since showTab only adds and two pages would share the container.
void SystemModule::onTabChange(int index) {
    if (index == currentTabIndex_) {
        return;
    }
    currentTabIndex_ = index;
    if (const auto container = page_.lock()) {
        container->removeChildren();
    }
    showTab(index);
}

// The container is held weakly, so a tab choice after the main screen has dropped it does nothing
// here, and no feedback is requested.
void SystemModule::showTab(int index) {
    const auto container = page_.lock();
    if (!container) {
        return;
    }
    switch (index) {
        case TAB_SETTING:
            container->addChild(settingPage_);
            break;
        case TAB_HELP:
            container->addChild(helpPage_);
            break;
        case TAB_FEEDBACK:
            // Cleared before the page is attached, so that an earlier list or error text is gone
            // while the load waits for its turn.
            model().clearData(ModelKeys::USER_FEEDBACK_LIST);
            container->addChild(feedbackPage_);
            taskExecutor().callLater(
                framework::TaskFunction(this,
                                        [this](const framework::TaskArguments&) { loadFeedbackList(); }),
                1);
            break;
        default:
            logger().error("no system tab", index);
    }
}

void SystemModule::loadFeedbackList() {
    model().clearData(ModelKeys::USER_FEEDBACK_LIST);
    framework::IHttpService* http = httpService();
    if (!http) {
        storeFeedbackFailure();
        return;
    }
    http->POST(
        Value::record({{"mod", "feedback"}, {"act", "getList"}}),
        [this](const framework::HttpReply& reply) { onFeedbackList(reply); },
        [this](const Value&) { storeFeedbackFailure(); }, [this] { storeFeedbackFailure(); });
}

// Only a reply that is no JSON object counts as a failure. An object whose "data" is missing or no
// list stores an empty list, and rows that are not objects are skipped: two objects and a number
// give two records.
void SystemModule::onFeedbackList(const framework::HttpReply& result) {
    const std::optional<Value>& reply = result.json();
    if (!reply || !reply->isRecord()) {
        // Not the list: say so instead of leaving the spinner turning until the next visit.
        logger().error("the feedback list is not a JSON object (", result.text().size(), "bytes)");
        storeFeedbackFailure();
        return;
    }
    framework::List records;
    const Value& rows = (*reply)["data"];
    for (std::size_t i = 0; rows.isList() && i < rows.size(); ++i) {
        if (rows[i].isRecord()) {
            records.emplace_back(FeedbackVO::fromRow(rows[i]));
        }
    }
    model().setData(ModelKeys::USER_FEEDBACK_LIST, Value(std::move(records)));
}

// Puts a text where the list would be, so readers of this entry must check its type, as
// onSendUserFeedback does.
void SystemModule::storeFeedbackFailure() {
    model().setData(ModelKeys::USER_FEEDBACK_LIST, textOf("COMMON.PHP_REQUEST_ERROR_MSG"));
}

// The new record is shown without waiting for the reply, and even when there is no HTTP service.
// Data that is not a text is sent and listed as an empty one.
void SystemModule::onSendUserFeedback(const framework::BusEvent& e) {
    const std::string text = e.data.isText() ? e.data.asText() : std::string();
    if (framework::IHttpService* http = httpService()) {
        // The player hears of a failed send; the record stays in the list until the next load.
        http->POST(
            Value::record({{"mod", "feedback"}, {"act", "set"}, {"content", text}}), {},
            [this](const Value&) { badNetworkHandler(); }, [this] { badNetworkHandler(); });
    }
    auto record = std::make_shared<FeedbackVO>();
    record->userFeedback = text;
    record->sendDate = std::time(nullptr);
    // Works on a copy of the list and stores it anew with the latest record first: A, B becomes
    // new, A, B. An error text or a cleared entry is replaced by a list of just this record.
    const Value current = model().getData(ModelKeys::USER_FEEDBACK_LIST);
    framework::List records;
    if (current.isList()) {
        records = *current.asList();
    }
    records.insert(records.begin(), Value(record));
    model().setData(ModelKeys::USER_FEEDBACK_LIST, Value(std::move(records)));
}

}  // namespace game
