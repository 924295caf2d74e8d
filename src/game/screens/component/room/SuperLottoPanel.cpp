/*
 * Builds the buy panel's controls once in initialize and stacks them from the top in draw, which
 * measures the texts and carries a running y downwards. Ticket state flows in from two model keys
 * through onNextBuy and onAutoBuy, and the player's actions flow out as raised events. A guard
 * flag keeps the two directions apart, so that a tick set from the model is not sent back as a
 * command. Buying also closes the panel through the owning icon, which must outlive it.
 */
#include "game/screens/component/room/SuperLottoPanel.h"

#include <cmath>

#include "framework/core/DetachOwner.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/SuperLottoIcon.h"
#include "game/screens/component/room/SuperLottoPanelTitle.h"
#include "game/screens/component/room/SuperLottoParts.h"
#include "game/util/MainAtlas.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale3Image.h"
#include "platform/ui/Scale9Image.h"

namespace game {

namespace {

using framework::layoutScale;
using Parts = SuperLottoParts;

// Design units inside the panel, top to bottom.
constexpr double INSET = 8;
// Smaller than INSET, so the prize rows are 180 - 2 * 4 = 172 wide against 164 for the buttons.
constexpr double ROW_INSET = 4;
// Counted from the row's edge, which puts the texts 4 + 6 = 10 from the panel's side. It is also
// the side padding of the buy button.
constexpr double TEXT_INSET = 6;
constexpr double DETAILS_HEIGHT = 44;
constexpr double ROW_HEIGHT = 34;
// Follows the details button and separates the prize rows; it also stands between the price and
// the buy button.
constexpr double ROW_GAP = 4;
// The height of the check's touch area as well as of its row.
constexpr double CHECK_ROW_HEIGHT = 40;
constexpr double CHECK_GAP = 8;
constexpr double BUY_HEIGHT = 48;
// The shadow lies over the space of the arrows and adds nothing to the stack's height.
constexpr double SHADOW_HEIGHT = 12;
constexpr double ARROWS_HEIGHT = 16;

// The stretched middle is 8 by 8 units and starts at `corner` from the left and the top. With 12
// it spans 12 to 20, and what lies beyond 20 is the right and lower border, which keeps its size.
platform::Scale9ImagePtr nineSlice(const char* name, double corner = 12) {
    auto image = std::make_shared<platform::Scale9Image>(
        MainAtlas::texture(name),
        platform::Rectangle{layoutScale(corner), layoutScale(corner), layoutScale(8), layoutScale(8)});
    image->setTouchable(false);
    return image;
}

}  // namespace

SuperLottoPanel::SuperLottoPanel(SuperLottoIcon& owner) : owner_(owner) {
    setName("SuperLottoPanel");
    setSize(layoutScale(PANEL_WIDTH), layoutScale(PANEL_HEIGHT));
}

SuperLottoPanel::~SuperLottoPanel() {
    framework::detachOwner(this);
}

// The icon closes the panel when this is false. A tap on the details button therefore both raises
// its event and puts the panel away.
bool SuperLottoPanel::checkClickTarget(const platform::DisplayObject* display) const {
    if (!display) {
        return false;
    }
    if (display == this) {
        return true;
    }
    if (!contains(display)) {
        return false;
    }
    return !(detailsButton_ && detailsButton_->contains(display));
}

// Children are added from back to front, and the model is watched last. Positions that depend on
// text sizes are left to draw.
void SuperLottoPanel::initialize() {
    TextFormatManager& formats = TextFormatManager::instance();
    const double width = layoutScale(PANEL_WIDTH);
    const double inset = layoutScale(INSET);
    const double inner = width - 2 * inset;

    title_ = std::make_shared<SuperLottoPanelTitle>(SuperLottoPanelTitle::LIGHT);
    const double tabRow = SuperLottoPanelTitle::viewHeight();
    auto background = nineSlice("super-lotto-panel-bg");
    // The background starts below the tab row and is shorter by that row, which leaves the title
    // standing above it like a tab.
    background->setPosition(0, tabRow);
    background->setSize(width, layoutScale(PANEL_HEIGHT) - tabRow);
    background->setTouchable(true);  // taps on the rows and texts stay in the panel
    background_ = background;
    addChild(background_);
    // The inner layer: the picture is a framed panel, not a seamless tile, so it is stretched.
    auto tiled = nineSlice("super-lotto-panel-bg-up");
    // Half the inset, 4 units, shows of the outer layer on each side.
    tiled->setPosition(inset / 2, tabRow + inset / 2);
    tiled->setSize(width - inset, layoutScale(PANEL_HEIGHT) - tabRow - inset);
    backgroundUp_ = tiled;
    addChild(backgroundUp_);
    // Added after both backgrounds, so the title lies over them.
    addChild(title_);

    detailsButton_ = std::make_shared<DynamicHitAreaButton>(nineSlice("super-lotto-details-btn-up"),
                                                            nineSlice("super-lotto-details-btn-down"),
                                                            Parts::text("LOTTO.DETAILS_BUTTON"));
    formats.tryUseTextField(*detailsButton_, formats.lottoContentFmt);
    detailsButton_->setDefaultIcon(Parts::picture("super-lotto-details-btn-icon"));
    detailsButton_->setGap(layoutScale(6));
    detailsButton_->setSize(inner, layoutScale(DETAILS_HEIGHT));
    detailsButton_->addEventListener(
        platform::Event::TRIGGERED, [](platform::Event&) { Parts::raise(UIEventNames::SHOW_SUPER_LOTTO); },
        this);
    addChild(detailsButton_);

    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // The text keys count from 1 while the rows count from 0: row 0 takes LOTTO.REWARD_TYPE_1
        // and LOTTO.REWARD_PERCENTAGE_1.
        const std::string n = std::to_string(i + 1);
        auto row = nineSlice("super-lotto-item-bg", 10);
        row->setSize(width - 2 * layoutScale(ROW_INSET), layoutScale(ROW_HEIGHT));
        rows_[i] = row;
        addChild(rows_[i]);
        names_[i] = Parts::label(formats.lottoContentFmt);
        names_[i]->setText(Parts::text("LOTTO.REWARD_TYPE_" + n));
        addChild(names_[i]);
        shares_[i] = Parts::label(formats.lottoContentFmt);
        shares_[i]->setText(Parts::text("LOTTO.REWARD_PERCENTAGE_" + n));
        addChild(shares_[i]);
    }
    shadow_ = Parts::picture("super-lotto-panel-shadow");
    shadow_->setWidth(width - 2 * layoutScale(ROW_INSET));
    shadow_->setHeight(layoutScale(SHADOW_HEIGHT));
    addChild(shadow_);
    arrows_ = Parts::picture("super-lotto-panel-arrows");
    // Scaled evenly to the wanted height, so a picture 32 high drawn at 16 gets 0.5 in both
    // directions. One without height is left alone, as the division would fail.
    if (arrows_->height() > 0) {
        arrows_->setScale(layoutScale(ARROWS_HEIGHT) / arrows_->height());
    }
    addChild(arrows_);

