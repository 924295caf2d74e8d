/*
 * Lets the player filter the room list and look up a room by number, in a panel that slides in
 * from the right edge. One table, boxSetups, ties each check box to its label, cookie and filter
 * field; loading, building and change handling all go through it. The saved filter is read and
 * published at construction, before any control exists, and later box changes update the same
 * filter and publish it again. Being added to the stage starts the slide and puts the dimming quad
 * behind the panel; hiding slides it out and then removes it, which ends listening.
 */
#include "game/screens/component/normalHall/Setting/SettingPanel.h"

#include <algorithm>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/service/ICookieService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/AnalysisEventIds.h"
#include "framework/util/AnalysisUtil.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/CookieKeys.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/normalHall/HallText.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/display/Image.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/Transitions.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Scale3Image.h"
#include "platform/ui/Scale9Image.h"

namespace game {

using framework::layoutScale;

// Describes one check box. The field pointer names the FilterData member the box drives, which
// holds checkedValue while the box is on and 0 while it is off: the nine-player box stores 9 or 0.
struct SettingPanel::BoxSetup {
    const char* labelKey;
    int labelIndex;  // element of the label array, −1 for a plain text
    const char* cookie;
    bool defaultOn;
    int FilterData::*field;
    int checkedValue;
};

namespace {

void raise(const char* name, framework::Value data) {
    // Without a framework context the event is dropped silently.
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->dispatchEventWith(name, false, std::move(data));
    }
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return "";
    }
    // For " ab " the first kept index is 1 and the last is 2, so the length is 2 - 1 + 1 = 2. Text
    // of blanks only has already returned above.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool isRoomId(const std::string& text) {
    return static_cast<int>(text.size()) == SettingPanel::ROOM_ID_DIGITS &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// A row's position is the box's index everywhere: in boxes_, in the change listeners and in the
// row and column arrays of initialize. Reordering or adding rows means changing those arrays too.
const std::array<SettingPanel::BoxSetup, SettingPanel::BOX_COUNT>& SettingPanel::boxSetups() {
    static const std::array<BoxSetup, BOX_COUNT> table = {{
        {"HALL.PLAYER_SELECT_TEXT_ARR", 1, CookieKeys::ROOM_LIST_NINE_PLAYER, true, &FilterData::ninePlayer,
         9},
        {"HALL.PLAYER_SELECT_TEXT_ARR", 2, CookieKeys::ROOM_LIST_FIVE_PLAYER, true, &FilterData::fivePlayer,
         5},
        {"HALL.PLAYER_SELECT_TEXT_ARR", 3, CookieKeys::ROOM_LIST_TWO_PLAYER, true, &FilterData::twoPlayer, 2},
        {"HALL.SPEED_SELECT_TEXT_ARR", 1, CookieKeys::ROOM_LIST_NORMAL, true, &FilterData::normalRoom, 1},
        {"HALL.SPEED_SELECT_TEXT_ARR", 2, CookieKeys::ROOM_LIST_FAST, true, &FilterData::fastRoom, 2},
        {"HALL.HIDE_FULL_ROOM", -1, CookieKeys::ROOM_LIST_HIDE_FULL_ROOM, false, &FilterData::hideFullRoom,
         1},
        {"HALL.HIDE_EMPTY_ROOM", -1, CookieKeys::ROOM_LIST_HIDE_EMPTY_ROOM, false, &FilterData::hideEmptyRoom,
         1},
    }};
    return table;
}

SettingPanel::SettingPanel(platform::DisplayObjectContainer* parent) : parent_(parent) {
    setSize(layoutScale(PANEL_WIDTH), layoutScale(PANEL_HEIGHT));
    readSavedFilter();
    // The filter must be read first, so that the saved choices are published even if the panel is
    // never opened.
    publishFilter();
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onAddedToStage(); }, this);
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event&) { onRemovedFromStage(); }, this);
}

SettingPanel::~SettingPanel() {
    if (platform::Application* app = platform::Application::current()) {
        app->juggler().removeTweens(this);
    }
}

