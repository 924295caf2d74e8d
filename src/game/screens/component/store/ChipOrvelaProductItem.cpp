/*
 * Draws one store product tile and turns a tap on it into a TRIGGERED event that carries the
 * product. New data and a change of the user's "itemDiscount" only mark the tile invalid; draw
 * then refills the labels, badge and picture and places them from their measured sizes. One
 * discount value read in draw decides the badge, the recomputed amount and whether the
 * struck-through regular amount shows, so the three agree. The touch listener and the model
 * watcher are registered with this tile as their owner, and the destructor detaches it.
 */
#include "game/screens/component/store/ChipOrvelaProductItem.h"

#include <cmath>

#include "framework/core/DetachOwner.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/util/Layout.h"
#include "framework/util/NumberText.h"
#include "game/model/ChipsProductVO.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/common/DiscountLabel.h"
#include "game/screens/component/store/WholeAreaHit.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale3Image.h"

namespace game {

using framework::layoutScale;

namespace {

// Cuts the texture into thirds, so a 90 wide one gets 30 and 30 as its first two parts, and
// stretches it to the tile's fixed width. The height stays the texture's own; without a texture, a
// width of 3 keeps the parts at 1 and the height falls back to 220 scaled.
std::shared_ptr<platform::DisplayObject> tileBackground(const std::string& name) {
    auto texture = MainAtlas::texture(name);
    const double w = texture ? texture->width() : 3;
    auto image = std::make_shared<platform::Scale3Image>(texture, w / 3, w / 3);
    image->setSize(layoutScale(188), texture ? texture->height() : layoutScale(220));
    image->setTouchable(false);
    return image;
}

std::shared_ptr<platform::Label> label(const TextFormatPtr& format) {
    auto l = std::make_shared<platform::Label>();
    l->setTouchable(false);
    TextFormatManager::instance().tryUseTextField(*l, format);
    return l;
}

// The record's dynamic type picks the format: chips get the big-number form, other products the
// shortest decimal. On that second path an infinite or NaN amount reads "0".
std::string amountText(const ProductVO& record, double amount) {
    if (dynamic_cast<const ChipsProductVO*>(&record)) {
        return Formatter::formatBigNumber(amount);
    }
    return std::isfinite(amount) ? framework::shortestDecimal(amount) : "0";
}

}  // namespace

ChipOrvelaProductItem::ChipOrvelaProductItem() {
    setVisible(false);
    addEventListener(
        platform::Event::TOUCH, [this](platform::Event& e) { onTouch(e); }, this);
}

ChipOrvelaProductItem::~ChipOrvelaProductItem() {
    framework::detachOwner(this);
}

double ChipOrvelaProductItem::shownAmount(double num, int d) {
    double amount = num;
    // With num 1000, d = -50 gives 1000 / 0.5 = 2000. The lower bound keeps the divisor above
    // zero: at -100 it would be 0, and beyond that negative.
    if (d < 0 && d > -100) {
        amount = num / (1 - std::abs(d) / 100.0);
    } else if (d > 0) {
        // With num 999, d = 25 gives 1248.75, which the cut below turns into 1248.
        amount = num * (1 + d / 100.0);
    }
    return std::trunc(amount);
}

void ChipOrvelaProductItem::initialize() {
    up_ = tileBackground("store_chips_item_up");
    down_ = tileBackground("store_chips_item_down");
    down_->setVisible(false);
    light_ = std::make_shared<platform::Image>(MainAtlas::texture("store_chips_item_light"),
                                               "store_chips_item_light");
    light_->setTouchable(false);
    auto& formats = TextFormatManager::instance();
    price_ = label(formats.storeChipPriceFmt);
    num_ = label(formats.storeChipNumFmt);
    dnum_ = label(formats.storeChipDnumFmt);
    dnumHline_ = std::make_shared<platform::Quad>(1, std::max(1.0, std::round(layoutScale(2))), 0xffffff);
    dnumHline_->setTouchable(false);
    off_ = std::make_shared<DiscountLabel>(DiscountLabel::TYPE_BIG);
    // The order of this list is the stacking order, from the backgrounds up to the badge. The
    // picture is missing because it depends on the product; draw puts it in just above light_.
    for (const auto& child : std::initializer_list<std::shared_ptr<platform::DisplayObject>>{
             up_, down_, light_, num_, dnum_, dnumHline_, price_, off_}) {
        addChild(child);
    }
    // The background sets the tile's size, and draw places everything else from that width and
    // height.
    setSize(up_->width(), up_->height());
    // The discount can change while the product stays the same, so it has to trigger a redraw of
    // its own.
    framework::Model::instance().watchProperty(
        ModelKeys::USER_DATA, "itemDiscount",
        framework::IModel::Watcher(this,
                                   [this](const framework::Value&) { invalidate(INVALIDATION_FLAG_DATA); }));
}

// Null is allowed and means no product. The labels keep their old content until the next draw.
void ChipOrvelaProductItem::setData(ProductVOPtr data) {
    data_ = std::move(data);
    invalidate(INVALIDATION_FLAG_DATA);
}

void ChipOrvelaProductItem::draw() {
    if (!data_) {
        setVisible(false);
        return;
    }
    setVisible(true);
    // The picture is made anew on each draw; without this removal the earlier ones would stay in
    // the tile beneath it.
    if (picture_) {
        picture_->removeFromParent();
    }
    const std::string name = "store_prd_" + data_->id;
    picture_ = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    picture_->setTouchable(false);
    addChildAt(picture_, getChildIndex(light_.get()) + 1);

    price_->setText(data_->formattedPrice());
    const int d = DiscountLabel::getItemDiscount(data_.get());
    off_->setDiscount(d);
    off_->validate();
    num_->setText(amountText(*data_, shownAmount(data_->num, d)));
    const bool regular = showsRegularAmount(d);
    dnum_->setText(amountText(*data_, std::trunc(data_->num)));
    dnum_->setVisible(regular);
    dnumHline_->setVisible(regular);

    const double w = actualWidth(), h = actualHeight();
    const double pad = layoutScale(12);
    // The text has just changed, so the labels must be measured again before their sizes are used
    // below; the badge was validated above for the same reason.
    num_->validate();
    dnum_->validate();
    price_->validate();
    num_->setPosition(pad, pad);
    dnum_->setPosition(pad, num_->y() + num_->height());
    dnumHline_->setWidth(std::max(1.0, dnum_->width()));
    // Half the label's height down, so that the line runs through the regular amount.
    dnumHline_->setPosition(dnum_->x(), std::trunc(dnum_->y() + dnum_->height() / 2));
    light_->setPosition(std::trunc((w - light_->width()) / 2), 0);
    // The picture is centred between the amounts and the price. At scale 1 and height 220 the band
    // runs from 44 to 164, and a picture 100 high lands at y = 54.
    const double bandTop = layoutScale(44), bandBottom = h - layoutScale(56);
    picture_->setPosition(std::trunc((w - picture_->width()) / 2),
                          std::trunc(bandTop + (bandBottom - bandTop - picture_->height()) / 2));
    // The price is centred in a strip 30 high that starts 44 above the bottom: at height 220 that
    // is y = 176, and a label 20 high sits at 181.
    const double priceTop = h - layoutScale(44);
    price_->setPosition(std::trunc((w - price_->width()) / 2),
                        std::trunc(priceTop + (layoutScale(30) - price_->height()) / 2));
    // The badge sticks out of the tile by 16 scaled units at the right and at the top.
    off_->setPosition(w + layoutScale(16) - off_->width(), -layoutScale(16));
}

platform::DisplayObject* ChipOrvelaProductItem::hitTest(platform::Point localPoint, bool forTouch) {
    return wholeAreaHit(*this, localPoint, forTouch, nullptr);
}

void ChipOrvelaProductItem::showPressed(bool pressed) {
    up_->setVisible(!pressed);
    down_->setVisible(pressed);
}

void ChipOrvelaProductItem::onTouch(platform::Event& e) {
    auto* touch = dynamic_cast<platform::TouchEvent*>(&e);
    if (!touch) {
        return;
    }
    const int code = touch_.check(*touch, this);
    if (code == TouchHelper::TOUCH_BEGIN) {
        showPressed(true);
        return;
    }
    // Every result other than TOUCH_BEGIN, a click included, returns the tile to its normal look.
    showPressed(false);
    if (code == TouchHelper::CLICK) {
        SoundManager::playButtonClickSound();
        dispatchEventWith(platform::Event::TRIGGERED, false, data_);
    }
}

}  // namespace game
