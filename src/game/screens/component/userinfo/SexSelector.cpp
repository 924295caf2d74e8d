/*
 * Draws a check box with a caption and turns a click on it into a one-way selection. setSelected()
 * only updates the flag and the mark, while onTouch() also raises CHANGE, so an owner can set the
 * state from its CHANGE handler without starting a loop. The size that draw() works out is also
 * what hitTest() measures touches against.
 */
#include "game/screens/component/userinfo/SexSelector.h"

#include <algorithm>

#include "framework/util/Layout.h"
#include "game/screens/component/userinfo/ProfileParts.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "game/util/TextFormats.h"
#include "platform/display/TouchEvent.h"

namespace game {
namespace {

// Looked up once, by the first entry made, for all entries.
const platform::TexturePtr& boxTexture() {
    static const platform::TexturePtr texture = MainAtlas::texture("checkbox_background");
    return texture;
}
const platform::TexturePtr& markTexture() {
    static const platform::TexturePtr texture = MainAtlas::texture("checkbox_checked");
    return texture;
}

}  // namespace

SexSelector::SexSelector() {
    box_ = std::make_shared<platform::Image>(boxTexture(), "checkbox_background");
    mark_ = std::make_shared<platform::Image>(markTexture(), "checkbox_checked");
    label_ = std::make_shared<platform::Label>();
    if (const auto& format = TextFormatManager::instance().userInfoPageChipsFmt) {
        label_->setTextFormat(toPlatformFormat(*format));
    }
    for (const auto& part : {std::static_pointer_cast<platform::DisplayObject>(box_),
                             std::static_pointer_cast<platform::DisplayObject>(mark_),
                             std::static_pointer_cast<platform::DisplayObject>(label_)}) {
        // hitTest() answers for the whole entry, so the parts need no touches of their own.
        part->setTouchable(false);
        addChild(part);
    }
    mark_->setVisible(false);
    ProfileParts::onTouch(*this, [this](platform::TouchEvent& touch) { onTouch(touch); });
}

SexSelector::~SexSelector() = default;

void SexSelector::setLabel(std::string label) {
    label_->setText(std::move(label));
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void SexSelector::setSelected(bool selected) {
    selected_ = selected;
    mark_->setVisible(selected);
}

void SexSelector::onTouch(platform::TouchEvent& event) {
    if (touchHelper_.check(event, this) != TouchHelper::CLICK) {
        return;
    }
    SoundManager::playButtonClickSound();
    // Read before setSelected() overwrites it: a click on an entry already selected still sounds
    // but raises no CHANGE.
    const bool changed = !selected_;
    setSelected(true);
    if (changed) {
        dispatchEventWith(CHANGE);
    }
}

platform::DisplayObject* SexSelector::hitTest(platform::Point localPoint, bool forTouch) {
    if (forTouch && !hitTestsForTouch()) {
        return nullptr;
    }
    const double m = framework::layoutScale(TOUCH_MARGIN);
    // The origin moves out by m and the size grows by 2m, so that both edges gain m. At a scale of
    // 1, an entry of 100 by 40 takes touches from -12 to 112 across and from -12 to 52 down.
    const platform::Rectangle area{-m, -m, actualWidth() + 2 * m, actualHeight() + 2 * m};
    return area.contains(localPoint) ? this : nullptr;
}

void SexSelector::draw() {
    // The caption's size is read below, so it has to be measured first.
    label_->validate();
    const double gap = framework::layoutScale(4);
    label_->setX(box_->width() + gap);
    // The taller part sets the height and the other is centred: a box of 40 beside a caption of 30
    // puts the caption at y 5.
    const double h = std::max(box_->height(), label_->height());
    box_->setY((h - box_->height()) / 2);
    mark_->setY(box_->y());
    label_->setY((h - label_->height()) / 2);
    setSize(label_->x() + label_->width(), h);
}

}  // namespace game
