/*
 * Turns each bound value into one of three states: a hint over no rows, a spinner over no rows, or
 * one row per record. bound_ holds the last value that reached the rows, so a repeat of it only
 * redraws them. Both empty states reset bound_, so records that come after a hint or spinner are
 * built anew even when they are the same array.
 */
#include "game/screens/component/store/PropsList.h"

#include "framework/util/Layout.h"
#include "game/model/ProductVO.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/screens/component/store/PropsItemRenderer.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListCollection.h"

namespace game {

PropsList::PropsList() {
    auto layout = std::make_shared<platform::VerticalLayout>();
    layout->setPadding(framework::layoutScale(2));
    setLayout(layout);
    setHasVariableItemDimensions(true);
    setVerticalScrollPolicy(platform::ScrollPolicy::On);
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setItemRendererFactory([] { return std::make_shared<PropsItemRenderer>(); });
}

void PropsList::bind(const framework::Value& value) {
    if (value.isText() && !value.asText().empty()) {
        bound_ = framework::Value();
        setDataProvider(std::make_shared<platform::ListCollection>());
        JuhuaAndHintManager::showHint(this, value.asText());
        return;
    }
    // A text that gets here is empty, so "" shows the spinner just as no value does.
    if (value.isNone() || value.isText()) {
        bound_ = framework::Value();
        setDataProvider(std::make_shared<platform::ListCollection>());
        JuhuaAndHintManager::showJuhua(this);
        return;
    }
    JuhuaAndHintManager::clear(this);
    if (value.same(bound_) && dataProvider()) {
        // The same records changed in place (the remaining counts): the rows redraw, the selection stays.
        invalidate(INVALIDATION_FLAG_DATA);
        return;
    }
    bound_ = value;
    std::vector<std::any> rows;
    // A present value that is not a list leaves rows empty and still replaces the old ones.
    if (value.isList()) {
        for (const framework::Value& item : *value.asList()) {
            rows.emplace_back(item.as<ProductVO>());
        }
    }
    setDataProvider(std::make_shared<platform::ListCollection>(std::move(rows)));
}

}  // namespace game
