/*
 * Draws one gift tile: picture, corner marks, price or sender, and days left. The parts are built
 * once, and setData, a change of selection or a change of the worn gift then update them directly.
 * The steps depend on each other: the marks decide which currency icon is visible and the
 * selection look sets the text formats, and the price line measures both, so it comes last.
 * Selecting lifts the content by a tween, and the new look is applied when that ends.
 */
#include "game/screens/component/gift/GiftItemRenderer.h"

#include <cmath>

#include "framework/core/DetachOwner.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/util/Layout.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/gift/GiftLoader.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "game/util/ValueReading.h"
#include "platform/app/Application.h"
#include "platform/display/Event.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"

namespace game {
namespace {

using framework::layoutScale;

constexpr double kDayMs = 86400000;
constexpr double kPictureX = 28, kPictureY = 20;
constexpr double kExpiredY = 104, kPriceY = 126, kLineHeight = 24;
constexpr double kIconGap = 8;

std::string text(const std::string& id, const framework::List& args = {}) {
    return framework::Localization::getText(id, args).value_or("");
}

// The texture is cut into thirds, so a 90 wide one gives two parts of 30 and the rest. Without a
// texture the tile's width stands in, which keeps the parts above zero.
platform::Scale3ImagePtr background(const std::string& name) {
    platform::TexturePtr texture = MainAtlas::texture(name);
    const double width = texture ? texture->width() : layoutScale(GiftItemRenderer::TILE_WIDTH);
    // The backgrounds take the tile's touches (the rest of its parts do not).
    return std::make_shared<platform::Scale3Image>(texture, width / 3, width / 3);
}

std::shared_ptr<platform::Image> picture(const std::string& name, double scale = 1) {
    auto image = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    image->setScale(scale);
    image->setTouchable(false);
    return image;
}

std::shared_ptr<platform::Label> line() {
    auto label = std::make_shared<platform::Label>();
    label->setTouchable(false);
    return label;
}

// Gives 0 without an application, and the days of an owned gift are then counted from the start of
// the epoch.
double nowMs() {
    platform::Application* app = platform::Application::current();
    return app ? app->clock().epochMs() : 0;
}

platform::Juggler* juggler() {
    platform::Application* app = platform::Application::current();
    return app ? &app->juggler() : nullptr;
}

// Ids are compared as numbers, so a number 7 and a text "7" match. An id that cannot be read as a
// number matches nothing, not even itself.
bool sameId(const framework::Value& worn, const std::string& id) {
    const auto a = ValueReading::numberOf(worn);
    const auto b = ValueReading::numberOf(framework::Value(id));
    return a && b && *a == *b;
}

}  // namespace

GiftItemRenderer::GiftItemRenderer() = default;

// The tween's end callback uses this object, so a running move has to leave the juggler first.
GiftItemRenderer::~GiftItemRenderer() {
    if (move_) {
        if (platform::Juggler* j = juggler()) {
            j->remove(move_.get());
        }
    }
    framework::detachOwner(this);
}

// An expiry of 0 means no end and gives no value. For a gift not owned the field is already a
// number of days; for an owned one it is an end time in seconds, set against `now` in
// milliseconds.
std::optional<long long> GiftItemRenderer::daysShown(const GiftVO& gift, double now) {
    if (gift.expire == 0) {
        return std::nullopt;
    }
    if (!gift.isOwn) {
        return static_cast<long long>(gift.expire);
    }
    // A started day counts as a whole one: 36 hours left are 1.5 days and give 2. Past the end the
    // result falls to 0 and then below: 36 hours late gives -1.
    return static_cast<long long>(std::ceil((gift.expire * 1000 - now) / kDayMs));
}

void GiftItemRenderer::initialize() {
    platform::Control::initialize();
    build();
}

void GiftItemRenderer::build() {
    // Makes a repeated call harmless: the parts, the touch listener and the watch are set up once.
    if (built_) {
        return;
    }
    built_ = true;
    content_ = std::make_shared<platform::Sprite>();
    normalBackground_ = background("gift_item_normal");
    selectedBackground_ = background("gift_item_selected");
    picture_ = std::make_shared<platform::Sprite>();
    picture_->setTouchable(false);
    picture_->setPosition(layoutScale(kPictureX), layoutScale(kPictureY));
    chipIcon_ = picture("icon_chip", 0.8);
    orvelaIcon_ = picture("icon_orvela", 0.8);
    wornMark_ = picture("gift_corner_selected");
    hotMark_ = picture("gift_corner_hot");
    priceOrDesc_ = line();
    expiredDays_ = line();
    // The order here is the drawing order: backgrounds at the bottom, then the picture and icons,
    // the corner marks over them and the texts on top.
    for (const platform::DisplayObjectPtr& part : std::initializer_list<platform::DisplayObjectPtr>{
             normalBackground_, selectedBackground_, picture_, chipIcon_, orvelaIcon_, wornMark_, hotMark_,
             priceOrDesc_, expiredDays_}) {
        content_->addChild(part);
    }
    addChild(content_);
    const double width = layoutScale(TILE_WIDTH);
    const platform::TexturePtr selected = MainAtlas::texture("gift_item_selected");
    const double backgroundHeight = selected ? selected->height() : layoutScale(172);
    normalBackground_->setSize(width, backgroundHeight);
    selectedBackground_->setSize(width, backgroundHeight);
    // The tile reports 20 units less height than its background: with the fallback of 172 it is
    // 152.
    setSize(width, backgroundHeight - layoutScale(20));
    addTouchListener([this](platform::TouchEvent& e) { onTouch(e); }, this);
    framework::Model::instance().watchProperty(
        ModelKeys::USER_DATA, "user_gift", framework::IModel::Watcher(this, &GiftItemRenderer::onWornGift));
    // Data and selection may have been set before the parts existed, when they were only stored;
    // they are shown now.
    redraw();
}

void GiftItemRenderer::setData(std::any data) {
    platform::ListItemRenderer::setData(data);
    // Anything but a GiftVOPtr, an empty value included, clears the record, and the tile is drawn
    // without a gift.
    const GiftVOPtr* gift = std::any_cast<GiftVOPtr>(&data);
    record_ = gift ? *gift : nullptr;
    redraw();
}

// Empty because nothing waits for validation: the changes are drawn as they come in.
void GiftItemRenderer::draw() {}

void GiftItemRenderer::redraw() {
    if (!built_) {
        return;
    }
    // Without a record the loader gets an empty id, so the call is still made when a tile loses
    // its gift.
    GiftLoader::loadAndSetGift(*picture_, record_ ? record_->id : std::string());
    drawMarks();
    applySelectionLook(selected_);
    drawPriceLine();
}

// Currency icons belong to gifts not yet owned, by type, and the worn mark to owned ones. The worn
// mark has precedence over the hot mark, so at most one of the two is visible.
void GiftItemRenderer::drawMarks() {
    const bool catalogue = record_ && !record_->isOwn;
    chipIcon_->setVisible(catalogue && record_->type == "1");
    orvelaIcon_->setVisible(catalogue && record_->type == "2");
    const bool worn =
        record_ && record_->isOwn &&
        sameId(framework::Model::instance().getData(ModelKeys::USER_DATA)["user_gift"], record_->id);
    wornMark_->setVisible(worn);
    hotMark_->setVisible(!worn && record_ && record_->isHot);
}

void GiftItemRenderer::drawPriceLine() {
    const double width = layoutScale(TILE_WIDTH);
    if (!record_) {
        priceOrDesc_->setText("");
        expiredDays_->setText("");
        return;
    }
    const std::optional<long long> days = daysShown(*record_, nowMs());
    // The inner text, a day count or "forever", is looked up first and then put into the outer one
    // as its argument.
    expiredDays_->setText(
        text("GIFT.EXPIRED_DAYS", {days ? text("GIFT.EXPIRED_DAYS_NUM", {static_cast<double>(*days)})
                                        : text("GIFT.EXPIRED_DAYS_FOREVER")}));
    // The label has to be validated before its width is read, or it would be centred by the size
    // of its former text.
    expiredDays_->validate();
    expiredDays_->setPosition((width - expiredDays_->width()) / 2, layoutScale(kExpiredY));

    if (record_->isOwn) {
        // The label may have been shrunk for a long price before, and a sender's name is shown at
        // full size.
        priceOrDesc_->setScale(1);
        priceOrDesc_->setText(record_->fromName());
        priceOrDesc_->setSize(width, layoutScale(kLineHeight));
        priceOrDesc_->validate();
        priceOrDesc_->setPosition(0, layoutScale(kPriceY));
        return;
    }
    const auto multiple = ValueReading::numberOf(framework::Value(text("COMMON.CURRENCY_MULTIPLE")));
    priceOrDesc_->setText(multiple && *multiple > 10 ? Formatter::formatBigNumber(record_->price)
                                                     : Formatter::formatNumberWithSplit(record_->price));
    // Back to full size before measuring, so that a shrink from an earlier price does not add up
    // with this one.
    priceOrDesc_->setScale(1);
    priceOrDesc_->validate();
    const double fullHeight = priceOrDesc_->height();
    const platform::Image* icon = chipIcon_->visible()     ? chipIcon_.get()
                                  : orvelaIcon_->visible() ? orvelaIcon_.get()
                                                           : nullptr;
    const double iconWidth = icon ? icon->width() + layoutScale(kIconGap) : 0;
    // A long price is shrunk to stay inside the tile.
    priceOrDesc_->fitWidth(width - layoutScale(2 * kIconGap) - iconWidth);
    // Icon, gap and price are centred as one group. In a tile 120 wide, with 28 for icon and gap
    // and a price 50 wide, the group starts at 21 and the price at 49.
    const double left = (width - iconWidth - priceOrDesc_->width()) / 2;
    if (icon) {
        for (platform::Image* i : {chipIcon_.get(), orvelaIcon_.get()}) {
            i->setPosition(left, layoutScale(kPriceY) + (layoutScale(kLineHeight) - i->height()) / 2);
        }
    }
    // A shrunk price is moved down by half the height it lost, to stay in the middle of the line:
    // from 24 to 18 high, that is 3.
    priceOrDesc_->setPosition(left + iconWidth,
                              layoutScale(kPriceY) + (fullHeight - priceOrDesc_->height()) / 2);
}

// Sets the look of a state at once, the height included, which is where the selection tween ends
// too. The formats can change the width of the texts, so setSelected draws the price line again
// after it.
void GiftItemRenderer::applySelectionLook(bool selected) {
    if (!built_) {
        return;
    }
    selectedBackground_->setVisible(selected);
    normalBackground_->setVisible(!selected);
    const auto& formats = TextFormatManager::instance();
    TextFormatManager::instance().tryUseTextField(
        *priceOrDesc_, selected ? formats.giftPriceOrDescSelectedFmt : formats.giftPriceOrDescNormalFmt);
    TextFormatManager::instance().tryUseTextField(
        *expiredDays_, selected ? formats.giftExpiredDaysSelectedFmt : formats.giftExpiredDaysNormalFmt);
    // Sender names come from other players: shown as plain text, never read as markup.
    priceOrDesc_->setTextRendererFactory(&textFieldTextRenderFactory);
    content_->setY(selected ? -layoutScale(RAISE) : 0);
}

// The state is stored at once and the look follows. Before the parts are built it is only stored;
// off the stage or without a juggler the look changes immediately; otherwise the content slides
// first, and backgrounds and formats change at the end.
void GiftItemRenderer::setSelected(bool selected) {
    if (selected == selected_) {
        return;
    }
    selected_ = selected;
    if (!built_) {
        return;
    }
    platform::Juggler* j = juggler();
    // A move still under way is dropped without its end callback, which would otherwise apply the
    // former state. The new tween starts from where the content stands.
    if (move_ && j) {
        j->remove(move_.get());
    }
    move_.reset();
    if (!j || !stage()) {
        applySelectionLook(selected);
        drawPriceLine();
        return;
    }
    move_ = std::make_shared<platform::Tween>(content_, SELECT_SECONDS, "easeOut");
    move_->animate("y", selected ? -layoutScale(RAISE) : 0);
    move_->setOnComplete([this, selected] {
        move_.reset();
        applySelectionLook(selected);
        drawPriceLine();
    });
    j->add(move_);
}

void GiftItemRenderer::onTouch(platform::TouchEvent& event) {
    touch_.delayCheck(
        event, this,
        [this] {
            // Press feedback.
            selectedBackground_->setVisible(true);
            normalBackground_->setVisible(false);
        },
        [this](bool isClick) {
            // The press feedback is undone for a click and a cancelled touch alike, back to the
            // stored state rather than to the normal look, as the tile may already be selected.
            selectedBackground_->setVisible(selected_);
            normalBackground_->setVisible(!selected_);
            if (!isClick) {
                return;
            }
            SoundManager::playButtonClickSound();
            // The selection comes before the event, so listeners find the tile selected. On a tile
            // that already is, this does nothing, but the sound and the event still happen.
            setSelected(true);
            dispatchEventWith(platform::Event::TRIGGERED);
        });
}

// Only the marks depend on the worn gift, so the picture and the price line are left alone.
void GiftItemRenderer::onWornGift(const framework::Value&) {
    if (built_) {
        drawMarks();
    }
}

// This and the following readers can be called before the parts are built and then answer false,
// or 0 for the height.
bool GiftItemRenderer::showsWornMark() const {
    return wornMark_ && wornMark_->visible();
}
bool GiftItemRenderer::showsHotMark() const {
    return hotMark_ && hotMark_->visible();
}
bool GiftItemRenderer::showsChipIcon() const {
    return chipIcon_ && chipIcon_->visible();
}
bool GiftItemRenderer::showsOrvelaIcon() const {
    return orvelaIcon_ && orvelaIcon_->visible();
}
bool GiftItemRenderer::showsSelectedBackground() const {
    return selectedBackground_ && selectedBackground_->visible();
}
// During the selection tween this is the position in between, not the final one.
double GiftItemRenderer::contentY() const {
    return content_ ? content_->y() : 0;
}

}  // namespace game
