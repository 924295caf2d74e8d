#pragma once

#include <string>
#include <vector>

namespace artgen {

// The pictures the stand-in servers hand out for the activities, drawn as a real server's artists would:
// under `folder`, for the newest events "act/img1-N.png" (the event's poster, 264 × 264, its title lettered
// on it), "act/img2-N.png" (its tab, 268 × 100, labelled) and "act/img3-N.png" (the arrow over the chosen
// tab, 44 × 24) for N = 1 to 5; "act/row-ID.png" (80 × 80, within a collapsed row) for the activity list's
// rows 12, 13 and 14; and
// "task/world-ID.png" (80 × 80) for the daily tasks 20, 21, 22 and 100. Never shipped with the client.
class StandinPictures {
  public:
    struct Event {
        const char* title;
        const char* subtitle;
        const char* icon;
        unsigned colour;
    };
    // The five newest events, in the order the stand-in lists them.
    static const std::vector<Event>& events();
    static bool write(const std::string& folder, const std::string& fontDir, std::string& error);
};

}  // namespace artgen
