/*
 * Draws a prop row that folds and unfolds, and sends a purchase command from its buy button.
 * redrawData lays out all the parts and works out both the folded and the unfolded height;
 * redrawSelection then moves the row to the one that fits selected_, animated while the row is on
 * stage. Each height change goes through setRowHeight, which also makes the owning list lay out
 * its rows again. A tap only asks the list to change its selection; the row itself changes when
 * setSelected is called.
 */
#include "game/screens/component/store/PropsItemRenderer.h"

#include <cmath>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/store/WholeAreaHit.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/Scale9Image.h"

namespace game {

using framework::layoutScale;

namespace {

std::shared_ptr<platform::Scale9Image> nineSlice(const std::string& name) {
    auto texture = MainAtlas::texture(name);
    const double w = texture ? texture->width() : 3, h = texture ? texture->height() : 3;
    // A small stretched centre keeps the rounded border whole at any row height.
    auto image =
        std::make_shared<platform::Scale9Image>(texture, platform::Rectangle{w / 2 - 1, h / 2 - 1, 2, 2});
    image->setTouchable(false);
    return image;
}

std::shared_ptr<platform::Label> label(const TextFormatPtr& format, bool wrap = false) {
    auto l = std::make_shared<platform::Label>();
    l->setTouchable(false);
    TextFormatManager::instance().tryUseTextField(*l, format);
    l->setWordWrap(wrap);
    return l;
}

double bottomOf(const platform::DisplayObject& object) {
    return object.y() + object.height();
}

// Null when no application is current; callers then jump to the final state or have nothing to
// stop.
platform::Juggler* juggler() {
    platform::Application* app = platform::Application::current();
    return app ? &app->juggler() : nullptr;
}

}  // namespace

PropsItemRenderer::PropsItemRenderer() {
    addEventListener(
        platform::Event::TOUCH, [this](platform::Event& e) { onTouch(e); }, this);
}

// The tweens hold callbacks with a raw pointer to this row, so they must be gone before it is.
PropsItemRenderer::~PropsItemRenderer() {
    stopAnimation();
}

void PropsItemRenderer::initialize() {
    auto& formats = TextFormatManager::instance();
    dark_ = nineSlice("store_props_background_up");
    light_ = nineSlice("store_props_background_down");
    title_ = label(formats.storePropsTitleFmt, true);
    price_ = label(formats.storePropsPriceFmt);
    viewDetail_ = label(formats.storePropsViewDetailFmt);
    viewDetail_->setText(framework::Localization::getText("ACTIVITY.ACTIVITY_TIP_VIEW_DETAIL").value_or(""));
    description_ = label(formats.storePropsDescFmt, true);
    ownNum_ = label(formats.storePropsOwnNumFmt, true);
    line_ = std::make_shared<platform::Quad>(1, std::max(1.0, std::round(layoutScale(2))), 0x5d86ad);
    line_->setTouchable(false);
    buy_ = std::make_shared<platform::Button>();
    buy_->setDefaultSkin(DefaultPopUp::nineSliceSkin("common-green-btn-up"));
    buy_->setDownSkin(DefaultPopUp::nineSliceSkin("common-green-btn-down"));
    auto plus = std::make_shared<platform::Image>(MainAtlas::texture("icon_plus"), "icon_plus");
    plus->setTouchable(false);
    buy_->setDefaultIcon(plus);
    buy_->setWidth(layoutScale(108));
    buy_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { onBuy(); }, this);
    // light_ is left out here: redrawSelection adds it while the row is selected, and code
    // elsewhere checks its parent to tell whether it is in use.
    addChild(dark_);
    for (const auto& child : std::initializer_list<std::shared_ptr<platform::DisplayObject>>{
             title_, price_, viewDetail_, line_, description_, ownNum_, buy_}) {
        addChild(child);
    }
}

void PropsItemRenderer::setData(std::any data) {
    // The pointer form of any_cast yields null for another type instead of throwing. The product
    // must be read before data is moved into the base call below.
    const ProductVOPtr* product = std::any_cast<ProductVOPtr>(&data);
    record_ = product ? std::dynamic_pointer_cast<PropsProductVO>(*product) : nullptr;
    ListItemRenderer::setData(std::move(data));
    invalidate(INVALIDATION_FLAG_DATA);
}

platform::DisplayObject* PropsItemRenderer::hitTest(platform::Point localPoint, bool forTouch) {
    // The parts are searched only if the row itself can take the hit; otherwise a button could be
    // found inside a hidden or untouchable row.
    const bool takes = visible() && (!forTouch || touchable());
    return wholeAreaHit(*this, localPoint, forTouch,
                        takes ? Control::hitTest(localPoint, forTouch) : nullptr);
}

