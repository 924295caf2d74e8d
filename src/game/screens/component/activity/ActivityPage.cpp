/*
 * Supplies the rows of an activity list: which renderer draws them, and whether a new list
 * replaces the rows or only redraws them.
 */
#include "game/screens/component/activity/ActivityPage.h"

#include "game/model/ActivityVO.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/activity/ActivityItemRenderer.h"

namespace game {

ActivityPage::ActivityPage() : NickListPage(ModelKeys::ACT_LIST_DISPLAYING, "ACTIVITY.NO_ACITIVITY_HINT") {}

std::shared_ptr<platform::Control> ActivityPage::createRenderer() const {
    return std::make_shared<ActivityItemRenderer>();
}

void ActivityPage::showRows(const std::shared_ptr<framework::List>& activities) {
    std::vector<std::any> items;
    items.reserve(activities->size());
    for (const framework::Value& item : *activities) {
        // Items that are not activities are left out, so the count and indexes below refer to the
        // filtered rows.
        if (auto activity = item.as<ActivityVO>()) {
            items.emplace_back(std::move(activity));
        }
    }
    // Rows match only if they hold the very same objects in the same order, since shared pointers
    // are compared and not contents: A, B against A, B redraws, against B, A replaces.
    bool sameRecords = rows()->length() == static_cast<int>(items.size());
    for (int i = 0; sameRecords && i < rows()->length(); ++i) {
        const auto* shown = std::any_cast<std::shared_ptr<ActivityVO>>(&rows()->getItemAt(i));
        sameRecords = shown && *shown == std::any_cast<std::shared_ptr<ActivityVO>&>(
                                             items[static_cast<std::size_t>(i)]);
    }
    if (sameRecords) {
        // The same records, changed in place: every row draws its record again and keeps its selection.
        rows()->updateAll();
    } else {
        rows()->setData(std::move(items));
    }
}

}  // namespace game
