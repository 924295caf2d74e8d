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
// kept oldest first, each new line added at the end, the oldest dropped past the limit, so that a burst of
// lines costs the same for each line and holds no more than the limit. Readers show it newest first through
// newestFirst().
class ChatHistory {
  public:
    // More lines than a player scrolls back through at one table.
    static constexpr std::size_t DEFAULT_LIMIT = 200;

    // Adds the line at the end of the list under the key (made when absent), drops the oldest beyond
    // `limit`, and stores the list again (its watchers are told).
    static void add(framework::IModel& model, const ChatData& line, std::size_t limit = DEFAULT_LIMIT);
    // The lines of a history value, newest first; none for a value that is not a list.
    static std::vector<framework::Value> newestFirst(const framework::Value& history);
};

}  // namespace game
