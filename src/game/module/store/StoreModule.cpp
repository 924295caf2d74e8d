/*
 * Runs the store: its pages and popup, the product catalogue, purchases, the purchase history and
 * a watch on the user's balance. Bus events and tab callbacks come in, and results go out mostly
 * as model data, where a list means success and a text means an error to show. The catalogue
 * passes through the purchase service before it is published, and is loaded once, with a new try
 * at a later visit after a failure. Answers that arrive late are checked against `alive_`, and for
 * the balance and the history also against a counter that tells old requests from the current one.
 */
#include "game/module/store/StoreModule.h"

#include <algorithm>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/Record.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/IModel.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/service/IRemoteCacheService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/AnalysisEventIds.h"
#include "framework/util/AnalysisUtil.h"
#include "framework/util/NumberText.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/model/PayRecordVO.h"
#include "game/model/PropsProductVO.h"
#include "game/module/store/IPurchaseService.h"
#include "game/module/store/StoreCatalogue.h"
#include "game/screens/component/common/NewerTipManager.h"
#include "game/screens/component/main/BottomTabMenuGroup.h"
#include "game/screens/component/main/MainMenuIds.h"
#include "game/screens/component/store/BuyHistoryPage.h"
#include "game/screens/component/store/ChipsAndOrvelaStorePage.h"
#include "game/screens/component/store/PropsStorePage.h"
#include "game/screens/component/store/StorePopupPage.h"
#include "game/util/DecimalText.h"
#include "game/util/UserDataUtil.h"
#include "platform/app/Application.h"
#include "platform/ui/PopUpManager.h"