void SettingPanel::readSavedFilter() {
    framework::ICookieService* cookies = framework::ServiceLocator::cookieService();
    for (const BoxSetup& setup : boxSetups()) {
        bool on = setup.defaultOn;
        if (cookies) {
            // The try block sits inside the loop, so a cookie that cannot be read falls back to
            // its own default without affecting the other boxes.
            try {
                on = cookies->readBoolean(setup.cookie, setup.defaultOn);
            } catch (const std::exception&) {
                on = setup.defaultOn;
            }
        }
        (*filter_).*setup.field = on ? setup.checkedValue : 0;
    }
}

void SettingPanel::publishFilter() {
    raise(CommandEventNames::FILTER_ROOM_INFO_LIST, framework::Value(filter_));
}

std::string SettingPanel::hint() const {
    return HallText::text("HALL.SEARCH_ROOM_TIP");
}

void SettingPanel::initialize() {
    const double width = layoutScale(PANEL_WIDTH);
    const double height = layoutScale(PANEL_HEIGHT);
    auto background = HallText::nineSlice("setting-panel-background");
    background->setSize(width, height);
    addChild(background);

    searchField_ = std::make_shared<platform::TextInput>();
    auto fieldTexture = MainAtlas::texture("chat-input-background");
    // A third of the picture's width is used for both the left part and the middle, leaving the
    // last third for the right: 30 wide gives 10, 10, 10.
    const double fieldCut = fieldTexture ? fieldTexture->width() / 3 : 0;
    searchField_->setBackgroundSkin(
        std::make_shared<platform::Scale3Image>(fieldTexture, fieldCut, fieldCut));
    // Typed digits and the hint are drawn by the device font, whatever the language's label renderer.
    searchField_->setTextRendererFactory(&textFieldTextRenderFactory);
    searchField_->setRestrict("0-9");
    searchField_->setMaxChars(ROOM_ID_DIGITS);
    searchField_->setSoftKeyboardType(platform::SoftKeyboardType::Number);
    searchField_->setReturnKeyLabel("search");
    searchField_->setPadding(layoutScale(FIELD_INSET));
    // The 168 units taken off are margins of 16 on both sides, the 120-unit button and a 16-unit
    // gap before it.
    searchField_->setSize(width - layoutScale(32 + 136), layoutScale(56));
    searchField_->setPosition(layoutScale(16), layoutScale(20));
    searchField_->addEventListener(
        platform::TextInput::FOCUS_IN, [this](platform::Event&) { onFocusIn(); }, this);
    searchField_->addEventListener(
        platform::TextInput::FOCUS_OUT, [this](platform::Event&) { onFocusOut(); }, this);
    searchField_->addEventListener(
        platform::TextInput::ENTER, [this](platform::Event&) { search(); }, this);
    addChild(searchField_);

    searchButton_ = std::make_shared<DynamicHitAreaButton>(HallText::nineSlice("common-small-green-btn-up"),
                                                           HallText::nineSlice("common-small-green-btn-down"),
                                                           HallText::text("COMMON.BTN_TEXT_SEARCH"));
    TextFormatManager::instance().tryUseBitmapFont(
        *searchButton_, HallText::bitmapFormat(TextFormatManager::BITMAP_FONT_NAME, 24, 0xFFFFFF));
    searchButton_->setSize(layoutScale(120), layoutScale(56));
    searchButton_->setPosition(width - layoutScale(16 + 120), layoutScale(20));
    searchButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { search(); }, this);
    addChild(searchButton_);

    const auto unchecked =
        HallText::bitmapFormat(TextFormatManager::BITMAP_FONT_NAME, 24, UNCHECKED_COLOR, "left");
    const auto checked =
        HallText::bitmapFormat(TextFormatManager::BITMAP_FONT_NAME, 24, CHECKED_COLOR, "left");
    // Three rows: the seat boxes, the speed boxes, the hide boxes.
    const int rowOf[BOX_COUNT] = {0, 0, 0, 1, 1, 2, 2};
    // Read with rowOf by box index: box 4 is in row 1, column 1, so in design units it stands at x
    // 24 + 176 = 200 and y 112 + 96 = 208.
    const int columnOf[BOX_COUNT] = {0, 1, 2, 0, 1, 0, 1};
    const double rowTop = layoutScale(112);
    const double rowStep = layoutScale(96);
    for (int i = 0; i < BOX_COUNT; ++i) {
        const BoxSetup& setup = boxSetups()[static_cast<std::size_t>(i)];
        const std::string label =
            setup.labelIndex >= 0
                ? HallText::element(setup.labelKey, static_cast<std::size_t>(setup.labelIndex))
                : HallText::text(setup.labelKey);
        auto box = std::make_shared<SettingCheck>(label, unchecked, checked);
        // Set from the filter before listening: no cookie written, nothing raised.
        box->setSelected((*filter_).*setup.field != 0);
        box->setPosition(layoutScale(24) + columnOf[i] * layoutScale(176), rowTop + rowOf[i] * rowStep);
        box->addEventListener(
            platform::Event::CHANGE, [this, i](platform::Event&) { onBoxChange(i); }, this);
        boxes_[static_cast<std::size_t>(i)] = box;
        addChild(box);
    }
    // Each line lies 28 units above the row it precedes, at y 180 and 276 in design units.
    for (int i = 1; i <= 2; ++i) {
        auto split = std::make_shared<platform::Image>(MainAtlas::texture("setting-panel-split"),
                                                       "setting-panel-split");
        split->setSize(layoutScale(528), layoutScale(2));
        split->setPosition((width - layoutScale(528)) / 2, rowTop + rowStep * i - layoutScale(28));
        split->setTouchable(false);
        addChild(split);
    }

    dim_ = std::make_shared<platform::Quad>(framework::RuntimeInfo::currentStageWidth(),
                                            framework::RuntimeInfo::currentStageHeight(), 0x1A1A1A);
    dim_->setAlpha(0.5);
    dim_->addEventListener(
        platform::Event::TOUCH,
        [this](platform::Event& e) {
            auto* touch = dynamic_cast<platform::TouchEvent*>(&e);
            if (listening_ && touch && touch->getTouch(dim_.get(), platform::TouchPhase::Began)) {
                hide();
            }
        },
        this);
    built_ = true;
    // initialize runs as the panel first reaches the stage, after the added-to-stage listeners.
    onAddedToStage();
}

