/*
 * Shows a won prize in a popup and claims it over HTTP, with automatic repeats and then a retry
 * dialog. A prize enters through show, directly or from the reply that autoReward asks for; show
 * stores it, raises the serial, opens the popup and sends the first claim. Each claim carries the
 * serial and its own copy of the prize, and onClaimReply compares that serial with the present one
 * to decide what may still touch the popup. The views are built in initialize, filled by
 * redrawData and placed by draw, so state set earlier is kept in plain fields until then.
 */
#include "game/screens/component/room/SuperLottoReward.h"

#include <algorithm>
#include <cmath>

#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "framework/util/NumberText.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/DialogCallback.h"
#include "game/screens/component/common/Juhua.h"
#include "game/screens/component/room/SuperLottoParts.h"
#include "game/util/CardType.h"
#include "game/util/MainAtlas.h"
#include "game/util/UserDataUtil.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Scale9Image.h"

namespace game {

namespace {

using framework::layoutScale;
using Parts = SuperLottoParts;

// Lengths here are design units and go through layoutScale before they meet pixel values such as
// POPUP_WIDTH; CARD_SCALE is a plain factor and is not converted.
constexpr double POPUP_WIDTH_UNITS = 776;
constexpr double POPUP_HEIGHT_UNITS = 460;
constexpr double LEFT_COLUMN = 320;
constexpr double EDGE = 16;
constexpr double CARD_SCALE = 0.8;
constexpr double CARD_GAP = 8;
constexpr double BUTTON_MIN_WIDTH = 256;
constexpr double BUTTON_HEIGHT = 72;

// A language file without the direction entry counts as left-to-right.
bool rightToLeft() {
    return framework::Localization::getText("COMMON.TEXT_DIRECTION").value_or("ltr") == "rtl";
}

}  // namespace

SuperLottoReward::SuperLottoReward() : DefaultPopUp(POPUP_WIDTH_UNITS, POPUP_HEIGHT_UNITS) {
    setName("SuperLottoReward");
}

SuperLottoReward::~SuperLottoReward() = default;

std::optional<SuperLottoVO> SuperLottoReward::prizeOfReply(const framework::HttpReply& answer) {
    const auto& reply = answer.jsonWithExactIntegers();
    if (!reply || !reply->isRecord()) {
        return std::nullopt;
    }
    const framework::Value& ret = (*reply)["ret"];
    // The type test refuses a `ret` that is neither number nor text, even if a leading 1 could be
    // read from it. A missing number counts as 0 and so fails too.
    if (UserDataUtil::leadingNumber(ret).value_or(0) != 1 || !(ret.isNumber() || ret.isText())) {
        return std::nullopt;
    }
    // Only the first row is used, and it must be a record before it is parsed; an empty list means
    // there is no prize.
    const framework::Value& lottery = (*reply)["lottery"];
    if (!lottery.isList() || lottery.size() == 0 || !lottery[0].isRecord()) {
        return std::nullopt;
    }
    SuperLottoVO prize;
    prize.parse(lottery[0]);
    return prize;
}

// Goes from the hand type to its prize class, from the class to a numbered language text, and from
// that text to the number at its start.
int SuperLottoReward::shareOf(int cardType) {
    const int prizeClass = SuperLottoVO::formatCardType(cardType);
    const auto text =
        framework::Localization::getText("LOTTO.REWARD_PERCENTAGE_" + std::to_string(prizeClass));
    if (prizeClass == 0 || !text) {
        return 0;
    }
    // The bound keeps the cast within the range of int, as converting a larger double would be
    // undefined; NaN fails the comparison as well. Fractions are cut towards zero, so 12.7 gives
    // 12.
    const std::optional<double> share = UserDataUtil::leadingNumber(framework::Value(*text));
    return share && std::fabs(*share) < 1e9 ? static_cast<int>(std::trunc(*share)) : 0;
}

// May be called while the popup is already open: the new prize then replaces the old one in place.
// The object must be owned by a shared_ptr, because shared_from_this and the weak pointers of the
// requests depend on it.
void SuperLottoReward::show(const framework::Value& value) {
    const auto record = value.as<SuperLottoVO>();
    if (!record) {
        return;
    }
    prize_ = *record;
    // From here on replies to claims of an earlier showing no longer match and count as outdated,
    // even if the same prize is shown again.
    ++serial_;
    invalidate(INVALIDATION_FLAG_DATA);
    if (!platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::addPopUp(shared_from_this(), true, true);
    }
    attempts_ = 0;
    claimed_ = false;
    // The label does not exist before initialize, which takes its visibility from `claimed_`.
    if (rewardedLabel_) {
        rewardedLabel_->setVisible(false);
    }
    // Clearing the flag first gets past the early return in setIsLoading, so the indicators are
    // set again even when an earlier prize was still loading.
    isLoading_ = false;
    setIsLoading(true);
    claim();
}

void SuperLottoReward::autoReward() {
    // The request holds only a weak pointer, so a pending reply does not keep the popup alive. A
    // failure or a reply without a prize ends here without any message.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    Parts::post("getUserReward", [weak](const framework::HttpReply* reply) {
        auto self = weak.lock();
        if (!self || !reply) {
            return;
        }
        if (auto prize = prizeOfReply(*reply)) {
            static_cast<SuperLottoReward&>(*self).show(
                framework::Value(std::make_shared<SuperLottoVO>(*prize)));
        }
    });
}