namespace game {

using framework::FrameworkContext;
using framework::Value;

namespace {

constexpr int HISTORY_TAB = 2;

// Server numbers may come as text or as numbers, and both are read here. A value that is no number
// gives NaN, which callers test with `isnan` or which simply fails an equality test.
double numberOf(const Value& value) {
    return value.isText() ? DecimalText::read(value.asText()) : value.asNumber(NAN);
}

Value listOf(const std::vector<ProductVOPtr>& records) {
    framework::List list;
    for (const ProductVOPtr& record : records) {
        list.push_back(Value(record));
    }
    return Value(std::move(list));
}

bool isInteractiveProp(const std::string& id) {
    return id == "20" || id == "21" || id == "24";
}

}  // namespace

StoreModule::StoreModule() = default;

// Two guards are needed. Clearing `*alive_` stops the callbacks that hold a copy of the flag
// (HTTP, cache, purchase and timer), since they capture a bare `this`. Listeners, watchers and
// frame callbacks were registered with `this` as their owner, so they go through `detachOwner`.
StoreModule::~StoreModule() {
    *alive_ = false;
    cancelTimer();
    framework::detachOwner(this);
}

void StoreModule::initialize() {
    chipsPage_ = std::make_shared<ChipsAndOrvelaStorePage>();
    propsPage_ = std::make_shared<PropsStorePage>();
    historyPage_ = std::make_shared<BuyHistoryPage>();
    popup_ = std::make_shared<StorePopupPage>();
    if (auto* bus = context()) {
        const auto on = [bus, this](const char* name,
                                    void (StoreModule::*method)(const framework::BusEvent&)) {
            bus->addEventListener(name, FrameworkContext::Listener(this, method));
        };
        on(CommandEventNames::USER_LOGGED_IN, &StoreModule::onUserLoggedIn);
        on(CommandEventNames::PREPARE_STORE_PAGE, &StoreModule::onPrepareStorePage);
        on(CommandEventNames::ENTER_STORE_PAGE, &StoreModule::enterStore);
        on(CommandEventNames::STORE_MAKE_PURCHASE, &StoreModule::onMakePurchase);
        on(CommandEventNames::MONITOR_MONEY_ORVELA_CHANGE, &StoreModule::startMonitor);
        on(CommandEventNames::OPEN_STORE_POPUP, &StoreModule::onOpenStorePopup);
        on(CommandEventNames::STORE_POPUP_TAB_CHANGE, &StoreModule::onPopupTabChange);
        bus->addEventListener(CommandEventNames::STORE_SWITCH_TO_CHIP_PAGE,
                              FrameworkContext::Listener(this, [](const framework::BusEvent&) {
                                  BottomTabMenuGroup::gotoTabOfInstance(0);
                              }));
        bus->addEventListener(CommandEventNames::STORE_SET_NEXT_ENTER_SUB_PAGE,
                              FrameworkContext::Listener(this, [this](const framework::BusEvent& e) {
                                  nextEnterSubPage_ = tabIndex(e.data);
                              }));
    }
    BottomTabMenuGroup::registerTabCategoryCallback(MainMenuIds::STORE_PAGE,
                                                    [this](int idx) { onTabCategory(idx); });
    // The first tab names the currency whose products its page shows.
    model().watchData(ModelKeys::STORE_CHIPS_ORVELA_SWITCH,
                      framework::IModel::Watcher(this, [this](const Value& v) { nameFirstTab(v); }), false);
    model().watchData(ModelKeys::ROOM_USER_PROP_DATA,
                      framework::IModel::Watcher(this, [this](const Value& v) { onUserProps(v); }), false);
    // The locator knows the framework's interface, but the store needs the game's wider one. The
    // cast gives null when no service is registered or when it is of another kind, so each later
    // use of `service_` checks it first.
    service_ = std::dynamic_pointer_cast<IPurchaseService>(
        framework::ServiceLocator::firstService<framework::IPurchaseService>());
    if (!service_) {
        logger().error("no purchase service on this runtime: nothing can be bought");
    }
}

// Accepts whole numbers below a million in size, which keeps the cast to int in range; all else
// becomes the first tab. So 2 gives 2, while 1.5, a missing value or infinity gives 0. Negative
// whole numbers pass through: -1 as the next sub page means that none is asked for.
int StoreModule::tabIndex(const Value& data) {
    const double n = data.asNumber(NAN);
    return std::isfinite(n) && n == std::floor(n) && std::abs(n) < 1e6 ? static_cast<int>(n) : 0;
}

std::string StoreModule::errorText() const {
    return framework::Localization::getText("COMMON.PHP_REQUEST_ERROR_MSG").value_or("");
}

// The history belongs to the user who was logged in before, so it is dropped. The product lists
// and `isProductLoaded_` stay, and a catalogue already published is not loaded again for the new
// login.
void StoreModule::onUserLoggedIn(const framework::BusEvent&) {
    loading_ = false;
    model().clearData(ModelKeys::STORE_BUY_HISTORY);
}

// [Store page]

void StoreModule::onPrepareStorePage(const framework::BusEvent& e) {
    auto container = e.data.as<platform::Control>();
    if (!container) {
        logger().error("PREPARE_STORE_PAGE without a page container");
        return;
    }
    page_ = container;
    // A requested sub page counts for one visit: it is taken and set back to -1 at once. With a
    // request of 2 this visit opens the history, and the next one opens tab 0 again unless a new
    // request comes first.
    if (nextEnterSubPage_ >= 0) {
        currentTabIndex_ = nextEnterSubPage_;
        nextEnterSubPage_ = -1;
        addSubPage(currentTabIndex_);
        // The main page resets the bar to tab 0 now and 2 frames later; this move comes after both.
        const int idx = currentTabIndex_;
        taskExecutor().callLater(
            framework::FrameCallback(this, [idx] { BottomTabMenuGroup::gotoTabOfInstance(idx); }),
            TAB_MOVE_FRAMES);
        return;
    }
    currentTabIndex_ = 0;
    addSubPage(0);
}

void StoreModule::nameFirstTab(const Value& currencySwitch) {
    const bool orvela =
        currencySwitch.asNumber(0) == 1 && model().getData(ModelKeys::STORE_SUPPORT_ORVELA).asFlag();
    BottomTabMenuGroup::setTabCategoryLabel(
        MainMenuIds::STORE_PAGE, 0,
        framework::Localization::getText(orvela ? "STORE.ORVELA_SOTRE" : "STORE.CHIP_STORE").value_or(""));
}

void StoreModule::onTabCategory(int idx) {
    // Selecting the tab already shown must do nothing; otherwise the page would be rebuilt and, on
    // the history tab, fetched again.
    if (idx == currentTabIndex_) {
        return;
    }
    // The container is held weakly, so it may be gone when a tab callback comes.
    // `currentTabIndex_` is then left as it was, because no page was changed.
    auto page = page_.lock();
    if (!page) {
        return;
    }
    page->removeChildren();
    currentTabIndex_ = idx;
    addSubPage(idx);
}

// Only adds, so a caller that switches tabs must empty the container first, as `onTabCategory`
// does. Any index other than 1 or `HISTORY_TAB` shows the chips page. The history is fetched anew
// each time its page is added, while the other two pages rely on data already in the model.
void StoreModule::addSubPage(int idx) {
    auto page = page_.lock();
    if (!page) {
        return;
    }
    if (idx == 1) {
        page->addChild(propsPage_);
    } else if (idx == HISTORY_TAB) {
        page->addChild(historyPage_);
        fetchHistory();
    } else {
        page->addChild(chipsPage_);
    }
}

// [Catalogue]

void StoreModule::enterStore(const framework::BusEvent&) {
    // There are three cases. With nothing loaded and no load running, a load starts. With the
    // catalogue there, only the owned props are asked for again. While a load is running nothing
    // is sent, because publishing the catalogue asks for the props itself.
    if (!loading_ && !isProductLoaded_) {
        loadCatalogue();
    } else if (isProductLoaded_) {
        if (auto* bus = context()) {
            bus->dispatchEventWith(CommandEventNames::ROOM_GET_USER_PROPS);
        }
    }
    NewerTipManager::instance().finishNewerTip("mainPage", "store");
}

void StoreModule::loadCatalogue() {
    framework::IRemoteCacheService* cache = remoteCacheService();
    const std::string url = UserDataUtil::text(userData()["PAY_CONF"]);
    if (!cache || url.empty()) {
        logger().error("the store catalogue has no address");
        onCatalogueFailed();
        return;
    }
    // Set before the request, so that a second visit during the load does not start another. It is
    // cleared on publishing, on failure and at login.
    loading_ = true;
    auto alive = alive_;
    cache->cacheXML(
        url,
        [this, alive](const framework::IRemoteCacheService::XmlPtr& xml) {
            if (!*alive) {
                return;
            }
            if (!xml) {
                onCatalogueFailed();
                return;
            }
            onCatalogue(StoreCatalogue::read(*xml, service_.get()));
        },
        [this, alive] {
            if (*alive) {
                onCatalogueFailed();
            }
        });
}

void StoreModule::onCatalogue(const StoreCatalogue& catalogue) {
    // The service may call this long after `onCatalogue` has returned, so the lambda holds its own
    // copy of the catalogue and of the alive flag. The three lists must be in the model before
    // `publishPopupList`, which reads them back from there, and before the owned props are
    // requested, since `onUserProps` writes into the props list.
    auto publish = [this, alive = alive_, catalogue] {
        if (!*alive) {
            return;
        }
        loading_ = false;
        model().setData(ModelKeys::STORE_PRODUCT_LIST_CHIPS, listOf(catalogue.chips));
        model().setData(ModelKeys::STORE_PRODUCT_LIST_ORVELA, listOf(catalogue.orvela));
        model().setData(ModelKeys::STORE_PRODUCT_LIST_PROPS, listOf(catalogue.props));
        isProductLoaded_ = true;
        publishPopupList();
        if (auto* bus = context()) {
            bus->dispatchEventWith(CommandEventNames::ROOM_GET_USER_PROPS);
        }
    };
    if (service_) {
        service_->postProductConfigLoaded(catalogue.chips, catalogue.orvela, catalogue.props, publish);
    } else {
        publish();
    }
}

void StoreModule::onCatalogueFailed() {
    loading_ = false;
    const Value text = errorText();
    // The error text takes the place of each list, so readers have to check for a list first, as
    // `onUserProps` does. `isProductLoaded_` is not set, which lets the next store visit try
    // again.
    model().setData(ModelKeys::STORE_PRODUCT_LIST_CHIPS, text);
    model().setData(ModelKeys::STORE_PRODUCT_LIST_ORVELA, text);
    model().setData(ModelKeys::STORE_PRODUCT_LIST_PROPS, text);
}

// [Purchases and the popup]

void StoreModule::onMakePurchase(const framework::BusEvent& e) {
    const ProductVOPtr product = e.data.as<ProductVO>();
    if (!product) {
        return;
    }
    // Logged before the service check, so this event counts attempts, including those that no
    // service can carry out. Failures reported by the service get their own event below.
    framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::EVT_PURCHASE, product->pid);
    if (!service_) {
        logger().error("no purchase service: the purchase of", product->pid, "is not made");
        return;
    }
    const std::string pid = product->pid;
    service_->makePurchase(product, [this, alive = alive_, pid](bool success, const std::string& message) {
        if (!*alive) {
            return;
        }
        if (!success) {
            framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::EVT_PURCHASE_FAILED, pid);
        }
        if (auto* bus = context()) {
            bus->dispatchEventWith(UIEventNames::SHOW_TOP_TIP, false, message);
        }
    });
}

