/*
 * Shows a user's profile in two modes, viewing and editing, and sends the edits out as commands.
 * Model watchers write arriving values straight into widgets that build() makes once. The mode
 * flags only mark the state dirty; at the next draw, applyState() attaches the header and content
 * that fit, and the layout methods place both modes' parts. Picks live in selectedSex_ and
 * selectedAvatar_ until onSubmit() sends them with the nick or onCancel() reads them back from the
 * model. A picked photo takes its own path through onPicked() and an upload task.
 */
#include "game/screens/component/userinfo/UserInfoPage.h"
#include "framework/core/DetachOwner.h"
#include "game/screens/component/userinfo/ProfileParts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ICookieService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/CookieKeys.h"
#include "game/model/ModelKeys.h"
#include "game/module/login/LoginTypes.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/common/HeadImageFrame.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/screens/component/gift/GiftLoader.h"
#include "game/screens/component/userinfo/BestPoker.h"
#include "game/screens/component/userinfo/HeadImageSelector.h"
#include "game/screens/component/userinfo/ImageUploadTask.h"
#include "game/screens/component/userinfo/PhotoPicker.h"
#include "game/screens/component/userinfo/SexSelector.h"
#include "game/util/DecimalText.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "game/util/TextFormats.h"
#include "game/util/TouchHelper.h"
#include "game/util/UserDataUtil.h"
#include "platform/app/Application.h"
#include "platform/app/Snapshot.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/Scale3Image.h"
#include "platform/ui/TextInput.h"

namespace game {
namespace {

using framework::Value;

void raise(const std::string& name, Value data = {}) {
    // With no context the event is dropped without notice.
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->dispatchEventWith(name, false, std::move(data));
    }
}

DynamicHitAreaButtonPtr skinButton(const char* up, const char* down, const std::string& caption) {
    const double s = framework::layoutScale(1);
    auto skin = [s](const char* name) {
        // Only the 4 units after the first 24 stretch, so the rounded ends keep their shape at
        // different caption widths.
        return std::make_shared<platform::Scale3Image>(MainAtlas::texture(name), 24 * s, 4 * s);
    };
    auto button = std::make_shared<DynamicHitAreaButton>(skin(up), skin(down), caption);
    if (const auto& format = TextFormatManager::instance().defaultButtonLabelFmt) {
        button->setDefaultLabelFormat(toPlatformFormat(*format));
    }
    button->setMinTouchWidth(160 * s);
    button->setMinTouchHeight(80 * s);
    button->setPadding(0, 16 * s, 0, 16 * s);
    return button;
}

// A whole amount of a detail member: a number, or a text that reads as one; none for anything else.
std::optional<double> amountOf(const Value& v) {
    // NaN stands for "not an amount" until the finite check below, which also turns away
    // infinities. The fraction is cut towards zero: 12.9 gives 12 and -12.9 gives -12.
    double n = std::nan("");
    if (v.isNumber()) {
        n = v.asNumber();
    } else if (v.isText()) {
        n = DecimalText::read(v.asText());
    }
    if (!std::isfinite(n)) {
        return std::nullopt;
    }
    return std::trunc(n);
}

bool touchEnded(platform::Event& e, platform::DisplayObject* target) {
    // The event arrives as the base type; anything but a touch event counts as not ended.
    auto* touch = dynamic_cast<platform::TouchEvent*>(&e);
    return touch && touch->getTouch(target, platform::TouchPhase::Ended).has_value();
}

}  // namespace

UserInfoPage::UserInfoPage() : Panel(0, true) {
    // Made here rather than in build(), which already asks it whether picking exists.
    picker_ = std::make_unique<PhotoPicker>();
}

UserInfoPage::~UserInfoPage() {
    // The model watchers and the delayed upload call name this page as their owner and run code on
    // it, so they are detached before the members go.
    framework::detachOwner(this);
}

// [SECTION] Flags

void UserInfoPage::setEditing(bool editing) {
    // Only a request: applyState() takes it back when neither the picture nor the nick may be
    // edited.
    editing_ = editing;
    invalidateState();
}

void UserInfoPage::setHeadImageEditable(bool editable) {
    headImageEditable_ = editable;
    invalidateState();
}

void UserInfoPage::setNickEditable(bool editable) {
    nickEditable_ = editable;
    invalidateState();
}

void UserInfoPage::setOrvelaSupported(bool supported) {
    orvelaSupported_ = supported;
    invalidateState();
}

void UserInfoPage::invalidateState() {
    // The setters can run before the widgets exist, so they touch none of them. Several changes
    // before one draw cost a single applyState().
    stateDirty_ = true;
    invalidate(INVALIDATION_FLAG_STATE);
}

bool UserInfoPage::showsNickInput() const {
    // The input's own flag follows nickEditable_ even while the edit header is detached, so the
    // header has to be checked as well.
    return nickInput_->visible() && showsEditHeader();
}

// [SECTION] Building

void UserInfoPage::initialize() {
    Panel::initialize();
    // The order matters: the watchers' handlers write into widgets made by build(), and draw()
    // stays out until built_ is set.
    build();
    addWatchers();
    built_ = true;
}

