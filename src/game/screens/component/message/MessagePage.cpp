/*
 * Turns the published message array into list rows, each item being a MessageVOPtr in a std::any,
 * the form MessageItemRenderer::setData expects. The page remembers which array it showed last: a
 * different array replaces the whole data set, while the same array is compared with the present
 * rows.
 */
#include "game/screens/component/message/MessagePage.h"

#include "game/model/MessageVO.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/message/MessageItemRenderer.h"

namespace game {

using framework::Value;

MessagePage::MessagePage() : NickListPage(ModelKeys::USER_MESSAGE_DISPLAYING, "LOGIN.NO_MESSAGE_HINT") {}

std::shared_ptr<platform::Control> MessagePage::createRenderer() const {
    return std::make_shared<MessageItemRenderer>();
}

void MessagePage::clearRows() {
    // Forgetting the array together with its rows sends the next showRows to the full refill, even
    // for the same array.
    shown_.reset();
    NickListPage::clearRows();
}

void MessagePage::showRows(const std::shared_ptr<framework::List>& messages) {
    std::vector<MessageVOPtr> next;
    next.reserve(messages->size());
    for (const Value& item : *messages) {
        if (auto message = item.as<MessageVO>()) {
            next.push_back(std::move(message));
        }
    }
    if (messages == shown_) {
        // The same array changed in place: tell the list of each row taken out (so that it forgets the
        // row's measured height), then redraw every row.
        for (int i = 0; i < rows()->length();) {
            // Both sequences are walked in step: rows A, B, C against messages A, C keep A, remove
            // B at index 1, then keep C there. After a removal i stays, because the next row has
            // moved into its place.
            const auto* row = std::any_cast<MessageVOPtr>(&rows()->getItemAt(i));
            const bool kept =
                row && static_cast<std::size_t>(i) < next.size() && next[static_cast<std::size_t>(i)] == *row;
            if (kept) {
                ++i;
            } else if (rows()->length() > static_cast<int>(next.size())) {
                rows()->removeItemAt(i);
            } else {
                break;
            }
        }
        if (rows()->length() == static_cast<int>(next.size())) {
            rows()->updateAll();
            return;
        }
    }
    shown_ = messages;
    std::vector<std::any> items(next.begin(), next.end());
    rows()->setData(std::move(items));
}

}  // namespace game