void StoreModule::onOpenStorePopup(const framework::BusEvent& e) {
    popup_->setCurrentTabIndex(tabIndex(e.data));
    if (!platform::PopUpManager::isPopUp(popup_.get())) {
        platform::PopUpManager::addPopUp(popup_, true, true);
    }
    enterStore();
}

void StoreModule::onPopupTabChange(const framework::BusEvent& e) {
    currentPopupTabIndex_ = tabIndex(e.data);
    publishPopupList();
}

void StoreModule::publishPopupList() {
    // Tab 1 is filled only when the premium currency is supported. For any other tab the model
    // keeps the list it had.
    if (currentPopupTabIndex_ == 0) {
        model().setData(ModelKeys::STORE_POPUP_CHIP_AND_ORVELA_LIST,
                        model().getData(ModelKeys::STORE_PRODUCT_LIST_CHIPS));
    } else if (currentPopupTabIndex_ == 1 && model().getData(ModelKeys::STORE_SUPPORT_ORVELA).asFlag()) {
        model().setData(ModelKeys::STORE_POPUP_CHIP_AND_ORVELA_LIST,
                        model().getData(ModelKeys::STORE_PRODUCT_LIST_ORVELA));
    }
}

// [Balance watch]

void StoreModule::startMonitor(const framework::BusEvent&) {
    // The new number makes replies still on their way for the previous watch stale, so they can
    // neither use up this watch's polls nor end it. The balances held now are the baseline that
    // each reply is compared with; a missing one is stored as NaN.
    ++watch_;
    monitorTimes_ = MONITOR_POLLS;
    cancelTimer();
    const Value user = userData();
    monitorMoney_ = user.has("money") ? numberOf(user["money"]) : NAN;
    monitorOrvela_ = user.has("orvela") ? numberOf(user["orvela"]) : NAN;
    poll();
}