void UserInfoPage::build() {
    headImage_ = std::make_shared<HeadImageFrame>();
    headImage_->setName("headImage");
    headImage_->addEventListener(
        HeadImageFrame::EVENT_EDIT, [this](platform::Event&) { setEditing(true); }, this);
    addChild(headImage_);
    headerArea_ = std::make_shared<platform::Sprite>();
    contentArea_ = std::make_shared<platform::Sprite>();
    contentBackground_ = Panel::createRoundViewportBackground();
    // Not added to a parent here; applyState() puts it under whichever content is shown.
    contentBackground_->setTouchable(false);
    addChild(headerArea_);
    addChild(contentArea_);
    buildViewHeader();
    buildInfoBox();
    buildEditHeader();
    buildAvatarGrid();
}

void UserInfoPage::buildViewHeader() {
    auto& formats = TextFormatManager::instance();
    viewHeader_ = std::make_shared<platform::Sprite>();
    nick_ = ProfileParts::label(formats.homePageNickTF);
    nick_->setName("nick");
    viewEditIcon_ = ProfileParts::picture("icon_edit");
    viewEditIcon_->setName("nickEditIcon");
    // The nick and the pencil after it are one control: an invisible area under both takes the tap that
    // starts the edit (the texts and pictures themselves take no touches).
    nickTouchArea_ = std::make_shared<platform::Quad>(1, 1, 0);
    // Its 1 by 1 size is a placeholder; layoutHeader() stretches it over the nick and the pencil.
    nickTouchArea_->setName("nickTouchArea");
    nickTouchArea_->setAlpha(0);
    nickTouchArea_->addEventListener(
        platform::Event::TOUCH,
        [this](platform::Event& e) {
            if (nickEditable_ && touchEnded(e, nickTouchArea_.get())) {
                SoundManager::playButtonClickSound();
                setEditing(true);
            }
        },
        this);
    uid_ = ProfileParts::label(formats.userInfoPageUID4ViewFmt, "UID:");
    splitLine_ = ProfileParts::picture("h_split_line");
    levelLabel_ = ProfileParts::label(formats.userInfoPage2ndTitleFmt, ProfileParts::text("LOGIN.LEVEL"));
    titleLabel_ = ProfileParts::label(formats.userInfoPage2ndTitleFmt, ProfileParts::text("LOGIN.TITLE"));
    rankingLabel_ = ProfileParts::label(formats.userInfoPage2ndTitleFmt, ProfileParts::text("LOGIN.RANKING"));
    levelValue_ = ProfileParts::label(formats.userInfoPage2ndContentFmt);
    titleValue_ = ProfileParts::label(formats.userInfoPage2ndContentFmt);
    rankingValue_ = ProfileParts::label(formats.userInfoPage2ndContentFmt);
    const double s = framework::layoutScale(1);
    auto plate = [s] {
        auto p = std::make_shared<platform::Scale9Image>(MainAtlas::texture("user_info_chips_background"),
                                                         platform::Rectangle{16 * s, 16 * s, 88 * s, 48 * s});
        p->setTouchable(false);
        return p;
    };
    chipsPlate_ = plate();
    orvelaPlate_ = plate();
    chipIcon_ = ProfileParts::picture("icon_chip");
    orvelaIcon_ = ProfileParts::picture("icon_orvela");
    chips_ = ProfileParts::label(formats.userInfoPageChipsFmt, "0");
    orvela_ = ProfileParts::label(formats.userInfoPageChipsFmt, "0");
    // Children are drawn in this order, so the touch area lies under the nick and each plate under
    // its icon and amount.
    for (const auto& part : std::initializer_list<platform::DisplayObjectPtr>{
             nickTouchArea_, nick_, viewEditIcon_, uid_, splitLine_, levelLabel_, levelValue_, titleLabel_,
             titleValue_, rankingLabel_, rankingValue_, chipsPlate_, chipIcon_, chips_, orvelaPlate_,
             orvelaIcon_, orvela_}) {
        viewHeader_->addChild(part);
    }
}

