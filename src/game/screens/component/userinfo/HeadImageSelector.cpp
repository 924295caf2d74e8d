/*
 * Draws the tile as two overlaid frames of which one is visible, and keeps the real selection
 * apart from the look. TouchHelper decides whether a press became a click, a hold or neither, and
 * its two callbacks either change the look alone or commit a new selection. setSelected() changes
 * both silently, while a click also plays a sound and raises CHANGE.
 */
#include "game/screens/component/userinfo/HeadImageSelector.h"

#include "framework/util/Layout.h"
#include "game/screens/component/userinfo/ProfileParts.h"
#include "game/util/SoundManager.h"
#include "platform/display/TouchEvent.h"

namespace game {

HeadImageSelector::HeadImageSelector(int id, std::shared_ptr<platform::DisplayObject> face,
                                     platform::TexturePtr upFrame, platform::TexturePtr downFrame)
    : id_(id), face_(std::move(face)) {
    upFrame_ = std::make_shared<platform::Image>(std::move(upFrame), "user_info_head_img_selector_up");
    downFrame_ = std::make_shared<platform::Image>(std::move(downFrame), "user_info_head_img_selector_down");
    const double inset = framework::layoutScale(FACE_INSET);
    if (face_) {
        face_->setPosition(inset, inset);
        face_->setTouchable(false);
        addChild(face_);
    }
    // The frames take the tile's touches (they cover it whole).
    for (const auto& frame : {upFrame_, downFrame_}) {
        addChild(frame);
    }
    setSize(upFrame_->width(), upFrame_->height());
    showLook(false);
    ProfileParts::onTouch(*this, [this](platform::TouchEvent& touch) { onTouch(touch); });
}

HeadImageSelector::~HeadImageSelector() = default;

void HeadImageSelector::setSelected(bool selected) {
    if (selected == selected_) {
        return;
    }
    selected_ = selected;
    showLook(selected);
}

void HeadImageSelector::showLook(bool selected) {
    upFrame_->setVisible(!selected);
    downFrame_->setVisible(selected);
}

void HeadImageSelector::onTouch(platform::TouchEvent& event) {
    // The click flips this snapshot, so a setSelected() call during the touch does not alter its
    // result: begun unselected, the tap ends selected.
    if (event.getTouch(this, platform::TouchPhase::Began)) {
        selectedAtTouch_ = selected_;
    }
    touchHelper_.delayCheck(
        event, this, [this] { showLook(true); },
        [this](bool isClick) {
            if (!isClick) {
                showLook(selectedAtTouch_);
                return;
            }
            selected_ = !selectedAtTouch_;
            showLook(selected_);
            SoundManager::playButtonClickSound();
            // Raised last, so a listener already reads the new isSelected().
            dispatchEventWith(CHANGE);
        });
}

}  // namespace game
