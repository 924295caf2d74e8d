/*
 * Holds the room lists by field and works out which rooms the hall shows and in what order. The
 * rooms are never moved: filtering and sorting only build lists of positions into the server's
 * list. A new list, field or filter leads through filterAndPublish, which filters, sorts, copies
 * the result into the current view and publishes the store in the Model. A timer or an application
 * suspension marks lists stale, but a stale list is dropped only when its field is chosen again. A
 * search result takes over the view until a field's list is published.
 */
#include "game/module/normalHall/RoomListDataProvider.h"

#include <algorithm>
#include <set>

#include "framework/core/model/Model.h"
#include "game/data/hall/RoomFlag.h"
#include "game/model/ModelKeys.h"
#include "game/util/ValueReading.h"
#include "platform/app/Application.h"
#include "platform/tween/DelayedCall.h"

namespace game {

using framework::Value;

RoomListDataProvider::RoomListDataProvider(platform::Application* app) : app_(app) {
    if (app_) {
        app_->addEventListener(
            platform::Event::SUSPEND, [this](platform::Event&) { markAllStale(); }, this);
    }
}

RoomListDataProvider::~RoomListDataProvider() {
    *alive_ = false;
    // The timers call back into this object, so those still waiting are cancelled with it.
    for (const auto& expiry : expiries_) {
        expiry->cancel();
    }
    // The Model can hold the store past the application's end (at shutdown): only a running application
    // still has the listener to remove.
    if (app_ && platform::Application::current() == app_) {
        app_->removeEventListenersOf(this);
    }
}

double RoomListDataProvider::numberOf(const Value& room, const char* key) {
    return ValueReading::numberOr(room[key], 0);
}

void RoomListDataProvider::setRoomInfoList(const Value& list, int field) {
    if (!list.isList()) {
        return;
    }
    FieldSlot& slot = fields_[field];
    slot.list = list;
    slot.valid = true;
    armExpiry(field);
    // A list for another field is only kept; setCurrentField publishes it when that field is
    // chosen while it is still valid.
    if (field == currentField_) {
        filterAndPublish(field);
    }
}

void RoomListDataProvider::armExpiry(int field) {
    // Without an application there is no juggler, and no timer ends the list's validity.
    if (!app_) {
        return;
    }
    // Finished timers are removed before a new one is added, so the vector does not grow with
    // every list received.
    std::erase_if(expiries_, [](const auto& expiry) { return expiry->isComplete(); });
    const std::weak_ptr<bool> alive = alive_;
    expiries_.push_back(app_->juggler().delayCall(
        [this, alive, field] {
            if (alive.lock()) {
                fields_[field].valid = false;
            }
        },
        VALID_SECONDS));
}

// The result goes straight into the current view, without filter or sort, and leaves fields_
// untouched, so the field's own list can be shown again without a request.
void RoomListDataProvider::setSearchRoomInfo(const Value& list, int) {
    if (!list.isList()) {
        return;
    }
    searchList_ = list;
    showingSearch_ = true;
    currentRoomInfoList_ = list;
    currentIndexList_ = {0};
    publish();
}

void RoomListDataProvider::setCurrentField(int field) {
    currentField_ = field;
    const auto it = fields_.find(field);
    if (it == fields_.end()) {
        return;
    }
    // A stale list is dropped, so nothing is published here and the earlier view stays until a new
    // list arrives. The slot itself remains, with valid still false, which lets the module see
    // that a request is needed.
    if (!it->second.valid) {
        it->second.list = Value();
    }
    if (it->second.list.isList()) {
        filterAndPublish(field);
    }
}

void RoomListDataProvider::setFilterData(FilterDataPtr filter) {
    filter_ = std::move(filter);
    filterAndPublish(currentField_);
}

void RoomListDataProvider::setSortOrder(int order) {
    sortOrder_ = order;
    const auto it = fields_.find(currentField_);
    // True only when the view shows the current field's own list, not a search result or another
    // field's rooms.
    const bool ownList = !showingSearch_ && it != fields_.end() && it->second.list.isList() &&
                         currentRoomInfoList_.same(it->second.list);
    // The filter has not changed, so the positions already chosen are just sorted again. Order 0
    // cannot take this path: server order comes back only when filterField rebuilds the positions
    // from the start.
    if (ownList && order != 0) {
        sortIndexList(currentIndexList_, currentRoomInfoList_);
        it->second.indexList = currentIndexList_;
        publish();
        return;
    }
    filterAndPublish(currentField_);
}

bool RoomListDataProvider::dataValid(int field) const {
    const auto it = fields_.find(field);
    return it != fields_.end() && it->second.valid;
}

std::map<int, bool> RoomListDataProvider::dataValidArray() const {
    std::map<int, bool> valid;
    for (const auto& [field, slot] : fields_) {
        valid[field] = slot.valid;
    }
    return valid;
}

void RoomListDataProvider::markAllStale() {
    for (auto& [field, slot] : fields_) {
        slot.valid = false;
    }
}

void RoomListDataProvider::filterAndPublish(int field) {
    const auto it = fields_.find(field);
    // A field without a list publishes nothing, so the present view, even a search result, stays.
    if (it == fields_.end() || !it->second.list.isList()) {
        return;
    }
    FieldSlot& slot = it->second;
    filterField(slot);
    showingSearch_ = false;
    searchList_ = Value();
    currentRoomInfoList_ = slot.list;
    currentIndexList_ = slot.indexList;
    currentSmallBlindList_ = slot.smallBlinds;
    publish();
}

void RoomListDataProvider::filterField(FieldSlot& slot) {
    slot.indexList.clear();
    // The set removes duplicates and sorts: blinds 10, 5 and 10 become 5 and 10.
    std::set<double> blinds;
    const auto rooms = slot.list.asList();
    // Without a filter from the settings panel every room passes.
    const FilterData all{2, 1, 9, 5, 2, 0, 0};
    const FilterData& f = filter_ ? *filter_ : all;
    for (std::size_t i = 0; i < rooms->size(); ++i) {
        const Value& room = (*rooms)[i];
        const int speed = RoomFlag::toNormalOrFast(static_cast<int>(numberOf(room, "flag")));
        const double seats = numberOf(room, "pc");
        const double seated = numberOf(room, "all");
        // Only rooms with nobody seated add their small blind, and they do so before the filter is
        // applied, so a room hidden below still counts. A missing "all" reads as 0.
        if (seated == 0) {
            blinds.insert(numberOf(room, "sb"));
        }
        const bool speedPasses = speed == f.fastRoom || speed == f.normalRoom;
        const bool seatsPass = seats == f.ninePlayer || seats == f.fivePlayer || seats == f.twoPlayer;
        // With hideFullRoom set, a room with 5 of 5 seats taken is hidden and one with 4 of 5
        // stays.
        const bool hiddenFull = f.hideFullRoom != 0 && seated == seats;
        const bool hiddenEmpty = f.hideEmptyRoom != 0 && seated == 0;
        if (speedPasses && seatsPass && !hiddenFull && !hiddenEmpty) {
            slot.indexList.push_back(static_cast<int>(i));
        }
    }
    slot.smallBlinds.assign(blinds.begin(), blinds.end());
    // Positions were added in ascending order, so order 0 leaves the rooms as the server sent
    // them.
    if (sortOrder_ != 0) {
        sortIndexList(slot.indexList, slot.list);
    }
}

void RoomListDataProvider::sortIndexList(std::vector<int>& indexList, const Value& list) const {
    if (sortKey_.empty() || !list.isList()) {
        return;
    }
    const auto rooms = list.asList();
    // Each room's key is read once; the comparison then works on numbers only.
    std::vector<double> keys(rooms->size(), 0);
    for (int i : indexList) {
        if (i >= 0 && static_cast<std::size_t>(i) < keys.size()) {
            keys[static_cast<std::size_t>(i)] =
                numberOf((*rooms)[static_cast<std::size_t>(i)], sortKey_.c_str());
        }
    }
    // Order 1 sorts downwards and any other order upwards. Keys 5, 20 and 10 at positions 0, 1 and
    // 2 give 1, 2, 0 for order 1 and 0, 2, 1 for order 2.
    const bool descending = sortOrder_ == 1;
    // Equal values keep their server order.
    std::stable_sort(indexList.begin(), indexList.end(), [&](int a, int b) {
        const double va = keys[static_cast<std::size_t>(a)];
        const double vb = keys[static_cast<std::size_t>(b)];
        return descending ? va > vb : va < vb;
    });
}

void RoomListDataProvider::publish() {
    // shared_from_this needs a shared_ptr that already owns the store, so this must not be reached
    // from the constructor. The Model receives the store itself, not a copy of the lists.
    framework::Model::instance().setData(ModelKeys::HALL_ROOM_LIST, Value(shared_from_this()));
}

}  // namespace game
