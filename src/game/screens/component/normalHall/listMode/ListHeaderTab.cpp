/*
 * Steps and displays the sort status of one column header. Both a press and resume() set status_
 * and then call showStatus(), which derives the arrow and the label colour from that number alone,
 * so the two cannot disagree.
 */
#include "game/screens/component/normalHall/listMode/ListHeaderTab.h"

#include "framework/util/Layout.h"
#include "game/screens/component/normalHall/HallText.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"

namespace game {

ListHeaderTab::ListHeaderTab(const std::string& label, int id, double columnWidth) : id_(id) {
    const double height = framework::layoutScale(HEIGHT);
    platform::DisplayObjectPtr skin;
    if (auto texture = MainAtlas::texture("common-transparent-skin")) {
        auto image = std::make_shared<platform::Image>(texture, "common-transparent-skin");
        image->setSize(columnWidth, height);
        skin = image;
    } else {
        // Without the skin texture, an invisible quad of the same size stands in, so the header
        // still covers its whole column.
        auto quad = std::make_shared<platform::Quad>(columnWidth, height);
        quad->setAlpha(0);
        skin = quad;
    }
    setDefaultSkin(skin);
    setSize(columnWidth, height);
    setLabel(label);
    setIconPosition(platform::IconPosition::Left);
    setGap(framework::layoutScale(8));
    addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { onPress(); }, this);
    showStatus();
}

void ListHeaderTab::resume() {
    status_ = 0;
    showStatus();
}

void ListHeaderTab::onPress() {
    SoundManager::playButtonClickSound();
    // From 0 or 2 the status goes to 1, and from 1 to 2. A press therefore never leads back to 0;
    // only resume() does.
    status_ = status_ == 1 ? 2 : 1;
    showStatus();
}

void ListHeaderTab::showStatus() {
    const char* arrow = status_ == 1   ? "hall-list-tab-group-icon-down"
                        : status_ == 2 ? "hall-list-tab-group-icon-up"
                                       : nullptr;
    // At status 0 the icon is set to null, which drops the arrow of an earlier press.
    setDefaultIcon(arrow ? std::make_shared<platform::Image>(MainAtlas::texture(arrow), arrow) : nullptr);
    TextFormatManager::instance().tryUseBitmapFont(
        *this, HallText::bitmapFormat(TextFormatManager::BITMAP_FONT_NAME, 24,
                                      status_ == 0 ? UNSORTED_COLOR : SORTED_COLOR));
    setAutoFlatten(true);
}

}  // namespace game
