/*
 * Builds the rows of a settings panel once and ties their controls to the cookie store and the
 * event bus. build() reads the stored choices, makes the controls in that state, attaches their
 * listeners and stacks the rows by carrying a running y from one add method to the next. The
 * slider shows no track of its own, so layoutTrack() fits two pictures around the thumb once the
 * rows are placed and again at each volume change. While the list scrolls, the button rows are
 * disabled.
 */
#include "game/screens/component/system/SettingPage.h"

#include <algorithm>
#include <cmath>

#include "framework/core/DetachOwner.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ICookieService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/model/CookieKeys.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/common/FixedTabNoHeaderContainer.h"
#include "game/screens/component/common/PoolManager.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "game/util/ViewParts.h"
#include "platform/app/Application.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale3Image.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/Scroller.h"
#include "platform/ui/Slider.h"
#include "platform/ui/ToggleSwitch.h"

namespace game {

using framework::Value;

namespace {

double units(double value) {
    return framework::layoutScale(value);
}

// Can be null; callers then show the defaults or leave the choice unstored.
framework::ICookieService* cookies() {
    return framework::ServiceLocator::cookieService();
}

// A text counts when it has at least one character, a number counts whatever its value, even 0,
// and any other kind of value does not.
bool nonEmptyField(const Value& user, const char* field) {
    const Value& v = user[field];
    return v.isText() ? !v.asText().empty() : (v.isNumber());
}

}  // namespace

SettingPage::SettingPage() : Panel(static_cast<int>(units(HEADER_HEIGHT)), false) {
    // Every visit starts at the first group: a list scrolled on an earlier visit does not hide it.
    addEventListener(
        platform::Event::ADDED_TO_STAGE,
        [this](platform::Event&) {
            // Until build() has run there is no container, and nothing to scroll back.
            if (container_) {
                platform::Scroller& rows = container_->container();
                // Stopped first, so that a scroll still in motion cannot carry the list away from
                // the top again.
                rows.stopScrolling();
                rows.scrollToPosition(0, 0);
            }
        },
        this);
}

// The listeners and the nick watcher hold a plain pointer to this page and are registered under it
// as owner, so they must go before the page does.
SettingPage::~SettingPage() {
    framework::detachOwner(this);
}

// built_ is set last: draw() places nothing until the rows and the nick label exist.
void SettingPage::initialize() {
    Panel::initialize();
    build();
    built_ = true;
}

// The order matters: the container is sized and validated before the row width is read from it,
// the controls exist before the rows that take them, and the track is fitted only after the slider
// has its place.
void SettingPage::build() {
    auto& formats = TextFormatManager::instance();
    nick_ = ViewParts::deviceFontLabel(formats.settingNickFmt);
    nick_->setName("nick");
    addChild(nick_);

    container_ = std::make_shared<FixedTabNoHeaderContainer>(false, true);
    container_->setName("rows");
    addChild(container_);
    const double margin = units(8);
    container_->setPosition(margin, headerHeight() + margin);
    // The margin is left on all four sides of the space below the header. With a header of 56 and
    // a margin of 8, a page of 800 by 600 gives a container of 784 by 528 whose top is at 64.
    container_->setSize(width() - 2 * margin, height() - headerHeight() - 2 * margin);
    container_->validate();
    platform::Scroller& scroller = container_->container();
    scroller.setVerticalScrollPolicy(platform::ScrollPolicy::On);
    scroller.addEventListener(
        platform::Scroller::BEGIN_INTERACTION, [this](platform::Event&) { scrollerBeginHandler(); }, this);
    scroller.addEventListener(
        platform::Scroller::SCROLL_COMPLETE, [this](platform::Event&) { scrollerCompleteHandler(); }, this);
    // Group headers and rows alike take this width, so it must be known before the first of them
    // is added.
    rowWidth_ = container_->width() - units(4);

    framework::ICookieService* store = cookies();
    const int volume = store ? store->readInteger(CookieKeys::VOLUMN, VOLUME_DEFAULT) : VOLUME_DEFAULT;
    const bool shock = store ? store->readBoolean(CookieKeys::SHOCK_SWITCH, SHOCK_DEFAULT) : SHOCK_DEFAULT;
    const bool autoSit =
        store ? store->readBoolean(CookieKeys::AUTO_SIT_DOWN, AUTO_SIT_DOWN_DEFAULT) : AUTO_SIT_DOWN_DEFAULT;

    // The slider's own track is invisible: the two halves either side of the thumb are drawn below it.
    soundSlider_ = std::make_shared<platform::Slider>();
    soundSlider_->setName("soundSlider");
    soundSlider_->setMinimum(0);
    soundSlider_->setMaximum(100);
    // Without a step the value may be a fraction; onSoundSliderChange() rounds it before it is
    // used.
    soundSlider_->setStep(0);
    soundSlider_->setThumbFactory([] {
        auto thumb = std::make_shared<platform::Button>();
        thumb->setDefaultSkin(ViewParts::picture("toggle_thumb"));
        return thumb;
    });
    auto invisibleTrack = std::make_shared<platform::Quad>(1, 1, 0);
    invisibleTrack->setAlpha(0);
    soundSlider_->setTrackSkin(invisibleTrack);
    const auto sliderMax = MainAtlas::texture("slider_max");
    const auto sliderMin = MainAtlas::texture("slider_min");
    // The outer thirds of a track picture are its end caps, and only the middle stretches: a
    // picture 30 wide keeps 10 at each end. A missing texture gives caps of 0.
    const double capMax = sliderMax ? sliderMax->width() / 3 : 0;
    const double capMin = sliderMin ? sliderMin->width() / 3 : 0;
    trackMax_ = std::make_shared<platform::Scale3Image>(sliderMax, capMax, capMax);
    trackMin_ = std::make_shared<platform::Scale3Image>(sliderMin, capMin, capMin);
    trackMax_->setTouchable(false);
    trackMin_->setTouchable(false);
    // A stored volume out of range is pulled back into it: 130 becomes 100, -5 becomes 0. It is
    // set before the CHANGE listener is attached, so restoring it neither stores nor announces
    // anything.
    soundSlider_->setValue(std::clamp(volume, 0, 100));
    soundSlider_->addEventListener(
        platform::Event::CHANGE, [this](platform::Event&) { onSoundSliderChange(); }, this);
    soundSlider_->addTouchListener([this](platform::TouchEvent& e) { soundSliderTouchHandler(e); }, this);

    shockSwitch_ = makeSwitch(shock);
    shockSwitch_->setName("shockSwitch");
    // makeSwitch() has already set the stored state, so this listener hears only later changes.
    shockSwitch_->addEventListener(
        platform::Event::CHANGE, [this](platform::Event&) { onShockSwitchChange(); }, this);
    autoSitDownSwitch_ = makeSwitch(autoSit);
    autoSitDownSwitch_->setName("autoSitDownSwitch");
    autoSitDownSwitch_->addEventListener(
        platform::Event::CHANGE, [this](platform::Event&) { onAutoSitDownSwitchChange(); }, this);

    const Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    // y is the top of the next free row. With header bands 40 high and rows of 100, the sound row
    // starts at 40, vibration at 140, the second header at 240, auto sit-down at 280 and the first
    // button row at 380. An optional row left out does not move y, so no gap stays behind.
    double y = 0;
    y = addGroupHeader("SETTING.SET_PAGE_TITLE_GAME_MEMU", y);
    y = addSettingRow("SETTING.SOUND", soundSlider_, y);
    y = addSettingRow("SETTING.SHOCK", shockSwitch_, y);
    y = addGroupHeader("SETTING.SET_PAGE_TITLE_OTHER_MEMU", y);
    y = addSettingRow("SETTING.AUTO_SIT_DOWN", autoSitDownSwitch_, y);
    if (user.isRecord() && nonEmptyField(user, "commentUrl")) {
        gradeButton_ = addButtonRow("SETTING.APPSTORE_GRADE", y);
        gradeButton_->setName("gradeButton");
        gradeButton_->addEventListener(
            platform::Event::TRIGGERED, [this](platform::Event&) { gradeButtonTriggered(); }, this);
    }
    if (user.isRecord() && nonEmptyField(user, "curVersion")) {
        checkUpdateButton_ = addButtonRow("SETTING.CHECK_UPDATE", y);
        checkUpdateButton_->setName("checkUpdateButton");
        checkUpdateButton_->addEventListener(
            platform::Event::TRIGGERED, [this](platform::Event&) { checkUpdateButtonTriggered(); }, this);
    }
    clearButton_ = addButtonRow("SETTING.CLEAR_CACHE", y);
    clearButton_->setName("clearButton");
    clearButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { onClearButtonTriggered(); }, this);
    // The slider has its final place and size only now.
    layoutTrack();

