#pragma once

#include "game/data/room/ChatData.h"

namespace game {

// A seated player's chat line in a bubble beside the seat for 5000 ms: left of the seat, pointing right, on
// the right side of the table (places 1 to 3); right of it, pointing left, everywhere else. Its top is a
// little above the seat's place. A seat shows one bubble at a time: a new line replaces the one showing
// (laid out once a frame, however many lines came) and its 5000 ms start again.
class ChatBubbleEffect {
  public:
    static constexpr double DURATION_MS = 5000;
    static constexpr const char* RIGHT_BUBBLE = "chat-right-message-bubble";
    static constexpr const char* LEFT_BUBBLE = "chat-left-message-bubble";

    // A line from no seat (−1) or from a seat the table does not have shows nothing.
    static void chatBubble(const ChatData& data);
    // Whether a ring place lies on the right side of the table, where bubbles point right.
    static bool pointsRight(int place) { return place >= 1 && place <= 3; }
};

}  // namespace game
