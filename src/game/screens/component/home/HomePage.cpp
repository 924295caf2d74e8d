/*
 * Keeps the lobby's card in step with the user data in the model and turns touches on it into
 * events on the shared bus. The constructor only subscribes to the bus; initialize() makes the
 * parts and then the watchers. The watchers write into labels or keep a full string, then ask for
 * a new layout. draw() does the placing, in an order where later steps read positions set by
 * earlier ones. Long texts are cut there too, from the kept full strings, because their room
 * depends on neighbouring parts.
 */
#include "game/screens/component/home/HomePage.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ICookieService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/AnalysisEventIds.h"
#include "framework/util/AnalysisUtil.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/CookieKeys.h"
#include "game/model/ModelKeys.h"
#include "game/module/login/LoginTypes.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/DialogCallback.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/common/HeadImageFrame.h"
#include "game/screens/component/common/NewerTipManager.h"
#include "game/screens/component/home/CashPopup.h"
#include "game/screens/component/home/HomeActivityItem.h"
#include "game/screens/component/home/PassWordPopup.h"
#include "game/screens/component/tutorial/TutorialPage.h"
#include "game/util/ExpUtil.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "game/util/UserDataUtil.h"
#include "platform/display/TextFit.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/Scale3Image.h"

namespace game {
namespace {

using framework::Value;

// Atlas textures already count at the layout scale, so pictures are drawn at scale 1.
std::shared_ptr<platform::Image> picture(const std::string& name) {
    auto image = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    image->setTouchable(false);
    return image;
}

std::shared_ptr<platform::Label> label(const TextFormatPtr& format) {
    auto l = std::make_shared<platform::Label>();
    if (format) {
        l->setTextFormat(toPlatformFormat(*format));
    }
    l->setTouchable(false);
    return l;
}

// Shows `full` in the label, cut at a character and ended with ".." when the label as drawn would be wider
// than `room` (".." alone when no character fits); returns whether it was cut.
bool fitToWidth(platform::Label& label, const std::string& full, double room) {
    // Measuring has a side effect: each probe puts its text into the label and validates it, so
    // the width compared is the one really drawn.
    const auto fits = [&label, room](std::string_view text) {
        label.setText(std::string(text));
        label.validate();
        return label.width() <= room;
    };
    // The font size only feeds the first guess at a length. It stays 0 when the label carries no
    // text format.
    double size = 0;
    if (const auto* style = label.style("textFormat")) {
        if (const auto* format = std::get_if<platform::TextFormat>(style)) {
            size = format->size;
        }
    }
    const std::size_t most = platform::TextFit::mostInWidth(room);
    const platform::TextFit fit(full, most + 1);
    std::optional<std::string> shown = fit.fitted(fits, platform::TextFit::endedWith("..", fits), most,
                                                  platform::TextFit::guessInWidth(room, size));
    // A text counts as cut when nothing fitted, when the fitted text differs from the one tried,
    // or when the fitter did not hold the whole of it.
    const bool cut = !shown || *shown != fit.text() || !fit.whole();
    // The probes leave the label at whatever was tried last, so the chosen text is written again.
    // An empty input gives an empty label, not "..".
    label.setText(shown.value_or(full.empty() ? "" : ".."));
    label.validate();
    return cut;
}

// A key without a translation gives an empty string, so callers need no check of their own.
std::string text(const std::string& key, std::initializer_list<Value> args = {}) {
    return framework::Localization::getText(key, args).value_or("");
}

// With no context on hand the event is dropped silently.
void raise(const std::string& name, Value data = {}) {
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->dispatchEventWith(name, false, std::move(data));
    }
}

// Whether a touch on `target` has ended.
bool touchEnded(platform::Event& e, platform::DisplayObject* target) {
    auto* touch = dynamic_cast<platform::TouchEvent*>(&e);
    return touch && touch->getTouch(target, platform::TouchPhase::Ended).has_value();
}

}  // namespace

