#include "game/module/RankingModule.h"

#include <algorithm>
#include <cmath>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/IModel.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/IHttpService.h"
#include "game/events/CommandEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/main/BottomTabMenuGroup.h"
#include "game/screens/component/main/MainMenuIds.h"
#include "game/screens/component/ranking/RankingPage.h"
#include "game/util/Formatter.h"
#include "game/util/UserDataUtil.h"
#include "game/util/ValueReading.h"
#include "platform/ui/Control.h"

namespace game {

using framework::Value;

namespace {

// [SECTION] Reading reply records

std::optional<std::string> uidText(const Value& uid) {
    if (uid.isNone()) {
        return std::nullopt;
    }
    return UserDataUtil::text(uid);
}

std::string winPercentOf(const Value& win, const Value& lose) {
    const auto w = ValueReading::numberOf(win);
    const auto l = ValueReading::numberOf(lose);
    if (!w || !l || *w + *l == 0) {
        return "0";
    }
    return UserDataUtil::text(Value(std::trunc(*w * 100 / (*w + *l))));
}

Value listOf(const std::vector<RankingVOPtr>& rows) {
    framework::List items;
    items.reserve(rows.size());
    for (const auto& row : rows) {
        items.emplace_back(row);
    }
    return Value(std::move(items));
}

std::vector<RankingVOPtr> rowsOf(const std::vector<Value>& records) {
    std::vector<RankingVOPtr> rows;
    rows.reserve(records.size());
    for (const Value& record : records) {
        rows.push_back(RankingModule::rowOf(record));
    }
    return rows;
}

std::string text(const char* key) {
    return framework::Localization::getText(key).value_or("");
}

int wholeNumberOf(const Value& value) {
    const double number = ValueReading::numberOr(value, 0);
    return std::isfinite(number)
               ? static_cast<int>(std::clamp(std::trunc(number), -2147483648.0, 2147483647.0))
               : 0;
}

}  // namespace

RankingModule::RankingModule() = default;

RankingModule::~RankingModule() {
    framework::detachOwner(this);
    BottomTabMenuGroup::registerTabCategoryCallback(MainMenuIds::RANKING_PAGE, {});
}

void RankingModule::initialize() {
    page_ = std::make_shared<RankingPage>();
    if (auto* bus = context()) {
        using Listener = framework::FrameworkContext::Listener;
        bus->addEventListener(CommandEventNames::USER_LOGGED_IN,
                              Listener(this, &RankingModule::onUserLoggedIn));
        bus->addEventListener(CommandEventNames::PREPARE_RANKING_PAGE,
                              Listener(this, &RankingModule::onPrepare));
        bus->addEventListener(CommandEventNames::ENTER_RANKING_PAGE, Listener(this, &RankingModule::onEnter));
        bus->addEventListener(CommandEventNames::LEAVE_RANKING_PAGE, Listener(this, &RankingModule::onLeave));
    }
    BottomTabMenuGroup::registerTabCategoryCallback(MainMenuIds::RANKING_PAGE,
                                                    [this](int index) { chooseTab(index); });
}

// [SECTION] Rows

RankingVOPtr RankingModule::rowOf(const Value& record) {
    auto row = std::make_shared<RankingVO>();
    row->uid = uidText(record["uid"]);
    const double score = ValueReading::numberOr(record["score"], 0);
    row->chipTotal = score != 0 && std::isfinite(score) ? score : ValueReading::numberOr(record["money"], 0);
    if (!std::isfinite(row->chipTotal)) {
        row->chipTotal = 0;
    }
    row->nick = UserDataUtil::text(record["nick"]);
    row->img = UserDataUtil::text(record["img"]);
    row->levelName = UserDataUtil::text(record["title"]);
    const double level = ValueReading::numberOr(record["level"], 0);
    row->level = level > 0 && level <= 4294967295.0 ? static_cast<std::uint32_t>(level) : 0;
    row->winPercent = winPercentOf(record["win"], record["lose"]);
    const auto stat = ValueReading::numberOf(record["stat"]);
    row->upOrDown = stat == 1.0 ? "up" : stat == -1.0 ? "down" : "";
    return row;
}

RankingVOPtr RankingModule::selfRow(const Value& user) {
    auto row = std::make_shared<RankingVO>();
    row->uid = UserDataUtil::text(user["uid"]);
    row->chipTotal = ValueReading::numberOr(user["money"], 0);
    if (!std::isfinite(row->chipTotal)) {
        row->chipTotal = 0;
    }
    row->img = UserDataUtil::text(user["s_picture"]);
    const double level = ValueReading::numberOr(user["level"], 0);
    row->level = level > 0 && level <= 4294967295.0 ? static_cast<std::uint32_t>(level) : 0;
    row->nick = UserDataUtil::text(user["nick"]);
    row->levelName = UserDataUtil::text(user["title"]);
    row->winPercent = winPercentOf(user["win"].isNone() ? Value(0) : user["win"],
                                   user["lose"].isNone() ? Value(0) : user["lose"]);
    return row;
}

std::optional<std::vector<Value>> RankingModule::friendRecords(const framework::HttpReply& reply,
                                                               Value* parsed) {
    const std::optional<Value>& value = reply.json();
    if (!value) {
        return std::nullopt;
    }
    if (parsed) {
        *parsed = *value;
    }
    std::vector<Value> records;
    if (value->isList()) {
        records.assign(value->asList()->begin(), value->asList()->end());
    } else if (value->isRecord()) {
        // A record keeps its fields by name; the reply's own member order comes from the text.
        for (const std::string& name : reply.memberOrder()) {
            records.push_back((*value)[name]);
        }
    }
    return records;
}

RankingVOPtr RankingModule::addSelfAndSort(std::vector<RankingVOPtr>& rows) {
    RankingVOPtr self = selfRow(userData());
    rows.push_back(self);
    std::stable_sort(rows.begin(), rows.end(), [&self](const RankingVOPtr& a, const RankingVOPtr& b) {
        if (a->chipTotal != b->chipTotal) {
            return a->chipTotal > b->chipTotal;
        }
        return a->uid == self->uid && b->uid != self->uid;
    });
    RankingVOPtr comparison;
    int ownPosition = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i]->friendRanking = static_cast<std::int32_t>(i + 1);
        if (rows[i] == self) {
            ownPosition = static_cast<int>(i + 1);
        }
    }
    setUserField("my_friend_ranking", std::to_string(ownPosition));
    if (ownPosition > MAX_FRIEND_ROWS) {
        comparison = rows[MAX_FRIEND_ROWS - 1];
    } else if (ownPosition == 1) {
        comparison = self;
    } else {
        comparison = rows[static_cast<std::size_t>(ownPosition - 2)];
    }
    if (rows.size() > MAX_FRIEND_ROWS) {
        rows.resize(MAX_FRIEND_ROWS);
    }
    return comparison;
}