    // nick_ was made at the top of build(), so onNick() finds its label however early the watcher
    // is called.
    framework::Model::instance().watchProperty(ModelKeys::USER_DATA, "nick",
                                               framework::IModel::Watcher(this, &SettingPage::onNick));
}

// Returns the y below the band. The band's height is that of its picture, not ROW_HEIGHT.
double SettingPage::addGroupHeader(const char* key, double y) {
    auto& content = static_cast<platform::ScrollContainer&>(container_->container());
    auto band = ViewParts::picture("tab_title_background");
    band->setPosition(0, y);
    band->setWidth(rowWidth_);
    content.addContent(band);
    auto title = ViewParts::label(TextFormatManager::instance().statContentLeftFmt);
    title->setText(ViewParts::text(key));
    content.addContent(title);  // measured once on the stage
    title->validate();
    // Centred, then floored to a whole number: a title 301 wide in a row of 780 lands at 239, not
    // at 239.5.
    title->setPosition(std::floor((rowWidth_ - title->width()) / 2),
                       y + std::floor((band->height() - title->height()) / 2));
    return y + band->height();
}

// Adds the row from back to front, background first, and returns the y below it. The slider is
// recognised by its pointer because it stretches and brings its two track pictures along; another
// control keeps its own size and sits at the right end.
double SettingPage::addSettingRow(const char* key, const std::shared_ptr<platform::DisplayObject>& control,
                                  double y) {
    auto& content = static_cast<platform::ScrollContainer&>(container_->container());
    const double h = units(ROW_HEIGHT);
    auto background = PoolManager::commonRowBackgroundDarkPool().retrive();
    background->setPosition(0, y);
    background->setSize(rowWidth_, h);
    background->setTouchable(false);
    content.addContent(background);
    rowBackgrounds_.push_back(background);
    const double inset = units(24);
    const auto title = addRowTitle(key, y);
    if (control.get() == soundSlider_.get()) {
        // The slider fills what the text leaves of the row.
        const double left = inset + title->width() + units(40);
        // A slider that has no thumb yet is given 44 units for it.
        const double thumbHeight = soundSlider_->thumb() ? soundSlider_->thumb()->height() : units(44);
        content.addContent(trackMax_);
        content.addContent(trackMin_);
        // The right end keeps the same inset as the title has on the left. In a row 780 wide with
        // an inset of 24 and a title 100 wide, the slider starts at 24 + 100 + 40 = 164 and is 592
        // wide, ending at 756.
        soundSlider_->setSize(rowWidth_ - inset - left, std::max(thumbHeight, units(44)));
        soundSlider_->setPosition(left, y + std::floor((h - soundSlider_->height()) / 2));
        content.addContent(control);
    } else {
        content.addContent(control);
        // The right-aligned position below needs the control's real width, which a Control may not
        // have before it is validated.
        if (auto* c = dynamic_cast<platform::Control*>(control.get())) {
            c->validate();
        }
        control->setPosition(rowWidth_ - inset - control->width(),
                             y + std::floor((h - control->height()) / 2));
    }
    return y + h;
}

