/*
 * Configures the inherited toggle's layout, packing icon and label from the left.
 */
#include "platform/ui/Check.h"

namespace platform {

Check::Check() {
    setHorizontalAlign(HorizontalAlign::Left);
    setIconPosition(IconPosition::Left);
}

}  // namespace platform
