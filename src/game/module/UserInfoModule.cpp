/*
 * Runs the user-info page by turning bus events and tab taps into web requests and turning the
 * replies into Model entries. Each load first clears its entry, then the reply callback fills it
 * with data or, on failure, with a text. Achievements are merged with a table from the language
 * file and published some frames later. Statistics are kept twice, as the full reply and as the
 * part for the chosen time scope, so a scope change needs no new request. Initialization has to
 * come before the events, since the handlers use the pages unchecked.
 */
#include "game/module/UserInfoModule.h"

#include <string>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/localization/XmlResource.h"
#include "framework/core/model/IModel.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/module/GloryList.h"
#include "game/module/StatisticsGroups.h"
#include "game/screens/component/main/BottomTabMenuGroup.h"
#include "game/screens/component/main/MainMenuIds.h"
#include "game/screens/component/userinfo/GloryPage.h"
#include "game/screens/component/userinfo/GloryRowRenderer.h"
#include "game/screens/component/userinfo/StatisticsPage.h"
#include "game/screens/component/userinfo/UserInfoPage.h"
#include "game/util/UserDataUtil.h"
#include "platform/ui/Control.h"

namespace game {
namespace {

using framework::Value;

// A missing key gives an empty text rather than a failure.
std::string text(const std::string& key) {
    return framework::Localization::getText(key).value_or("");
}

// Frames between the achievements reply and the publication of its counts and of its rows.
constexpr int kGloryCountsDelayFrames = 2;
// One frame more than the counts, so the rows are published after them.
constexpr int kGloryListDelayFrames = 3;

}  // namespace

UserInfoModule::UserInfoModule() = default;

UserInfoModule::~UserInfoModule() {
    *alive_ = false;
    framework::detachOwner(this);
    // The registered callback holds a plain pointer to this module, so an empty one takes its
    // place before the module goes.
    BottomTabMenuGroup::registerTabCategoryCallback(MainMenuIds::USER_INFO_PAGE, {});
}

void UserInfoModule::initialize() {
    // The pages are made before any listener is added, because the login and prepare handlers call
    // into them without a null check.
    userInfoPage_ = std::make_shared<UserInfoPage>();
    gloryPage_ = std::make_shared<GloryPage>();
    statPage_ = std::make_shared<StatisticsPage>();
    if (auto* bus = context()) {
        using L = framework::FrameworkContext::Listener;
        bus->addEventListener(CommandEventNames::PREPARE_USERINFO_PAGE, L(this, &UserInfoModule::onPrepare));
        bus->addEventListener(CommandEventNames::ENTER_USERINFO_PAGE, L(this, &UserInfoModule::onEnter));
        bus->addEventListener(CommandEventNames::MODIFY_USER_INFO,
                              L(this, &UserInfoModule::onModifyUserInfo));
        bus->addEventListener(CommandEventNames::USER_STAT_TIME_SCOPE_CHANGE,
                              L(this, &UserInfoModule::onStatTimescopeChange));
        bus->addEventListener(CommandEventNames::USER_LOGGED_IN, L(this, &UserInfoModule::onUserLoggedIn));
    }
    BottomTabMenuGroup::registerTabCategoryCallback(MainMenuIds::USER_INFO_PAGE,
                                                    [this](int tab) { onTabChange(tab); });
}

// The callbacks are member pointers, so each load names its two handlers and the lifetime check is
// written once here. Without an HTTP service neither handler runs, and an entry the caller has
// cleared stays empty.
void UserInfoModule::post(const Value& params, void (UserInfoModule::*onReply)(const framework::HttpReply&),
                          void (UserInfoModule::*onFailure)()) {
    framework::IHttpService* http = httpService();
    if (!http) {
        return;
    }
    // The request must not keep the module alive, so it holds only a weak pointer; the plain this
    // is used only after lock() has succeeded.
    std::weak_ptr<bool> alive = alive_;
    auto failed = [this, alive, onFailure] {
        if (alive.lock() && onFailure) {
            (this->*onFailure)();
        }
    };
    http->POST(
        params,
        [this, alive, onReply](const framework::HttpReply& reply) {
            if (alive.lock() && onReply) {
                (this->*onReply)(reply);
            }
        },
        [failed](const Value&) { failed(); }, failed);
}

// [SECTION] Page events and tabs

void UserInfoModule::onUserLoggedIn(const framework::BusEvent&) {
    // These entries belong to the account that was logged in before and must not show up under the
    // new one.
    for (const char* key : {ModelKeys::USER_STAT_INFO, ModelKeys::USER_DETAIL_INFO,
                            ModelKeys::USER_GLORY_INFO, ModelKeys::USER_GLORY_LIST}) {
        model().clearData(key);
    }
    // The page gets these settings only here, so they have to be in the Model before the login
    // event is sent.
    userInfoPage_->setHeadImageEditable(model().getData(ModelKeys::HEAD_IMAGE_EDITABLE).asFlag());
    userInfoPage_->setNickEditable(model().getData(ModelKeys::NICK_EDITABLE).asFlag());
    userInfoPage_->setOrvelaSupported(model().getData(ModelKeys::STORE_SUPPORT_ORVELA).asFlag());
    // This list belongs to the renderer class, not to a page object, so ids left from the previous
    // account would otherwise stay in it.
    GloryRowRenderer::drawingGloryIds().clear();
}

// Only places the page; the request waits for onEnter. The tab index goes back to the details
// because that is the view added here, and onTabChange compares against it.
void UserInfoModule::onPrepare(const framework::BusEvent& e) {
    model().clearData(ModelKeys::USER_DETAIL_INFO);
    currentTabIndex_ = TAB_DETAIL;
    auto container = e.data.as<platform::Control>();
    // Held weakly, because the container is not this module's to keep. When it is gone, a tab
    // change still loads its data but shows nothing.
    page_ = container;
    // The flag works once: it is read, then cleared below, so the next opening does not start in
    // edit mode unless it is set again. It also has no effect when the head image may not be
    // edited.
    const bool flag = model().getData(ModelKeys::USER_INFO_EDIT_FLAG).asFlag();
    userInfoPage_->setEditing(flag && userInfoPage_->headImageEditable());
    model().clearData(ModelKeys::USER_INFO_EDIT_FLAG);
    if (container) {
        container->addChild(userInfoPage_);
    } else {
        logger().error("PREPARE_USERINFO_PAGE without a page container");
    }
}

void UserInfoModule::onEnter(const framework::BusEvent&) {
    loadUserDetailInfo();
}

void UserInfoModule::onTabChange(int tabIdx) {
    // A tap on the open tab neither reloads nor rebuilds the view. Leaving a tab and coming back
    // does both.
    if (tabIdx == currentTabIndex_) {
        return;
    }
    auto container = page_.lock();
    if (container) {
        // The old view goes first, so the container holds one tab at a time. For an unknown index
        // nothing is added afterwards and the page stays empty until a known tab is chosen.
        container->removeChildren();
    }
    std::shared_ptr<platform::Control> view;
    switch (tabIdx) {
        case TAB_DETAIL:
            // Coming back to the details ends an edit that was open when the tab was left.
            userInfoPage_->setEditing(false);
            loadUserDetailInfo();
            view = userInfoPage_;
            break;
        case TAB_GLORY:
            loadGloryIfNeeded();
            view = gloryPage_;
            break;
        case TAB_STAT:
            loadStatIfNeeded();
            view = statPage_;
            break;
        default:
            break;
    }
    if (container && view) {
        container->addChild(view);
    }
    currentTabIndex_ = tabIdx;
}

// [SECTION] Details

void UserInfoModule::loadUserDetailInfo() {
    // Clearing first keeps the details of the previous visit from standing in for the new ones
    // while the request runs.
    model().clearData(ModelKeys::USER_DETAIL_INFO);
    post(Value::record({{"mod", "user"}, {"act", "main"}}), &UserInfoModule::loadUserDetailInfoCallback,
         &UserInfoModule::loadUserDetailInfoFailed);
}

void UserInfoModule::loadUserDetailInfoCallback(const framework::HttpReply& reply) {
    const auto& parsed = reply.json();
    // Valid JSON that is not an object, such as a bare number, is treated like a network failure,
    // so readers of the entry find either a record or the text "error".
    if (!parsed || !parsed->isRecord()) {
        logger().error("the profile details reply is no JSON object");
        loadUserDetailInfoFailed();
        return;
    }
    model().setData(ModelKeys::USER_DETAIL_INFO, *parsed);
}

// Used for edits instead of loadUserDetailInfoFailed, which would also replace the loaded details
// with "error".
void UserInfoModule::badNetworkNotice() {
    badNetworkHandler();
}

void UserInfoModule::loadUserDetailInfoFailed() {
    badNetworkHandler();
    model().setData(ModelKeys::USER_DETAIL_INFO, "error");
}

// [SECTION] Profile edit

void UserInfoModule::onModifyUserInfo(const framework::BusEvent& e) {
    if (e.data.isNone()) {
        return;
    }
    const Value user = userData();
    Value form = Value::record({{"mod", "user"}, {"act", "modifyInfo"}});
    bool changed = false;
    // One row per editable value: its name in the event, in the user record and in the request.
    // The picture arrives as "img", is kept as "s_picture" and is sent as "pic"; the sex is sent
    // as "s".
    struct Edit {
        const char* given;
        const char* field;
        const char* variable;
    };
    for (const Edit& edit :
         {Edit{"nick", "nick", "nick"}, Edit{"sex", "sex", "s"}, Edit{"img", "s_picture", "pic"}}) {
        const Value& value = e.data[edit.given];
        // Skips a value that is missing, empty or the same as the record's. An event with a new
        // nick and an empty sex therefore sends the nick alone, and one without any real change
        // sends nothing. Without a user record every value is skipped.
        if (!value.isText() || value.asText().empty() || !user.isRecord() ||
            value.asText() == UserDataUtil::text(user[edit.field])) {
            continue;
        }
        user.set(edit.field, value.asText());
        form.set(edit.variable, value.asText());
        changed = true;
    }
    if (changed) {
        // The reply is not read: the record keeps the new values whatever the server says. A failure is told.
        post(form, nullptr, &UserInfoModule::badNetworkNotice);
    }
}

// [SECTION] Achievements

void UserInfoModule::loadGloryIfNeeded() {
    model().clearData(ModelKeys::USER_GLORY_INFO);
    model().clearData(ModelKeys::USER_GLORY_LIST);
    post(Value::record({{"mod", "user"}, {"act", "GetUserChengJiu"}}), &UserInfoModule::loadUserGloryCallback,
         &UserInfoModule::defaultGloryErrorHandler);
}

void UserInfoModule::loadUserGloryCallback(const framework::HttpReply& reply) {
    const auto& records = reply.json();
    const auto table = framework::Localization::getXml("XML_RESOURCE.GLORY_LIST");
    // Both sources are needed: the reply and the table from the language file. Either one missing
    // ends in the same error text, and the log tells which it was.
    if (!records || !table || !table->hasXml()) {
        logger().error(!records ? "the achievements reply is no JSON"
                                : "the language file has no achievement table");
        defaultGloryErrorHandler();
        return;
    }
    GloryList::Groups groups;
    GloryList::Counts counts;
    GloryList::build(table->xml(), *records, groups, counts);
    // Turned into Values here because the callbacks run frames later, when the local groups and
    // counts no longer exist; each callback keeps its own Value.
    const Value countsValue = GloryList::countsValue(counts);
    const Value groupsValue = GloryList::groupsValue(groups);
    std::weak_ptr<bool> alive = alive_;
    taskExecutor().callLater(framework::FrameCallback(this,
                                                      [this, alive, countsValue] {
                                                          // The module may go during the wait, so the check is
                                                          // made when the callback runs, not when it is
                                                          // queued.
                                                          if (alive.lock()) {
                                                              model().setData(ModelKeys::USER_GLORY_INFO,
                                                                              countsValue);
                                                          }
                                                      }),
                             kGloryCountsDelayFrames);
    taskExecutor().callLater(framework::FrameCallback(this,
                                                      [this, alive, groupsValue] {
                                                          if (alive.lock()) {
                                                              model().setData(ModelKeys::USER_GLORY_LIST,
                                                                              groupsValue);
                                                          }
                                                      }),
                             kGloryListDelayFrames);
}

// The text goes into the entry that otherwise holds the rows, so its readers must expect either
// form. The counts entry stays cleared.
void UserInfoModule::defaultGloryErrorHandler() {
    model().setData(ModelKeys::USER_GLORY_LIST, text("COMMON.PHP_REQUEST_ERROR_MSG"));
}

// [SECTION] Statistics

void UserInfoModule::loadStatIfNeeded() {
    model().clearData(ModelKeys::USER_STAT_INFO);
    model().clearData(ModelKeys::USER_STAT_INFO_DISPLAYING);
    post(Value::record({{"mod", "user"}, {"act", "getPokerStat"}}), &UserInfoModule::loadStatCallback,
         &UserInfoModule::defaultStatErrorHandler);
}

void UserInfoModule::loadStatCallback(const framework::HttpReply& reply) {
    const auto& parsed = reply.json();
    // A JSON null is a failure, but a plain 0 is let through, since setStatData reads it as "no
    // statistics".
    if (!parsed || parsed->isNone()) {
        logger().error("the statistics reply is no JSON");
        defaultStatErrorHandler();
        return;
    }
    // The full reply is kept so that onStatTimescopeChange can show another scope from it.
    model().setData(ModelKeys::USER_STAT_INFO, *parsed);
    setStatData(*parsed, statTimescopeSelectedIndex_);
}

void UserInfoModule::defaultStatErrorHandler() {
    model().setData(ModelKeys::USER_STAT_INFO_DISPLAYING, text("COMMON.PHP_REQUEST_ERROR_MSG"));
}

void UserInfoModule::onStatTimescopeChange(const framework::BusEvent& e) {
    // Remembered even while no reply is there: loadStatCallback uses the index when the data
    // arrives. An event without a number selects scope 0.
    statTimescopeSelectedIndex_ = static_cast<int>(e.data.asInteger(0));
    if (model().hasData(ModelKeys::USER_STAT_INFO)) {
        setStatData(model().getData(ModelKeys::USER_STAT_INFO), statTimescopeSelectedIndex_);
    }
}

void UserInfoModule::setStatData(const Value& userStatInfo, int statTimescopeSelectedIndex) {
    // An account without statistics can be answered with the number 0 or the text "0" in place of
    // a record.
    const bool noStatistics = (userStatInfo.isNumber() && userStatInfo.asNumber() == 0) ||
                              (userStatInfo.isText() && userStatInfo.asText() == "0");
    const std::string member = StatisticsGroups::scopeMember(statTimescopeSelectedIndex);
    if (!noStatistics && userStatInfo.isRecord() && !member.empty() && userStatInfo[member].isRecord()) {
        setStatWindowData(userStatInfo[member]);
        return;
    }
    // No statistics, or none for this scope: an empty list rather than a lasting spinner or another
    // scope's rows.
    model().setData(ModelKeys::USER_STAT_INFO_DISPLAYING, Value(framework::List{}));
}

// Returns the groups kept in the Model and creates them only when that entry holds no list.
// Nothing is emptied here; the values are set by the fill in setStatWindowData.
Value UserInfoModule::getClearedStatGroupData() {
    Value groups = model().getData(ModelKeys::USER_STAT_WINDOW_INFO);
    if (!groups.isList()) {
        groups = StatisticsGroups::create();
        model().setData(ModelKeys::USER_STAT_WINDOW_INFO, groups);
    }
    return groups;
}

void UserInfoModule::setStatWindowData(const Value& statData) {
    const Value groups = getClearedStatGroupData();
    // fill puts the values into these groups, so it has to run before they are published for
    // display.
    StatisticsGroups::fill(groups, statData);
    model().setData(ModelKeys::USER_STAT_INFO_DISPLAYING, groups);
}

}  // namespace game
