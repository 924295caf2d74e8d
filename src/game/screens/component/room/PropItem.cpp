/*
 * Builds a row of picture, two text lines and two buttons for one prop card and fills it from that
 * card's entry. A new entry runs redraw, which picks the texts and the visible button by card kind
 * and then asks for a layout pass, where draw places everything. A tap on the use button only
 * raises a command; the reply arrives through a model watcher, which updates the held entry and
 * the texts and plays an effect.
 */
#include "game/screens/component/room/PropItem.h"

#include <algorithm>
#include <cmath>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/GameRoomScreenSupport.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "game/util/TextFormats.h"
#include "game/util/ValueReading.h"
#include "platform/tween/TweenEngine.h"

namespace game {

namespace {

using framework::layoutScale;
using framework::Value;
using tableview::raise;

// Design units of the row.
constexpr double kPictureLeft = 12;
constexpr double kTextGap = 8;
constexpr double kTextWidth = 192;
constexpr double kButtonInset = 8;
constexpr double kButtonHeight = 60;
constexpr double kBuyMinWidth = 92;
constexpr double kUseMinWidth = 132;
constexpr double kCorner = 8;

// A key without a translation gives an empty text.
std::string text(const char* key) {
    return framework::Localization::getText(key).value_or("");
}

// Set while the card is in use: true or a number other than 0 (a text other than "" as well).
bool isSet(const Value& value) {
    return !value.isEmpty();
}

platform::LabelPtr infoLabel() {
    auto label = std::make_shared<platform::Label>();
    TextFormatManager::instance().tryUseTextField(*label, TextFormatManager::instance().roomPropInfoSmallTf);
    label->setWidth(layoutScale(kTextWidth));
    label->setTouchable(false);
    return label;
}

}  // namespace

PropItem::PropItem(int propId) : propId_(propId) {
    const platform::Rectangle grid{layoutScale(kCorner), layoutScale(kCorner), layoutScale(kCorner),
                                   layoutScale(kCorner)};
    background_ = std::make_shared<platform::Scale9Image>(MainAtlas::texture("user-info-white-bg"), grid);
    background_->setSize(layoutScale(ITEM_WIDTH), layoutScale(ITEM_HEIGHT));
    addChild(background_);
    const std::string pictureName = "common-prop-" + std::to_string(propId);
    picture_ = std::make_shared<platform::Image>(MainAtlas::texture(pictureName), pictureName);
    picture_->setTouchable(false);
    addChild(picture_);
    stateLabel_ = infoLabel();
    addChild(stateLabel_);
    countLabel_ = infoLabel();
    addChild(countLabel_);

    buyButton_ = std::make_shared<DynamicHitAreaButton>(DefaultPopUp::nineSliceSkin("common-green-btn-up"),
                                                        DefaultPopUp::nineSliceSkin("common-green-btn-down"));
    buyButton_->setDefaultIcon(
        std::make_shared<platform::Image>(MainAtlas::texture("icon_plus"), "icon_plus"));
    buyButton_->setMinWidth(layoutScale(kBuyMinWidth));
    buyButton_->setHeight(layoutScale(kButtonHeight));
    buyButton_->setVisible(false);
    buyButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { buy(); }, this);
    addChild(buyButton_);

    useButton_ = std::make_shared<DynamicHitAreaButton>(DefaultPopUp::nineSliceSkin("common-blue-btn-up"),
                                                        DefaultPopUp::nineSliceSkin("common-blue-btn-down"),
                                                        text("COMMON.USE"));
    TextFormatManager::instance().tryUseBitmapFont(
        *useButton_, makeBitmapFontFormat(TextFormatManager::BITMAP_FONT_NAME, layoutScale(24)));
    useButton_->setMinWidth(layoutScale(kUseMinWidth));
    useButton_->setHeight(layoutScale(kButtonHeight));
    useButton_->setVisible(false);
    useButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { use(); }, this);
    addChild(useButton_);

    setSize(layoutScale(ITEM_WIDTH), layoutScale(ITEM_HEIGHT));
    if (propId_ == EXP_CARD) {
        framework::Model::instance().watchData(ModelKeys::ROOM_USE_EXP_CARD_DATA,
                                               framework::IModel::Watcher(this, &PropItem::onUseReply),
                                               false);
    }
    // No entry has been set yet, so this first pass shows the "no card" texts and settles which
    // button is visible.
    redraw();
}

