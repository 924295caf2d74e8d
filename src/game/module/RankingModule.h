#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/BusEvent.h"
#include "framework/core/module/IModule.h"
#include "framework/core/module/ModuleBase.h"
#include "framework/core/service/HttpReply.h"
#include "game/model/RankingVO.h"

namespace game {

class RankingPage;

// The ranking controller behind the main screen's ranking page (page 2). It loads the global chips ranking
// and the friends' ranking from the web CGI at each visit and tab choice, adds the player to the friends'
// rows, sorts them and works out the player's own position and a sentence on what the next place needs; the
// rows go under "RANKING_LIST_DISPLAY" and the own standing into the login record. At every login it also
// loads the friend list once and publishes the friends' uids under "FRIEND_UID_LIST".
class RankingModule : public framework::ModuleBase, public framework::IModule {
  public:
    static constexpr int TAB_GLOBAL = 0;
    static constexpr int TAB_FRIEND = 1;
    // Friends' rows kept after the sort (the player's own position is told in full).
    static constexpr int MAX_FRIEND_ROWS = 30;
    // Global positions beyond this read ">10000".
    static constexpr int GLOBAL_RANK_LIMIT = 10000;
    static constexpr const char* BEYOND_LIMIT = ">10000";

    enum class Ranking { Global, Friends };

    RankingModule();
    ~RankingModule() override;
    void initialize() override;

    // The sentence that tells the player what the next place needs: `amount` is the formatted chip gap.
    static std::string formateEnc(const std::string& amount, int positionToReach, int ownPosition,
                                  Ranking ranking);
    // One row from one record of a reply.
    static RankingVOPtr rowOf(const framework::Value& record);
    // The player's own row from the login record.
    static RankingVOPtr selfRow(const framework::Value& user);
    // The friend records of a friend reply (array elements or object member values, in reply order); none
    // when the reply is not JSON.
    static std::optional<std::vector<framework::Value>> friendRecords(const framework::HttpReply& reply,
                                                                      framework::Value* parsed = nullptr);

    // The tab choice the bottom bar's callback makes: 0 loads the global ranking, any other the friends'.
    void chooseTab(int index);
    int currentTab() const { return currentTab_; }
    // Whether "FRIEND_UID_LIST" holds the uid. The room controller appends numbers to the published texts,
    // so uids compare by value: the text "123" equals the number 123.
    static bool isFriend(const framework::Value& uid);
    const std::shared_ptr<RankingPage>& rankingPage() const { return page_; }

  private:
    void onUserLoggedIn(const framework::BusEvent& e);
    void onPrepare(const framework::BusEvent& e);
    void onEnter(const framework::BusEvent& e);
    void onLeave(const framework::BusEvent& e);
    void requestGlobal();
    void requestFriendTab();
    void requestLoginFriends();
    // Clears the tab's list and the display, then asks the web CGI; failures show the hint.
    void requestTab(const char* mod, const char* act, const char* listKey,
                    void (RankingModule::*onReply)(const framework::HttpReply&));
    void onGlobalReply(const framework::HttpReply& reply);
    void onFriendTabReply(const framework::HttpReply& reply);
    void onLoginFriendReply(const framework::HttpReply& reply);
    void onTabFailure();
    // Appends the own row, sorts, numbers the rows, cuts them to 30 and returns the comparison row.
    RankingVOPtr addSelfAndSort(std::vector<RankingVOPtr>& rows);
    void compareWithInitialFriend(std::vector<RankingVOPtr>& rows) const;
    void showRows(const std::vector<RankingVOPtr>& rows, const char* positionField, const char* descField);
    void setUserField(const char* field, framework::Value value) const;

    std::shared_ptr<RankingPage> page_;
    int currentTab_ = TAB_GLOBAL;
};

}  // namespace game
