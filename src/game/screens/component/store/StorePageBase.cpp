/*
 * Builds the store header and keeps its two balances, the shared currency key in the model and the
 * chosen look in step. A tap changes the toggle group, the group's CHANGE listener writes the key
 * and swaps the switch pictures, and the key's watcher brings changes made elsewhere back into the
 * group. The user-data watchers fill in the texts and ask for a new layout, which draw carries out
 * through layoutHeader. A subclass that overrides initialize or draw has to call the one here
 * first, since the header parts are created and placed there.
 */
#include "game/screens/component/store/StorePageBase.h"

#include <algorithm>
#include <cmath>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "game/util/TextFormats.h"
#include "game/util/UserDataUtil.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale3Image.h"
#include "platform/ui/ToggleButton.h"
#include "platform/ui/ToggleGroup.h"

namespace game {

using framework::layoutScale;
using framework::Value;

namespace {

// Splits the texture into equal thirds by width: one 30 wide passes 10 and 10. A missing texture
// counts as 3 wide, which passes 1 and 1.
platform::Scale3ImagePtr threeSlice(const std::string& name) {
    auto texture = MainAtlas::texture(name);
    const double w = texture ? texture->width() : 3;
    return std::make_shared<platform::Scale3Image>(texture, w / 3, w / 3);
}

std::shared_ptr<platform::Image> picture(const std::string& name, double scale = 1) {
    auto image = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    image->setTouchable(false);
    image->setScale(scale);
    return image;
}

// A balance as the header shows it: digits in groups of three, "0" when empty.
std::string balanceText(const Value& value) {
    // No leading number and a number equal to 0 both end as "0"; the optional is read only once it
    // is known to hold something.
    const auto number = UserDataUtil::leadingNumber(value);
    return number && *number != 0 ? Formatter::formatNumberWithSplit(*number) : "0";
}

}  // namespace

StorePageBase::StorePageBase(bool useLightBody)
    : Panel(static_cast<int>(layoutScale(HEADER_HEIGHT)), useLightBody) {}

StorePageBase::~StorePageBase() {
    framework::detachOwner(this);
}

double StorePageBase::bodyTop() const {
    return layoutScale(HEADER_HEIGHT);
}

// Also adds the button to the page, so the order of calls is the drawing order.
std::shared_ptr<platform::ToggleButton> StorePageBase::balanceButton(const std::string& icon) {
    auto button = std::make_shared<platform::ToggleButton>();
    button->setToggle(false);  // the page flips the selection itself, so that a tap can tell what changed
    button->setDefaultSkin(threeSlice("store_chips_background_up"));
    button->setDefaultSelectedSkin(threeSlice("store_chips_background_down"));
    TextFormatManager::instance().tryUseTextField(*button, TextFormatManager::instance().storeChipsFmt);
    (void)icon;
    addChild(button);
    return button;
}

void StorePageBase::initialize() {
    Panel::initialize();
    nick_ = std::make_shared<platform::Label>();
    nick_->setTouchable(false);
    TextFormatManager::instance().tryUseTextField(*nick_, TextFormatManager::instance().settingNickFmt);
    addChild(nick_);
    buttonChips_ = balanceButton("icon_chip");
    buttonOrvela_ = balanceButton("icon_orvela");
    chipsIcon_ = picture("icon_chip", 0.8);
    orvelaIcon_ = picture("icon_orvela", 0.8);
    // The chips balance starts selected (the group's first item), so its switch starts in the "down" look.
    chipsSwitch_ = picture("store_switch_down");
    orvelaSwitch_ = picture("store_switch_up");
    // These come after both buttons and so draw over their skins. picture() made them untouchable,
    // which leaves a tap on an icon or switch to the button underneath.
    for (const auto& image : {chipsIcon_, orvelaIcon_, chipsSwitch_, orvelaSwitch_}) {
        addChild(image);
    }
    toggleGroup = std::make_shared<platform::ToggleGroup>();
    toggleGroup->addItem(buttonChips_);
    toggleGroup->addItem(buttonOrvela_);
    toggleGroup->setSelectionRequired(true);
    // Chosen before the CHANGE listener exists, so building a page does not write chips over a
    // currency already kept in the model.
    toggleGroup->setSelectedIndex(0);
    buttonChips_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { onBalanceTap(0); }, this);
    buttonOrvela_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { onBalanceTap(1); }, this);
    toggleGroup->addEventListener(
        platform::Event::CHANGE,
        [this](platform::Event&) {
            // The write comes back through the watcher of the same key below, which finds the
            // index already selected and stops there.
            framework::Model::instance().setData(ModelKeys::STORE_CHIPS_ORVELA_SWITCH,
                                                 toggleGroup->selectedIndex());
            chipsSwitch_->setTexture(MainAtlas::texture(
                toggleGroup->selectedIndex() == 0 ? "store_switch_down" : "store_switch_up"));
            orvelaSwitch_->setTexture(MainAtlas::texture(
                toggleGroup->selectedIndex() == 1 ? "store_switch_down" : "store_switch_up"));
            // onBalanceTap raises this flag, so a selection that came from the model changes the
            // pictures without asking for the chips page. It is lowered before the dispatch, so a
            // further change during the event does not repeat it.
            if (triggerTabChange) {
                triggerTabChange = false;
                if (auto* bus = framework::FrameworkGlobal::context()) {
                    bus->dispatchEventWith(CommandEventNames::STORE_SWITCH_TO_CHIP_PAGE);
                }
            }
        },
        this);

    auto& model = framework::Model::instance();
    model.watchProperty(ModelKeys::USER_DATA, "nick",
                        framework::IModel::Watcher(this, [this](const Value& v) {
                            const std::string name = UserDataUtil::text(v);
                            // nickName_ keeps the whole name because layoutHeader cuts it afresh
                            // each time; cutting the label's own text would never let a shortened
                            // name grow back.
                            nickName_ = name.empty() ? "0" : name;
                            nick_->setText(nickName_);
                            invalidate(INVALIDATION_FLAG_LAYOUT);
                        }));
    model.watchProperty(ModelKeys::USER_DATA, "money",
                        framework::IModel::Watcher(this, [this](const Value& v) {
                            buttonChips_->setLabel(balanceText(v));
                            invalidate(INVALIDATION_FLAG_LAYOUT);
                        }));
    model.watchProperty(ModelKeys::USER_DATA, "orvela",
                        framework::IModel::Watcher(this, [this](const Value& v) {
                            buttonOrvela_->setLabel(balanceText(v));
                            invalidate(INVALIDATION_FLAG_LAYOUT);
                        }));
    model.watchData(ModelKeys::STORE_SUPPORT_ORVELA,
                    framework::IModel::Watcher(this, &StorePageBase::onSupportOrvela));
    model.watchData(ModelKeys::STORE_CHIPS_ORVELA_SWITCH,
                    framework::IModel::Watcher(this, [this](const Value& v) {
                        // Every index but 1 means chips, so a stored 2 selects item 0.
                        const int index = v.asInteger(0) == 1 ? 1 : 0;
                        if (toggleGroup->selectedIndex() != index) {
                            toggleGroup->setSelectedIndex(index);
                        }
                    }));
}

