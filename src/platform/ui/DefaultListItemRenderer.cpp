/*
 * Derives the button's label from the row's data, through the owning list when there is one.
 */
#include "platform/ui/DefaultListItemRenderer.h"

#include "platform/ui/List.h"

namespace platform {

DefaultListItemRenderer::DefaultListItemRenderer() {
    setToggle(false);
    setHorizontalAlign(HorizontalAlign::Left);
}

void DefaultListItemRenderer::setData(std::any data) {
    ListItemRenderer::setData(std::move(data));
    // Reads the stored data, since the parameter has been moved from.
    setLabel(owner() != nullptr ? owner()->itemToLabel(this->data())
                                : List::defaultItemToLabel(this->data()));
}

}  // namespace platform