// The three bank events can arrive before the page is first shown. Their handlers make the popups
// on demand and touch none of the parts that build() creates, so subscribing this early works. The
// page is given as owner of each listener, which lets the destructor remove them together.
HomePage::HomePage() : Panel(static_cast<int>(framework::layoutScale(HEADER_HEIGHT))) {
    setHeight(static_cast<int>(framework::layoutScale(268)));
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->addEventListener(UIEventNames::SHOW_BANK_POPUP,
                              framework::FrameworkContext::Listener(
                                  this, [this](const framework::BusEvent&) { changeCashPopup(); }));
        bus->addEventListener(UIEventNames::SHOW_BANK_PASSWORD,
                              framework::FrameworkContext::Listener(
                                  this, [this](const framework::BusEvent&) { passwordPopup(); }));
        bus->addEventListener(UIEventNames::SHOW_BANK_VIP_POPUP,
                              framework::FrameworkContext::Listener(
                                  this, [this](const framework::BusEvent&) { bankvipPopup(); }));
    }
}

// The listeners and watchers hold the bare page pointer. Both sets must go before the page does,
// or the next event or model change would call into a destroyed object.
HomePage::~HomePage() {
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->removeEventListenersOf(this);
    }
    framework::Model::instance().clearWatchersOf(this);
}

void HomePage::initialize() {
    Panel::initialize();
    // The watchers' handlers use labels, bar and head frame without a null check, so the parts
    // must exist before the first watcher is registered.
    build();
    addWatchers();
    built_ = true;
}

// The order matters twice: children are added back to front, so a box comes before the icon and
// text standing on it, and the tips come last because they need the tutorial and bank buttons.
void HomePage::build() {
    buildHeader();
    buildNameRow();
    buildChipBox();
    buildExperienceBar();
    buildLevelAndTitleRows();
    buildBankButton();
    buildMessageStrip();
    buildActivityStrip();
    registerNewerTips();
}

// The header band: the title, the tutorial button and the built-in logout button.
void HomePage::buildHeader() {
    auto& formats = TextFormatManager::instance();
    const double s = framework::layoutScale(1);
    titlePicture_ = picture("home_title_text");
    backgroundLayer->addChild(titlePicture_);

    tutorialButton_ = std::make_shared<DynamicHitAreaButton>(picture("turorial_button_up"),
                                                             picture("turorial_button_down"));
    tutorialButton_->addEventListener(
        platform::Event::TRIGGERED,
        [](platform::Event&) {
            framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::HOME_PAGE_HELP);
            TutorialPage::create()->show();
        },
        this);
    addChild(tutorialButton_);

    // The slice sizes are multiplied by the layout scale because the atlas textures are measured
    // at that scale too.
    auto logoutSkin = [s](const char* name) {
        return std::make_shared<platform::Scale3Image>(MainAtlas::texture(name), 24 * s, 4 * s);
    };
    logoutButton_ = std::make_shared<DynamicHitAreaButton>(logoutSkin("home_logout_button_up"),
                                                           logoutSkin("home_logout_button_down"),
                                                           text("LOGIN.LOGOUT_TEXT"));
    logoutButton_->setPadding(0, 12 * s, 0, 12 * s);
    if (formats.smallUILightTextFormat) {
        logoutButton_->setDefaultLabelFormat(toPlatformFormat(*formats.smallUILightTextFormat));
    }
    logoutButton_->addEventListener(
        platform::Event::TRIGGERED,
        [this](platform::Event&) {
            framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::HOME_PAGE_LOGOUT);
            // The page does not log out by itself. It only dispatches the request and leaves the
            // work to whoever listens.
            dispatchEventWith(EVENT_REQUEST_LOGOUT, true);
        },
        this);
    addChild(logoutButton_);
}