void UserInfoPage::buildInfoBox() {
    auto& formats = TextFormatManager::instance();
    infoBox_ = std::make_shared<platform::ScrollContainer>();
    infoBox_->setName("infoBox");
    infoBox_->setVerticalScrollPolicy(platform::ScrollPolicy::On);
    infoBox_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    infoContent_ = std::make_shared<platform::Sprite>();
    infoBox_->addContent(infoContent_);
    // layoutInfoBox() finds the titles by index: 0 to 2 go with the three values, 3 with the best
    // hand, 4 with the achievements and 5 with the gifts. A new title in between would shift them
    // all.
    for (const char* key : {"LOGIN.MAX_CHIPS_TEXT", "LOGIN.MAX_WIN_CHIPS_TEXT", "LOGIN.CARD_WIN_RATE_TEXT",
                            "LOGIN.BEST_CARD_TEXT", "LOGIN.NEWEST_ACHI_TEXT", "LOGIN.NEWEST_GIFT_TEXT"}) {
        infoTitles_.push_back(
            ProfileParts::label(formats.userInfoPageInfoDetailLabelFmt, ProfileParts::text(key)));
        infoContent_->addChild(infoTitles_.back());
    }
    // One line for each of the first four titles; the achievements and gifts have none.
    for (int i = 0; i < 4; ++i) {
        infoLines_.push_back(ProfileParts::picture("panel_blue_h_split_line"));
        infoContent_->addChild(infoLines_.back());
    }
    maxChips_ = ProfileParts::label(formats.userInfoPageInfoDetailContentFmt, "0");
    maxWin_ = ProfileParts::label(formats.userInfoPageInfoDetailContentFmt, "0");
    winRate_ = ProfileParts::label(formats.userInfoPageInfoDetailContentFmt, "0%");
    bestPoker_ = std::make_shared<BestPoker>();
    achievements_ = std::make_shared<platform::Sprite>();
    achievements_->setTouchable(false);
    for (const auto& part : std::initializer_list<platform::DisplayObjectPtr>{maxChips_, maxWin_, winRate_,
                                                                              bestPoker_, achievements_}) {
        infoContent_->addChild(part);
    }
    for (auto& slot : giftSlots_) {
        slot = std::make_shared<platform::Sprite>();
        slot->setScale(0.8);
        slot->setTouchable(false);
        infoContent_->addChild(slot);
    }
}

void UserInfoPage::buildEditHeader() {
    auto& formats = TextFormatManager::instance();
    const double s = framework::layoutScale(1);
    editHeader_ = std::make_shared<platform::Sprite>();
    nickInput_ = std::make_shared<platform::TextInput>();
    nickInput_->setName("nickInput");
    nickInput_->setBackgroundSkin(std::make_shared<platform::Scale9Image>(
        MainAtlas::texture("text_input_background"), platform::Rectangle{12 * s, 12 * s, 36 * s, 16 * s}));
    // The typed nick in the device font, in the nick's colour.
    if (const TextFormatPtr nickFormat = formats.toTextFormat(formats.homePageNickTF)) {
        platform::TextFormat format = toPlatformFormat(*nickFormat);
        format.size = 32 * s;
        nickInput_->setTextFormat(format);
    }
    nickInput_->setPadding(12 * s);  // the nick clear of the field's edge
    editNick_ = ProfileParts::label(formats.homePageNickTF);
    editEditIcon_ = ProfileParts::picture("icon_edit");
    editEditIcon_->setName("nickInputEditIcon");
    // The pencil after the input puts the cursor in it.
    editEditIcon_->setTouchable(true);  // a picture, hit within its bounds
    editEditIcon_->addEventListener(
        platform::Event::TOUCH,
        [this](platform::Event& e) {
            if (nickEditable_ && touchEnded(e, editEditIcon_.get())) {
                nickInput_->setFocus();
            }
        },
        this);
    // The index is the sex code used throughout the page: 0 is sent as "m" and 1 as "f".
    for (std::size_t i = 0; i < sexSelectors_.size(); ++i) {
        auto selector = std::make_shared<SexSelector>();
        selector->setLabel(ProfileParts::text(i == 0 ? "LOGIN.MALE" : "LOGIN.FEMALE"));
        selector->addEventListener(
            SexSelector::CHANGE, [this, i](platform::Event&) { selectSex(static_cast<int>(i)); }, this);
        sexSelectors_[i] = selector;
    }
    confirmButton_ =
        skinButton("button_skin_green_up", "button_skin_green_down", ProfileParts::text("COMMON.CONFIRM"));
    confirmButton_->setName("confirm");
    confirmButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { onSubmit(); }, this);
    backButton_ =
        skinButton("button_skin_grey_up", "button_skin_grey_down", ProfileParts::text("COMMON.RETURN"));
    backButton_->setName("back");
    backButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { onCancel(); }, this);
    for (const auto& part : std::initializer_list<platform::DisplayObjectPtr>{
             nickInput_, editNick_, editEditIcon_, sexSelectors_[0], sexSelectors_[1], confirmButton_,
             backButton_}) {
        editHeader_->addChild(part);
    }
}

