/*
 * Lays out a row of tabs with a sliding marker and handles the change from one tab to another.
 * initialize creates the children, and draw sizes them once a width is set. A tap goes through
 * onTabButtonTriggered to gotoTab, which starts a tween; when the marker arrives, onMarkerArrived
 * moves the selection and schedules TAB_CHANGE. A jump without animation selects at once and sends
 * no TAB_CHANGE. The labels are not made here: each tab has an empty text container whose first
 * child is expected to be a Label.
 */
#include "game/screens/component/common/CommonTabBar.h"

#include <algorithm>

#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "platform/app/Application.h"
#include "platform/ui/Label.h"

namespace game {
namespace {

// Only the first child counts. A null or empty container, or a first child of another type, gives
// null, and callers treat that tab as having no label.
platform::Label* labelOf(platform::Sprite* container) {
    return container && container->numChildren() > 0
               ? dynamic_cast<platform::Label*>(container->getChildAt(0))
               : nullptr;
}

void recolour(platform::Sprite* container, std::uint32_t colour) {
    platform::Label* label = labelOf(container);
    if (!label) {
        return;
    }
    // Starts from the label's present format so that font and size survive and only the colour
    // changes; without a stored format a default one is used.
    const platform::StyleValue* style = label->style("textFormat");
    platform::TextFormat format;
    if (style && std::holds_alternative<platform::TextFormat>(*style)) {
        format = std::get<platform::TextFormat>(*style);
    }
    format.color = colour;
    label->setTextFormat(format);
}

}  // namespace

CommonTabBarNav::CommonTabBarNav(platform::Scale3ImagePtr background, std::shared_ptr<platform::Image> arrow)
    : background_(std::move(background)), arrow_(std::move(arrow)) {
    // The marker lies above the tab buttons, so it must let touches through to them.
    setTouchable(false);
    addChild(background_);
    addChild(arrow_);
}

void CommonTabBarNav::setWidth(double w) {
    // The background is resized here because draw centres the arrow by the background's width, not
    // by the control's.
    background_->setWidth(w);
    Control::setWidth(w);
}

void CommonTabBarNav::draw() {
    // Centred and cut to a whole unit: a background of 260 and an arrow of 31 give 114. The
    // background starts 2 layout units above the arrow's lower edge, so the two overlap.
    arrow_->setX(static_cast<int>((background_->width() - arrow_->width()) * 0.5));
    arrow_->setY(0);
    background_->setY(arrow_->height() - framework::layoutScale(2));
    unflatten();
    flatten();
}

// At least one tab, because draw divides by the number of tabs.
CommonTabBar::CommonTabBar(int tabNum, std::string textureName, bool hasRightButton)
    : _tabNum(std::max(1, tabNum)), _hasRightButton(hasRightButton), textureName_(std::move(textureName)) {}

CommonTabBar::~CommonTabBar() {
    // The tween's completion callback holds a bare pointer to this bar, so the tween must leave
    // the juggler before the bar is gone.
    if (markerTween_) {
        if (platform::Application* app = platform::Application::current()) {
            app->juggler().remove(markerTween_.get());
        }
    }
}

void CommonTabBar::setWidth(double w) {
    // draw works from this whole number, and it lays the tabs out again only when the size flag is
    // set.
    _width = static_cast<int>(w);
    Control::setWidth(_width);
    invalidate(INVALIDATION_FLAG_SIZE);
}

platform::Scale3ImagePtr CommonTabBar::threeSlice(const platform::TexturePtr& texture) const {
    return std::make_shared<platform::Scale3Image>(texture, framework::layoutScale(24),
                                                   framework::layoutScale(4));
}

void CommonTabBar::initialize() {
    mainAtlas = MainAtlas::get();
    tabBackgroundTexture = MainAtlas::texture("tab-background");
    tabNavBackgroundTexture = MainAtlas::texture("tab-nav-background");
    tabNavArrowTexture = MainAtlas::texture("tab-nav-arrow");
    rightButtonUpTexture = MainAtlas::texture("right-btn-up");
    rightButtonDownTexture = MainAtlas::texture("right-btn-down");
    // The order of adding sets the layers: buttons at the bottom, the marker over them, the texts
    // on top, so the marker never covers a label.
    for (int i = 0; i < _tabNum; ++i) {
        auto background = threeSlice(tabBackgroundTexture);
        auto button = std::make_shared<platform::Button>();
        button->setDefaultSkin(background);
        button->setAutoFlatten(true);
        button->addEventListener(
            platform::Event::TRIGGERED, [this, i](platform::Event&) { onTabButtonTriggered(i); }, this);
        tabBackgroundV.push_back(background);
        tabButtonV.push_back(button);
        addChild(button);
    }
    tabNav = std::make_shared<CommonTabBarNav>(
        threeSlice(tabNavBackgroundTexture),
        std::make_shared<platform::Image>(tabNavArrowTexture, "tab-nav-arrow"));
    tabNav->setY(-framework::layoutScale(10));
    addChild(tabNav);
    for (int i = 0; i < _tabNum; ++i) {
        auto text = std::make_shared<platform::Sprite>();
        text->setTouchable(false);
        tabTextV.push_back(text);
        addChild(text);
    }
    if (_hasRightButton) {
        rightButton = std::make_shared<platform::Button>();
        rightButton->setDefaultSkin(threeSlice(rightButtonUpTexture));
        rightButton->setDownSkin(threeSlice(rightButtonDownTexture));
        // The icon is read only here, so one set after this point would not reach the button.
        if (rightIcon_) {
            rightButton->setDefaultIcon(rightIcon_);
            rightButton->setIconPosition(platform::IconPosition::Manual);
        }
        rightButton->setAutoFlatten(true);
        rightButton->addEventListener(
            platform::Event::TRIGGERED,
            [this](platform::Event&) {
                SoundManager::playButtonClickSound();
                dispatchEventWith(RIGHT_BUTTON_TRIGGERD);
            },
            this);
        addChild(rightButton);
    }
    invalidate(INVALIDATION_FLAG_LABEL_TEXT);
}

void CommonTabBar::draw() {
    const int height = tabBackgroundTexture ? static_cast<int>(tabBackgroundTexture->height())
                                            : static_cast<int>(framework::layoutScale(80));
    if (isInvalid(INVALIDATION_FLAG_SIZE)) {
        const int B = _width;
        const int N = _tabNum;
        int R = 0;
        if (_hasRightButton) {
            R = static_cast<int>(rightIcon_ ? std::max(rightIcon_->width() + framework::layoutScale(20),
                                                       framework::layoutScale(220))
                                            : framework::layoutScale(220));
            // Widens the right button by 0 to N - 1 units so that the tabs divide the rest evenly.
            // With B = 1001, N = 3 and R = 220, the remainder of 781 is 1, so R becomes 221 and
            // each tab 260. Adding N before the second modulo keeps the result from being
            // negative.
            R += ((B - R) % N + N) % N;
            rightButton->setSize(R, height);
            if (rightIcon_) {
                rightButton->setIconOffset(static_cast<int>((R - rightIcon_->width()) * 0.5),
                                           static_cast<int>((height - rightIcon_->height()) * 0.5));
            }
        }
        const int T = (B - R) / N;
        tabNav->setWidth(T);
        for (int i = 0; i < N; ++i) {
            tabButtonV[i]->setX(T * i);
            tabButtonV[i]->setY(0);
            // The last tab takes what the division leaves: without a right button, B = 1000 and N
            // = 3 give tabs of 333, 333 and 334.
            tabButtonV[i]->setSize(i < N - 1 ? T : B - (N - 1) * T - R, height);
        }
        if (rightButton) {
            rightButton->setX(T * N);
            rightButton->setY(0);
        }
        // During a slide the tween drives the marker's x, so it is placed here only at rest. The
        // clamp keeps it over a real tab even if the selected index lies outside the row.
        if (!markerTween_) {
            tabNav->setX(T * std::clamp(_selectedTabIndex, 0, N - 1));
        }
    }
    if (isInvalid(INVALIDATION_FLAG_LABEL_TEXT) || isInvalid(INVALIDATION_FLAG_SIZE)) {
        for (int i = 0; i < _tabNum; ++i) {
            platform::Sprite& text = *tabTextV[i];
            auto* label = labelOf(&text);
            // The label has to be validated first, or the bounds read below could be those of its
            // previous text.
            if (label) {
                label->validate();
            }
            // A tab without a label takes no tap; it is drawn faded, a part of the bar rather than a button.
            tabButtonV[i]->setAlpha(label && !label->text().empty() ? 1.0 : EMPTY_TAB_ALPHA);
            // A label wider than its tab, less a margin each side, is drawn smaller so that the whole word
            // shows inside the tab.
            const platform::Rectangle content = text.getBounds(&text);
            // With a tab of 260 and a margin of 12 the room is 236; a label 295 wide is then
            // scaled by 0.8 and starts 12 units into the tab. If the margins leave no room, the
            // scale stays 1.
            const double room = tabButtonV[i]->width() - 2 * framework::layoutScale(TAB_LABEL_MARGIN);
            const double scale = content.width > room && room > 0 ? room / content.width : 1.0;
            text.setScale(scale);
            text.setX(tabButtonV[i]->x() +
                      static_cast<int>((tabButtonV[i]->width() - content.width * scale) * 0.5));
            text.setY(static_cast<int>((height - content.height * scale) * 0.5));
        }
    }
    // Sizes set above are applied in this same pass instead of waiting for the children's own
    // turn.
    if (rightButton) {
        rightButton->validate();
    }
    tabNav->validate();
}

void CommonTabBar::onTabButtonTriggered(int index) {
    platform::Label* label = labelOf(tabTextV.at(index).get());
    // A tap on an unlabelled or already selected tab does nothing, not even a sound. The selection
    // moves only when the marker arrives, so during a slide this still compares with the tab being
    // left.
    if (!label || label->text().empty() || index == _selectedTabIndex) {
        return;
    }
    SoundManager::playButtonClickSound();
    gotoTab(index, true);
}

void CommonTabBar::gotoTab(int idx, bool animation) {
    toTabIndex = idx;
    platform::Application* app = platform::Application::current();
    // Removing the old tween drops its callback too, so an interrupted slide neither selects its
    // tab nor sends TAB_CHANGE.
    if (markerTween_ && app) {
        app->juggler().remove(markerTween_.get());
    }
    markerTween_.reset();
    // The buttons' x values are only right after a pending layout has run, and the target is read
    // from them next.
    validate();
    const double x = tabButtonV.empty() ? 0 : tabButtonV.at(std::clamp(idx, 0, _tabNum - 1))->x();
    // Without an application there is no juggler to run a tween, so the marker jumps there as
    // well.
    if (!animation || !app) {
        setSelectedTabIndex(idx);
        tabNav->setX(x);
        return;
    }
    markerTween_ = std::make_shared<platform::Tween>(tabNav, MARKER_SECONDS, "easeOut");
    markerTween_->animate("x", x).setRoundToInt(true).setOnComplete([this] { onMarkerArrived(); });
    app->juggler().add(markerTween_);
}

void CommonTabBar::onMarkerArrived() {
    markerTween_.reset();
    // A slide that ends on the tab already selected sends no event.
    if (_selectedTabIndex != toTabIndex) {
        setSelectedTabIndex(toTabIndex);
        // The bar may be destroyed before the delayed call runs, hence the weak pointer. The
        // target is copied because another gotoTab may change toTabIndex in the meantime.
        std::weak_ptr<platform::DisplayObject> bar = shared_from_this();
        const int target = toTabIndex;
        framework::TaskExecutor::instance().callLater(
            framework::FrameCallback(this,
                                     [bar, target] {
                                         if (auto self = bar.lock()) {
                                             self->dispatchEventWith(TAB_CHANGE, false, target);
                                         }
                                     }),
            2);
    }
}

// The old label is recoloured before the new one, so selecting the same index again leaves it in
// the selected colour. An index outside the row highlights nothing but is still stored; before
// initialize there are no texts, and only the number is kept.
void CommonTabBar::setSelectedTabIndex(int index) {
    if (_selectedTabIndex >= 0 && _selectedTabIndex < static_cast<int>(tabTextV.size())) {
        recolour(tabTextV[_selectedTabIndex].get(), NORMAL_LABEL_COLOR);
    }
    if (index >= 0 && index < static_cast<int>(tabTextV.size())) {
        recolour(tabTextV[index].get(), SELECTED_LABEL_COLOR);
    }
    _selectedTabIndex = index;
}

}  // namespace game
