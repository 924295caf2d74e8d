/*
 * Defines when two notices count as the same and how one overwrites another in place; a field
 * added to the struct has to be added to both methods.
 */
#include "game/screens/component/common/TopTipData.h"

namespace game {

bool TopTipData::equals(const TopTipData& other) const {
    return this == &other || (message == other.message && format == other.format && img == other.img &&
                              key == other.key && hasImgLight == other.hasImgLight);
}

void TopTipData::copyFrom(const TopTipData& other) {
    message = other.message;
    format = other.format;
    img = other.img;
    key = other.key;
    hasImgLight = other.hasImgLight;
}

}  // namespace game