void RankingModule::compareWithInitialFriend(std::vector<RankingVOPtr>& rows) const {
    const Value snapshot = model().getData(ModelKeys::RANKING_LIST_INITIAL_FRIEND);
    const std::size_t count = snapshot.size();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::optional<std::size_t> found;
        for (std::size_t j = 0; j < count && rows[i]->uid; ++j) {
            const auto old = snapshot[j].as<RankingVO>();
            if (old && old->uid == rows[i]->uid) {
                found = j;
                break;
            }
        }
        rows[i]->upOrDown = !found || i < *found ? "up" : i > *found ? "down" : "";
    }
}

bool RankingModule::isFriend(const Value& uid) {
    const std::string wanted = UserDataUtil::text(uid);
    const auto friends = framework::Model::instance().getData(ModelKeys::FRIEND_UID_LIST).asList();
    if (wanted.empty() || !friends) {
        return false;
    }
    return std::any_of(friends->begin(), friends->end(),
                       [&wanted](const Value& item) { return UserDataUtil::text(item) == wanted; });
}

// [SECTION] Sentence

std::string RankingModule::formateEnc(const std::string& amount, int positionToReach, int ownPosition,
                                      Ranking ranking) {
    const std::vector<std::string> parts =
        framework::Localization::getStringArray("RANKING.RANKING_FORMAT_RESOURCE")
            .value_or(std::vector<std::string>{});
    auto entry = [&parts](std::size_t i) { return i < parts.size() ? parts[i] : std::string(); };
    if (ownPosition == 1) {
        return entry(ranking == Ranking::Global ? 0 : 1);
    }
    if (positionToReach == 1) {
        return entry(6) + amount + entry(7) + "1" + entry(8);
    }
    return entry(15) + " " + amount + " " + entry(16) + " " + std::to_string(positionToReach) + " " +
           entry(17);
}

