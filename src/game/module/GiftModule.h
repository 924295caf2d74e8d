#pragma once

#include <memory>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "framework/core/BusEvent.h"
#include "framework/core/Value.h"
#include "framework/core/module/IModule.h"
#include "framework/core/module/ModuleBase.h"
#include "framework/core/service/HttpReply.h"

namespace game {

class GiftPopupPage;

// The gift controller: loads the gift catalogue (once a login, through the XML cache) and the player's own
// gifts (at every opening of the popup), publishes them under "GIFT_LIST_HOT", "GIFT_LIST_FUN",
// "GIFT_LIST_OWNED" and the list the popup's tab shows under "GIFT_LIST_DISPLAYING" (each a list of GiftVO
// objects, a text to show instead, or none while loading), and carries out the popup's four actions: buy for
// oneself, give to one seated player, give to the whole table, and wear. Each action is one web CGI
// request whose result shows as a top-of-screen notice; a gift given at the table is announced to the
// table through the room controller, and a gift put on is shown on the player's own seat.
class GiftModule : public framework::ModuleBase, public framework::IModule {
  public:
    GiftModule();
    ~GiftModule() override;
    void initialize() override;

    int currentTab() const { return currentTab_; }
    // None before initialize.
    GiftPopupPage* popup() const { return popup_.get(); }

    // The catalogue's two lists ("1"/"3" and "2"/"4"/"5"), each a list of GiftVO objects in file order.
    struct Catalogue {
        framework::List hot;
        framework::List fun;
    };
    static Catalogue readCatalogue(const pugi::xml_node& root);
    // The owned gifts of a getUserGift reply that are still valid at its `time`, or none for a reply that
    // is "0" or not a JSON object.
    static std::optional<framework::List> readOwnedGifts(const framework::HttpReply& reply);

  private:
    void onUserLoggedIn(const framework::BusEvent& e);
    void onOpenPopup(const framework::BusEvent& e);
    void onTabChange(const framework::BusEvent& e);
    void onBuyForSelf(const framework::BusEvent& e);
    void onBuyForPerson(const framework::BusEvent& e);
    void onBuyForTable(const framework::BusEvent& e);
    void onUse(const framework::BusEvent& e);

    void cacheGiftXML();
    void onCatalogue(const std::shared_ptr<pugi::xml_document>& xml);
    void onCatalogueFailed();
    void loadOwnGift();
    void onOwnedGifts(const framework::HttpReply& reply);
    void onOwnedGiftsFailed();
    void refreshDisplaying();
    void reloadOwnedGifts();
    void closePopup();
    bool selfIsSeated() const;
    void notice(const std::string& text);
    void resultNotice(const std::string& map, const std::string& code);
    void mustBeSeatedNotice();
    void raise(const char* name, framework::Value data);

    std::shared_ptr<GiftPopupPage> popup_;
    int currentTab_ = 0;
    bool busy_ = false;
};

}  // namespace game