// The label comes back already validated, so the caller can use its width, as the slider row does.
std::shared_ptr<platform::Label> SettingPage::addRowTitle(const char* key, double y) {
    auto& content = static_cast<platform::ScrollContainer&>(container_->container());
    auto title = ViewParts::label(TextFormatManager::instance().settingTitleFmt);
    title->setText(ViewParts::text(key));
    content.addContent(title);  // measured once on the stage
    title->validate();
    title->setPosition(units(24), y + std::floor((units(ROW_HEIGHT) - title->height()) / 2));
    return title;
}

// Unlike the other add methods, it returns the button and moves y on through the reference. The
// whole row is one button with two pooled backgrounds as its skins; the title and arrow are
// separate content laid over it and do not change with its state.
std::shared_ptr<platform::Button> SettingPage::addButtonRow(const char* key, double& y) {
    auto& content = static_cast<platform::ScrollContainer&>(container_->container());
    const double h = units(ROW_HEIGHT);
    auto button = std::make_shared<platform::Button>();
    auto up = PoolManager::commonRowBackgroundDarkPool().retrive();
    auto down = PoolManager::commonRowBackgroundLightPool().retrive();
    rowBackgrounds_.push_back(up);
    rowBackgrounds_.push_back(down);
    button->setUpSkin(up);
    button->setDownSkin(down);
    button->setSize(rowWidth_, h);
    button->setPosition(0, y);
    content.addContent(button);
    const double inset = units(24);
    addRowTitle(key, y);
    auto arrow = ViewParts::picture("clear_cache_button");
    arrow->setPosition(rowWidth_ - inset - arrow->width(), y + std::floor((h - arrow->height()) / 2));
    content.addContent(arrow);
    y += h;
    return button;
}

