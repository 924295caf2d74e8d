#pragma once

#include <cstddef>
#include <vector>

#include "framework/core/Value.h"

namespace framework {
class IModel;
}

namespace game {

struct ChatData;

// The table's chat lines under the Model key "ROOM_CHAT_HISTORY": a list of {`name`, `message`} records
// kept oldest first, each new line added at the end. The list keeps the newest LIMIT lines and at most a
// quarter more: past that the oldest are dropped together, so that a burst of lines costs the same for each
// line and memory stays flat. Readers take the lines newest first through newestFirst(), which gives at
// most LIMIT of them.
class ChatHistory {
  public:
    // More lines than a player scrolls back through at one table.
    static constexpr std::size_t LIMIT = 200;
    // The most lines the list under the key ever holds.
    static constexpr std::size_t MAX_KEPT = LIMIT + LIMIT / 4;

    // Adds the line at the end of the list under the key (made when absent), drops the oldest down to LIMIT
    // once the list would pass MAX_KEPT, and stores the list again (its watchers are told).
    static void add(framework::IModel& model, const ChatData& line);
    // The newest lines of a history value, at most LIMIT, newest first; none for a value that is not a list.
    static std::vector<framework::Value> newestFirst(const framework::Value& history);
};

}  // namespace game
