#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/Value.h"

namespace game {

// One event of the newest-events popup, from one element of the "act"/"list" reply
// {actid, img1, img2, img3, time, cont, button_url, button_cont, button, button_code, attend}.
struct ActivityNewestVO {
    // Fills the fields from `element`; anything missing or of the wrong kind leaves its field empty or 0.
    void parseObeject(const framework::Value& element);

    // A whole number as the server sends codes and ids: a number, or a text that reads wholly as one,
    // truncated toward zero; true is 1. Anything else, and a number outside 32 bits, gives 0.
    static std::int32_t wholeNumber(const framework::Value& value);
    // The value's truth as the server means it: true, a non-zero number, a non-empty text, any list or
    // record; false, 0, none and "" are false.
    static bool truthOf(const framework::Value& value);
    // A text member: a text as it is, a number as its decimal text; nothing else gives "".
    static std::string textOf(const framework::Value& value);

    std::int32_t actId = 0;
    std::string imageUrl;        // img1: the content's picture
    std::string buttonImageUrl;  // img2: the tab's picture
    std::string arrowsUrl;       // img3: the arrow over the selected tab
    std::string dateText;
    std::string ruleText;
    std::string rewardUrl;  // button_url: where the event's server action posts
    std::string rewardButtonText;
    bool showRewardButton = false;
    std::int32_t buttonCode = 0;
    bool isAttended = false;
};

using ActivityNewestVOPtr = std::shared_ptr<ActivityNewestVO>;

}  // namespace game