// The head-image frame, the nick and the VIP icon.
void HomePage::buildNameRow() {
    auto& formats = TextFormatManager::instance();
    // The frame lays out its own parts in layout units.
    headImage_ = std::make_shared<HeadImageFrame>();
    headImage_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { onHeadImageTriggered(); }, this);
    headImage_->setName("headImage");
    addChild(headImage_);

    nick_ = label(formats.homePageNickTF);
    // label() and picture() switch touches off, so a part that reacts to touches has to switch
    // them on again, as here and for the VIP icon.
    nick_->setTouchable(true);
    nick_->addEventListener(
        platform::Event::TOUCH,
        [this](platform::Event& e) {
            if (touchEnded(e, nick_.get())) {
                SoundManager::playButtonClickSound();
                raise(UIEventNames::ENTER_SUB_PAGE, 6);
            }
        },
        this);
    nick_->setName("nick");
    addChild(nick_);

    vipIcon_ = picture("icon_vip_disabled");
    vipIcon_->setTouchable(true);
    vipIcon_->addEventListener(
        platform::Event::TOUCH,
        [this](platform::Event& e) {
            if (touchEnded(e, vipIcon_.get())) {
                SoundManager::playButtonClickSound();
                raise(UIEventNames::ENTER_SUB_PAGE, 1);
                raise(CommandEventNames::STORE_SET_NEXT_ENTER_SUB_PAGE, 1);
            }
        },
        this);
    vipIcon_->setName("vipIcon");
    addChild(vipIcon_);
}

// The chip balance in its box.
void HomePage::buildChipBox() {
    auto& formats = TextFormatManager::instance();
    chipBox_ = createTextBackground();
    chipBox_->setTouchable(false);
    chipBox_->setName("chipBox");
    addChild(chipBox_);
    chipIcon_ = picture("icon_chip");
    addChild(chipIcon_);
    chips_ = label(formats.homePageChipsTF);
    chips_->setName("chips");
    addChild(chips_);
}

// The experience bar and its label.
void HomePage::buildExperienceBar() {
    auto& formats = TextFormatManager::instance();
    const double s = framework::layoutScale(1);
    expBar_ = std::make_shared<platform::ProgressBar>();
    // The bar runs from 0 to 1 while the level progress comes as a percentage, so onExperience()
    // divides by 100.
    expBar_->setMinimum(0);
    expBar_->setMaximum(1);
    expBar_->setBackgroundSkin(
        std::make_shared<platform::Scale3Image>(MainAtlas::texture("exp_progress_background"), 8 * s, 4 * s));
    expBar_->setFillSkin(
        std::make_shared<platform::Scale3Image>(MainAtlas::texture("exp_progress_fill"), 8 * s, 4 * s));
    expBar_->setPadding(1 * s, 2 * s, 1 * s, 2 * s);
    expBar_->setTouchable(false);
    expBar_->setName("expBar");
    addChild(expBar_);
    expLabel_ = label(formats.homePageExpTF);
    expLabel_->setName("expLabel");
    addChild(expLabel_);
}

// The split line, then the level and title rows.
void HomePage::buildLevelAndTitleRows() {
    auto& formats = TextFormatManager::instance();
    splitLine_ = picture("h_split_line");
    addChild(splitLine_);

    levelLabel_ = label(formats.homePageTitleTF);
    levelLabel_->setText(text("LOGIN.LEVEL"));
    levelValue_ = label(formats.homePageContentTF);
    titleLabel_ = label(formats.homePageTitleTF);
    titleLabel_->setText(text("LOGIN.TITLE"));
    titleValue_ = label(formats.homePageContentTF);
    levelLabel_->setName("levelLabel");
    levelValue_->setName("levelValue");
    titleLabel_->setName("titleLabel");
    titleValue_->setName("titleValue");
    for (const auto& l : {levelLabel_, levelValue_, titleLabel_, titleValue_}) {
        addChild(l);
    }
}

// The private bank button.
void HomePage::buildBankButton() {
    bankButton_ =
        std::make_shared<DynamicHitAreaButton>(picture("private_bank_up"), picture("private_bank_down"));
    bankButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { onBank(); }, this);
    bankButton_->setName("bankButton");
    addChild(bankButton_);
}

// The latest unread message along the bottom.
void HomePage::buildMessageStrip() {
    auto& formats = TextFormatManager::instance();
    messageStrip_ = createTextBackground();
    messageStrip_->addEventListener(
        platform::Event::TOUCH,
        [this](platform::Event& e) {
            if (touchEnded(e, messageStrip_.get())) {
                SoundManager::playButtonClickSound();
                raise(UIEventNames::ENTER_SUB_PAGE, 5);
            }
        },
        this);
    messageStrip_->setName("messageStrip");
    addChild(messageStrip_);
    messageIcon_ = picture("icon_message");
    messageIcon_->setName("messageIcon");
    addChild(messageIcon_);
    message_ = label(formats.homePageMessageTF);
    message_->setName("message");
    addChild(message_);
}