void StorePageBase::onBalanceTap(int index) {
    SoundManager::playButtonClickSound();
    if (!supportOrvela_) {
        return;  // a plain balance display
    }
    if (toggleGroup->selectedIndex() != index) {
        // Set before the selection moves, since the CHANGE listener reads it. A tap on the balance
        // already selected skips both steps and raises no event.
        triggerTabChange = true;
        toggleGroup->setSelectedIndex(index);
    }
}

// The flag decides more than visibility: onBalanceTap ignores taps without it, and layoutHeader
// gives the chips balance the place at the right edge.
void StorePageBase::onSupportOrvela(const Value& value) {
    supportOrvela_ = value.asFlag();
    buttonOrvela_->setVisible(supportOrvela_);
    orvelaIcon_->setVisible(supportOrvela_);
    orvelaSwitch_->setVisible(supportOrvela_);
    chipsSwitch_->setVisible(supportOrvela_);
    // Without premium cash the chips balance has no selected look.
    buttonChips_->setDefaultSelectedSkin(
        threeSlice(supportOrvela_ ? "store_chips_background_down" : "store_chips_background_up"));
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void StorePageBase::draw() {
    Panel::draw();
    layoutHeader();
}

// Places the balances from right to left, with right as the edge still free. At one pixel per unit
// and a page 800 wide, right starts at 784, the premium balance lands at x 554, right becomes 514
// and the chips balance lands at 284. Without premium cash the chips balance takes 554.
void StorePageBase::layoutHeader() {
    const double header = layoutScale(HEADER_HEIGHT);
    double right = actualWidth() - layoutScale(16);
    const auto place = [&](platform::ToggleButton& button, platform::Image& icon, platform::Image& toggle) {
        // The icon over the left end, the switch at the right end, the balance between them.
        const double height = header - layoutScale(12);
        const double width = layoutScale(230);
        button.setSize(width, height);
        // A finger a little beside or above the slim button still hits it; the 40-unit gap between the two
        // balances is shared half and half.
        button.setMinTouchWidth(width + layoutScale(BALANCE_TOUCH_EXTRA_WIDTH));
        button.setMinTouchHeight(std::max(height, layoutScale(BALANCE_TOUCH_HEIGHT)));
        button.validate();
        button.setPosition(right - width, std::trunc((header - height) / 2));
        icon.setPosition(button.x() - std::trunc(icon.width() * 0.3),
                         std::trunc((header - icon.height()) / 2));
        // The switch is scaled to half the button's height from its texture's own height: a button
        // 44 high and a texture 20 high give 1.1. The scale has to be set before the width is used
        // for the position and the label offset.
        const double toggleHeight = toggle.texture() ? toggle.texture()->height() : 1.0;
        toggle.setScale(height * 0.5 / std::max(1.0, toggleHeight));
        toggle.setPosition(button.x() + width - toggle.width() - layoutScale(8),
                           std::trunc((header - toggle.height()) / 2));
        button.setLabelOffset(-std::trunc(toggle.width() / 2), 0);
        right = button.x() - layoutScale(40);
    };
    if (supportOrvela_) {
        place(*buttonOrvela_, *orvelaIcon_, *orvelaSwitch_);
    }
    place(*buttonChips_, *chipsIcon_, *chipsSwitch_);
    // The name takes the room left of the balances, cut with ".." when it needs more.
    const double nickX = layoutScale(20);
    // Depends on chipsIcon_ being placed already. With the icon at 270 and one pixel per unit the
    // name gets 270 - 8 - 20 = 242; a negative room is passed on as 0.
    const double room = chipsIcon_->x() - layoutScale(8) - nickX;
    Formatter::spliceSingleLineLongString(nickName_, static_cast<int>(std::max(0.0, room)), *nick_, "left");
    nick_->validate();
    nick_->setPosition(nickX, std::trunc((header - nick_->height()) / 2));
}

}  // namespace game
