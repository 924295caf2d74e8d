#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/core/BusEvent.h"
#include "framework/core/Value.h"
#include "framework/core/module/IModule.h"
#include "framework/core/module/ModuleBase.h"
#include "framework/core/service/HttpReply.h"

namespace game {

class MatchHallData;

// The match-hall controller: answers the hall's tab changes and refreshes. The knockout tab is fetched from
// the web CGI (mod "knockout", act "list", an XML reply) and its list kept for 60 s; the tournament and
// promotion tabs have no source and are answered at once with the not-found state.
//
// Replies are not matched to requests: every knockout reply that arrives while the knockout tab is current
// replaces the state. After a failed request the loading flag stays true until a tab change or a later
// reply; nothing is cleared at logout.
class MatchHallModule : public framework::ModuleBase, public framework::IModule {
  public:
    MatchHallModule();
    ~MatchHallModule() override;
    void initialize() override;

    // The knockout list a reply text holds (a list of KnockoutVO objects in document order, possibly
    // empty), or none when it says that no match is open ("0") or is not a readable document.
    static std::optional<framework::Value> readKnockoutList(const framework::HttpReply& reply);

    int currentTab() const { return currentTab_; }
    // None before initialize.
    MatchHallData* data() const { return data_.get(); }

  private:
    void onTabChange(const framework::BusEvent& e);
    void onRefresh(const framework::BusEvent& e);
    void requestTab(int tab);
    void onKnockoutList(const framework::HttpReply& reply);

    std::unique_ptr<MatchHallData> data_;
    int currentTab_ = 0;
    // Expires with the controller; its web request callbacks check it first.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