// The activity desk and its three slots.
void HomePage::buildActivityStrip() {
    const double s = framework::layoutScale(1);
    activityDesk_ =
        std::make_shared<platform::Scale3Image>(MainAtlas::texture("activity_home_desk"), 48 * s, 8 * s);
    activityDesk_->setTouchable(false);
    addChild(activityDesk_);
    for (auto& item : activityItems_) {
        item = std::make_shared<HomeActivityItem>();
        item->addEventListener(
            platform::Event::TRIGGERED,
            [this](platform::Event& e) {
                // The event's data is a pointer to a shared pointer, or null when the data is of
                // another type. Both that case and an empty shared pointer reach
                // onActivityTriggered() as null, which ignores them.
                const auto* vo = e.dataAs<std::shared_ptr<ActivityVO>>();
                onActivityTriggered(vo ? *vo : nullptr);
            },
            this);
        addChild(item);
    }
}

// The main screen's newbie tips on the tutorial and bank buttons.
void HomePage::registerNewerTips() {
    auto& tips = NewerTipManager::instance();
    tips.registerNewerTip("mainPage", "help", "UP", tutorialButton_);
    tips.registerNewerTip("mainPage", "privateBank", "UP", bankButton_);
}

void HomePage::addWatchers() {
    auto& model = framework::Model::instance();
    // Binds one field of the user data to one handler, so a change of the money, for example, does
    // not rerun the nick's cutting code directly. The page is the owner, which is what the
    // destructor clears by.
    auto watch = [&](const char* field, void (HomePage::*handler)(const Value&)) {
        model.watchProperty(ModelKeys::USER_DATA, field, framework::IModel::Watcher(this, handler));
    };
    watch("nick", &HomePage::onNick);
    watch("money", &HomePage::onMoney);
    watch("experience", &HomePage::onExperience);
    watch("level", &HomePage::onLevel);
    watch("title", &HomePage::onTitle);
    watch("vip", &HomePage::onVip);
    watch("s_picture", &HomePage::onPicture);
    watch("sex", &HomePage::onSex);
    model.watchData(ModelKeys::LATEST_NOT_READED_MESSAGE,
                    framework::IModel::Watcher(this, &HomePage::onMessage));
    model.watchData(ModelKeys::HEAD_IMAGE_EDITABLE,
                    framework::IModel::Watcher(this, &HomePage::onHeadImageEditable));
    model.watchData(ModelKeys::ACT_LIST_IN_MAIN_PAGE,
                    framework::IModel::Watcher(this, &HomePage::onActivityList));
}

// Only the full nick is kept here. placeNameRow() cuts it, since the room is not known until the
// chip box has its place.
void HomePage::onNick(const Value& v) {
    nickFull_ = UserDataUtil::text(v);
    layoutNick();
}

// An empty value and a text with no leading number both show "0". The new text changes the width
// of the chip box, which can move the box and with it the room of the nick, so the layout has to
// run again.
void HomePage::onMoney(const Value& v) {
    const auto money = UserDataUtil::leadingNumber(v);
    chips_->setText(v.isEmpty() || !money ? "0" : Formatter::formatBigNumber(*money));
    layoutChipBox();
}