// [SECTION] Page and tab events

void RankingModule::onUserLoggedIn(const framework::BusEvent&) {
    for (const char* key :
         {ModelKeys::RANKING_LIST_GLOBAL, ModelKeys::RANKING_LIST_FRIEND, ModelKeys::RANKING_LIST_DISPLAY,
          ModelKeys::RANKING_LIST_INITIAL_FRIEND, ModelKeys::FRIEND_LIST, ModelKeys::FRIEND_UID_LIST}) {
        model().clearData(key);
    }
    requestLoginFriends();
}

void RankingModule::onPrepare(const framework::BusEvent& e) {
    for (const char* key :
         {ModelKeys::RANKING_LIST_GLOBAL, ModelKeys::RANKING_LIST_FRIEND, ModelKeys::RANKING_LIST_DISPLAY}) {
        model().clearData(key);
    }
    setUserField("my_ranking_display", "");
    setUserField("my_ranking_desc_display", "");
    if (auto container = e.data.as<platform::Control>()) {
        container->addChild(page_);
    } else {
        logger().error("PREPARE_RANKING_PAGE without a page container");
    }
}

void RankingModule::onEnter(const framework::BusEvent&) {
    chooseTab(TAB_GLOBAL);
}

void RankingModule::onLeave(const framework::BusEvent&) {}

void RankingModule::chooseTab(int index) {
    currentTab_ = index;
    setUserField("my_ranking_display", "");
    setUserField("my_ranking_desc_display", "");
    if (index == TAB_GLOBAL) {
        requestGlobal();
    } else {
        requestFriendTab();
    }
}

void RankingModule::setUserField(const char* field, Value value) const {
    const Value user = userData();
    if (user.isRecord()) {
        user.set(field, std::move(value));
    }
}

void RankingModule::showRows(const std::vector<RankingVOPtr>& rows, const char* positionField,
                             const char* descField) {
    model().setData(ModelKeys::RANKING_LIST_DISPLAY, listOf(rows));
    const Value user = userData();
    setUserField("my_ranking_display", user[positionField]);
    setUserField("my_ranking_desc_display", user[descField]);
}

// [SECTION] Requests and replies

void RankingModule::requestGlobal() {
    requestTab("rank", "money", ModelKeys::RANKING_LIST_GLOBAL, &RankingModule::onGlobalReply);
}

void RankingModule::requestFriendTab() {
    requestTab("friend", "getOnlineFriends", ModelKeys::RANKING_LIST_FRIEND,
               &RankingModule::onFriendTabReply);
}

void RankingModule::requestTab(const char* mod, const char* act, const char* listKey,
                               void (RankingModule::*onReply)(const framework::HttpReply&)) {
    model().clearData(listKey);
    model().clearData(ModelKeys::RANKING_LIST_DISPLAY);  // the page shows its spinner
    if (auto* http = httpService()) {
        http->POST(
            Value::record({{"mod", mod}, {"act", act}}),
            [this, onReply](const framework::HttpReply& reply) { (this->*onReply)(reply); },
            [this](const Value&) { onTabFailure(); }, [this] { onTabFailure(); });
    }
}

void RankingModule::requestLoginFriends() {
    if (auto* http = httpService()) {
        http->POST(Value::record({{"mod", "friend"}, {"act", "getOnlineFriends"}}),
                   [this](const framework::HttpReply& reply) { onLoginFriendReply(reply); });
    }
}

void RankingModule::onTabFailure() {
    model().setData(ModelKeys::RANKING_LIST_DISPLAY, text("COMMON.PHP_REQUEST_ERROR_MSG"));
}

