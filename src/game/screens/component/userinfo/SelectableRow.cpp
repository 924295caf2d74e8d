/*
 * Turns taps on a list row into selection and keeps two pooled backgrounds behind the row's
 * content. Touches pass through touchHelper_, whose callbacks end in showLight() or setSelected(),
 * and showLight() alone takes the light background from its pool and gives it back. A non-null
 * light_ is thus the record of the light look, apart from selected_: a press can show the light
 * before the row is selected.
 */
#include "game/screens/component/userinfo/SelectableRow.h"

#include <cmath>

#include "game/screens/component/common/PoolManager.h"
#include "game/screens/component/userinfo/ProfileParts.h"
#include "game/util/SoundManager.h"
#include "platform/app/Application.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Tween.h"
#include "platform/ui/GroupedList.h"
#include "platform/ui/Layout.h"

namespace game {
namespace {

platform::Juggler* juggler() {
    auto* app = platform::Application::current();
    return app ? &app->juggler() : nullptr;
}

}  // namespace

SelectableRow::SelectableRow() {
    dark_ = PoolManager::commonRowBackgroundDarkPool().retrive();
    if (dark_) {
        dark_->setTouchable(false);
        addChildAt(dark_, 0);
    }
    ProfileParts::onTouch(*this, [this](platform::TouchEvent& touch) { onTouch(touch); });
}

SelectableRow::~SelectableRow() {
    // Takes the ordinary way out, so a fade still running is removed before the light background
    // returns to its pool.
    showLight(false);
    if (dark_) {
        dark_->removeFromParent();
        PoolManager::commonRowBackgroundDarkPool().recycle(std::move(dark_));
    }
}

void SelectableRow::setSelected(bool selected) {
    selected_ = selected;
    showLight(selected);
}

void SelectableRow::showLight(bool light) {
    // Already in the wanted state. Past this check the off branch can use light_ without testing
    // it.
    if (light == (light_ != nullptr)) {
        return;
    }
    if (!light) {
        if (auto* j = juggler()) {
            // A fade left in the juggler would go on changing the alpha of an image that another
            // row may have taken from the pool.
            j->removeTweens(light_.get());
        }
        light_->removeFromParent();
        light_->setAlpha(1);
        PoolManager::commonRowBackgroundLightPool().recycle(std::move(light_));
        light_.reset();
        return;
    }
    light_ = PoolManager::commonRowBackgroundLightPool().retrive();
    if (!light_) {
        return;
    }
    light_->setTouchable(false);
    light_->setSize(width(), height());
    light_->setAlpha(0.1);
    // Just above the dark background and below whatever a derived row has added; index 0 when the
    // pool gave no dark one.
    addChildAt(light_, dark_ ? 1 : 0);
    if (auto* j = juggler()) {
        auto tween = std::make_shared<platform::Tween>(light_, 0.5, "easeOut");
        tween->animate("alpha", 1);
        j->add(tween);
    } else {
        // Without a juggler nothing would raise the alpha from 0.1.
        light_->setAlpha(1);
    }
}

void SelectableRow::onTouch(platform::TouchEvent& event) {
    if (event.getTouch(this, platform::TouchPhase::Began)) {
        selectedAtTouch_ = selected_;
    }
    touchHelper_.delayCheck(
        event, this, [this] { showLight(true); },
        [this](bool isClick) {
            if (!isClick) {
                showLight(selectedAtTouch_);
                return;
            }
            SoundManager::playButtonClickSound();
            auto* grouped = dynamic_cast<platform::GroupedList*>(owner());
            // Only a grouped list can drop its selection here; under another owner a tap on a
            // selected row raises TRIGGERED again.
            if (selectedAtTouch_ && grouped) {
                grouped->setSelectedLocation(-1, -1);
                setSelected(false);
            } else {
                dispatchEventWith(platform::Event::TRIGGERED);
                setSelected(true);
            }
        });
}

void SelectableRow::draw() {
    // As wide as the list less its inner margins, unless told otherwise.
    double w = explicitWidth();
    // NaN means no explicit width. A list 600 wide with paddings of 8 and 8 gives a row of 584.
    if (std::isnan(w) && owner()) {
        const platform::LayoutPtr& layout = owner()->layout();
        w = owner()->actualWidth() - (layout ? layout->paddingLeft() + layout->paddingRight() : 0);
    }
    if (!std::isnan(w)) {
        setSizeInternal(w, explicitHeight(), false);
    }
    if (dark_) {
        dark_->setSize(width(), height());
    }
    if (light_) {
        light_->setSize(width(), height());
    }
}

}  // namespace game
