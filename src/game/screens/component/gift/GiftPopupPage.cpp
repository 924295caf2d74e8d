/*
 * Builds the gift popup once and keeps its grid and buttons in step with the model, the chosen tab
 * and the touched seat. A tab arrival is sent out on the bus; the list to show comes back through
 * the watched GIFT_LIST_DISPLAYING entry, which onDisplaying turns into tiles, a hint or a waiting
 * state. Changes of tab, list, selection or target end in refreshButtons, the one place that
 * assigns the button roles. A press reads the role at that moment and onButton turns it into a bus
 * event. The setters may be called before the page is built, as refreshButtons does nothing until
 * then.
 */
#include "game/screens/component/gift/GiftPopupPage.h"

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/util/AnalysisUtil.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/model/GiftVO.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/screens/component/gift/GiftItemRenderer.h"
#include "game/util/TextFormatManager.h"
#include "game/util/ValueReading.h"
#include "platform/display/Event.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListCollection.h"

namespace game {
namespace {

using framework::layoutScale;

// In design units. The list spans 560 - 108 - 108 = 344 and ends at 452; the buttons start at 560
// - 100 = 460 and, 76 high, end at 536. Changing one value shifts this 8 unit gap.
constexpr double kSideMargin = 16;
constexpr double kListBottom = 108;
constexpr double kButtonsBottom = 100;
constexpr double kButtonGap = 12;

// An id without a text gives an empty label.
std::string text(const std::string& id) {
    return framework::Localization::getText(id).value_or("");
}

std::shared_ptr<DynamicHitAreaButton> button(const std::string& colour) {
    auto b =
        std::make_shared<DynamicHitAreaButton>(DefaultPopUp::nineSliceSkin("common-" + colour + "-btn-up"),
                                               DefaultPopUp::nineSliceSkin("common-" + colour + "-btn-down"));
    b->setDisabledSkin(DefaultPopUp::nineSliceSkin("common-btn-disabled"));
    TextFormatManager::instance().tryUseTextField(*b, TextFormatManager::instance().giftButtonLabelFmt);
    b->setSize(layoutScale(GiftPopupPage::BUTTON_WIDTH), layoutScale(GiftPopupPage::BUTTON_HEIGHT));
    return b;
}

// refreshButtons asks for the blue label even when that button is hidden, so None needs a result
// too.
const char* labelOf(GiftPopupPage::Role role) {
    switch (role) {
        case GiftPopupPage::Role::Present:
            return "GIFT.PRESENT";
        case GiftPopupPage::Role::Use:
            return "GIFT.USE";
        case GiftPopupPage::Role::BuyLong:
            return "GIFT.BUY_LONG";
        case GiftPopupPage::Role::BuyForTable:
            return "GIFT.BUY_FOR_TABLE";
        case GiftPopupPage::Role::None:
            break;
    }
    return "";
}

}  // namespace

GiftPopupPage::GiftPopupPage()
    : DefaultPopUp(POPUP_WIDTH_UNITS, POPUP_HEIGHT_UNITS, HEADER_UNITS, kListBottom) {}

// The listeners and the model watch are registered with this page as owner and hold a raw `this`;
// detaching by owner keeps them from calling a destroyed page.
GiftPopupPage::~GiftPopupPage() {
    framework::detachOwner(this);
}

void GiftPopupPage::setIsInRoom(bool inRoom) {
    isInRoom_ = inRoom;
    refreshButtons();
}

void GiftPopupPage::setUid(const std::string& uid) {
    uid_ = uid;
    refreshButtons();
}

// The seat has no influence on the roles; it only travels in the data of the Present action.
void GiftPopupPage::setSeatId(const std::string& seatId) {
    seatId_ = seatId;
    refreshButtons();
}

void GiftPopupPage::initialize() {
    DefaultPopUp::initialize();
    build();
    if (background) {
        setChildIndex(background.get(), 0);  // the frame goes beneath the parts
    }
}

// The order matters: the list and both buttons have to exist before the model is watched and the
// first tab chosen, since the handlers of both use them.
void GiftPopupPage::build() {
    if (built_) {
        return;
    }
    built_ = true;
    const double width = layoutScale(POPUP_WIDTH_UNITS);
    const double height = layoutScale(POPUP_HEIGHT_UNITS);

    // There are two or three tabs. onLastTab recognises the owned gifts by position, so
    // "GIFT.MY_GIFT" has to stay last.
    std::vector<std::string> labels{text("GIFT.HOT_SALE")};
    if (framework::Model::instance().getData(ModelKeys::STORE_SUPPORT_ORVELA).asFlag()) {
        labels.push_back(text("GIFT.FUN"));
    }
    labels.push_back(text("GIFT.MY_GIFT"));
    tabs_ = std::make_shared<TabNavigator>(width);
    addChild(tabs_);
    tabs_->setBtnText(labels);
    // The bar is validated first so that the width and height used for centring belong to the
    // labels just set.
    tabs_->validate();
    tabs_->setPosition((width - tabs_->width()) / 2, (layoutScale(HEADER_UNITS) - tabs_->height()) / 2);
    tabs_->addEventListener(
        TabNavigator::TAB_CHANGE,
        [this](platform::Event& e) {
            // The pointer form of any_cast gives null for data of another type, so such an event
            // is ignored instead of throwing.
            if (const int* index = std::any_cast<int>(&e.data())) {
                onTabArrived(*index);
            }
        },
        this);

    list_ = std::make_shared<platform::List>();
    list_->setItemRendererFactory([] { return std::make_shared<GiftItemRenderer>(); });
    list_->setDataProvider(std::make_shared<platform::ListCollection>());
    auto layout = std::make_shared<platform::TiledRowsLayout>();
    // Four tiles of 136 with three gaps of 44 take 676 of the list's 728 units; a fifth would need
    // 856, so a row holds four.
    layout->setHorizontalGap(layoutScale(44));
    layout->setGap(layoutScale(20));
    layout->setPadding(layoutScale(16), 0, layoutScale(40), layoutScale(28));
    list_->setLayout(layout);
    list_->setVerticalScrollPolicy(platform::ScrollPolicy::Auto);
    list_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    list_->setClipContent(true);
    list_->setSelectable(true);
    list_->setPosition(layoutScale(kSideMargin), layoutScale(HEADER_UNITS));
    list_->setSize(width - layoutScale(2 * kSideMargin), height - layoutScale(HEADER_UNITS + kListBottom));
    list_->addEventListener(
        platform::Event::CHANGE, [this](platform::Event&) { refreshButtons(); }, this);
    addChild(list_);

    blue_ = button("blue");
    green_ = button("green");
    for (const auto& b : {blue_, green_}) {
        b->setY(height - layoutScale(kButtonsBottom));
        // The listener captures a plain pointer, as a shared one would make the button own itself
        // through its own listener. The role is looked up at the press, because it changes with
        // the tab and the target.
        DynamicHitAreaButton* raw = b.get();
        b->addEventListener(
            platform::Event::TRIGGERED,
            [this, raw](platform::Event&) { onButton(raw == blue_.get() ? blueRole_ : greenRole_); }, this);
        addChild(b);
    }

    framework::Model::instance().watchData(ModelKeys::GIFT_LIST_DISPLAYING,
                                           framework::IModel::Watcher(this, &GiftPopupPage::onDisplaying));
    tabs_->gotoTab(0);
    refreshButtons();
}

// The entry has three forms: a list is shown as tiles, a text that is not empty as a hint, and
// anything else brings up showJuhua over an empty grid.
void GiftPopupPage::onDisplaying(const framework::Value& value) {
    if (!list_) {
        return;
    }
    if (value.isList()) {
        JuhuaAndHintManager::clear(list_.get());
        std::vector<std::any> tiles;
        for (const framework::Value& item : *value.asList()) {
            // Items that are not gifts are skipped. The tile has to hold exactly a GiftVOPtr, the
            // type onButton casts back to.
            if (GiftVOPtr gift = item.as<GiftVO>()) {
                tiles.emplace_back(gift);
            }
        }
        // Noted before the vector is moved away. The first tile is selected only when the list has
        // no selection, so an existing one is kept.
        const bool any = !tiles.empty();
        list_->dataProvider()->setData(std::move(tiles));
        if (list_->selectedIndex() < 0 && any) {
            list_->setSelectedIndex(0);
        }
    } else {
        list_->dataProvider()->setData({});
        // Without a selection the refresh below disables both buttons.
        list_->setSelectedIndex(-1);
        if (value.isText() && !value.asText().empty()) {
            JuhuaAndHintManager::showHint(list_.get(), value.asText());
        } else {
            JuhuaAndHintManager::showJuhua(list_.get());
        }
    }
    refreshButtons();
}

void GiftPopupPage::onTabArrived(int index) {
    // Set before the dispatch, as a listener may change the displayed list at once and so reach
    // refreshButtons, which reads the tab.
    chosenTab_ = index;
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->dispatchEventWith(CommandEventNames::GIFT_TAB_CHANGE, false, index);
    }
    refreshButtons();
}