void StoreModule::poll() {
    framework::IHttpService* http = httpService();
    if (monitorTimes_ <= 0 || !http) {
        return;
    }
    // Counted when sent, not when answered, so failed requests use up the allowance too and a dead
    // connection cannot keep the watch going for ever. All three outcomes lead to `onPollReply`,
    // with null for the two that bring no reply.
    --monitorTimes_;
    const unsigned watch = watch_;
    auto alive = alive_;
    http->POST(
        Value::record({{"mod", "user"}, {"act", "getUserProperty"}}),
        [this, alive, watch](const framework::HttpReply& reply) {
            if (*alive) {
                onPollReply(watch, &reply);
            }
        },
        [this, alive, watch](const Value&) {
            if (*alive) {
                onPollReply(watch, nullptr);
            }
        },
        [this, alive, watch] {
            if (*alive) {
                onPollReply(watch, nullptr);
            }
        });
}

void StoreModule::onPollReply(unsigned watch, const framework::HttpReply* reply) {
    if (watch != watch_) {
        return;  // a poll of a watch that a new one replaced
    }
    // The plain answer "0" ends the watch at once and also uses up the remaining polls. A failed
    // request or a reply that is no JSON record only costs one poll.
    if (reply && reply->text() == "0") {
        monitorTimes_ = 0;
        cancelTimer();
        return;
    }
    const std::optional<Value> json = reply ? reply->json() : std::nullopt;
    if (!json || !json->isRecord()) {
        pollLater();
        return;
    }
    const double money = json->has("money") ? numberOf((*json)["money"]) : NAN;
    const double orvela = json->has("orvela") ? numberOf((*json)["orvela"]) : NAN;
    // Without a premium baseline, money alone decides. Take a baseline of money 1000 and premium
    // 20: a reply of 1000 and 20 polls again later, while 1500 and 20 goes on, sets money to 1500,
    // leaves the premium balance alone and ends the watch, as no new timer is started.
    if (money == monitorMoney_ && (std::isnan(monitorOrvela_) || orvela == monitorOrvela_)) {
        pollLater();
        return;
    }
    const Value user = userData();
    if (!std::isnan(money) && money != monitorMoney_) {
        user.set("money", money);
    }
    if (!std::isnan(orvela) && orvela != monitorOrvela_) {
        user.set("orvela", orvela);
    }
    cancelTimer();
}

// Drops a pending timer first, so at most one poll is waiting. Once the allowance is used up no
// timer is set, and the watch ends quietly.
void StoreModule::pollLater() {
    cancelTimer();
    if (monitorTimes_ <= 0) {
        return;
    }
    if (platform::Application* app = platform::Application::current()) {
        auto alive = alive_;
        timeoutId_.setTimeout(app->timers(), MONITOR_INTERVAL_MS, [this, alive] {
            if (*alive) {
                poll();
            }
        });
    }
}