void SuperLottoReward::setIsLoading(bool loading) {
    if (isLoading_ == loading) {
        return;
    }
    isLoading_ = loading;
    // The spinner and its label are created together in initialize, so one test covers both;
    // before that only the flag changes.
    if (juhua_) {
        juhua_->setVisible(loading);
        loadingLabel_->setVisible(loading);
    }
}

void SuperLottoReward::claim() {
    if (!prize_) {
        return;
    }
    ++attempts_;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    // The serial and the prize are captured by value, since show may overwrite both members before
    // the reply comes.
    const unsigned serial = serial_;
    const SuperLottoVO prize = *prize_;
    Parts::post(
        "reward",
        [weak, serial, prize](const framework::HttpReply* reply) {
            if (auto self = weak.lock()) {
                static_cast<SuperLottoReward&>(*self).onClaimReply(serial, prize, reply);
            }
        },
        prize.rewardIdText());
}

void SuperLottoReward::onClaimReply(unsigned serial, const SuperLottoVO& prize,
                                    const framework::HttpReply* reply) {
    // The answer is read as text that starts with a number: 0 means success. No reply, no number
    // or another number is a failure.
    const std::optional<double> code =
        reply ? UserDataUtil::leadingNumber(framework::Value(reply->text())) : std::nullopt;
    const bool success = code && *code == 0;
    const bool current = serial == serial_;
    // Success is handled before the serial is compared, so the player still hears of an earlier
    // prize that was paid late.
    if (success) {
        onClaimed(prize, current);
        return;
    }
    if (!current) {
        return;  // an earlier prize: the server offers it again at a later table login
    }
    // The first claim makes `attempts_` 1, so failures at 1 and 2 send another and the failure at
    // 3 opens the dialog. A retry from the dialog raises it to 4, and its failure leads straight
    // back to the dialog.
    if (attempts_ < MAX_AUTO_ATTEMPTS) {
        claim();
        return;
    }
    setIsLoading(false);
    offerRetry(serial);
}