    // The box and its tick are the check's icons, left of its label.
    auto box = [](const char* name, bool ticked) {
        auto icon = std::make_shared<platform::Sprite>();
        icon->setTouchable(false);
        icon->addChild(Parts::picture(name));
        if (ticked) {
            auto tick = Parts::picture("super-lotto-check-selected-icon");
            // Measured before the tick is added, so the size is that of the box alone: a tick 20
            // wide in a box 30 wide goes to x 5.
            tick->setPosition(std::round((icon->width() - tick->width()) / 2),
                              std::round((icon->height() - tick->height()) / 2));
            icon->addChild(tick);
        }
        return icon;
    };
    check_ = std::make_shared<NoScaleCheck>();
    // Without a state the icon serves as the default for that tick value. Pressing swaps the box
    // pictures: an unticked box goes from default to down, a ticked one from down to default, and
    // the tick stays.
    check_->setIcon(std::nullopt, false, box("super-lotto-check-default", false));
    check_->setIcon(platform::ButtonState::Down, false, box("super-lotto-check-down", false));
    check_->setIcon(std::nullopt, true, box("super-lotto-check-down", true));
    check_->setIcon(platform::ButtonState::Down, true, box("super-lotto-check-default", true));
    check_->setGap(layoutScale(CHECK_GAP));
    check_->setLabel(Parts::text("LOTTO.BUY_AUTO"));
    // Set by hand here, because the handler that follows changes of the tick is not attached yet.
    refreshCheckFormat();
    check_->addEventListener(
        platform::Event::CHANGE, [this](platform::Event&) { onCheckChange(); }, this);
    addChild(check_);

