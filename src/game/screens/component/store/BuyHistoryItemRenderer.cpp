/*
 * Draws one row of the purchase history. Setting data or selection only records the value and
 * invalidates; draw() then fills the labels, derives the row's height from the wrapped detail text
 * and adds or removes the light background. Backgrounds and separators are borrowed from shared
 * pools and go back there when no longer needed. A click is passed to the owning list as a new
 * selected index.
 */
#include "game/screens/component/store/BuyHistoryItemRenderer.h"

#include <cmath>

#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "framework/util/NumberText.h"
#include "game/screens/component/common/PoolManager.h"
#include "game/screens/component/store/WholeAreaHit.h"
#include "game/util/Formatter.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/display/Image.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/Scale9Image.h"

namespace game {

using framework::layoutScale;

namespace {

// Wrapping lets a long text grow downwards within its column; draw() relies on this when it takes
// the row's height from the detail label.
std::shared_ptr<platform::Label> rowLabel(const TextFormatPtr& format) {
    auto l = std::make_shared<platform::Label>();
    l->setTouchable(false);
    l->setWordWrap(true);
    TextFormatManager::instance().tryUseTextField(*l, format);
    return l;
}

}  // namespace

BuyHistoryItemRenderer::BuyHistoryItemRenderer() {
    addEventListener(
        platform::Event::TOUCH, [this](platform::Event& e) { onTouch(e); }, this);
}

// Each pooled piece leaves its parent before it is recycled, since the pool may hand it to another
// row. The null checks cover a row destroyed before initialize() ran.
BuyHistoryItemRenderer::~BuyHistoryItemRenderer() {
    releaseLight();
    if (dark_) {
        dark_->removeFromParent();
        PoolManager::commonRowBackgroundDarkPool().recycle(dark_);
    }
    for (auto* split : {&split1_, &split2_}) {
        if (*split) {
            (*split)->removeFromParent();
            PoolManager::rowVSplitPool().recycle(*split);
        }
    }
}

// A zero time or a failed format gives an empty text.
std::string BuyHistoryItemRenderer::dateText(const PayRecordVO& record) {
    return record.buyTime ? Formatter::formatDate(record.buyTime, "yyyy-MM-dd").value_or("") : "";
}

// The first amount that applies wins: buyOrvela above 0, then a nonzero buyMoney, then the
// record's own detail text. With buyOrvela 0 and buyMoney 5000 the chips text is used. NaN needs
// its own test because it compares unequal to 0.
std::string BuyHistoryItemRenderer::detailText(const PayRecordVO& record) {
    if (record.buyOrvela > 0) {
        return framework::Localization::getText("STORE.BUY_XXX_ORVELA",
                                                {framework::shortestDecimal(record.buyOrvela)})
            .value_or("");
    }
    if (!std::isnan(record.buyMoney) && record.buyMoney != 0) {
        return framework::Localization::getText("STORE.BUY_XXX_CHIPS",
                                                {Formatter::formatBigNumber(record.buyMoney)})
            .value_or("");
    }
    return record.detail;
}

std::string BuyHistoryItemRenderer::statusText(const PayRecordVO& record) {
    if (record.status.empty()) {
        return {};
    }
    const auto map = framework::Localization::getMap("STORE.ORDER_STATUS");
    if (!map) {
        return {};
    }
    // A status without an entry in the map shows as empty, not as its raw code.
    const auto it = map->find(record.status);
    return it == map->end() ? std::string() : it->second.getText();
}

// The dark background goes in first and so lies under everything; draw() later puts the light one
// directly above it. The size set here is provisional, as draw() sets it again.
void BuyHistoryItemRenderer::initialize() {
    dark_ = PoolManager::commonRowBackgroundDarkPool().retrive();
    dark_->setTouchable(false);
    dark_->setSize(defaultWidth, layoutScale(56));
    addChild(dark_);
    split1_ = PoolManager::rowVSplitPool().retrive();
    split2_ = PoolManager::rowVSplitPool().retrive();
    const auto& formats = TextFormatManager::instance();
    date_ = rowLabel(formats.storeBuyHistoryRowDateFmt);
    detail_ = rowLabel(formats.storeBuyHistoryRowDetailFmt);
    status_ = rowLabel(formats.storeBuyHistoryRowDetailFmt);
    for (const auto& child : std::initializer_list<std::shared_ptr<platform::DisplayObject>>{
             split1_, split2_, date_, detail_, status_}) {
        child->setTouchable(false);
        addChild(child);
    }
}

void BuyHistoryItemRenderer::setData(std::any data) {
    // The pointer form of any_cast gives null for another type where the reference form would
    // throw. It must come before data is moved from.
    const PayRecordVOPtr* record = std::any_cast<PayRecordVOPtr>(&data);
    record_ = record ? *record : nullptr;
    ListItemRenderer::setData(std::move(data));
    invalidate(INVALIDATION_FLAG_DATA);
}

platform::DisplayObject* BuyHistoryItemRenderer::hitTest(platform::Point localPoint, bool forTouch) {
    // A hidden row, or an untouchable one when asked for a touch, skips the search through its
    // children and passes null on.
    const bool takes = visible() && (!forTouch || touchable());
    return wholeAreaHit(*this, localPoint, forTouch,
                        takes ? Control::hitTest(localPoint, forTouch) : nullptr);
}

void BuyHistoryItemRenderer::setSelected(bool selected) {
    if (selected == selected_) {
        return;
    }
    selected_ = selected;
    invalidate(INVALIDATION_FLAG_SELECTED);
}

void BuyHistoryItemRenderer::draw() {
    date_->setText(record_ ? dateText(*record_) : "");
    detail_->setText(record_ ? detailText(*record_) : "");
    status_->setText(record_ ? statusText(*record_) : "");
    const double width = defaultWidth > 0 ? defaultWidth : actualWidth();
    const double top = layoutScale(16);
    // Fits a label into its column with 12 units to spare and centres it on a whole offset. From 0
    // to 140 at layout scale 1, the label is 128 wide and sits at x 6. The minimum of 1 keeps the
    // width positive while the bounds are still 0. Validation comes first so that the width, and
    // later the detail's height, are current.
    const auto column = [&](platform::Label& label, double from, double to) {
        label.setWidth(std::max(1.0, to - from - layoutScale(12)));
        label.validate();
        label.setPosition(from + std::trunc((to - from - label.width()) / 2), top);
    };
    column(*date_, 0, splitPos1);
    column(*detail_, splitPos1, splitPos2);
    column(*status_, splitPos2, width);
    // Only the detail label decides the height: a text 24 high gives 16 + 24 + 16 = 56 at layout
    // scale 1.
    const double height = top + detail_->height() + top;
    setSizeInternal(width, height, false);
    dark_->setSize(width, height);
    split1_->setPosition(splitPos1, 0);
    split2_->setPosition(splitPos2, 0);
    split1_->setHeight(height);
    split2_->setHeight(height);

    // light_ exists exactly while the row is drawn as selected. Comparing the two also catches a
    // mismatch when the flag is not set.
    if (isInvalid(INVALIDATION_FLAG_SELECTED) || (selected_ != (light_ != nullptr))) {
        if (selected_ && !light_) {
            light_ = PoolManager::commonRowBackgroundLightPool().retrive();
            light_->setTouchable(false);
            addChildAt(light_, getChildIndex(dark_.get()) + 1);
            light_->setAlpha(0.1);
            // The fade needs a running application's juggler; without one the light is made fully
            // opaque at once.
            if (platform::Application* app = platform::Application::current()) {
                auto fade = std::make_shared<platform::Tween>(light_, 0.5, platform::Transitions::EASE_OUT);
                fade->fadeTo(1);
                app->juggler().add(fade);
            } else {
                light_->setAlpha(1);
            }
        } else if (!selected_) {
            releaseLight();
        }
    }
    // Done after the selection step, so a light added in this pass gets its size too.
    if (light_) {
        light_->setSize(width, height);
    }
}

// The fade is stopped first, or it would go on changing an object that another row may have taken
// from the pool. Alpha returns to 1 for the next user. Calling this without a light does nothing.
void BuyHistoryItemRenderer::releaseLight() {
    if (!light_) {
        return;
    }
    if (platform::Application* app = platform::Application::current()) {
        app->juggler().removeTweens(light_.get());
    }
    light_->removeFromParent();
    light_->setAlpha(1);
    PoolManager::commonRowBackgroundLightPool().recycle(light_);
    light_.reset();
}

void BuyHistoryItemRenderer::onTouch(platform::Event& e) {
    auto* touch = dynamic_cast<platform::TouchEvent*>(&e);
    if (!touch || touch_.check(*touch, this) != TouchHelper::CLICK) {
        return;
    }
    SoundManager::playButtonClickSound();
    // The row does not change its own selection; it asks the list, where -1 clears it.
    if (platform::List* list = owner()) {
        list->setSelectedIndex(selected_ ? -1 : index());
    }
}

}  // namespace game
