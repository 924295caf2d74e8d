/*
 * Adds a pair of icons and a label to each tab of the common tab bar and keeps the icons in step
 * with the selection. initialize() creates them and applies the current index, draw() places them
 * against the tab buttons the base has laid out, and setSelectedTabIndex() swaps the icons around
 * the base's own change of index.
 */
#include "game/screens/component/matchHall/MatchTabBar.h"

#include <cmath>
#include <string>
#include <vector>

#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "game/data/hall/MatchHallData.h"
#include "game/screens/component/matchHall/MatchHallParts.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"

namespace game {

using framework::layoutScale;

MatchTabBar::MatchTabBar() : CommonTabBar(TAB_COUNT, "main-texture", false) {
    setName("MatchTabBar");
}

MatchTabBar::~MatchTabBar() = default;

void MatchTabBar::initialize() {
    CommonTabBar::initialize();
    const std::vector<std::string> names = framework::Localization::getStringArray("HALL.MATCH_HALL_FIELDS")
                                               .value_or(std::vector<std::string>{});
    const TextFormatPtr format = makeBitmapFontFormat(TextFormatManager::BITMAP_FONT_NAME,
                                                      layoutScale(LABEL_SIZE), NORMAL_LABEL_COLOR);
    for (int i = 0; i < TAB_COUNT; ++i) {
        const std::string icon = "match-tab-" + std::to_string(i + 1);
        unselectedIcons_[i] = MatchHallParts::picture(icon + "-unselected", ICON_WIDTH, ICON_HEIGHT);
        selectedIcons_[i] = MatchHallParts::picture(icon + "-selected", ICON_WIDTH, ICON_HEIGHT);
        selectedIcons_[i]->setVisible(false);
        addChild(unselectedIcons_[i]);
        addChild(selectedIcons_[i]);
        labels_[i] = std::make_shared<platform::Label>();
        TextFormatManager::instance().tryUseBitmapFont(*labels_[i], format);
        // A list of names that is missing or too short leaves the remaining tabs with an icon and
        // an empty label.
        labels_[i]->setText(i < static_cast<int>(names.size()) ? names[i] : std::string());
        labels_[i]->setTouchable(false);
        tabText(i)->addChild(labels_[i]);
    }
    // Applies the stored index again: a selection made before the icons existed could not show any
    // of them.
    setSelectedTabIndex(_selectedTabIndex);
}

void MatchTabBar::draw() {
    CommonTabBar::draw();
    const double height = barHeight();
    const double shift = layoutScale(ICON_WIDTH) / 2;
    for (int i = 0; i < TAB_COUNT; ++i) {
        const platform::Button* tab = tabButton(i);
        for (const auto& icon : {selectedIcons_[i], unselectedIcons_[i]}) {
            // Both icons share one position, so a change of selection needs to switch visibility
            // and nothing else.
            icon->setPosition(tab->x() + layoutScale(ICON_INSET), std::round((height - icon->height()) / 2));
        }
        // The base centres the label in the tab; it moves right by half the icon's width.
        platform::Sprite* text = tabText(i);
        // Measured in the text's own coordinates, so the result does not depend on its present x
        // and repeated draws do not add up. At scale 1, a tab at 200 that is 200 wide with content
        // of 80 puts the text at 200 + (60 + 22) = 282.
        const platform::Rectangle content = text->getBounds(text);
        text->setX(tab->x() + std::round((tab->width() - content.width) / 2 + shift));
    }
}

void MatchTabBar::selectDefaultTab() {
    gotoTab(MatchHallData::MATCH_DEFAULT_TAB, false);
    // Raised unconditionally, so listeners are told even when the default tab was already the
    // selected one.
    dispatchEventWith(TAB_CHANGE, false, selectedTabIndex());
}

void MatchTabBar::setSelectedTabIndex(int index) {
    // The old tab's icon has to be switched before the base replaces the index. Selecting the same
    // tab again switches its icon off and back on.
    showSelection(selectedTabIndex(), false);
    CommonTabBar::setSelectedTabIndex(index);
    showSelection(index, true);
}

void MatchTabBar::showSelection(int index, bool selected) {
    // Covers an index that stands for no tab as well as calls made before initialize() has filled
    // the arrays.
    if (index < 0 || index >= TAB_COUNT || !selectedIcons_[index]) {
        return;
    }
    selectedIcons_[index]->setVisible(selected);
    unselectedIcons_[index]->setVisible(!selected);
}

double MatchTabBar::barHeight() const {
    return tabButtonV.empty() ? 0 : tabButtonV.front()->height();
}

}  // namespace game