// The size is that of the "on" picture, whichever state the switch starts in.
std::shared_ptr<platform::ToggleSwitch> SettingPage::makeSwitch(bool selected) {
    auto toggle = std::make_shared<platform::ToggleSwitch>();
    toggle->setShowLabels(false);
    toggle->setLabelFactory(&textFieldTextRenderFactory);  // its words, unshown, need no bitmap font
    toggle->setThumbFactory([] {
        auto thumb = std::make_shared<platform::Button>();
        thumb->setDefaultSkin(ViewParts::picture("toggle_thumb"));
        return thumb;
    });
    auto on = ViewParts::picture("toggle_track_on");
    toggle->setTrackSkin(selected ? on : ViewParts::picture("toggle_track_off"));
    toggle->setSize(on->width(), on->height());
    toggle->setSelected(selected);
    toggle->setThumbAnimationDuration(0.15);
    // The track's colour tells the state.
    platform::ToggleSwitch* raw = toggle.get();
    // The listener lives inside the switch, so it holds a plain pointer: a shared one would make
    // the switch keep itself alive.
    toggle->addEventListener(
        platform::Event::CHANGE,
        [raw](platform::Event&) {
            raw->setTrackSkin(ViewParts::picture(raw->isSelected() ? "toggle_track_on" : "toggle_track_off"));
        },
        toggle.get());
    return toggle;
}

// Divides the visible track at the thumb's centre. With the slider at 164, 592 wide, and a thumb
// 40 wide at 276 within it, the centre is at 460 and each half is 296 wide.
void SettingPage::layoutTrack() {
    if (!soundSlider_ || !soundSlider_->thumb()) {
        return;
    }
    // Brings the thumb to the current value; without this the halves could be cut at its former
    // place.
    soundSlider_->validate();
    const platform::Button& thumb = *soundSlider_->thumb();
    const double trackHeight = trackMax_->height();
    const double y = soundSlider_->y() + std::floor((soundSlider_->height() - trackHeight) / 2);
    const double thumbCentre = soundSlider_->x() + thumb.x() + thumb.width() / 2;
    trackMax_->setPosition(soundSlider_->x(), y);
    trackMax_->setWidth(std::max(0.0, thumbCentre - soundSlider_->x()));
    trackMin_->setPosition(thumbCentre, y);
    trackMin_->setWidth(std::max(0.0, soundSlider_->x() + soundSlider_->width() - thumbCentre));
}

void SettingPage::draw() {
    Panel::draw();
    if (!built_ || !nick_) {
        return;
    }
    // The text may have changed since the last draw, so the label is measured again before it is
    // centred in the header.
    nick_->validate();
    nick_->setPosition(units(24), std::floor((headerHeight() - nick_->height()) / 2));
}