void PropsItemRenderer::setSelected(bool selected) {
    // Setting the same state again must not restart the animation.
    if (selected == selected_) {
        return;
    }
    selected_ = selected;
    invalidate(INVALIDATION_FLAG_SELECTED);
}

// Data comes first, because redrawSelection aims at the heights that redrawData computes. The
// first draw always goes through redrawSelection, even if the selection never changed. A redraw of
// data alone has no animation to end with showDetails, so it calls it directly.
void PropsItemRenderer::draw() {
    const bool data = isInvalid(INVALIDATION_FLAG_DATA) || isInvalid(INVALIDATION_FLAG_SIZE);
    if (data) {
        redrawData();
    }
    if (isInvalid(INVALIDATION_FLAG_SELECTED) || !selectionDrawn_) {
        selectionDrawn_ = true;
        redrawSelection();
    } else if (data) {
        showDetails(selected_);
    }
}

void PropsItemRenderer::redrawData() {
    const platform::List* list = owner();
    // An explicit width wins, then the list's width less its side paddings (640 with 10 on each
    // side gives 620), then a fixed fallback while neither is known.
    const double width =
        !std::isnan(explicitWidth()) ? explicitWidth()
        : list && list->actualWidth() > 0
            ? list->actualWidth() - list->layout()->paddingLeft() - list->layout()->paddingRight()
            : layoutScale(300);
    if (picture_) {
        picture_->removeFromParent();
        picture_.reset();
    }
    // A running height tween would go on towards a height computed for the previous data.
    stopAnimation();
    if (!record_) {
        // Both heights are equal without a record, so selecting an empty row does not change its
        // size.
        collapsedHeight_ = expandedHeight_ = layoutScale(EMPTY_HEIGHT);
        for (const auto& part : std::initializer_list<std::shared_ptr<platform::DisplayObject>>{
                 title_, price_, viewDetail_, line_, description_, ownNum_}) {
            part->setVisible(false);
        }
        buy_->setEnabled(false);
        setRowHeight(collapsedHeight_);
        return;
    }
    buy_->setEnabled(true);
    const double gap = layoutScale(16);
    const std::string name = "store_prd_" + record_->id;
    picture_ = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    picture_->setTouchable(false);
    // Directly above the backgrounds: one step above dark_, or two while light_ lies between them.
    addChildAt(picture_, getChildIndex(dark_.get()) + 1 + (light_->parent() ? 1 : 0));
    picture_->setPosition(gap, gap);

    title_->setText(record_->displayName);
    price_->setText(record_->formattedPrice());
    description_->setText(record_->description);
    ownNum_->setText(record_->ownInfo);
    // The button's width must be known first, since the text column ends at its left edge.
    buy_->validate();
    buy_->setPosition(width - gap - buy_->width(), gap);
    const double titleX = picture_->x() + picture_->width() + layoutScale(4);
    // At scale 1, a row 600 wide with a button of 108 puts the button at x = 476. A picture 100
    // wide puts titleX at 120, which leaves 476 - 8 - 120 = 348 for the text. The floor of 40
    // keeps the width positive in narrow rows.
    const double textWidth = std::max(layoutScale(40), buy_->x() - layoutScale(8) - titleX);
    title_->setWidth(textWidth);
    // Each wrapped label gets its width before it is validated, and is validated before the next
    // part is placed under it, because its height depends on the line breaks.
    title_->validate();
    title_->setPosition(titleX, gap);
    price_->validate();
    price_->setPosition(titleX, bottomOf(*title_));
    viewDetail_->validate();
    viewDetail_->setPosition(price_->x() + price_->width() + layoutScale(8), price_->y());
    line_->setPosition(titleX, bottomOf(*price_) + layoutScale(4));
    line_->setWidth(std::max(1.0, buy_->x() - layoutScale(40) - titleX));
    description_->setWidth(textWidth);
    description_->validate();
    description_->setPosition(titleX, bottomOf(*line_) + layoutScale(8));
    // The count wraps within the picture's column, centred under the picture.
    ownNum_->setWidth(picture_->width() + layoutScale(16));
    ownNum_->validate();
    ownNum_->setPosition(picture_->x() - layoutScale(8), bottomOf(*picture_) + layoutScale(4));

    // Folded, the row must hold the button, the picture and the detail link. The unfolded height
    // starts from that value, so unfolding never makes the row shorter.
    collapsedHeight_ =
        std::max({bottomOf(*buy_) + gap, bottomOf(*picture_) + gap, bottomOf(*viewDetail_) + gap});
    expandedHeight_ = std::max({collapsedHeight_, bottomOf(*ownNum_) + gap, bottomOf(*description_) + gap});
    // The new width has to be in place first, because setRowHeight sizes the backgrounds from
    // actualWidth().
    setSizeInternal(width, actualHeight(), false);
    setRowHeight(selected_ ? expandedHeight_ : collapsedHeight_);
}

