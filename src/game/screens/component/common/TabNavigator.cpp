/*
 * Builds the tab bar and moves its highlight. Texts given to the constructor wait for
 * initialize(), which makes the two bar pictures and then passes the texts to setBtnText() for the
 * buttons. A tap and an outside call both go through gotoTab(), which records the index at once
 * and ends in arrive(), either directly or when the slide completes. No tab is selected until the
 * first gotoTab().
 */
#include "game/screens/component/common/TabNavigator.h"

#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"

namespace game {

using framework::layoutScale;

TabNavigator::TabNavigator(double popUpWidth, std::optional<std::vector<std::string>> textArray)
    : _popUpWidth(popUpWidth), _textArray(std::move(textArray)) {}

// The tween's completion callback holds a bare this, so a slide still in the juggler must not
// outlive the navigator.
TabNavigator::~TabNavigator() {
    platform::Application* app = platform::Application::current();
    if (slide_ && app) {
        app->juggler().remove(slide_.get());
    }
}

void TabNavigator::initialize() {
    tabNavBg = std::make_shared<platform::Scale3Image>(MainAtlas::texture("tab-navigator-bg"), 36, 8);
    tabNavBg->setTouchable(false);
    addChild(tabNavBg);
    tabNavOverlay =
        std::make_shared<platform::Scale3Image>(MainAtlas::texture("tab-navigator-overlay"), 36, 8);
    tabNavOverlay->setTouchable(false);
    addChild(tabNavOverlay);
    _tabButtons.clear();
    if (_textArray) {
        setBtnText(*_textArray);
    }
}

void TabNavigator::setBtnText(const std::vector<std::string>& textArr) {
    _buttonNum = static_cast<int>(textArr.size());
    // With a popup width of 648 and a layout scale of 1, a tab is (648 - 48) / 3 = 200 wide, so
    // two tabs give a bar of 400.
    const double tabWidth = (_popUpWidth - layoutScale(48)) / 3;
    const double tabHeight = tabNavOverlay->height();
    tabNavOverlay->setWidth(tabWidth);
    tabNavBg->setWidth(tabWidth * _buttonNum);
    TextFormatManager& formats = TextFormatManager::instance();
    for (int i = 0; i < _buttonNum; ++i) {
        auto button = std::make_shared<platform::Button>();
        button->setLabel(textArr[static_cast<std::size_t>(i)]);
        formats.tryUseTextField(*button, formats.storePopupLabelNormalFmt);
        button->setSize(tabWidth, tabHeight);
        button->setX(i * tabWidth);
        // onTabTriggered() reads the index back with std::stoi, so the name must stay a number.
        button->setName(std::to_string(i));
        // The listener captures a bare pointer because a shared one would make the button own
        // itself.
        platform::Button* raw = button.get();
        button->addEventListener(
            platform::Event::TRIGGERED, [this, raw](platform::Event&) { onTabTriggered(*raw); }, this);
        addChild(button);
        _tabButtons.push_back(button);
    }
    setSizeInternal(tabNavBg->width(), tabNavBg->height(), true);
}

void TabNavigator::onTabTriggered(platform::Button& button) {
    SoundManager::playButtonClickSound();
    gotoTab(std::stoi(button.name()));
}

void TabNavigator::gotoTab(int idx) {
    // A tab with an empty label cannot be selected, and repeating the current index sends no
    // second event.
    if (idx < 0 || idx >= static_cast<int>(_tabButtons.size()) || _tabButtons[idx]->label().empty() ||
        idx == _tabSelectedIndex) {
        return;
    }
    _tabSelectedIndex = idx;
    TextFormatManager& formats = TextFormatManager::instance();
    for (const auto& button : _tabButtons) {
        formats.tryUseTextField(*button, formats.storePopupLabelNormalFmt);
    }
    platform::Application* app = platform::Application::current();
    // A slide still running is dropped first, so that two tweens do not pull the highlight to
    // different tabs.
    if (slide_ && app) {
        app->juggler().remove(slide_.get());
    }
    slide_.reset();
    const double x = _tabButtons[idx]->x();
    if (!stage() || !app) {
        tabNavOverlay->setX(x);
        arrive(idx);
        return;
    }
    slide_ = std::make_shared<platform::Tween>(tabNavOverlay, SLIDE_SECONDS, "easeOut");
    slide_->animate("x", x).setOnComplete([this, idx] {
        slide_.reset();
        arrive(idx);
    });
    app->juggler().add(slide_);
}

void TabNavigator::arrive(int idx) {
    TextFormatManager& formats = TextFormatManager::instance();
    formats.tryUseTextField(*_tabButtons[idx], formats.storePopupLabelSelectedFmt);
    dispatchEventWith(TAB_CHANGE, false, idx);
}

}  // namespace game
