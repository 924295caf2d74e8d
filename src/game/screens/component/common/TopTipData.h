#pragma once

#include <optional>
#include <string>

#include "game/util/TextFormats.h"
#include "platform/display/DisplayObject.h"

namespace game {

// One queued top-of-screen notice. Texts compare by value, the format and the picture by identity.
struct TopTipData {
    std::string message;
    TextFormatPtr format;
    platform::DisplayObjectPtr img;
    std::optional<std::string> key;
    bool hasImgLight = false;

    bool equals(const TopTipData& other) const;
    void copyFrom(const TopTipData& other);
};

}  // namespace game