    price_ = Parts::label(formats.lottoPriceFmt, true, inner);
    price_->setText(Parts::text("LOTTO.PRICE"));
    addChild(price_);

    auto disabled = std::make_shared<platform::Scale3Image>(
        MainAtlas::texture("super-lotto-auto-buy-btn-disabled"), layoutScale(20), layoutScale(80));
    disabled->setTouchable(false);
    // The button keeps its skins' own size: they are cut to the button's.
    const double buyHeight = layoutScale(BUY_HEIGHT);
    auto up = nineSlice("super-lotto-buy-btn-up");
    auto down = nineSlice("super-lotto-buy-btn-down");
    for (platform::DisplayObject* skin :
         {static_cast<platform::DisplayObject*>(up.get()), static_cast<platform::DisplayObject*>(down.get()),
          static_cast<platform::DisplayObject*>(disabled.get())}) {
        skin->setWidth(inner);
        skin->setHeight(buyHeight);
    }
    buyButton_ = std::make_shared<NoScaleButton>();
    buyButton_->setUpSkin(up);
    buyButton_->setDownSkin(down);
    buyButton_->setDisabledSkin(disabled);
    buyButton_->setLabel(Parts::text("LOTTO.BUY_BUTTON"));
    // The disabled state has a text format of its own, for the label that onNextBuy puts on a
    // bought ticket.
    formats.tryUseTextField(*buyButton_, formats.lottoBuyNextBtnFmt, nullptr,
                            formats.lottoBuyNextBtnDisabledFmt);
    // Long translations wrap within the padding, which leaves 164 - 2 * 6 = 152 units for the
    // text.
    buyButton_->setLabelStyle("wordWrap", true);
    buyButton_->setSize(inner, layoutScale(BUY_HEIGHT));
    buyButton_->setPadding(0, layoutScale(TEXT_INSET), 0, layoutScale(TEXT_INSET));
    buyButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { onBuy(); }, this);
    addChild(buyButton_);

    // Watching begins when the controls exist, since a value that arrives earlier would be dropped
    // by the null checks in the handlers.
    framework::Model& model = framework::Model::instance();
    model.watchData(ModelKeys::LOTTO_IS_NEXT_BUY,
                    framework::IModel::Watcher(this, &SuperLottoPanel::onNextBuy));
    model.watchData(ModelKeys::LOTTO_IS_AUTO_BUY,
                    framework::IModel::Watcher(this, &SuperLottoPanel::onAutoBuy));
}