void UserInfoPage::buildAvatarGrid() {
    avatarGrid_ = std::make_shared<platform::ScrollContainer>();
    avatarGrid_->setName("avatarGrid");
    avatarGrid_->setVerticalScrollPolicy(platform::ScrollPolicy::On);
    avatarGrid_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);

    uploadTile_ = std::make_shared<platform::Control>();
    uploadTile_->setName("uploadTile");
    uploadUp_ = ProfileParts::picture("ingface_upload_m_up");
    uploadDown_ = ProfileParts::picture("ingface_upload_m_down");
    uploadDown_->setVisible(false);
    uploadUp_->setTouchable(true);  // the pictures take the tile's touches
    uploadDown_->setTouchable(true);
    uploadTile_->addChild(uploadUp_);
    uploadTile_->addChild(uploadDown_);
    // Both pictures share the tile, and the size of the "up" one stands for it when the grid is
    // laid out.
    uploadTile_->setSize(uploadUp_->width(), uploadUp_->height());
    // Shared and captured by the handler, so that one touch keeps its state from event to event.
    auto helper = std::make_shared<TouchHelper>();
    ProfileParts::onTouch(*uploadTile_, [this, helper](platform::TouchEvent& touch) {
        helper->delayCheck(
            touch, uploadTile_.get(),
            [this] {
                uploadUp_->setVisible(false);
                uploadDown_->setVisible(true);
            },
            [this](bool isClick) {
                // Runs for a click and for a touch given up alike, so the tile does not stay in
                // its pressed look.
                uploadUp_->setVisible(true);
                uploadDown_->setVisible(false);
                if (isClick) {
                    onUploadTriggered();
                }
            });
    });

    const auto up = MainAtlas::texture("user_info_head_img_selector_up");
    const auto down = MainAtlas::texture("user_info_head_img_selector_down");
    for (int id = 1; id <= AVATAR_COUNT; ++id) {
        auto tile = std::make_shared<HeadImageSelector>(
            id, ProfileParts::picture("imgface_" + std::to_string(id)), up, down);
        tile->addEventListener(
            HeadImageSelector::CHANGE,
            [this, tile = tile.get()](platform::Event&) {
                // A tile that was just deselected passes 0, which clears the choice.
                selectAvatar(tile->isSelected() ? tile->id() : 0);
            },
            this);
        avatarTiles_.push_back(tile);
        avatarGrid_->addContent(tile);
    }
    // A first guess from the picker alone; onUploadPic() also needs the user's "UPLOAD_PIC" value,
    // and only there is the tile put into the grid.
    uploadAvailable_ = picker_->exists();
}

void UserInfoPage::addWatchers() {
    auto& model = framework::Model::instance();
    // Binds one member of the user record to one handler, so a handler gets that member's value
    // and not the whole record.
    auto watch = [&](const char* field, void (UserInfoPage::*handler)(const Value&)) {
        model.watchProperty(ModelKeys::USER_DATA, field, framework::IModel::Watcher(this, handler));
    };
    watch("nick", &UserInfoPage::onNick);
    watch("uid", &UserInfoPage::onUid);
    watch("level", &UserInfoPage::onLevel);
    watch("title", &UserInfoPage::onTitle);
    watch("rankMoney", &UserInfoPage::onRankMoney);
    watch("money", &UserInfoPage::onMoney);
    watch("orvela", &UserInfoPage::onOrvela);
    watch("sex", &UserInfoPage::onSex);
    watch("s_picture", &UserInfoPage::onPicture);
    watch("UPLOAD_PIC", &UserInfoPage::onUploadPic);
    model.watchData(ModelKeys::USER_DETAIL_INFO,
                    framework::IModel::Watcher(this, &UserInfoPage::onDetailInfo));
}

// [SECTION] USER_DATA watchers