PropItem::~PropItem() {
    // The watcher holds a plain pointer to this row, so it must go with the row, under the same
    // key and method it was registered with. The instance check keeps teardown from asking for a
    // model that no longer exists.
    if (propId_ == EXP_CARD && framework::Singleton::hasInstance<framework::Model>()) {
        framework::Model::instance().clearWatcher(ModelKeys::ROOM_USE_EXP_CARD_DATA,
                                                  framework::IModel::Watcher(this, &PropItem::onUseReply));
    }
}

// For example, 3600 seconds give 1, 3601 give 2 and 0 gives 0.
long long PropItem::hoursLeft(double seconds) {
    return static_cast<long long>(std::ceil(seconds / 3600));
}

int PropItem::propsTabIndex() {
    return framework::Model::instance().getData(ModelKeys::STORE_SUPPORT_ORVELA).asFlag() ? 2 : 1;
}

void PropItem::setData(const Value& entry) {
    if (entry.same(entry_)) {
        return;
    }
    entry_ = entry;
    redraw();
}

// Joins the entry's "b" and "c" directly after the prefix; no space is added between the parts.
std::string PropItem::remainText() const {
    return text("ROOM.PROP_REMAIN") + ValueReading::textOf(entry_["b"]) + ValueReading::textOf(entry_["c"]);
}

std::string PropItem::hoursText(double seconds) {
    return text("ROOM.PROP_REMAIN") + std::to_string(hoursLeft(seconds)) + text("ROOM.HOUR");
}

