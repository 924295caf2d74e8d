/*
 * Appends chat lines to a list held in the Model and gives readers a reversed, capped copy of its
 * tail.
 */
#include "game/module/room/ChatHistory.h"

#include <algorithm>

#include "framework/core/model/IModel.h"
#include "game/data/room/ChatData.h"
#include "game/model/ModelKeys.h"

namespace game {

using framework::Value;

void ChatHistory::add(framework::IModel& model, const ChatData& line) {
    Value history = model.getData(ModelKeys::ROOM_CHAT_HISTORY);
    if (!history.isList()) {
        history = Value::list();
    }
    auto lines = history.asList();
    // At 250 lines the erase drops the oldest 51 and keeps 199, so the new line makes 200 and the
    // next trim comes 51 lines later.
    if (lines->size() >= MAX_KEPT) {
        lines->erase(lines->begin(), lines->end() - static_cast<std::ptrdiff_t>(LIMIT - 1));
    }
    lines->push_back(Value::record({{"name", line.name}, {"message", line.message}}));
    model.setData(ModelKeys::ROOM_CHAT_HISTORY, history);
}

std::vector<Value> ChatHistory::newestFirst(const Value& history) {
    std::vector<Value> out;
    if (auto lines = history.asList()) {
        const std::size_t count = std::min(lines->size(), LIMIT);
        out.assign(lines->rbegin(), lines->rbegin() + static_cast<std::ptrdiff_t>(count));
    }
    return out;
}

}  // namespace game
