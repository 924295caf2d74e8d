/*
 * Fills the shared tab bar with the hall's play-now pictures and localized field names. The
 * constructor supplies the right button's normal icon; initialize lets the base set itself up
 * first, then adds the pressed icon, one label per tab and the newcomer tip attached to that
 * button.
 */
#include "game/screens/component/normalHall/BottomButtonGroup.h"

#include "framework/util/Layout.h"
#include "game/screens/component/common/NewerTipManager.h"
#include "game/screens/component/normalHall/HallText.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/Image.h"

namespace game {

BottomButtonGroup::BottomButtonGroup() : CommonTabBar(FIELD_TABS, "main-texture", true) {
    auto icon = std::make_shared<platform::Image>(MainAtlas::texture("play_now_light"), "play_now_light");
    icon->setTouchable(false);
    setRightButtonIcon(icon);
}

void BottomButtonGroup::initialize() {
    CommonTabBar::initialize();
    if (rightButton) {
        auto down = std::make_shared<platform::Image>(MainAtlas::texture("play_now_dark"), "play_now_dark");
        down->setTouchable(false);
        rightButton->setDownIcon(down);
    }
    for (int i = 0; i < FIELD_TABS; ++i) {
        auto label = HallText::label(
            HallText::bitmapFormat(TextFormatManager::BITMAP_FONT_NAME, 32, NORMAL_LABEL_COLOR));
        label->setText(HallText::element("HALL.NORMAL_HALL_FIELDS", static_cast<std::size_t>(i)));
        labels_[static_cast<std::size_t>(i)] = label;
        tabText(i)->addChild(label);
    }
    // Applies the index already held once more, now that the tabs have their labels.
    setSelectedTabIndex(_selectedTabIndex);
    NewerTipManager::instance().registerNewerTip("normalHall", "playNow", "DOWN", rightButton);
}

// An index outside 0 to 3 is ignored and the present tab stays selected.
void BottomButtonGroup::selectTab(int index) {
    if (index < 0 || index >= FIELD_TABS) {
        return;
    }
    gotoTab(index, false);
}

}  // namespace game