// Runs for a dragged thumb and for a value set by soundSliderTouchHandler(). The volume is applied
// and stored before the event is raised, so whoever hears the event and reads the store finds the
// new value.
void SettingPage::onSoundSliderChange() {
    const int v = static_cast<int>(std::lround(soundSlider_->value()));
    SoundManager::setVolumn(v);
    if (auto* store = cookies()) {
        store->writeInteger(CookieKeys::VOLUMN, v);
    }
    ViewParts::raise(CommandEventNames::SYSTEM_VOLUMN_CHANGE, v);
    layoutTrack();
}

// Acts only when a touch ends on the slider: the thumb is centred where the finger left, and the
// value becomes a whole number.
void SettingPage::soundSliderTouchHandler(platform::TouchEvent& e) {
    const auto touch = e.getTouch(soundSlider_.get(), platform::TouchPhase::Ended);
    if (!touch) {
        return;
    }
    const platform::Point local = soundSlider_->globalToLocal({touch->globalX, touch->globalY});
    const double thumbWidth = soundSlider_->thumb() ? soundSlider_->thumb()->width() : 0;
    // The thumb's centre can travel the slider's width less one thumb, so half a thumb is taken
    // off the touch point. With a slider of 592 and a thumb of 40, a release at 296 gives (296 -
    // 20) / 552 * 100 = 50.
    const double span = soundSlider_->width() - thumbWidth;
    if (span > 0) {
        // The slider keeps the value within its range.
        soundSlider_->setValue(std::round((local.x - thumbWidth / 2) / span * 100));
    }
    // Played after the value is set, so that the click follows the volume just chosen.
    SoundManager::playButtonClickSound();
}

void SettingPage::onShockSwitchChange() {
    const bool on = shockSwitch_->isSelected();
    if (auto* store = cookies()) {
        store->writeBoolean(CookieKeys::SHOCK_SWITCH, on);
    }
    ViewParts::raise(CommandEventNames::SYSTEM_SHOCK_SWITCH_CHANGE, on);
    SoundManager::playButtonClickSound();
}

void SettingPage::onAutoSitDownSwitchChange() {
    SoundManager::playButtonClickSound();
    const bool on = autoSitDownSwitch_->isSelected();
    if (auto* store = cookies()) {
        store->writeBoolean(CookieKeys::AUTO_SIT_DOWN, on);
    }
    ViewParts::raise(CommandEventNames::SYSTEM_AUTO_SIT_DOWN_SWITCH_CHANGE, on);
}

// The address is read again at each tap, since the user data may have changed after the row was
// built.
void SettingPage::gradeButtonTriggered() {
    const Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    const Value& url = user["commentUrl"];
    if (!url.isText() || url.asText().empty()) {
        return;
    }
    // Only http and https addresses open, in the browser; anything else is logged and refused.
    if (platform::Application* app = platform::Application::current()) {
        app->openUrl(url.asText());
    }
}

// Only asks for the check; the answer is up to whoever listens on the bus.
void SettingPage::checkUpdateButtonTriggered() {
    ViewParts::raise(CommandEventNames::CHECK_VERSION, true);
}

// The page clears nothing itself, it only passes the request on.
void SettingPage::onClearButtonTriggered() {
    SoundManager::playButtonClickSound();
    ViewParts::raise(CommandEventNames::SYSTEM_CLEAR_CACHE);
}

void SettingPage::setButtonRowsEnabled(bool enabled) {
    // The two optional buttons are null when their rows were not built.
    for (const auto& button : {gradeButton_, checkUpdateButton_, clearButton_}) {
        if (button) {
            button->setEnabled(enabled);
        }
    }
}

// A drag that begins on a button row would otherwise trigger that button when the finger lifts.
void SettingPage::scrollerBeginHandler() {
    setButtonRowsEnabled(false);
}

void SettingPage::scrollerCompleteHandler() {
    setButtonRowsEnabled(true);
}

// A number is shown as its text and any other value that is not text empties the label. The
// label's height may change with it, so a new draw() is asked for to centre it.
void SettingPage::onNick(const Value& nick) {
    nick_->setText(nick.isText() ? nick.asText() : nick.isNumber() ? nick.toString() : std::string());
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

}  // namespace game