void SuperLottoReward::onClaimed(const SuperLottoVO& prize, bool current) {
    const std::string message =
        Parts::text("LOTTO.REWARD_SUCCEED", {framework::shortestDecimal(prize.money)});
    // The short notice is for the prize on view while the popup is on the stage. If the popup was
    // closed or shows another prize, the message comes as a dialog instead.
    if (current && stage()) {
        Parts::notice(message);
    } else {
        Parts::dialog(framework::Value(message));
    }
    // An outdated claim stops here, so the loading and claimed state of the prize now shown stays
    // as it is.
    if (!current) {
        return;
    }
    claimed_ = true;
    setIsLoading(false);
    if (rewardedLabel_) {
        rewardedLabel_->setVisible(true);
    }
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void SuperLottoReward::offerRetry(unsigned serial) {
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    auto callback = std::make_shared<DialogCallbackFn>([weak, serial](const std::string& result) {
        auto self = weak.lock();
        if (!self || result != DialogCallback::CONFIRM) {
            return;
        }
        auto& popUp = static_cast<SuperLottoReward&>(*self);
        // Tested when the button is pressed, not when the dialog opens: by then another prize may
        // be on view or this one already claimed, and neither case may send a claim.
        if (popUp.serial_ == serial && !popUp.claimed_) {
            popUp.claim();
        }
    });
    Parts::dialog(framework::Value::record({{"message", Parts::text("LOTTO.REWARD_FAIL")},
                                            {"confirm", Parts::text("COMMON.RETRY")},
                                            {"callback", framework::Value(std::move(callback))}}));
}

std::string SuperLottoReward::cardTypeText() const {
    return cardTypeLabel_ ? cardTypeLabel_->text() : std::string();
}

std::string SuperLottoReward::shareText() const {
    return shareLabel_ ? shareLabel_->text() : std::string();
}

std::string SuperLottoReward::amountText() const {
    return amountLabel_ ? amountLabel_->text() : std::string();
}

bool SuperLottoReward::loadingShown() const {
    return juhua_ && juhua_->visible() && loadingLabel_->visible();
}

bool SuperLottoReward::rewardedShown() const {
    return rewardedLabel_ && rewardedLabel_->visible();
}

void SuperLottoReward::initialize() {
    // The base goes first, then the parts are added from back to front, as later children lie
    // above earlier ones.
    DefaultPopUp::initialize();
    TextFormatManager& formats = TextFormatManager::instance();
    const double edge = layoutScale(EDGE);
    // In design units the right column is 776 - 320 - 2 * 16 = 424 wide and its texts may take
    // 408, which leaves half an edge free on either side.
    const double rightWidth = POPUP_WIDTH - layoutScale(LEFT_COLUMN) - 2 * edge;
    const double textWidth = rightWidth - edge;

    // The rectangle marks the part of the picture that stretches, so the corners keep their shape
    // when draw sizes the column.
    auto column = std::make_shared<platform::Scale9Image>(
        MainAtlas::texture("knockout-icon-background"),
        platform::Rectangle{layoutScale(20), layoutScale(20), layoutScale(150), layoutScale(126)});
    column->setTouchable(false);
    columnBackground_ = column;
    addChild(columnBackground_);
    prizePicture_ = Parts::picture("orvela-lotto");
    addChild(prizePicture_);

    title_ = Parts::label(formats.titleTextFormat);
    title_->setText(Parts::text("LOTTO.REWARD_TITLE"));
    addChild(title_);
    cardTypeLabel_ = Parts::label(formats.lottoRewardCardTypeFmt, true, textWidth);
    addChild(cardTypeLabel_);
    cards_ = std::make_shared<CardType>(CARD_SCALE, layoutScale(CARD_GAP));
    cards_->setTouchable(false);
    addChild(cards_);
    shareLabel_ = Parts::label(formats.lottoRewardMoneyLabelFmt, true, textWidth);
    addChild(shareLabel_);
    amountLabel_ = Parts::label(formats.lottoRewardMoneyFmt, true, textWidth);
    addChild(amountLabel_);

    confirmButton_ = std::make_shared<DynamicHitAreaButton>(
        DefaultPopUp::nineSliceSkin("common-blue-btn-up"),
        DefaultPopUp::nineSliceSkin("common-blue-btn-down"), Parts::text("COMMON.CONFIRM"));
    formats.tryUseTextField(*confirmButton_, formats.dialogConfirmTextFormat);
    confirmButton_->setPadding(0, edge, 0, edge);
    // Confirming only closes the popup; a claim already under way goes on and reports by itself.
    confirmButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { platform::PopUpManager::removePopUp(this); },
        this);
    addChild(confirmButton_);

    const double statusWidth = layoutScale(LEFT_COLUMN) - 2 * edge;
    juhua_ = std::make_shared<Juhua>(MainAtlas::texture("loading-skin"));
    juhua_->setTouchable(false);
    addChild(juhua_);
    // The spinner stands beside this text, so its width is taken off the 288 units of the status
    // line; the rewarded text below has the full line.
    loadingLabel_ = Parts::label(formats.lottoRewardLoadingFmt, true, statusWidth - juhua_->width());
    loadingLabel_->setText(Parts::text("LOTTO.REWARD_LOADDING"));
    addChild(loadingLabel_);
    rewardedLabel_ = Parts::label(formats.lottoRewardLoadingFmt, true, statusWidth);
    rewardedLabel_->setText(Parts::text("LOTTO.REWARD_REWARDED"));
    addChild(rewardedLabel_);
    // Brings the new views in step with flags that may have been set before they existed.
    juhua_->setVisible(isLoading_);
    loadingLabel_->setVisible(isLoading_);
    rewardedLabel_->setVisible(claimed_);

    // The close button stays above the content.
    addChild(closeButton);
}

void SuperLottoReward::redrawData() {
    if (!prize_) {
        return;
    }
    std::string handName;
    // Hand types count from 1 and the list from 0, so type 1 reads entry 0 and type 11 entry 10.
    // Another type or a list that is too short leaves the name empty.
    if (prize_->cardType >= 1 && prize_->cardType <= 11) {
        if (auto names = framework::Localization::getStringArray("ROOM.CARD_TYPE")) {
            const auto index = static_cast<std::size_t>(prize_->cardType - 1);
            if (index < names->size()) {
                handName = (*names)[index];
            }
        }
    }
    cardTypeLabel_->setText(Parts::text("LOTTO.REWARD_TYPE", {handName}));
    auto cards = std::make_shared<CalculateCardType::Cards>();
    // The loop stops at the shorter of the two: surplus cards are dropped, and missing ones leave
    // their slots at the initial value.
    for (std::size_t i = 0; i < cards->size() && i < prize_->cards.size(); ++i) {
        (*cards)[i] = static_cast<std::uint16_t>(prize_->cards[i]);
    }
    cards_->setCards(cards);
    shareLabel_->setText(Parts::text("LOTTO.REWARD_MONEY", {shareOf(prize_->cardType)}));
    amountLabel_->setText(Parts::currencyAmount(prize_->money));
}

