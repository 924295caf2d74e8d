/*
 * Keeps the match hall's state locally and mirrors the loading flag and current state into the
 * Model, while the tab lists stay in this object only. Timed clearings run on the application's
 * juggler and refer back to this object.
 */
#include "game/data/hall/MatchHallData.h"

#include <algorithm>

#include "framework/core/model/Model.h"
#include "game/model/ModelKeys.h"
#include "platform/app/Application.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Juggler.h"

namespace game {

using framework::Value;

// The delayed calls capture this, so one that fired after destruction would touch a dead store.
MatchHallData::~MatchHallData() {
    for (const auto& clearing : clearings_) {
        clearing->cancel();
    }
}

void MatchHallData::setIsLoading(bool loading) {
    isLoading_ = loading;
    framework::Model::instance().setData(ModelKeys::MATCH_HALL_IS_LOADING, loading);
}

void MatchHallData::setCurrentMatchData(Value state) {
    // The own copy is set first, so code that reacts to the Model write already reads the new
    // state here.
    currentMatchData_ = state;
    framework::Model::instance().setData(ModelKeys::MATCH_HALL_CURRENT_MATCH_DATA, std::move(state));
}

void MatchHallData::storeData(int tab, Value value, int validTime) {
    if (validTime == 0) {
        return;
    }
    store_[tab] = std::move(value);
    if (validTime < 0) {
        return;
    }
    // Without a running application there is no clock to arm, and the value simply stays stored.
    platform::Application* app = platform::Application::current();
    if (!app) {
        return;
    }
    // Finished calls are dropped at each timed store, which keeps the list from growing for good.
    std::erase_if(clearings_, [](const auto& clearing) { return clearing->isComplete(); });
    clearings_.push_back(app->juggler().delayCall([this, tab] { store_.erase(tab); }, validTime));
}

Value MatchHallData::getData(int tab) const {
    const auto found = store_.find(tab);
    return found == store_.end() ? Value() : found->second;
}

Value MatchHallData::knockoutState(Value list) {
    return Value::record({{"tab", MATCH_KNOCKOUT}, {"data", std::move(list)}});
}

Value MatchHallData::notFoundState() {
    return Value::record({{"tab", MATCH_NOT_FOUND}});
}

}  // namespace game
