#include "game/module/room/ChatHistory.h"

#include "framework/core/model/IModel.h"
#include "game/data/room/ChatData.h"
#include "game/model/ModelKeys.h"

namespace game {

using framework::Value;

void ChatHistory::add(framework::IModel& model, const ChatData& line, std::size_t limit) {
    Value history = model.getData(ModelKeys::ROOM_CHAT_HISTORY);
    if (!history.isList()) {
        history = Value::list();
    }
    auto lines = history.asList();
    lines->push_back(Value::record({{"name", line.name}, {"message", line.message}}));
    if (lines->size() > limit) {
        lines->erase(lines->begin(), lines->end() - static_cast<std::ptrdiff_t>(limit));
    }
    model.setData(ModelKeys::ROOM_CHAT_HISTORY, history);
}

std::vector<Value> ChatHistory::newestFirst(const Value& history) {
    std::vector<Value> out;
    if (auto lines = history.asList()) {
        out.assign(lines->rbegin(), lines->rend());
    }
    return out;
}

}  // namespace game
