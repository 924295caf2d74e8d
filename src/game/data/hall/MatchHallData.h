#pragma once

#include <map>
#include <memory>
#include <vector>

#include "framework/core/Value.h"

namespace platform {
class DelayedCall;
}

namespace game {

// What the match hall shows, without display: the loading flag and the current state, each written to the
// Model at every assignment, and the tab lists kept for a while.
//
// The state is a record {tab, data}: {tab MATCH_KNOCKOUT, data: the knockout list (a list of KnockoutVO
// objects, possibly empty)} or {tab MATCH_NOT_FOUND} when there is nothing to show.
class MatchHallData {
  public:
    static constexpr int MATCH_KNOCKOUT = 0;
    static constexpr int MATCH_TOURNAMENT = 1;
    static constexpr int MATCH_PROMOTION = 2;
    static constexpr int MATCH_NOT_FOUND = 100;
    static constexpr int MATCH_DEFAULT_TAB = MATCH_KNOCKOUT;
    // Seconds a stored tab list stays valid.
    static constexpr int VALID_TIME_OF_KNOCKOUT = 60;
    static constexpr int VALID_TIME_OF_TOURNAMENT = 60;
    static constexpr int VALID_TIME_OF_PROMOTION = 60;

    MatchHallData() = default;
    ~MatchHallData();
    MatchHallData(const MatchHallData&) = delete;
    MatchHallData& operator=(const MatchHallData&) = delete;

    bool isLoading() const { return isLoading_; }
    // Writes "MATCH_HALL_IS_LOADING", also when the value is unchanged.
    void setIsLoading(bool loading);
    const framework::Value& currentMatchData() const { return currentMatchData_; }
    // Writes "MATCH_HALL_CURRENT_MATCH_DATA".
    void setCurrentMatchData(framework::Value state);

    // validTime 0 stores nothing; any other stores the value for the tab, and a positive one also clears the
    // tab that many seconds later on the animation clock. Each store arms its own clearing.
    void storeData(int tab, framework::Value value, int validTime = -1);
    // The stored value of the tab, or none.
    framework::Value getData(int tab) const;

    // The state records.
    static framework::Value knockoutState(framework::Value list);
    static framework::Value notFoundState();

  private:
    bool isLoading_ = false;
    framework::Value currentMatchData_;
    std::map<int, framework::Value> store_;
    std::vector<std::shared_ptr<platform::DelayedCall>> clearings_;
};

}  // namespace game