void SettingPanel::draw() {}

void SettingPanel::onAddedToStage() {
    // On the first showing the stage event arrives before the controls are built and returns here;
    // initialize then makes the call that counts. Later showings come straight from the event, and
    // listening_ stops a second start during one showing.
    if (!built_ || listening_) {
        return;
    }
    listening_ = true;
    const double stageWidth = framework::RuntimeInfo::currentStageWidth();
    const double width = layoutScale(PANEL_WIDTH);
    setY(layoutScale(TOP));
    // On a stage 960 wide with a panel of 560 at scale 1, it starts out of sight at 1520 and stops
    // at 960 - 560 - 8 = 392.
    setX(stageWidth + width);
    slideTo(stageWidth - width - layoutScale(8), false);
    showHint();
    // Inserting the quad at the panel's own index pushes the panel up by one, so the quad covers
    // everything below the panel but not the panel itself.
    if (parent_ && parent() == parent_) {
        parent_->addChildAt(dim_, parent_->getChildIndex(this));
    }
}

void SettingPanel::onRemovedFromStage() {
    listening_ = false;
    if (searchField_ && searchField_->hasFocus()) {
        searchField_->clearFocus();
    }
    if (dim_) {
        // The quad is a child of the parent, not of the panel, so it would stay on screen if it
        // were not taken away here.
        dim_->removeFromParent();
    }
}

void SettingPanel::hide() {
    // The target is the same off-stage x from which the panel slides in.
    slideTo(framework::RuntimeInfo::currentStageWidth() + layoutScale(PANEL_WIDTH), true);
}

bool SettingPanel::isSliding() const {
    platform::Application* app = platform::Application::current();
    return app && app->juggler().containsTweens(this);
}