void PropsItemRenderer::redrawSelection() {
    stopAnimation();
    light_->removeFromParent();
    // Off stage there is no clock, and the row takes its final height and details at once.
    platform::Juggler* clock = stage() ? juggler() : nullptr;
    const double target = selected_ ? expandedHeight_ : collapsedHeight_;
    if (selected_) {
        addChildAt(light_, getChildIndex(dark_.get()) + 1);
        light_->setSize(dark_->width(), dark_->height());
        // Starts nearly transparent for the fade at the end of this method; without a clock it is
        // fully opaque straight away.
        light_->setAlpha(clock ? 0.1 : 1);
    }
    if (!clock) {
        setRowHeight(target);
        showDetails(selected_);
        return;
    }
    // The details stay hidden while the height moves, so they do not show beyond a row that is
    // still too short. showDetails(false) turns the detail link on, so it is hidden separately.
    showDetails(false);
    viewDetail_->setVisible(false);
    auto tween = std::make_shared<platform::Tween>(
        platform::TweenTarget::pointer(static_cast<const platform::DisplayObject*>(this)), ANIMATION_SECONDS,
        platform::Transitions::EASE_OUT);
    // The start is the row's actual height, so a row that is tapped again halfway moves back from
    // where it stands.
    tween->animate([this] { return actualHeight(); }, [this](double h) { setRowHeight(h); }, target);
    tween->setOnComplete([this] { showDetails(selected_); });
    clock->add(tween);
    if (selected_) {
        auto fade =
            std::make_shared<platform::Tween>(light_, ANIMATION_SECONDS, platform::Transitions::EASE_OUT);
        fade->fadeTo(1);
        clock->add(fade);
    }
}

// Runs on each step of the height tween. Invalidating the list's layout lets the other rows follow
// the new height, and light_ is resized only while it is attached.
void PropsItemRenderer::setRowHeight(double height) {
    setSizeInternal(actualWidth(), height, false);
    dark_->setSize(actualWidth(), height);
    if (light_->parent()) {
        light_->setSize(actualWidth(), height);
    }
    if (platform::List* list = owner()) {
        list->invalidate(INVALIDATION_FLAG_LAYOUT);
    }
}

// Without a record everything is hidden, whatever the state. With one, the detail link and the
// details are never visible together.
void PropsItemRenderer::showDetails(bool expanded) {
    const bool shown = expanded && record_;
    description_->setVisible(shown);
    ownNum_->setVisible(shown);
    line_->setVisible(shown);
    title_->setVisible(record_ != nullptr);
    price_->setVisible(record_ != nullptr);
    viewDetail_->setVisible(record_ && !expanded);
}

void PropsItemRenderer::stopAnimation() {
    if (platform::Juggler* clock = juggler()) {
        clock->removeTweens(static_cast<const platform::DisplayObject*>(this));
        // light_ is still null if the row is destroyed before it was initialized.
        if (light_) {
            clock->removeTweens(light_.get());
        }
    }
}

void PropsItemRenderer::onTouch(platform::Event& e) {
    auto* touch = dynamic_cast<platform::TouchEvent*>(&e);
    if (!touch) {
        return;
    }
    // Taken from the event here, because the callback below captures this pointer and not the
    // event.
    const auto* target = dynamic_cast<const platform::DisplayObject*>(touch->target());
    touch_.delayCheck(
        *touch, this, [] {},
        [this, target](bool click) {
            if (!click || !record_) {
                return;
            }
            // A tap on the buy button (or a part of it) neither folds nor unfolds the row.
            for (const platform::DisplayObject* at = target; at; at = at->parent()) {
                if (at == buy_.get()) {
                    return;
                }
            }
            SoundManager::playButtonClickSound();
            if (platform::List* list = owner()) {
                // An index of -1 clears the selection and so folds an open row.
                list->setSelectedIndex(selected_ ? -1 : index());
            }
        });
}

void PropsItemRenderer::onBuy() {
    if (!record_) {
        return;
    }
    SoundManager::playButtonClickSound();
    if (auto* bus = framework::FrameworkGlobal::context()) {
        // Cast to the base type, so that the command carries the same kind of pointer as one sent
        // from a product tile.
        bus->dispatchEventWith(CommandEventNames::STORE_MAKE_PURCHASE, false,
                               framework::Value(std::static_pointer_cast<ProductVO>(record_)));
    }
}

}  // namespace game