void RankingModule::onGlobalReply(const framework::HttpReply& reply) {
    const std::optional<Value>& parsed = reply.json();
    if (!parsed) {
        logger().error("the global ranking reply is no JSON");
        if (currentTab_ == TAB_GLOBAL) {
            onTabFailure();
        }
        return;
    }
    std::vector<Value> records;
    if (const auto list = (*parsed)["list"].asList()) {
        records.assign(list->begin(), list->end());
    }
    const std::vector<RankingVOPtr> rows = rowsOf(records);
    model().setData(ModelKeys::RANKING_LIST_GLOBAL, listOf(rows));
    if (!rows.empty()) {
        const Value& rank = (*parsed)["rank"];
        const auto number = ValueReading::numberOf(rank);
        const bool within =
            !rank.isNone() && !rank.isEmpty() && number && *number != 0 && *number <= GLOBAL_RANK_LIMIT;
        setUserField("my_global_ranking", within ? Value(UserDataUtil::text(rank)) : Value(BEYOND_LIMIT));
        const double gap =
            ValueReading::numberOr((*parsed)["c_d"], 0) - ValueReading::numberOr((*parsed)["data"], 0);
        setUserField("my_global_ranking_desc",
                     formateEnc(Formatter::formatNumberWithSplit(gap), wholeNumberOf((*parsed)["c_r"]),
                                wholeNumberOf(rank), Ranking::Global));
    }
    if (currentTab_ == TAB_GLOBAL) {
        showRows(rows, "my_global_ranking", "my_global_ranking_desc");
    }
}

void RankingModule::onFriendTabReply(const framework::HttpReply& reply) {
    const auto records = friendRecords(reply);
    if (!records) {
        logger().error("the friends' ranking reply is no JSON");
        if (currentTab_ == TAB_FRIEND) {
            onTabFailure();
        }
        return;
    }
    if (!model().hasData(ModelKeys::RANKING_LIST_INITIAL_FRIEND)) {
        // No login-time ranking yet: this reply, with the own row added and sorted, stands in for it.
        std::vector<RankingVOPtr> snapshot = rowsOf(*records);
        addSelfAndSort(snapshot);
        model().setData(ModelKeys::RANKING_LIST_INITIAL_FRIEND, listOf(snapshot));
    }
    std::vector<RankingVOPtr> rows = rowsOf(*records);
    const RankingVOPtr comparison = addSelfAndSort(rows);
    compareWithInitialFriend(rows);
    const Value user = userData();
    const std::string self = UserDataUtil::text(user["uid"]);
    const int toReach = comparison->friendRanking;
    const double gap = comparison->chipTotal - ValueReading::numberOr(user["money"], 0);
    setUserField("my_friend_ranking_desc",
                 formateEnc(Formatter::formatNumberWithSplit(gap), toReach,
                            comparison->uid == self ? 1 : toReach + 1, Ranking::Friends));
    model().setData(ModelKeys::RANKING_LIST_FRIEND, listOf(rows));
    if (currentTab_ == TAB_FRIEND) {
        showRows(rows, "my_friend_ranking", "my_friend_ranking_desc");
    }
}

void RankingModule::onLoginFriendReply(const framework::HttpReply& reply) {
    Value parsed;
    const auto records = friendRecords(reply, &parsed);
    if (!records) {
        logger().error("the login-time friend reply is no JSON");
        return;
    }
    std::vector<RankingVOPtr> rows = rowsOf(*records);
    framework::List uids;
    uids.reserve(rows.size());
    for (const auto& row : rows) {
        if (row->uid) {
            uids.emplace_back(*row->uid);
        }
    }
    addSelfAndSort(rows);
    model().setData(ModelKeys::FRIEND_UID_LIST, Value(std::move(uids)));
    model().setData(ModelKeys::RANKING_LIST_INITIAL_FRIEND, listOf(rows));
    model().setData(ModelKeys::FRIEND_LIST, parsed);
    if (currentTab_ == TAB_FRIEND) {
        showRows(rows, "my_friend_ranking", "my_friend_ranking_desc");
    }
}

}  // namespace game