void UserInfoPage::onNick(const Value& v) {
    // One value feeds three widgets: the nick when viewing, the plain nick in the edit header and
    // the input. Whichever applyState() shows, editing starts from the current nick.
    const std::string nick = UserDataUtil::text(v);
    nick_->setText(nick);
    editNick_->setText(nick);
    nickInput_->setText(nick);
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void UserInfoPage::onUid(const Value& v) {
    uid_->setText("UID:" + UserDataUtil::text(v));
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void UserInfoPage::onLevel(const Value& v) {
    const std::string level = UserDataUtil::text(v);
    // A missing level is shown as level 0.
    levelValue_->setText(ProfileParts::text("LOGIN.LEVEL_TEXT", {level.empty() ? "0" : level}));
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void UserInfoPage::onTitle(const Value& v) {
    titleValue_->setText(UserDataUtil::text(v));
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void UserInfoPage::onRankMoney(const Value& v) {
    // ">10000" when missing or when its whole number is above 10000; any other text shows as it stands.
    const std::string rank = UserDataUtil::text(v);
    // A rank of 10001 turns into ">10000". 10000.7 is cut to 10000, which is not above the limit,
    // so its text stays as it came.
    const auto number = amountOf(v);
    rankingValue_->setText(rank.empty() || (number && *number > 10000) ? ">10000" : rank);
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void UserInfoPage::onMoney(const Value& v) {
    // An empty value or one without a leading number shows "0".
    const auto money = UserDataUtil::leadingNumber(v);
    chips_->setText(v.isEmpty() || !money ? "0" : Formatter::formatNumberWithSplit(*money));
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void UserInfoPage::onOrvela(const Value& v) {
    const auto orvela = UserDataUtil::leadingNumber(v);
    orvela_->setText(v.isEmpty() || !orvela ? "0" : Formatter::formatNumberWithSplit(*orvela));
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void UserInfoPage::onSex(const Value&) {
    selectSexFromUser();
}

void UserInfoPage::selectSexFromUser() {
    // Read from the model rather than from a parameter, so that onCancel() can use the same path
    // to undo a pick.
    const Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    const std::string sex = UserDataUtil::text(user["sex"]);
    // Anything but "m" or "f" gives -1: neither entry is selected and onSubmit() leaves the sex
    // out.
    selectSex(sex == "m" ? 0 : sex == "f" ? 1 : -1);
}

void UserInfoPage::onPicture(const Value& v) {
    headImage_->showUserPicture(v);
    selectAvatarFromPicture(v);
}

void UserInfoPage::selectAvatarFromPicture(const Value& picture) {
    const std::string name = UserDataUtil::text(picture);
    // A picture that is not a built-in avatar, such as an uploaded one, counts as 0.
    const int id = UserDataUtil::isBuiltInAvatar(name) ? DecimalText::wholePart(DecimalText::read(name)) : 0;
    // Ids run from 1 to AVATAR_COUNT; a number outside has no tile and would ask for a picture
    // outside the set.
    selectAvatar(id >= 1 && id <= AVATAR_COUNT ? id : 0);
}

void UserInfoPage::onUploadPic(const Value& v) {
    // Two conditions have to hold: the device side offers a picker and the user record carries an
    // upload value.
    const bool offered = picker_->exists() && !UserDataUtil::text(v).empty();
    // The flag alone is not enough. After build() it may already be true while the tile has not
    // been added, and the second test lets the first arriving value add it.
    if (offered != uploadAvailable_ || offered != showsUploadTile()) {
        uploadAvailable_ = offered;
        if (offered) {
            // First child of the grid, matching layoutAvatarGrid(), which places it before the
            // avatars.
            avatarGrid_->content().addChildAt(uploadTile_, 0);
        } else if (uploadTile_->parent()) {
            uploadTile_->removeFromParent();
        }
        invalidate(INVALIDATION_FLAG_LAYOUT);
    }
}

// [SECTION] Details

void UserInfoPage::onDetailInfo(const Value& v) {
    // No details yet: the fields go back to their defaults, so that an earlier user's figures do
    // not stay, and the busy sign covers the box until a later value clears it.
    if (v.isNone()) {
        maxChips_->setText("0");
        maxWin_->setText("0");
        winRate_->setText("0%");
        bestPoker_->clear();
        showAchievements({});
        showGifts({});
        JuhuaAndHintManager::showJuhua(infoBox_.get());
        invalidate(INVALIDATION_FLAG_LAYOUT);
        return;
    }
    // Neither empty nor a record: there is nothing to show, so only the busy sign is taken away
    // and the fields keep what they had.
    if (!v.isRecord()) {
        JuhuaAndHintManager::clear(infoBox_.get());
        return;
    }
    const Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    auto maxMoney = amountOf(v["maxmoney"]);
    // A missing, zero or negative maximum falls back to the user's present money. With "maxmoney"
    // 0 and 5000 in hand, the row shows 5000.
    if ((!maxMoney || *maxMoney <= 0) && user.isRecord()) {
        maxMoney = UserDataUtil::leadingNumber(user["money"]);
    }
    maxChips_->setText(Formatter::formatNumberWithSplit(maxMoney.value_or(0)));
    const auto maxAward = amountOf(v["maxaward"]);
    // Has no fallback of that kind: missing or negative winnings show as 0.
    maxWin_->setText(Formatter::formatNumberWithSplit(maxAward && *maxAward > 0 ? *maxAward : 0));
    const double win = v["win"].asNumber(0);
    const double lose = v["lose"].asNumber(0);
    // The share of games won, in percent: 30 won and 20 lost give 30 / 50 * 100, shown as "60.0%".
    // With no games the division is skipped and the rate is 0.
    const double rate = win + lose != 0 ? win / (win + lose) * 100 : 0;
    char rateText[64];
    // snprintf cuts the text to the buffer, and a rate that is not finite is printed as 0.0.
    std::snprintf(rateText, sizeof rateText, "%.1f%%", std::isfinite(rate) ? rate : 0.0);
    winRate_->setText(rateText);
    bestPoker_->setCardValue(v["bestpoker"].isText() ? v["bestpoker"].asText() : std::string());
    showAchievements(v["achi"]);
    showGifts(v["gift"]);
    JuhuaAndHintManager::clear(infoBox_.get());
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void UserInfoPage::showAchievements(const Value& achi) {
    // Each call builds the strip anew, so pictures from earlier details do not pile up.
    achievements_->removeChildren();
    double x = 0;
    // The limit counts pictures shown, not entries read. An entry without a texture is skipped and
    // takes up neither a place nor any width.
    for (std::size_t i = 0; i < achi.size() && achievements_->numChildren() < MAX_SHOWN; ++i) {
        const std::string name = "glory_" + UserDataUtil::text(achi[i]["id"]);
        platform::TexturePtr texture = MainAtlas::texture(name);
        if (!texture) {
            continue;
        }
        auto image = std::make_shared<platform::Image>(texture, name);
        // achievementPictures() reads this name back.
        image->setName(name);
        image->setX(x);
        x += image->width() + framework::layoutScale(16);
        achievements_->addChild(image);
    }
}

std::vector<std::string> UserInfoPage::achievementPictures() const {
    std::vector<std::string> names;
    for (int i = 0; i < achievements_->numChildren(); ++i) {
        if (const auto* image = dynamic_cast<const platform::Image*>(achievements_->getChildAt(i))) {
            names.push_back(image->name());
        }
    }
    return names;
}

void UserInfoPage::showGifts(const Value& gift) {
    for (auto& slot : giftSlots_) {
        // Slots beyond the end of the new list are reached only by this loop; the next one stops
        // at the shorter of list and slots.
        GiftLoader::loadAndSetGift(*slot, "");
    }
    for (std::size_t i = 0; i < gift.size() && i < giftSlots_.size(); ++i) {
        GiftLoader::loadAndSetGift(*giftSlots_[i], UserDataUtil::text(gift[i]["id"]));
    }
}

// [SECTION] Editing

void UserInfoPage::selectSex(int index) {
    // Runs for a tap and for a value from the model. It sets both entries, which makes the choice
    // exclusive: each entry by itself only knows how to become selected.
    selectedSex_ = index;
    for (std::size_t i = 0; i < sexSelectors_.size(); ++i) {
        sexSelectors_[i]->setSelected(static_cast<int>(i) == index);
    }
    // An unknown sex (-1) is treated like male here, though no entry is ticked.
    headImage_->setIsMale(index != 1);
}

void UserInfoPage::selectAvatar(int id) {
    // The choice is kept as an id, with 0 for none; no tile has that id, so 0 deselects them all
    // and removes the picture being tried on.
    selectedAvatar_ = id;
    for (const auto& tile : avatarTiles_) {
        tile->setSelected(tile->id() == id);
    }
    headImage_->setEditingImage(id > 0 ? ProfileParts::picture("imgface_" + std::to_string(id)) : nullptr);
}

void UserInfoPage::onSubmit() {
    // Only marks the state; the edit header and its texts are still there to be read below.
    setEditing(false);
    Value data = Value::record({{"nick", nickInput_->text()}});
    // Only what was chosen goes into the record. With female and avatar 3 it holds the nick, "sex"
    // as "f" and "img" as the text "3".
    if (selectedSex_ >= 0) {
        data.set("sex", selectedSex_ == 0 ? "m" : "f");
    }
    if (selectedAvatar_ > 0) {
        data.set("img", std::to_string(selectedAvatar_));
    }
    raise(CommandEventNames::MODIFY_USER_INFO, data);
}

void UserInfoPage::onCancel() {
    if (headImageEditable_) {
        // The picks are kept outside the widgets shown, so leaving the edit does not drop them;
        // without this a later submit would send them.
        selectSexFromUser();
        selectAvatarFromPicture(framework::Model::instance().getData(ModelKeys::USER_DATA)["s_picture"]);
    }
    setEditing(false);
}

void UserInfoPage::onUploadTriggered() {
    SoundManager::playButtonClickSound();
    // Both answers are needed before the picker is opened; otherwise the tap ends with its sound.
    if (!picker_->isSupported() || !picker_->isImagePickerAvailable()) {
        return;
    }
    // Stays null when there is no running application or the snapshot fails, and the pick goes
    // ahead with it all the same.
    std::shared_ptr<platform::PixelBuffer> still;
    if (auto* app = platform::Application::current()) {
        if (auto snapshot = platform::Snapshot::ofStage(*app)) {
            still = std::make_shared<platform::PixelBuffer>(std::move(*snapshot));
        }
    }
    picker_->pick(std::move(still),
                  [this](std::shared_ptr<platform::PixelBuffer> picked, std::vector<std::uint8_t> jpeg) {
                      onPicked(std::move(picked), std::move(jpeg));
                  });
}

void UserInfoPage::onPicked(std::shared_ptr<platform::PixelBuffer> picked, std::vector<std::uint8_t> jpeg) {
    // Nothing picked in either form is taken as a cancel: a tip says so and the page stays in
    // editing.
    if (!picked && jpeg.empty()) {
        raise(UIEventNames::SHOW_TOP_TIP, ProfileParts::text("LOGIN.HEAD_IMG_UPLOAD_CANCELED"));
        return;
    }
    raise(UIEventNames::SHOW_TOP_TIP, ProfileParts::text("LOGIN.HEAD_IMG_UPLOADING"));
    setEditing(false);
    auto task = std::make_shared<ImageUploadTask>(std::move(picked), std::move(jpeg));
    // The task starts two frames later, after the uploading tip and the switch back to viewing
    // have been requested. The page owns the delayed call, while the lambda's shared pointer keeps
    // the task alive until then.
    framework::TaskExecutor::instance().callLater(
        framework::FrameCallback(this, [task] { framework::TaskExecutor::instance().addTask(task); }), 2);
}

// [SECTION] State and layout

void UserInfoPage::applyState() {
    headImage_->setEditable(headImageEditable_);
    if (!headImageEditable_) {
        headImage_->setDisplayCorner(false);
    }
    // Comes before the header is chosen, since an edit with nothing to edit would show a form
    // without use.
    if (editing_ && !headImageEditable_ && !nickEditable_) {
        editing_ = false;
    }
    headerArea_->removeChildren();
    headerArea_->addChild(editing_ ? editHeader_ : viewHeader_);
    // Editing the nick alone swaps only the header; the details stay below it. The avatars need
    // the right to change the picture too.
    const bool grid = editing_ && headImageEditable_;
    headImage_->setEditing(grid);
    // Has to be read before removeChildren() takes the grid off. The grid is scrolled to the top
    // only when it newly appears, so a state change during the edit keeps the user's place.
    const bool gridWasShown = avatarGrid_->parent() != nullptr;
    contentArea_->removeChildren();
    // Added first so that it lies beneath the content.
    contentArea_->addChild(contentBackground_);
    if (grid) {
        contentArea_->addChild(avatarGrid_);
        if (!gridWasShown) {
            avatarGrid_->scrollToPosition(0, 0);
        }
    } else {
        contentArea_->addChild(infoBox_);
    }
    // The input and the plain nick share one place, and exactly one of them is visible.
    nickInput_->setVisible(nickEditable_);
    editNick_->setVisible(!nickEditable_);
    viewEditIcon_->setVisible(nickEditable_);
    editEditIcon_->setVisible(nickEditable_);
    orvelaPlate_->setVisible(orvelaSupported_);
    orvelaIcon_->setVisible(orvelaSupported_);
    orvela_->setVisible(orvelaSupported_);
    stateDirty_ = false;
}

void UserInfoPage::draw() {
    Panel::draw();
    if (!built_) {
        return;
    }
    // Before the layout, which relies on the right content being attached and on texts shown in
    // the new state.
    if (stateDirty_) {
        applyState();
    }
    const double s = framework::layoutScale(1);
    headImage_->setPosition(24 * s, 20 * s);
    headerArea_->setPosition(152 * s, 16 * s);
    contentArea_->setPosition(24 * s, 148 * s);
    layoutHeader();
    layoutInfoBox();
    layoutAvatarGrid();
}

void UserInfoPage::layoutHeader() {
    const double s = framework::layoutScale(1);
    // What is left of the page beside the picture: 152 before the header and 24 after it, so 464
    // on a page 640 wide at a scale of 1.
    const double w = width() - 152 * s - 24 * s;
    // View header: nick, edit icon and uid on the first line, the split line, the three label pairs, the
    // balance plates.
    nick_->validate();
    nick_->setPosition(0, 0);
    viewEditIcon_->setPosition(nick_->width() + 8 * s, (nick_->height() - viewEditIcon_->height()) / 2);
    uid_->validate();
    // The pencil sits 8 after the nick and the uid 8 after the pencil, hence its width plus 16.
    // Without the pencil the uid simply keeps 16 from the nick.
    const double uidX = nick_->width() + (nickEditable_ ? viewEditIcon_->width() + 16 * s : 16 * s);
    uid_->setPosition(uidX, nick_->height() - uid_->height());
    nickTouchArea_->setVisible(nickEditable_);
    // A pencil taller than the nick is centred to a negative y, and the area has to start there. A
    // nick 30 high and a pencil 40 high put the pencil at -5; the area then runs from -5 to 35 and
    // is 40 high.
    nickTouchArea_->setPosition(0, std::min(0.0, viewEditIcon_->y()));
    nickTouchArea_->setWidth(std::max(1.0, viewEditIcon_->x() + viewEditIcon_->width()));
    nickTouchArea_->setHeight(std::max(
        1.0, std::max(nick_->height(), viewEditIcon_->y() + viewEditIcon_->height()) - nickTouchArea_->y()));
    splitLine_->setPosition(0, 44 * s);
    splitLine_->setWidth(std::max(0.0, w));
    double x = 0;
    for (const auto& [title, value] :
         {std::pair{levelLabel_, levelValue_}, std::pair{titleLabel_, titleValue_},
          std::pair{rankingLabel_, rankingValue_}}) {
        title->validate();
        value->validate();
        title->setPosition(x, 54 * s);
        value->setPosition(x + title->width() + 4 * s, 54 * s);
        // Each pair starts 24 after the end of the one before, so longer values push the later
        // pairs to the right.
        x = value->x() + value->width() + 24 * s;
    }
    auto layoutPlate = [s](platform::Scale9Image& plate, platform::Image& icon, platform::Label& amount,
                           double px) {
        amount.validate();
        // Set before the width is read below, which then includes it. The scale is absolute, so
        // repeated layouts do not shrink the icon further.
        icon.setScale(28.0 / 44);
        // The 24 are the free spaces in a row: 6 before the icon, 8 between icon and amount, and
        // 10 after the amount.
        const double plateW = icon.width() + amount.width() + 24 * s;
        plate.setSize(plateW, 36 * s);
        plate.setPosition(px, 86 * s);
        icon.setPosition(px + 6 * s, 86 * s + (36 * s - icon.height()) / 2);
        amount.setPosition(icon.x() + icon.width() + 8 * s, 86 * s + (36 * s - amount.height()) / 2);
        return plateW;
    };
    const double chipsW = layoutPlate(*chipsPlate_, *chipIcon_, *chips_, 0);
    // Follows the end of the first plate, whose width depends on its amount. It is placed even
    // when hidden, so showing it later needs no special case.
    layoutPlate(*orvelaPlate_, *orvelaIcon_, *orvela_, chipsW + 16 * s);

    // Edit header: the nick input (or the plain nick) with its icon, the sex choice under it, confirm and
    // back one above the other at the right end.
    confirmButton_->validate();
    backButton_->validate();
    // Both buttons start at the same x, and the wider one ends at the right edge.
    const double buttonW = std::max(confirmButton_->width(), backButton_->width());
    confirmButton_->setPosition(w - buttonW, 0);
    backButton_->setPosition(w - buttonW, confirmButton_->height() + 12 * s);
    // The input takes what the buttons, the pencil and the gaps leave, but at least 80. With w
    // 464, buttons of 120 and a pencil of 32 it gets 464 - 120 - 24 - 32 - 8 = 280.
    const double inputW = std::max(80 * s, w - buttonW - 24 * s - editEditIcon_->width() - 8 * s);
    nickInput_->setSize(inputW, 52 * s);
    editNick_->validate();
    editNick_->setPosition(0, (52 * s - editNick_->height()) / 2);
    editEditIcon_->setPosition(inputW + 8 * s, (52 * s - editEditIcon_->height()) / 2);
    sexSelectors_[0]->validate();
    sexSelectors_[0]->setPosition(0, 76 * s);
    sexSelectors_[1]->validate();
    sexSelectors_[1]->setPosition(sexSelectors_[0]->width() + 48 * s, 76 * s);
}

void UserInfoPage::layoutInfoBox() {
    const double s = framework::layoutScale(1);
    const double w = width() - 48 * s;
    // The content starts at 148 and keeps 16 free below; on a very low page it stays 60 high
    // instead of turning negative.
    const double h = std::max(60 * s, height() - 148 * s - 16 * s);
    infoBox_->setSize(w, h);
    contentBackground_->setSize(w, h);
    // The width between side margins of 24 each, so a value placed at 24 + inner less its own
    // width ends 24 before the right edge.
    const double inner = w - 48 * s;
    const double cardH = framework::layoutScale(108) * BestPoker::CARD_SCALE;
    // Three value rows, then the best-hand row tall enough for its cards.
    const std::array<double, 4> rowHeights = {48 * s, 48 * s, 48 * s, cardH + 16 * s};
    std::array<std::shared_ptr<platform::Label>, 3> values = {maxChips_, maxWin_, winRate_};
    double y = 0;
    // Indexes 0 to 2 have a text value; index 3 runs past the values and takes the branch for the
    // cards.
    for (std::size_t i = 0; i < rowHeights.size(); ++i) {
        const double rowH = rowHeights[i];
        infoTitles_[i]->validate();
        infoTitles_[i]->setPosition(24 * s, y + (rowH - infoTitles_[i]->height()) / 2);
        infoLines_[i]->setPosition(16 * s, y + rowH - 1 * s);
        infoLines_[i]->setWidth(w - 32 * s);
        if (i < values.size()) {
            values[i]->validate();
            values[i]->setPosition(24 * s + inner - values[i]->width(), y + (rowH - values[i]->height()) / 2);
        } else {
            // Five overlapping cards: four steps of CARD_GAP and then the full width of the last
            // card.
            const double cardsW = framework::layoutScale(BestPoker::CARD_GAP) * 4 +
                                  framework::layoutScale(80) * BestPoker::CARD_SCALE;
            bestPoker_->setPosition(24 * s + inner - cardsW, y + (rowH - cardH) / 2);
        }
        y += rowH;
    }
    // The newest achievements at the left, the gifts from the middle on (or after the first title).
    const double top = y + 8 * s;
    infoTitles_[4]->validate();
    infoTitles_[5]->validate();
    infoTitles_[4]->setPosition(24 * s, top);
    // The gifts start at the middle unless the achievements title reaches further: with w 592 that
    // is 296, but a title ending at 300 moves them to 324.
    const double giftX = std::max(w / 2, infoTitles_[4]->x() + infoTitles_[4]->width() + 24 * s);
    infoTitles_[5]->setPosition(giftX, top);
    achievements_->setPosition(24 * s, top + infoTitles_[4]->height() + 8 * s);
    for (std::size_t i = 0; i < giftSlots_.size(); ++i) {
        giftSlots_[i]->setPosition(giftX + static_cast<double>(i) * 96 * s, achievements_->y());
    }
}

void UserInfoPage::layoutAvatarGrid() {
    const double s = framework::layoutScale(1);
    const double w = width() - 48 * s;
    // Must match layoutInfoBox(), which sizes the background that both contents share.
    const double h = std::max(60 * s, height() - 148 * s - 16 * s);
    avatarGrid_->setSize(w, h);
    const double gap = 16 * s;
    double x = gap;
    double y = gap;
    double rowH = 0;
    auto place = [&](platform::DisplayObject& tile) {
        // Starts a new row when the tile would cross the right margin. The second test lets a tile
        // wider than the row stay first in its row instead of leaving an empty one. With w 500 and
        // tiles of 100 they stand at 16, 132, 248 and 364; the fifth would end at 580, past 484,
        // and wraps.
        if (x + tile.width() > w - gap && x > gap) {
            x = gap;
            y += rowH + gap;
            rowH = 0;
        }
        tile.setPosition(x, y);
        x += tile.width() + gap;
        // The tallest tile of a row decides where the next row begins.
        rowH = std::max(rowH, tile.height());
    };
    // An absent tile must not take up the first place.
    if (showsUploadTile()) {
        place(*uploadTile_);
    }
    for (const auto& tile : avatarTiles_) {
        place(*tile);
    }
}

}  // namespace game