bool GiftPopupPage::onLastTab() const {
    return tabs_ && chosenTab_ == tabs_->buttonNum() - 1;
}

// Both ids are compared as numbers, so a numeric uid can match one held as text. If either gives
// no number the answer is false, and the blue button at a table offers Present.
bool GiftPopupPage::targetIsSelf() const {
    const auto self =
        ValueReading::numberOf(framework::Model::instance().getData(ModelKeys::USER_DATA)["uid"]);
    const auto target = ValueReading::numberOf(framework::Value(uid_));
    return self && target && *self == *target;
}

void GiftPopupPage::refreshButtons() {
    if (!built_) {
        return;
    }
    // The last tab is tested first, so owned gifts offer only Use, at a table as well.
    if (onLastTab()) {
        blueRole_ = Role::None;
        greenRole_ = Role::Use;
    } else if (isInRoom_) {
        blueRole_ = targetIsSelf() ? Role::BuyLong : Role::Present;
        greenRole_ = Role::BuyForTable;
    } else {
        blueRole_ = Role::None;
        greenRole_ = Role::BuyLong;
    }
    const bool selected = list_->selectedIndex() >= 0;
    const double width = layoutScale(POPUP_WIDTH_UNITS);
    const double buttonWidth = layoutScale(BUTTON_WIDTH);
    blue_->setVisible(blueRole_ != Role::None);
    blue_->setLabel(text(labelOf(blueRole_)));
    green_->setLabel(text(labelOf(greenRole_)));
    blue_->setEnabled(selected);
    green_->setEnabled(selected);
    if (blue_->visible()) {
        // In design units, two buttons leave 760 - 520 - 12 = 228, so blue starts at 114 and green
        // at 386. Green alone starts at 250.
        const double left = (width - 2 * buttonWidth - layoutScale(kButtonGap)) / 2;
        blue_->setX(left);
        green_->setX(left + buttonWidth + layoutScale(kButtonGap));
    } else {
        green_->setX((width - buttonWidth) / 2);
    }
}

