/*
 * Keeps a row of tabs in step with a list of events and with one selected index. A tap on a tab
 * goes through the same setSelectedIndex() as a call from outside, so both move the highlight and
 * raise the change event in the same way. A new list refills the tabs first and then clears the
 * selection.
 */
#include "game/screens/component/activity/NewestTabBar.h"

#include "framework/util/Layout.h"
#include "game/util/SoundManager.h"

namespace game {

using framework::layoutScale;

NewestTabBar::NewestTabBar(double width, double height)
    : logger_(framework::Logger::getLogger<NewestTabBar>()) {
    setSize(layoutScale(width), layoutScale(height));
    for (int i = 0; i < BUTTON_NUMBER; ++i) {
        auto button = std::make_shared<NewestTabBarButton>();
        button->setIndex(i);
        button->addEventListener(
            platform::Event::TRIGGERED,
            [this, i](platform::Event&) {
                SoundManager::playButtonClickSound();
                setSelectedIndex(i);
            },
            this);
        buttons_[static_cast<std::size_t>(i)] = button;
        addChild(button);
    }
}

void NewestTabBar::setDataProvider(std::shared_ptr<const Events> events) {
    // Lists are compared by pointer, so a list edited in place is not noticed.
    if (events == dataProvider_) {
        return;
    }
    dataProvider_ = std::move(events);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // Tabs past the end of the list, or all of them for a null list, are emptied.
        const bool held = dataProvider_ && i < dataProvider_->size();
        buttons_[i]->setData(held ? (*dataProvider_)[i] : nullptr);
        buttons_[i]->setSelected(false);
    }
    // Comes after the refill, so a listener finds the new events; with nothing selected before, it
    // returns early and raises no change.
    setSelectedIndex(-1);
}

void NewestTabBar::setSelectedIndex(int index) {
    if (index == selectedIndex_ || index >= BUTTON_NUMBER) {
        return;
    }
    if (selectedIndex_ >= 0) {
        buttons_[static_cast<std::size_t>(selectedIndex_)]->setSelected(false);
    }
    // Stored before the event goes out, so a listener that asks for the index gets the new one.
    selectedIndex_ = index;
    if (index < 0) {
        dispatchEventWith(platform::Event::CHANGE, false, ActivityNewestVOPtr());
        return;
    }
    NewestTabBarButton& button = *buttons_[static_cast<std::size_t>(index)];
    if (!button.data()) {
        logger_->error("Wrong selectedIndex:", index);
        return;
    }
    button.setSelected(true);
    dispatchEventWith(platform::Event::CHANGE, false, button.data());
}

void NewestTabBar::draw() {
    Control::draw();
    // Side by side in index order, the first against the left edge and the last against the right one.
    const double buttonWidth = layoutScale(NewestTabBarButton::BUTTON_WIDTH);
    // At scale 1, a width of 900 leaves (900 - 3 * 268) / 2 = 48 between tabs, which start at 0,
    // 316 and 632.
    const double gap = (actualWidth() - BUTTON_NUMBER * buttonWidth) / (BUTTON_NUMBER - 1);
    for (int i = 0; i < BUTTON_NUMBER; ++i) {
        buttons_[static_cast<std::size_t>(i)]->setPosition(static_cast<int>(i * (buttonWidth + gap)), 0);
    }
}

}  // namespace game
