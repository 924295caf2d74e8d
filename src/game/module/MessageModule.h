#pragma once

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "framework/core/BusEvent.h"
#include "framework/core/module/IModule.h"
#include "framework/core/module/ModuleBase.h"
#include "framework/core/service/HttpReply.h"
#include "game/model/MessageVO.h"

namespace game {

class MessagePage;

// The message controller: owns the player's inbox. At every login and every visit of the message page
// (page 5) it fetches the server's message templates (through the remote XML cache) and the messages, fills
// each message's text from its template, keeps the all, friend and system lists, publishes the selected
// tab's list under "USER_MESSAGE_DISPLAYING" and the first message's text for the home page's strip, and
// passes read marks and deletions on to the web CGI. One load runs at a time.
class MessageModule : public framework::ModuleBase, public framework::IModule {
  public:
    static constexpr int TAB_ALL = 0;
    static constexpr int TAB_FRIEND = 1;
    static constexpr int TAB_SYSTEM = 2;
    // Message types above this are system messages.
    static constexpr double SYSTEM_TYPE_ABOVE = 200;

    MessageModule();
    ~MessageModule() override;
    void initialize() override;

    // The template with each "<#name##value#>" item of `params` filled in at the first "{name}" left.
    static std::string fillTemplate(std::string templ, const std::string& params);
    // The template text for a message of type `type` and sub-type `subType` ("" when the document has none).
    static std::string templateOf(const pugi::xml_document& document, const std::string& type,
                                  const std::string& subType);
    // One message from one element of the list reply.
    static MessageVOPtr messageOf(const framework::Value& element, const pugi::xml_document* document);

    // The bottom bar's tab callback: shows the list of tab 0 all, 1 friend or 2 system.
    void chooseTab(int index);
    int currentTab() const { return currentTab_; }
    bool isLoading() const { return loading_; }
    const std::shared_ptr<MessagePage>& messagePage() const { return page_; }

  private:
    void onUserLoggedIn(const framework::BusEvent& e);
    void onPrepare(const framework::BusEvent& e);
    void onEnter(const framework::BusEvent& e);
    void onIKnow(const framework::BusEvent& e);
    void onDelete(const framework::BusEvent& e);
    void loadTemplate();
    void loadList();
    void onListReply(const framework::HttpReply& reply);
    void onFailure();
    void publishDisplayed();
    void clearLists();
    void setStrip(const std::string& text);
    void setStripToFirstMessage();

    std::shared_ptr<MessagePage> page_;
    int currentTab_ = TAB_ALL;
    bool loading_ = false;
    // Bumped at each login, so that a load of an earlier session reports nothing.
    int session_ = 0;
};

}  // namespace game
