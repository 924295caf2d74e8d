/*
 * Maps a format's alignment to the text field's; a value outside the enumeration gives left.
 */
#include "platform/ui/TextFormat.h"

namespace platform {

HAlign toHAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Center:
            return HAlign::Center;
        case TextAlign::Right:
            return HAlign::Right;
        case TextAlign::Left:
            break;
    }
    return HAlign::Left;
}

}  // namespace platform
