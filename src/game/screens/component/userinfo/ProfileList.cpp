#include "game/screens/component/userinfo/ProfileList.h"

#include "game/model/GloryVO.h"
#include "game/model/StatisticsVO.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/screens/component/common/TabHeaderRenderer.h"
#include "platform/ui/ListItemRenderer.h"

namespace game {
namespace {

// The typed row object a child holds, as the renderers take it.
std::any rowObject(const framework::Value& child) {
    if (auto glory = child.as<GloryVO>()) {
        return glory;
    }
    if (auto stat = child.as<StatisticsVO>()) {
        return stat;
    }
    return {};
}

}  // namespace

ProfileList::ProfileList(RendererFactory rowFactory) {
    setItemRendererFactory(std::move(rowFactory));
    setHeaderRendererFactory([] { return std::make_shared<TabHeaderRenderer>(); });
    setVerticalScrollPolicy(platform::ScrollPolicy::On);
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setScrollBarDisplayMode(platform::ScrollBarDisplayMode::Fixed);
}

void ProfileList::showState(const framework::Value& value, const std::string& emptyHint) {
    if (value.isNone()) {
        setGroups({});
        JuhuaAndHintManager::showJuhua(this);
        return;
    }
    if (value.isText()) {
        setGroups({});
        JuhuaAndHintManager::showHint(this, value.asText());
        return;
    }
    std::vector<Group> groups;
    for (std::size_t g = 0; g < value.size(); ++g) {
        Group group;
        group.header = value[g]["header"].asText();
        const framework::Value& children = value[g]["children"];
        for (std::size_t i = 0; i < children.size(); ++i) {
            group.items.push_back(rowObject(children[i]));
        }
        groups.push_back(std::move(group));
    }
    const bool empty = groups.empty();
    setGroups(std::move(groups));
    if (empty && !emptyHint.empty()) {
        JuhuaAndHintManager::showHint(this, emptyHint);
    } else {
        JuhuaAndHintManager::clear(this);
    }
    redrawRows();
}

void ProfileList::redrawRows() {
    for (int row = 0; row < rowCount(); ++row) {
        if (auto* renderer = dynamic_cast<platform::ListItemRenderer*>(rendererForRow(row))) {
            renderer->setData(rowData(row));
        }
    }
}

}  // namespace game