// A missing number counts as 0 experience for the label, while an empty value also sets the bar to
// 0 outright. A progress of 45 percent becomes 0.45 on the bar. The label's new size can shift the
// nick above it, hence the new layout.
void HomePage::onExperience(const Value& v) {
    const int exp = static_cast<int>(UserDataUtil::leadingNumber(v).value_or(0));
    ExpUtil& levels = ExpUtil::instance();
    expBar_->setValue(v.isEmpty() ? 0 : levels.getLevelProgressPercent(exp) / 100.0);
    expLabel_->setText(levels.getLevelProgressLabel(exp));
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void HomePage::onLevel(const Value& v) {
    const std::string level = v.isEmpty() ? "0" : UserDataUtil::text(v);
    // The level is tested twice because a value that is not empty can still give an empty text.
    // Both cases show level 0.
    levelValue_->setText(text("LOGIN.LEVEL_TEXT", {level.empty() ? "0" : level}));
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void HomePage::onTitle(const Value& v) {
    // The full title is kept apart from the label, because every layout cuts it afresh from this
    // string. A title cut on a narrow page can so grow back on a wider one.
    titleFull_ = UserDataUtil::text(v);
    titleValue_->setText(titleFull_);
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void HomePage::onVip(const Value& v) {
    // A number above 0 enables the mark; a value without a number counts as 0 and disables it.
    vipEnabled_ = UserDataUtil::leadingNumber(v).value_or(0) > 0;
    vipIcon_->setTexture(MainAtlas::texture(vipEnabled_ ? "icon_vip_enabled" : "icon_vip_disabled"));
}

void HomePage::onPicture(const Value& v) {
    headImage_->showUserPicture(v);
}

void HomePage::onSex(const Value& v) {
    const std::string sex = UserDataUtil::text(v);
    // An empty value leaves the frame as it was. Of the others, "f" alone selects female and
    // anything else selects male.
    if (!sex.empty()) {
        headImage_->setIsMale(sex != "f");
    }
}

void HomePage::onMessage(const Value& v) {
    // The hint stands in only when the value itself is empty. The chosen text is kept whole and
    // cut later in placeMessageStrip().
    messageFull_ = v.isEmpty() ? text("LOGIN.NO_MESSAGE_HINT") : UserDataUtil::text(v);
    layoutMessage();
}

void HomePage::onHeadImageEditable(const Value& v) {
    headImage_->setEditable(v.asFlag());
    // Switching editing off also hides the frame's corner. Switching it on does not show the
    // corner from here.
    if (!headImage_->editable()) {
        headImage_->setDisplayCorner(false);
    }
}

void HomePage::onHeadImageTriggered() {
    // The frame has played the click.
    framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::HOME_PAGE_HEAD_IMG);
    // The edit flag goes into the model before the page change is raised, so that a listener to
    // that event already finds it set.
    if (headImage_->editable()) {
        framework::Model::instance().setData(ModelKeys::USER_INFO_EDIT_FLAG, true);
    }
    raise(UIEventNames::ENTER_SUB_PAGE, 6);
}

// The user data is read at the click, so a password set or removed since the page was built counts
// at once. With a password the cash popup follows indirectly: the password popup raises
// SHOW_BANK_POPUP after a good check, and the listener from the constructor calls
// changeCashPopup().
void HomePage::onBank() {
    const Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    if (user["bank_password"].asFlag()) {
        passwordPopup();
    } else {
        changeCashPopup();
    }
}

void HomePage::changeCashPopup() {
    if (!cashPopup_) {
        cashPopup_ = CashPopup::create();
    }
    cashPopup_->show();
}

void HomePage::passwordPopup() {
    // One popup is made at first use and then shown again each time. It clears its field whenever
    // it is added to the stage, so nothing typed earlier remains.
    if (!passwordPopup_) {
        passwordPopup_ = std::make_shared<PassWordPopup>();
    }
    passwordPopup_->show();
}

void HomePage::bankvipPopup() {
    const Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    const Value& supportVip = user["supportVip"];
    // The offer needs a leading number of exactly 1. A missing field, a text without a number, or
    // a number such as 10 leads to the plain dialog with only a confirm text and no callback.
    const bool offersVip = !supportVip.isNone() && UserDataUtil::leadingNumber(supportVip) == 1.0;
    Value dialog = Value::record({{"message", text("LOGIN.VIP_PROMPT")}});
    if (offersVip) {
        dialog.set("confirm", text("LOGIN.BECOME_VIP"));
        // The callback captures nothing, so it stays valid even if the dialog outlives the page.
        // Results other than CONFIRM do nothing.
        dialog.set("callback", Value(std::make_shared<DialogCallbackFn>([](const std::string& result) {
                       if (result == DialogCallback::CONFIRM) {
                           raise(CommandEventNames::STORE_SET_NEXT_ENTER_SUB_PAGE, 1);
                           raise(UIEventNames::ENTER_SUB_PAGE, 1);
                       }
                   })));
    } else {
        dialog.set("confirm", text("COMMON.CONFIRM"));
    }
    raise(UIEventNames::OPEN_DIALOG, dialog);
}

void HomePage::onActivityList(const Value& v) {
    // A value that is not a list leaves the slots as they are.
    if (!v.isList()) {
        return;
    }
    for (std::size_t k = 0; k < activityItems_.size(); ++k) {
        // Slots past the end of the list are emptied with null, and entries past the last slot are
        // ignored. With two entries, slots 0 and 1 are filled and slot 2 is cleared.
        activityItems_[k]->setData(k < v.size() ? v[k].as<ActivityVO>() : nullptr);
    }
}

void HomePage::onActivityTriggered(const std::shared_ptr<ActivityVO>& vo) {
    if (!vo) {
        return;
    }
    SoundManager::playButtonClickSound();
    // An ordinary activity opens the shared popup and is done. A special one runs its own
    // procedure instead, if it has one, and is then counted under its id; ids other than the three
    // below are not counted.
    if (!vo->isSpecial) {
        raise(CommandEventNames::OPEN_ACTIVITY_POP_UP, Value(vo));
        return;
    }
    if (vo->specialProc) {
        vo->specialProc(false);
    }
    if (vo->id == "static_1") {
        framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::HOME_PAGE_ACT_LATEST);
    } else if (vo->id == "static_2") {
        framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::HOME_PAGE_ACT_WHEEL);
    } else if (vo->id == "static_3") {
        framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::HOME_PAGE_ACT_DAILY_SIGN_IN);
    }
}

