/*
 * Shows one value from the Model as a grouped list, a spinner or a hint. showState() picks among
 * them by the kind of value, converts each group's children into typed row objects and leaves the
 * drawing to the renderers. GroupHeader draws the titles and fits itself to the list's width.
 * Since records may change in place, showState() ends by handing the visible rows their data
 * again.
 */
#include "game/screens/component/userinfo/ProfileList.h"

#include <cmath>

#include "game/model/GloryVO.h"
#include "game/model/StatisticsVO.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/screens/component/common/TabHeaderRenderer.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "game/util/TextFormats.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListItemRenderer.h"

namespace game {
namespace {

// The typed row object a child holds, as the renderers take it.
std::any rowObject(const framework::Value& child) {
    // The any holds a shared_ptr of the exact type found, which is the type a renderer must cast
    // to. A child of neither type gives an empty any but still takes up a row.
    if (auto glory = child.as<GloryVO>()) {
        return glory;
    }
    if (auto stat = child.as<StatisticsVO>()) {
        return stat;
    }
    return {};
}

// The group header: the tab title band with the group's text centred on it, as wide as the list.
class GroupHeader : public platform::Control, public platform::ListItemRenderer {
  public:
    GroupHeader() {
        band_ = std::make_shared<platform::Image>(MainAtlas::texture("tab_title_background"),
                                                  "tab_title_background");
        band_->setTouchable(false);
        label_ = std::make_shared<platform::Label>();
        if (const auto& format = TextFormatManager::instance().tabTitleFmt) {
            label_->setTextFormat(toPlatformFormat(*format));
        }
        label_->setTouchable(false);
        addChild(band_);
        addChild(label_);
    }
    void setData(std::any data) override {
        // The text is read before data is moved away on the next line.
        label_->setText(TabHeaderRenderer::textOf(data));
        ListItemRenderer::setData(std::move(data));
        invalidate(INVALIDATION_FLAG_DATA);
    }
    // Headers take no part in selection: setting it is ignored and reading it gives false.
    bool isSelected() const override { return false; }
    void setSelected(bool) override {}

  protected:
    void draw() override {
        // An unset explicit width is NaN; the header then takes the list's width less the side
        // paddings, so 600 with 10 on each side gives 580. With no owner either, the band keeps
        // its present width.
        double w = explicitWidth();
        if (std::isnan(w) && owner()) {
            const platform::LayoutPtr& layout = owner()->layout();
            w = owner()->actualWidth() - (layout ? layout->paddingLeft() + layout->paddingRight() : 0);
        }
        if (!std::isnan(w)) {
            band_->setWidth(w);
        }
        setSizeInternal(band_->width(), band_->height(), false);
        // The label must be measured before it can be centred. Truncating keeps it on whole
        // pixels: a band of 580 and a label of 101 give 239, not 239.5.
        label_->validate();
        label_->setX(std::trunc((band_->width() - label_->width()) / 2));
        label_->setY(std::trunc((band_->height() - label_->height()) / 2));
    }

  private:
    platform::ImagePtr band_;
    platform::LabelPtr label_;
};

}  // namespace

ProfileList::ProfileList(RendererFactory rowFactory) {
    setItemRendererFactory(std::move(rowFactory));
    setHeaderRendererFactory([] { return std::make_shared<GroupHeader>(); });
    // Headers and rows differ in height.
    setHasVariableItemDimensions(true);
    setVerticalScrollPolicy(platform::ScrollPolicy::On);
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setScrollBarDisplayMode(platform::ScrollBarDisplayMode::Fixed);
}

void ProfileList::showState(const framework::Value& value, const std::string& emptyHint) {
    if (value.isNone()) {
        // The old rows go first, so that they do not remain beneath the spinner; the text case
        // below does the same for its hint.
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
    // Taken before the groups are moved into the list. It counts groups, not rows, so a group
    // without children still prevents the empty hint.
    const bool empty = groups.empty();
    setGroups(std::move(groups));
    if (empty && !emptyHint.empty()) {
        JuhuaAndHintManager::showHint(this, emptyHint);
    } else {
        // Takes away a spinner or hint that an earlier state left over the list.
        JuhuaAndHintManager::clear(this);
    }
    redrawRows();
}

void ProfileList::redrawRows() {
    for (int row = 0; row < rowCount(); ++row) {
        // The cast skips rows that have no renderer at present. Setting the data again is what
        // makes a renderer read a record whose object is the same but whose values have changed.
        if (auto* renderer = dynamic_cast<platform::ListItemRenderer*>(rendererForRow(row))) {
            renderer->setData(rowData(row));
        }
    }
}

}  // namespace game
