/*
 * Connects the normal hall's bus events to the room-list store and the web CGI. Choosing a field
 * first tells the store, then requests the list only if the store has no valid one and the same
 * request is not already pending. Each list request carries a generation number, and its outcome
 * counts only while that number is the latest. Sorting and filtering act on the store alone, while
 * a search posts its own request and hands the result to the store.
 */
#include "game/module/normalHall/NormalHallModule.h"

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/service/IHttpService.h"
#include "game/events/CommandEventNames.h"
#include "game/util/ValueReading.h"
#include "platform/app/Application.h"

namespace game {

using framework::BusEvent;
using framework::Value;

namespace {

// The sort key of a column header: 1 room id, 2 and 3 (the buy-in column) the small blind, 4 the players.
const char* sortKeyOf(long long headerId) {
    // Null for an unknown header id, which makes the caller keep the sort key already set.
    switch (headerId) {
        case 1:
            return "tid";
        case 2:
        case 3:
            return "sb";
        case 4:
            return "all";
        default:
            return nullptr;
    }
}

}  // namespace

NormalHallModule::NormalHallModule() = default;

// The callbacks hold alive_ only weakly, so lock() fails once this object is destroyed and none of
// them touches it afterwards.
NormalHallModule::~NormalHallModule() {
    *alive_ = false;
    framework::detachOwner(this);
}

void NormalHallModule::initialize() {
    // Created before the listeners are registered, because the handlers use store_ without a null
    // check.
    store_ = std::make_shared<RoomListDataProvider>(platform::Application::current());
    if (auto* bus = context()) {
        using Listener = framework::FrameworkContext::Listener;
        bus->addEventListener(CommandEventNames::GET_ROOM_INFO_LIST,
                              Listener(this, &NormalHallModule::onGetRoomInfoList));
        bus->addEventListener(CommandEventNames::SORT_ROOM_INFO_LIST,
                              Listener(this, &NormalHallModule::onSortRoomInfoList));
        bus->addEventListener(CommandEventNames::FILTER_ROOM_INFO_LIST,
                              Listener(this, &NormalHallModule::onFilterRoomInfoList));
        bus->addEventListener(CommandEventNames::SEARCH_ROOM_BY_ID,
                              Listener(this, &NormalHallModule::onSearchRoomById));
    }
}

void NormalHallModule::onGetRoomInfoList(const BusEvent& e) {
    const auto field = ValueReading::numberOf(e.data["field"]);
    if (!field) {
        return;
    }
    const int f = static_cast<int>(*field);
    // Comes before the validity test for two reasons: the store can show a list it already holds,
    // and setRoomInfoList later publishes a reply only if its field is the current one.
    store_->setCurrentField(f);
    if (store_->dataValid(f)) {
        return;
    }
    // With field 3 pending, a second event for 3 stops here, while one for 4 sends a new request
    // and the reply for 3 is then ignored.
    if (requesting_ && requestingField_ == f) {
        return;  // the pending reply will serve
    }
    requestList(f);
}

void NormalHallModule::requestList(int field) {
    framework::IHttpService* http = httpService();
    if (!http) {
        return;
    }
    // A newer request makes the outcome of the one before it do nothing.
    const std::uint64_t generation = ++generation_;
    // Set before the POST, so that a callback running during the call would already find its
    // request current.
    requesting_ = true;
    requestingField_ = field;
    const std::weak_ptr<bool> alive = alive_;
    http->POST(
        Value::record({{"mod", "table"}, {"act", "info"}, {"tab", 1}, {"field", field}}),
        [this, alive, generation](const framework::HttpReply& reply) {
            if (alive.lock()) {
                onListReply(generation, reply);
            }
        },
        [this, alive, generation](const Value&) {
            if (alive.lock()) {
                onListFailed(generation);
            }
        },
        [this, alive, generation] {
            if (alive.lock()) {
                onListFailed(generation);
            }
        });
}

bool NormalHallModule::isCurrent(std::uint64_t generation) const {
    // The number rules out older requests: after requests 1 and 2, the reply to 1 fails because 1
    // is not 2. The flag rules out a second outcome of a request that has already ended.
    return requesting_ && generation == generation_;
}

void NormalHallModule::endRequest() {
    requesting_ = false;
    requestingField_ = -1;
}

void NormalHallModule::onListReply(std::uint64_t generation, const framework::HttpReply& reply) {
    if (!isCurrent(generation)) {
        return;
    }
    // Read before endRequest, which resets it to -1.
    const int field = requestingField_;
    endRequest();
    const auto& parsed = reply.json();
    // The request has already ended here and the store is unchanged, so choosing the field again
    // can send a new request.
    if (!parsed || !parsed->isList()) {
        logger().info("table list of field", field, "is not a JSON array");
        return;
    }
    store_->setRoomInfoList(*parsed, field);
}

void NormalHallModule::onListFailed(std::uint64_t generation) {
    // A failure of a replaced request is dropped without a network message, since the newer
    // request is still pending.
    if (!isCurrent(generation)) {
        return;
    }
    endRequest();
    badNetworkHandler();
}

void NormalHallModule::onSortRoomInfoList(const BusEvent& e) {
    if (!e.data.isRecord()) {
        return;
    }
    // The key goes in before the order because setSortOrder sorts at once with the key it finds. A
    // missing id reads as 0, which has no key, so only the order changes.
    if (const char* key = sortKeyOf(static_cast<long long>(ValueReading::numberOr(e.data["id"], 0)))) {
        store_->setSortKey(key);
    }
    store_->setSortOrder(static_cast<int>(ValueReading::numberOr(e.data["status"], 0)));
}

void NormalHallModule::onFilterRoomInfoList(const BusEvent& e) {
    // An event that carries no filter data leaves the present filter in force.
    if (auto filter = e.data.as<FilterData>()) {
        store_->setFilterData(std::move(filter));
    }
}

void NormalHallModule::onSearchRoomById(const BusEvent& e) {
    // Only text is taken as an id; a number becomes the empty string and no request is sent.
    const std::string id = e.data.isText() ? e.data.asText() : std::string();
    framework::IHttpService* http = httpService();
    if (id.empty() || !http) {
        return;
    }
    // A search has no generation and does not touch requesting_, so a list request running beside
    // it keeps its own state.
    const std::weak_ptr<bool> alive = alive_;
    http->POST(
        Value::record({{"mod", "table"}, {"act", "search"}, {"tid", id}}),
        [this, alive](const framework::HttpReply& reply) {
            if (!alive.lock()) {
                return;
            }
            const auto& parsed = reply.json();
            // An empty array "[]" still reaches the store as a result; an empty reply or one that
            // is not an array leaves the shown list as it is.
            if (!reply.text().empty() && parsed && parsed->isList()) {
                store_->setSearchRoomInfo(*parsed, RoomListDataProvider::SEARCH_FIELD);
            }
        },
        [this, alive](const Value&) {
            if (alive.lock()) {
                badNetworkHandler();
            }
        },
        [this, alive] {
            if (alive.lock()) {
                badNetworkHandler();
            }
        });
}

}  // namespace game
