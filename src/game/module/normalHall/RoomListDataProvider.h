#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Value.h"
#include "game/data/hall/FilterData.h"

namespace platform {
class Application;
class DelayedCall;
}  // namespace platform

namespace game {

// The normal hall's room-list store: the last list of each field (the web CGI's room records, kept as they
// were parsed and never written), how long it stays valid, the filter and the sort, and the lists the hall's
// views read. Each publication sets "HALL_ROOM_LIST" to the store itself. Filter and sort work on positions
// into a room list; the records are never copied or reordered.
class RoomListDataProvider : public std::enable_shared_from_this<RoomListDataProvider> {
  public:
    // Seconds a field's list stays valid on the display's clock.
    static constexpr double VALID_SECONDS = 15;
    // The search result's field.
    static constexpr int SEARCH_FIELD = 0;

    explicit RoomListDataProvider(platform::Application* app = nullptr);
    ~RoomListDataProvider();

    // Stores a field's list (a list Value; anything else is ignored), marks the field valid for 15 s and,
    // for the current field, filters and publishes it.
    void setRoomInfoList(const framework::Value& list, int field);
    // Shows a search reply: the current room list becomes it, the index list [0]; field and blinds stay.
    void setSearchRoomInfo(const framework::Value& list, int field);

    int currentField() const { return currentField_; }
    // Selects a field: a stale list is dropped; a stored list is filtered and published.
    void setCurrentField(int field);
    const FilterDataPtr& filterData() const { return filter_; }
    // Takes the filter (the same object the settings panel goes on changing) and re-runs the current field.
    void setFilterData(FilterDataPtr filter);
    const std::string& sortKey() const { return sortKey_; }
    void setSortKey(std::string key) { sortKey_ = std::move(key); }
    int sortOrder() const { return sortOrder_; }
    // 0 server order, 1 descending, 2 ascending: re-sorts the field's list in place, or re-runs the field
    // (order 0, or a search result on show).
    void setSortOrder(int order);

    const std::vector<int>& currentIndexList() const { return currentIndexList_; }
    // The room list the index list points into (a list Value, none before the first publication).
    const framework::Value& currentRoomInfoList() const { return currentRoomInfoList_; }
    const std::vector<double>& currentSmallBlindList() const { return currentSmallBlindList_; }
    // Whether the field's stored list is still valid.
    bool dataValid(int field) const;
    // Every field's validity, by field number.
    std::map<int, bool> dataValidArray() const;

    // A field of a room record as a number: a missing or non-numeric field reads 0.
    static double numberOf(const framework::Value& room, const char* key);
    // Marks every field stale (what a suspension of the application does).
    void markAllStale();

  private:
    struct FieldSlot {
        framework::Value list;  // a list Value, or none
        bool valid = false;
        std::vector<int> indexList;
        std::vector<double> smallBlinds;
    };

    void filterAndPublish(int field);
    void filterField(FieldSlot& slot);
    void sortIndexList(std::vector<int>& indexList, const framework::Value& list) const;
    void publish();
    void armExpiry(int field);

    platform::Application* app_ = nullptr;
    std::map<int, FieldSlot> fields_;
    int currentField_ = -1;
    framework::Value currentRoomInfoList_;
    std::vector<int> currentIndexList_;
    std::vector<double> currentSmallBlindList_;
    bool showingSearch_ = false;
    framework::Value searchList_;
    FilterDataPtr filter_;
    std::string sortKey_;
    int sortOrder_ = 0;
    std::vector<std::shared_ptr<platform::DelayedCall>> expiries_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

using RoomListDataProviderPtr = std::shared_ptr<RoomListDataProvider>;

}  // namespace game