// The enabled state doubles as the memory of the last value: disabled means bought. A repeated
// value changes nothing, and a new one sets the state and the label together.
void SuperLottoPanel::onNextBuy(const framework::Value& value) {
    const bool bought = value.asFlag();
    if (!buyButton_ || buyButton_->isEnabled() == !bought) {
        return;
    }
    buyButton_->setEnabled(!bought);
    buyButton_->setLabel(Parts::text(bought ? "LOTTO.BUY_SUCCEED" : "LOTTO.BUY_BUTTON"));
    // Asks for another draw, which measures the button again with its new label.
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

// A value equal to the present tick is ignored.
void SuperLottoPanel::onAutoBuy(const framework::Value& value) {
    const bool on = value.asFlag();
    if (!check_ || check_->isSelected() == on) {
        return;
    }
    // Setting the tick runs onCheckChange like a player's tap. The flag lets it restyle the label
    // but stops it before the event; without it a value from the model would return as a buying
    // command.
    settingCheck_ = true;
    check_->setSelected(on);
    settingCheck_ = false;
}

// Ticked and unticked labels use different formats, so this has to run after each change of the
// tick.
void SuperLottoPanel::refreshCheckFormat() {
    TextFormatManager& formats = TextFormatManager::instance();
    formats.tryUseTextField(*check_,
                            check_->isSelected() ? formats.lottoAutoBuySelectedFmt : formats.lottoAutoBuyFmt);
}

// The format is refreshed ahead of the guard, because a tick set by the model needs it as much as
// one set by the player.
void SuperLottoPanel::onCheckChange() {
    refreshCheckFormat();
    if (settingCheck_) {
        return;
    }
    Parts::raise(check_->isSelected() ? CommandEventNames::SUPER_LOTTO_AUTO_BUY
                                      : CommandEventNames::SUPER_LOTTO_CANCEL_AUTO_BUY);
}

// A player without a seat gets a notice and the panel stays open. Otherwise the request goes out
// and the panel slides shut; the button itself is not touched here but follows LOTTO_IS_NEXT_BUY.
void SuperLottoPanel::onBuy() {
    if (!SeatManager::selfInSeat) {
        Parts::notice(Parts::text("LOTTO.NOT_IN_SEAT"));
        return;
    }
    Parts::raise(CommandEventNames::SUPER_LOTTO_BUY_NEXT);
    owner_.setChecked(false, true);
}

// Lays the controls out from the top. Counted from below the tab row, in design units, the details
// button is at 8, the first prize row at 8 + 44 + 4 = 56 and the lower edge of the third at 166.
void SuperLottoPanel::draw() {
    const double width = layoutScale(PANEL_WIDTH);
    const double inset = layoutScale(INSET);
    const double inner = width - 2 * inset;
    double y = SuperLottoPanelTitle::viewHeight() + inset;
    detailsButton_->setPosition(inset, y);
    y += layoutScale(DETAILS_HEIGHT) + layoutScale(ROW_GAP);
    const double rowInset = layoutScale(ROW_INSET);
    const double textInset = rowInset + layoutScale(TEXT_INSET);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i]->setPosition(rowInset, y);
        const double middle = y + layoutScale(ROW_HEIGHT) / 2;
        // Both labels are validated so that their sizes are known: the share is set from its right
        // edge, and both are centred on the row's middle line.
        names_[i]->validate();
        shares_[i]->validate();
        names_[i]->setPosition(std::round(textInset), std::round(middle - names_[i]->height() / 2));
        shares_[i]->setPosition(std::round(width - textInset - shares_[i]->width()),
                                std::round(middle - shares_[i]->height() / 2));
        y += layoutScale(ROW_HEIGHT) + layoutScale(ROW_GAP);
    }
    // The shadow and the arrows across the bottom of the rows.
    const double rowsBottom = y - layoutScale(ROW_GAP);
    shadow_->setPosition(rowInset, std::round(rowsBottom));
    arrows_->setPosition(std::round((width - arrows_->width()) / 2), std::round(rowsBottom));
    // The arrows' scaled height counts here, so a picture without height closes the space up.
    y = rowsBottom + arrows_->height();

    // The hit area is in the check's own coordinates, so its position is taken off again. A check
    // 120 by 24 is placed at x 30 and 8 below the row's top, and gets the area -30, -8, 180, 40.
    check_->validate();
    const double checkRow = layoutScale(CHECK_ROW_HEIGHT);
    check_->setPosition(std::round((width - check_->width()) / 2),
                        std::round(y + (checkRow - check_->height()) / 2));
    // The whole width of the check row is its touch area.
    check_->hitArea() = {-check_->x(), y - check_->y(), width, checkRow};
    y += checkRow;
    price_->validate();
    price_->setPosition(std::round((width - price_->width()) / 2), std::round(y));
    // The price's measured height is used, so a price that wraps to more lines pushes the buy
    // button down.
    y += price_->height() + layoutScale(ROW_GAP);
    buyButton_->validate();
    buyButton_->setPosition(std::round((width - inner) / 2), std::round(y));
}

}  // namespace game