void HomePage::layoutNick() {
    // The flag is needed beside the room check in placeNameRow(): a new nick with unchanged room
    // would otherwise never reach the label.
    nickDirty_ = true;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void HomePage::layoutChipBox() {
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void HomePage::layoutMessage() {
    messageDirty_ = true;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

// The chip box comes before the name row, which needs the box's left edge, and so does the
// experience bar, whose top the nick stands on. Swapping these would place the nick by the
// previous layout's values.
void HomePage::draw() {
    Panel::draw();
    const double s = framework::layoutScale(1);
    placeHeader();
    headImage_->setX(28 * s);
    headImage_->setY(FRAME_TOP * s);
    placeLevelAndTitleRows();
    const double boxX = placeChipBox();
    placeExperienceBar();
    placeNameRow(boxX);
    splitLine_->setX(COLUMN_X * s);
    splitLine_->setY(SPLIT_Y * s);
    // The line ends 24 units short of the right edge. At scale 1 a page 960 wide gives 960 - 24 -
    // 152 = 784; a page too narrow for the column gives 0 instead of a negative width.
    splitLine_->setWidth(std::max(0.0, width() - 24 * s - COLUMN_X * s));
    placeMessageStrip();
    placeActivityStrip();
}

double HomePage::titleColumn() const {
    // Six tenths of the width, cut to a whole number: a width of 961 gives 576.6, thus 576.
    return static_cast<int>(width() * 0.6);
}

// The title in the centre of the header band, the tutorial button on its left, logout on its right.
void HomePage::placeHeader() {
    const double s = framework::layoutScale(1);
    const double w = width();
    const double header = headerHeight();
    // Positions are cut to whole numbers: a part 41 high in a band of 60 goes to 9, not 9.5. The
    // buttons are validated first so that their sizes are current when read.
    auto centreInHeader = [header](platform::DisplayObject& o) {
        o.setY(static_cast<int>((header - o.height()) / 2));
    };
    titlePicture_->setX(static_cast<int>((w - titlePicture_->width()) / 2));
    centreInHeader(*titlePicture_);
    tutorialButton_->validate();
    tutorialButton_->setX(24 * s);
    centreInHeader(*tutorialButton_);
    logoutButton_->validate();
    logoutButton_->setX(w - 24 * s - logoutButton_->width());
    centreInHeader(*logoutButton_);
}

// The title row and the bank button on its right end. On a narrow page the title row gives way to the bank
// button only as far as the level value, and its value is cut to the room that is left.
void HomePage::placeLevelAndTitleRows() {
    const double s = framework::layoutScale(1);
    const double rowY = ROW_Y * s;
    levelLabel_->validate();
    levelValue_->validate();
    titleLabel_->validate();
    levelLabel_->setX(COLUMN_X * s);
    levelLabel_->setY(rowY);
    levelValue_->setX(levelLabel_->x() + levelLabel_->width() + 4 * s);
    levelValue_->setY(rowY);
    bankButton_->validate();
    bankButton_->setX(width() - 24 * s - bankButton_->width());
    const double valueEnd = bankButton_->x() - 8 * s;
    // The value is cut at the row's leftmost place; a whole value moves the row left only as far as it needs.
    const double leftmost = std::min(titleColumn(), levelValue_->x() + levelValue_->width() + 16 * s);
    const double gap = titleLabel_->width() + 4 * s;
    double titleX = leftmost;
    // Continuing those numbers with a gap of 54, the value may be 478 wide. A value 100 wide keeps
    // the row at 576, one 200 wide moves it to 808 - 54 - 200 = 554, and one of 500 is cut and the
    // row starts at 276. fitToWidth() has validated the label, so its width is current here.
    if (!fitToWidth(*titleValue_, titleFull_, valueEnd - leftmost - gap)) {
        titleX = std::max(std::min(titleColumn(), valueEnd - gap - titleValue_->width()), leftmost);
    }
    titleLabel_->setX(titleX);
    titleValue_->setX(titleX + gap);
    titleLabel_->setY(rowY);
    titleValue_->setY(rowY);
    bankButton_->setY(static_cast<int>(rowY + (titleValue_->height() - bankButton_->height()) / 2));
}

// The chip box, level with the frame's top, never right of the title column; gives the box's left edge.
double HomePage::placeChipBox() {
    const double s = framework::layoutScale(1);
    const double frameTop = FRAME_TOP * s;
    chips_->validate();
    const double boxW = chips_->width() + chipIcon_->width() + 16 * s;
    // A narrow box starts at the title column, a wide one moves left so that its right edge stays
    // 24 units inside the page. At scale 1 and width 960, a box 150 wide starts at 576 and one 400
    // wide at 536.
    const double boxX = std::min(width() - 24 * s - boxW, titleColumn());
    chipBox_->setSize(boxW, 36 * s);
    chipBox_->setX(boxX);
    chipBox_->setY(frameTop);
    chipIcon_->setScale(28.0 / 44);
    chipIcon_->setX(boxX + 4 * s);
    chipIcon_->setY(frameTop + 4 * s);
    chips_->setX(boxX + 32 * s);
    chips_->setY(frameTop + (36 * s - chips_->height()) / 2);
    return boxX;
}

// The experience bar and its label stay above the split line under them, so the line never runs through
// the text.
void HomePage::placeExperienceBar() {
    const double s = framework::layoutScale(1);
    const double splitY = SPLIT_Y * s;
    const double barH = 16 * s;
    // At scale 1 a page 960 wide gives 576 - 152 - 90 = 334. On a page 400 wide the sum would be
    // -2, so the floor of 40 applies.
    expBar_->setSize(std::max(40 * s, width() * 0.6 - COLUMN_X * s - 90 * s), barH);
    expBar_->setX(COLUMN_X * s);
    // At scale 1 the terms are 126 and 116, so the bar's top is 116 and it ends at 132, 4 units
    // above the line.
    expBar_->setY(std::min(FRAME_TOP * s + 108 * s - barH - 50 * s, splitY - 4 * s - barH));
    expLabel_->validate();
    expLabel_->setX(expBar_->x() + expBar_->width() + 8 * s);
    // The label is centred on the bar unless that brings it too near the line. At scale 1 a label
    // 30 high would be centred at 109, but must end by 134 and so goes to 104.
    expLabel_->setY(
        std::min(expBar_->y() + (barH - expLabel_->height()) / 2, splitY - 2 * s - expLabel_->height()));
}

// The nick stands on the experience bar, so the bar never runs through its descenders. It is cut to the room
// between its start and the chip box, less the VIP mark, and cut again when that room moves.
void HomePage::placeNameRow(double chipBoxX) {
    const double s = framework::layoutScale(1);
    const double room = std::max(0.0, chipBoxX - COLUMN_X * s - vipIcon_->width() - 8 * s);
    // nickRoom_ starts at -1 and the room is never below 0, so the first layout always cuts. Later
    // ones skip the work unless nick or room changed. Cutting starts from the full nick, so more
    // room brings lost characters back.
    if (nickDirty_ || room != nickRoom_) {
        Formatter::spliceSingleLineLongString(nickFull_, static_cast<int>(room), *nick_, "left");
        nickDirty_ = false;
        nickRoom_ = room;
    }
    nick_->validate();
    nick_->setX(COLUMN_X * s);
    // The nick lines up with the frame's top unless it is too tall for that. With the bar at 116
    // and its label at 114, a nick 24 high stays at 84, while one 40 high moves up to 72.
    nick_->setY(std::min(FRAME_TOP * s, std::min(expBar_->y(), expLabel_->y()) - 2 * s - nick_->height()));
    vipIcon_->setX(nick_->x() + nick_->width() + 4 * s);
    vipIcon_->setY(nick_->y() + 10 * s - vipIcon_->height() / 4);
}

// Along the page's bottom, but never over the head frame.
void HomePage::placeMessageStrip() {
    const double s = framework::layoutScale(1);
    // At scale 1 and a height of 268 the strip would start at 176. A head frame 108 high ends at
    // 192, so the strip moves down to 200.
    const double stripY = std::max(height() - 56 * s - 36 * s, FRAME_TOP * s + headImage_->height() + 8 * s);
    messageStrip_->setSize(width() - 52 * s, 36 * s);
    messageStrip_->setX(28 * s);
    messageStrip_->setY(stripY);
    // The scale must be set before the icon's width and height are read below, as both its own
    // place and the message's room depend on them.
    messageIcon_->setScale(28.0 / 44);
    messageIcon_->setX(28 * s + messageStrip_->width() - 8 * s - messageIcon_->width());
    messageIcon_->setY(stripY + (36 * s - messageIcon_->height()) / 2);
    // The message runs from 16 units into the strip to 8 units short of the icon at its right end.
    const double messageX = 28 * s + 16 * s;
    if (messageDirty_) {
        // At scale 1 and width 960 the strip ends at 936. An icon 28 wide then stands at 900, and
        // the message, starting at 44, has 900 - 8 - 44 = 848.
        const double room = messageIcon_->x() - 8 * s - messageX;
        Formatter::spliceSingleLineLongString(messageFull_, static_cast<int>(std::max(0.0, room)), *message_,
                                              "left");
        messageDirty_ = false;
    }
    message_->validate();
    message_->setX(messageX);
    message_->setY(stripY + (36 * s - message_->height()) / 2);
}

// The desk below the panel, halfway down to the bottom bar, with the three slots standing on it.
void HomePage::placeActivityStrip() {
    const double s = framework::layoutScale(1);
    const double w = width();
    const double stageBottom = framework::RuntimeInfo::currentStageHeight() - 132 * s;
    // The page's own y is taken off because the desk is placed from the page's top, while the
    // bottom is measured on the stage. With a stage 720 high, scale 1 and the page at 0, the
    // bottom is 588 and the desk goes to 260 + 164 + 16 = 440.
    const double deskTop = static_cast<int>(260 * s + (stageBottom - y() - 260 * s) / 2 + 16 * s);
    activityDesk_->setWidth(w);
    activityDesk_->setY(deskTop);
    // The width is cut to a whole number so the slots start on whole positions. A page 1000 wide
    // gives slots of 333 at 0, 333 and 666, with one unit left over at the right.
    const double slotWidth = static_cast<int>(w / 3);
    for (std::size_t k = 0; k < activityItems_.size(); ++k) {
        activityItems_[k]->setWidth(slotWidth);
        activityItems_[k]->setPosition(slotWidth * static_cast<double>(k), deskTop);
    }
}

}  // namespace game