void StoreModule::cancelTimer() {
    timeoutId_.cancel();
}

// [Purchase history]

void StoreModule::fetchHistory() {
    // Clearing first keeps an older history from showing while the new one is on its way. The
    // counter then lets only the latest fetch answer, so a slow earlier reply cannot overwrite a
    // newer one.
    model().clearData(ModelKeys::STORE_BUY_HISTORY);
    framework::IHttpService* http = httpService();
    if (!http) {
        return;
    }
    const unsigned fetch = ++history_;
    auto alive = alive_;
    const auto answer = [this, alive, fetch](const framework::HttpReply* reply) {
        if (*alive && fetch == history_) {
            onHistoryReply(reply);
        }
    };
    http->POST(
        Value::record(
            {{"mod", "user"}, {"act", "getpay"}, {"channel", UserDataUtil::text(userData()["channel"])}}),
        [answer](const framework::HttpReply& reply) { answer(&reply); },
        [answer](const Value&) { answer(nullptr); }, [answer] { answer(nullptr); });
}

void StoreModule::onHistoryReply(const framework::HttpReply* reply) {
    // A failed request and a reply that is no JSON both end in the error text, but only the second
    // is logged. JSON that is neither a list nor a record gives an empty history, not an error.
    const std::optional<Value> json = reply ? reply->json() : std::nullopt;
    if (!json) {
        if (reply) {
            logger().error("the purchase history is no JSON");
        }
        model().setData(ModelKeys::STORE_BUY_HISTORY, errorText());
        return;
    }
    std::vector<PayRecordVOPtr> records;
    const auto take = [&records](const Value& item) {
        if (item.isRecord()) {
            records.push_back(PayRecordVO::fromJson(item));
        }
    };
    if (json->isList()) {
        for (const Value& item : *json->asList()) {
            take(item);
        }
    } else if (json->isRecord()) {
        // The records may also come as the fields of an object; the field names are ignored. Items
        // that are not records themselves are skipped in both forms.
        for (const auto& [name, item] : json->asRecord()->fields()) {
            take(item);
        }
    }
    // Newest first; a record without a buy time is the oldest.
    std::stable_sort(records.begin(), records.end(), [](const PayRecordVOPtr& a, const PayRecordVOPtr& b) {
        // A missing time counts as the smallest possible one: times of 300, none and 500 come out
        // as 500, 300, none. Records with equal times keep the server's order, as the sort is
        // stable.
        return a->buyTime.value_or(std::numeric_limits<std::time_t>::min()) >
               b->buyTime.value_or(std::numeric_limits<std::time_t>::min());
    });
    framework::List list;
    for (const PayRecordVOPtr& record : records) {
        list.push_back(Value(record));
    }
    model().setData(ModelKeys::STORE_BUY_HISTORY, Value(std::move(list)));
}

// [Props owned]

void StoreModule::onUserProps(const Value& value) {
    if (!value.isList()) {
        return;
    }
    const Value props = model().getData(ModelKeys::STORE_PRODUCT_LIST_PROPS);
    if (props.isList()) {
        const std::string remain = framework::Localization::getText("ROOM.PROP_REMAIN").value_or("");
        for (const Value& entry : *value.asList()) {
            // Only entries whose `a` is 2 matter here. An empty `d` shows a count of "0" whatever
            // `b` says; otherwise `b` is shown, so a `b` of 5 gives the label, then "5", then the
            // text of `c`. If several entries match, the last one wins, since each writes to the
            // same props.
            if (numberOf(entry["a"]) != 2) {
                continue;
            }
            const std::string count = entry["d"].isEmpty() ? "0" : UserDataUtil::text(entry["b"]);
            const std::string info = remain + count + UserDataUtil::text(entry["c"]);
            for (const Value& item : *props.asList()) {
                auto prop = std::dynamic_pointer_cast<PropsProductVO>(item.as<ProductVO>());
                if (prop && isInteractiveProp(prop->id)) {
                    prop->ownInfo = info;
                }
            }
        }
    }
    // The loop above changes the product records in place and never sets the list anew, so the
    // watchers of the list have to be told explicitly.
    model().notifyDataChange(ModelKeys::STORE_PRODUCT_LIST_PROPS);
}

}  // namespace game