// An id other than the VIP or prop card is drawn as an experience card. The layout flag is needed
// since the position of the state line depends on whether the count line has text.
void PropItem::redraw() {
    switch (propId_) {
        case VIP_CARD:
            redrawVipOrHddjCard("ROOM.NO_VIP_CARD");
            // The VIP card is sold only in the Thai edition.
            buyButton_->setVisible(framework::Localization::currentLocaleId() == "th_TH");
            break;
        case HDDJ_CARD:
            redrawVipOrHddjCard("ROOM.NO_HDDJ_CARD");
            buyButton_->setVisible(true);
            break;
        default:
            redrawExpCard();
            break;
    }
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

// Without an entry, or with "d" unset, the count line is emptied, which also makes draw centre the
// state line beside the picture.
void PropItem::redrawVipOrHddjCard(const char* noCardKey) {
    if (hasEntry() && isSet(entry_["d"])) {
        stateLabel_->setText(text("ROOM.PROP_USING"));
        countLabel_->setText(remainText());
    } else {
        stateLabel_->setText(text(noCardKey));
        countLabel_->setText("");
    }
    useButton_->setVisible(false);
}

// The time left decides the state line first, the card count second. With "b" 2 and "e" 5400 it
// shows 2 hours and keeps the use button; with "b" 0 and the same time the hours stay but the
// button goes.
void PropItem::redrawExpCard() {
    if (!hasEntry()) {
        stateLabel_->setText(text("ROOM.NO_EXP_CARD"));
        countLabel_->setText("");
        buyButton_->setVisible(false);
        useButton_->setVisible(false);
        return;
    }
    const bool cardsLeft = ValueReading::numberOr(entry_["b"], 0) > 0;
    const double seconds = ValueReading::numberOr(entry_["e"], 0);
    countLabel_->setText(remainText());
    if (seconds > 0) {
        stateLabel_->setText(hoursText(seconds));
    } else {
        stateLabel_->setText(text(cardsLeft ? "ROOM.CLICK_TO_USE" : "ROOM.NO_EXP_CARD"));
    }
    useButton_->setVisible(cardsLeft);
    buyButton_->setVisible(false);
}

// A reply without a numeric "ret", with a "ret" other than 0, or for a row without an entry
// changes nothing.
void PropItem::onUseReply(const Value& reply) {
    const auto ret = ValueReading::numberOf(reply["ret"]);
    if (!ret || static_cast<long long>(*ret) != 0 || !hasEntry()) {
        return;
    }
    // The count must be lowered in the entry before the count line is set, because remainText
    // reads it from there. With "b" 1 it falls to 0 and both buttons are hidden below.
    const double cards = ValueReading::numberOr(entry_["b"], 0) - 1;
    entry_.set("b", cards);
    const double expire = ValueReading::numberOr(reply["expire"], 0);
    // The new time is stored only where the entry already has the field, so no field is added to
    // the record.
    if (entry_.has("e")) {
        entry_.set("e", expire);
    }
    countLabel_->setText(remainText());
    if (cards <= 0) {
        buyButton_->setVisible(false);
        useButton_->setVisible(false);
    }
    // The hours come from the reply rather than the entry, so they show even when the entry has no
    // "e"; a missing "expire" counts as 0 hours.
    stateLabel_->setText(hoursText(expire));
    invalidate(INVALIDATION_FLAG_LAYOUT);
    playUseEffect();
}

void PropItem::playUseEffect() {
    auto effect =
        std::make_shared<platform::Image>(MainAtlas::texture("use-exp-card-effect"), "use-exp-card-effect");
    effect->setTouchable(false);
    // The pivot in the middle, placed on the middle of the card picture, lets the effect grow from
    // 0.7 to 1.2 around that point while it fades.
    effect->setPivotX(effect->width() / 2);
    effect->setPivotY(effect->height() / 2);
    effect->setPosition(picture_->x() + picture_->width() / 2, picture_->y() + picture_->height() / 2);
    effect->setScale(0.7);
    addChild(effect);
    platform::TweenOptions options;
    options.ease = platform::Transitions::LINEAR;
    // A plain pointer keeps the callback from owning the effect; the effect must still exist when
    // the tween completes.
    platform::Image* raw = effect.get();
    options.onComplete = [raw] { raw->removeFromParent(); };
    platform::TweenEngine::to(effect, 1.0, {{"scale", 1.2}, {"alpha", 0.4}}, std::move(options));
}

void PropItem::buy() {
    raise(CommandEventNames::OPEN_STORE_POPUP, propsTabIndex());
    raise(UIEventNames::REMOVE_USER_INFO);
}

// The row stays unchanged until a successful reply reaches onUseReply.
void PropItem::use() {
    raise(CommandEventNames::ROOM_USE_EXP_CARD, EXP_CARD);
}

void PropItem::draw() {
    const double height = actualHeight();
    picture_->setPosition(layoutScale(kPictureLeft), std::round((height - picture_->height()) / 2));
    const double textX = picture_->x() + picture_->width() + layoutScale(kTextGap);
    // Both labels are validated first so that the heights read below belong to their current
    // texts.
    stateLabel_->validate();
    countLabel_->validate();
    stateLabel_->setX(textX);
    countLabel_->setX(textX);
    if (countLabel_->text().empty()) {
        stateLabel_->setY(std::round(picture_->y() + (picture_->height() - stateLabel_->height()) / 2));
    } else {
        stateLabel_->setY(picture_->y());
        countLabel_->setY(picture_->y() + picture_->height() - countLabel_->height());
    }
    // Both buttons share the right edge, which works because redraw never leaves both visible. At
    // scale 1, a 92 wide button in a 440 wide row lands at 440 - 8 - 92 = 340.
    for (const DynamicHitAreaButtonPtr& button : {buyButton_, useButton_}) {
        button->validate();
        button->setPosition(actualWidth() - layoutScale(kButtonInset) - button->width(),
                            std::round((height - button->height()) / 2));
    }
}

}  // namespace game
