#pragma once

#include <optional>
#include <string>

#include "framework/core/Value.h"

namespace game {

// Readings of user-record fields that several views share.
struct UserDataUtil {
    // The leading decimal number of a field: a number as it is, a text by the number it begins with
    // ("500", "500 chips"); none for anything else.
    static std::optional<double> leadingNumber(const framework::Value& value);
    // Whether a picture field (`s_picture`, a seat's photo) names a built-in avatar: a text of one to five
    // characters, the avatar's number (texture "imgface_" followed by it). A longer text is a photo address.
    static bool isBuiltInAvatar(const std::string& picture);
    // A seat's photo address as the seats ask for it (the configuration's `location`): 100 × 100 for the
    // international login, else the 100-pixel form of a 50-pixel address (its last three characters become
    // "/100" whenever it holds "/50"), else as it is.
    static std::string largePhotoUrl(const std::string& url, const std::string& location);
    // The field as text: a text as it is, a whole number in plain decimal, else "".
    static std::string text(const framework::Value& value);
};

}  // namespace game