void SettingPanel::slideTo(double x, bool removeAfter) {
    platform::Application* app = platform::Application::current();
    // With no application there is no juggler to run a tween, so the panel jumps to its end state
    // at once.
    if (!app) {
        setX(x);
        if (removeAfter) {
            removeFromParent();
        }
        return;
    }
    // The running slide is dropped first; otherwise two tweens would set x against each other when
    // the panel is hidden while still sliding in.
    app->juggler().removeTweens(this);
    auto tween = std::make_shared<platform::Tween>(shared_from_this(), SLIDE_SECONDS,
                                                   std::string(platform::Transitions::EASE_OUT));
    tween->animate("x", x);
    if (removeAfter) {
        const std::weak_ptr<platform::DisplayObject> self = shared_from_this();
        tween->setOnComplete([self] {
            if (auto panel = self.lock()) {
                panel->removeFromParent();
            }
        });
    }
    app->juggler().add(tween);
}

void SettingPanel::onBoxChange(int index) {
    // Changes made while the panel is off the stage neither write a cookie nor publish the filter.
    if (!listening_) {
        return;
    }
    const BoxSetup& setup = boxSetups()[static_cast<std::size_t>(index)];
    const bool on = boxes_[static_cast<std::size_t>(index)]->isSelected();
    if (framework::ICookieService* cookies = framework::ServiceLocator::cookieService()) {
        try {
            cookies->writeBoolean(setup.cookie, on);
        } catch (const std::exception&) {
            // The choice lasts until the app closes.
        }
    }
    (*filter_).*setup.field = on ? setup.checkedValue : 0;
    publishFilter();
}

void SettingPanel::setFieldColor(std::uint32_t color) {
    const TextFormatManager& formats = TextFormatManager::instance();
    const TextFormatPtr base = formats.toTextFormat(formats.smallLightTextFormat);
    // Only size and colour are replaced; the rest comes from the small light format, or from the
    // defaults if there is none.
    platform::TextFormat format = base ? toPlatformFormat(*base) : platform::TextFormat{};
    format.size = layoutScale(FIELD_FONT_SIZE);
    format.color = color;
    searchField_->setTextFormat(format);
}

void SettingPanel::showHint() {
    if (!searchField_) {
        return;
    }
    // The hint is held as the field's text, whole: the five-character limit applies to typing only.
    searchField_->setMaxChars(0);
    searchField_->setText(hint());
    setFieldColor(HINT_COLOR);
}

void SettingPanel::onFocusIn() {
    // Only the hint is cleared, so a number typed earlier can be edited further. It goes before
    // the typing limit returns, so the limit never meets the longer hint text.
    if (trimmed(searchField_->text()) == trimmed(hint())) {
        searchField_->setText("");
    }
    searchField_->setMaxChars(ROOM_ID_DIGITS);
    setFieldColor(TEXT_COLOR);
}

void SettingPanel::onFocusOut() {
    // A field left empty or blank gets the hint back, which also lifts the limit again; other text
    // stays as typed.
    if (trimmed(searchField_->text()).empty()) {
        showHint();
    }
}

void SettingPanel::search() {
    if (!listening_ || !searchField_) {
        return;
    }
    // The hint counts as text here: searching with an untouched field takes the invalid branch
    // below, unless the language has no hint.
    const std::string text = searchField_->text();
    if (text.empty()) {
        return;
    }
    using framework::AnalysisEventIds;
    // A full room number starts the slide out before the search is raised. Anything else, such as
    // too few digits, leaves the panel open and shows the tip.
    if (isRoomId(text)) {
        hide();
        raise(CommandEventNames::SEARCH_ROOM_BY_ID, framework::Value(text));
        framework::AnalysisUtil::onEvent(AnalysisEventIds::NORMAL_HALL_FIND_ROOM_BY_ID, "SUCCESS");
        return;
    }
    framework::AnalysisUtil::onEvent(AnalysisEventIds::NORMAL_HALL_FIND_ROOM_BY_ID, "INVALID_INPUT");
    raise(UIEventNames::SHOW_TOP_TIP, framework::Value(HallText::text("HALL.FIVE_NUMBERS_ROOM_ID")));
}

}  // namespace game
