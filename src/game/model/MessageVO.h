#pragma once

#include <memory>
#include <optional>
#include <string>

namespace game {

// One message of the player's inbox, its text already filled from the server's template.
struct MessageVO {
    static constexpr const char* TYPE_SYSTEM = "1";
    static constexpr const char* TYPE_FRIEND = "2";

    // Sent back to the web CGI to mark the message read or delete it.
    std::string id;
    // Plain text, never markup.
    std::string message;
    // Sending time in milliseconds since the epoch; none when the reply gave no time.
    std::optional<double> date;
    // The sender's picture: a built-in avatar number or a photo address.
    std::string img;
    bool hasReaded = false;
    // TYPE_SYSTEM or TYPE_FRIEND.
    std::string type = TYPE_FRIEND;
};

using MessageVOPtr = std::shared_ptr<MessageVO>;

}  // namespace game