void SuperLottoReward::draw() {
    // New texts must be in place before the labels are measured further down.
    if (isInvalid(INVALIDATION_FLAG_DATA)) {
        redrawData();
    }
    DefaultPopUp::draw();
    const double edge = layoutScale(EDGE);
    const double leftWidth = layoutScale(LEFT_COLUMN);
    const double rightX = edge + leftWidth;
    const double rightWidth = POPUP_WIDTH - leftWidth - 2 * edge;

    // A label's size is only current after validate, so it comes before each use of a width or
    // height. The title's middle lies on the top edge of the popup: a height of 40 puts it at -20.
    title_->validate();
    title_->setPosition(std::round((POPUP_WIDTH - title_->width()) / 2), std::round(-title_->height() / 2));
    columnBackground_->setPosition(edge, HEADER_HEIGHT);
    columnBackground_->setWidth(leftWidth);
    columnBackground_->setHeight(POPUP_HEIGHT - HEADER_HEIGHT - edge);
    prizePicture_->setPosition(
        std::round(edge + (leftWidth - prizePicture_->width()) / 2),
        std::round(HEADER_HEIGHT + (columnBackground_->height() - prizePicture_->height()) / 2));

    for (platform::Label* label : {cardTypeLabel_.get(), shareLabel_.get(), amountLabel_.get()}) {
        label->validate();
    }
    confirmButton_->validate();
    // A long caption may widen the button beyond its minimum; the height stays fixed.
    const double buttonWidth = std::max(layoutScale(BUTTON_MIN_WIDTH), confirmButton_->width());
    const double buttonHeight = layoutScale(BUTTON_HEIGHT);
    confirmButton_->setSize(buttonWidth, buttonHeight);

    // The right column: hand, cards, share with the amount right under it, button; equal gaps between.
    const double top = HEADER_HEIGHT;
    const double bottom = POPUP_HEIGHT - edge;
    const double used = cardTypeLabel_->height() + cards_->height() + shareLabel_->height() +
                        amountLabel_->height() + buttonHeight;
    // Five gaps share the free height: above the hand, below the hand, the cards and the amount,
    // and under the button. With 300 pixels of room and 250 used each gap is 10. If the parts
    // don't fit, the gap is 0 and they run past the lower edge.
    const double gap = std::max(0.0, (bottom - top - used) / 5);
    const bool rtl = rightToLeft();
    // Returns the part's lower edge without rounding, so rounding errors don't add up down the
    // column. In design units a part starts at 344, or ends at 752 for right-to-left texts.
    auto place = [&](platform::DisplayObject& part, double y) {
        const double x = rtl ? rightX + rightWidth - edge / 2 - part.width() : rightX + edge / 2;
        part.setPosition(std::round(x), std::round(y));
        return y + part.height();
    };
    double y = top + gap;
    y = place(*cardTypeLabel_, y) + gap;
    y = place(*cards_, y) + gap;
    y = place(*shareLabel_, y);
    y = place(*amountLabel_, y) + gap;
    confirmButton_->setPosition(std::round(rightX + (rightWidth - buttonWidth) / 2), std::round(y));

    // The status line in the left column, level with the button.
    const double middle = confirmButton_->y() + buttonHeight / 2;
    loadingLabel_->validate();
    rewardedLabel_->validate();
    // Spinner and loading text are centred as one group, while the rewarded text is centred alone
    // on the same line; the two states take turns there.
    const double statusWidth = juhua_->width() + loadingLabel_->width();
    const double statusX = edge + (leftWidth - statusWidth) / 2;
    // The spinner is placed by its centre, unlike the labels, which are placed by their top left
    // corner.
    juhua_->setPosition(std::round(statusX + juhua_->width() / 2), std::round(middle));
    loadingLabel_->setPosition(std::round(statusX + juhua_->width()),
                               std::round(middle - loadingLabel_->height() / 2));
    rewardedLabel_->setPosition(std::round(edge + (leftWidth - rewardedLabel_->width()) / 2),
                                std::round(middle - rewardedLabel_->height() / 2));
}

}  // namespace game
