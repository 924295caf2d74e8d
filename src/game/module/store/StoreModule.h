#pragma once

#include <cmath>
#include <memory>

#include "framework/core/BusEvent.h"
#include "framework/core/Value.h"
#include "framework/core/module/IModule.h"
#include "framework/core/module/ModuleBase.h"
#include "framework/core/service/HttpReply.h"
#include "platform/app/Timer.h"

namespace platform {
class DisplayObjectContainer;
}

namespace game {

class BuyHistoryPage;
class ChipsAndOrvelaStorePage;
class IPurchaseService;
class PropsStorePage;
struct StoreCatalogue;
class StorePopupPage;

// The store controller: owns the store's four views, fills the main menu's store page with the sub-page of
// the chosen tab, opens the store popup from anywhere, reads the catalogue once a run and publishes its
// lists, hands purchases to the purchase service, polls the balances after a delivery until they change,
// fetches the purchase history and writes the player's remaining props into the prop products.
class StoreModule : public framework::ModuleBase, public framework::IModule {
  public:
    static constexpr int MONITOR_POLLS = 30;
    static constexpr double MONITOR_INTERVAL_MS = 3000;
    static constexpr int TAB_MOVE_FRAMES = 4;

    StoreModule();
    ~StoreModule() override;
    void initialize() override;

    const std::shared_ptr<ChipsAndOrvelaStorePage>& chipsPage() const { return chipsPage_; }
    const std::shared_ptr<PropsStorePage>& propsPage() const { return propsPage_; }
    const std::shared_ptr<BuyHistoryPage>& historyPage() const { return historyPage_; }
    const std::shared_ptr<StorePopupPage>& storePopup() const { return popup_; }
    int currentTabIndex() const { return currentTabIndex_; }
    int monitorTimes() const { return monitorTimes_; }
    bool isProductLoaded() const { return isProductLoaded_; }

  private:
    // Tab indices from event data: a whole number, else 0.
    static int tabIndex(const framework::Value& data);

    void onUserLoggedIn(const framework::BusEvent& e);
    void onPrepareStorePage(const framework::BusEvent& e);
    void onTabCategory(int idx);
    void nameFirstTab(const framework::Value& currencySwitch);
    void addSubPage(int idx);
    void enterStore(const framework::BusEvent& e = {});
    void loadCatalogue();
    void onCatalogue(const StoreCatalogue& catalogue);
    void onCatalogueFailed();
    void onMakePurchase(const framework::BusEvent& e);
    void onOpenStorePopup(const framework::BusEvent& e);
    void onPopupTabChange(const framework::BusEvent& e);
    void publishPopupList();

    // Balance watch.
    void startMonitor(const framework::BusEvent& e);
    void poll();
    void onPollReply(unsigned watch, const framework::HttpReply* reply);
    void pollLater();
    void cancelTimer();

    void fetchHistory();
    void onHistoryReply(const framework::HttpReply* reply);
    void onUserProps(const framework::Value& value);
    std::string errorText() const;

    std::shared_ptr<ChipsAndOrvelaStorePage> chipsPage_;
    std::shared_ptr<PropsStorePage> propsPage_;
    std::shared_ptr<BuyHistoryPage> historyPage_;
    std::shared_ptr<StorePopupPage> popup_;
    std::shared_ptr<IPurchaseService> service_;
    std::weak_ptr<platform::DisplayObjectContainer> page_;
    int currentTabIndex_ = -1;
    int currentPopupTabIndex_ = -1;
    bool loading_ = false;
    bool isProductLoaded_ = false;
    int nextEnterSubPage_ = -1;
    int monitorTimes_ = 0;
    double monitorMoney_ = NAN;
    double monitorOrvela_ = NAN;
    platform::Timer timeoutId_;
    unsigned watch_ = 0;    // the balance watch a poll belongs to
    unsigned history_ = 0;  // the history fetch a reply belongs to
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