void GiftPopupPage::onButton(Role role) {
    // The conditional yields a temporary copy, which the const reference keeps until the function
    // ends. The gift and its id therefore stay valid even if a listener replaces the list during
    // the dispatch.
    const std::any& item = list_ ? list_->selectedItem() : std::any();
    const GiftVOPtr* gift = std::any_cast<GiftVOPtr>(&item);
    if (!gift || !*gift || role == Role::None) {
        return;
    }
    const std::string& id = (*gift)->id;
    const char* name = nullptr;
    framework::Value data;
    // The data differs by event: Present sends a record with the target's uid and seat, Use names
    // its field "giftId", and the two purchases send the bare id.
    switch (role) {
        case Role::Present:
            name = CommandEventNames::GIFT_BUY_FOR_PERSON;
            data = framework::Value::record({{"id", id}, {"uid", uid_}, {"seatId", seatId_}});
            break;
        case Role::Use:
            name = CommandEventNames::GIFT_USE;
            data = framework::Value::record({{"giftId", id}, {"showTips", true}});
            break;
        case Role::BuyLong:
            name = CommandEventNames::GIFT_BUY_FOR_SELF;
            data = id;
            break;
        case Role::BuyForTable:
            name = CommandEventNames::GIFT_BUY_FOR_TABLE;
            data = id;
            break;
        case Role::None:
            return;
    }
    // The button has played the click itself.
    framework::AnalysisUtil::onEvent(name, std::nullopt,
                                     framework::Value::record({{"id", id}, {"is_in_room", isInRoom_}}));
    // The analysis event above is reported even when there is no context to dispatch on.
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->dispatchEventWith(name, false, data);
    }
}

}  // namespace game
