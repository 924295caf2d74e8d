/*
 * Builds the match hall's view tree once, then drives it from two sides: taps and navigator
 * transitions raise bus requests or screen moves, and model watchers turn published values back
 * into what is shown. The middle views are built ahead and swapped by adding and removing them, so
 * being a child of the screen is the only record of which are visible. Listeners fall into two
 * groups told apart by owner: those keyed by the screen last as long as it does, and those keyed
 * by the counter's address last for one stay on the stage.
 */
#include "game/screens/MatchHallScreen.h"

#include <cmath>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/util/Layout.h"
#include "game/data/room/TableUserData.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/ScreenMoveLater.h"
#include "game/screens/ScreenNames.h"
#include "game/screens/ScreenNavEventNames.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/common/GameBackground.h"
#include "game/screens/component/common/HeaderSmallButton.h"
#include "game/screens/component/common/Juhua.h"
#include "game/screens/component/common/PhotoLoader.h"
#include "game/screens/component/common/UIControl.h"
#include "game/screens/component/matchHall/Knockout.h"
#include "game/screens/component/matchHall/MatchHallParts.h"
#include "game/screens/component/matchHall/MatchTabBar.h"
#include "game/util/DecimalText.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "game/util/UserDataUtil.h"
#include "platform/app/Application.h"
#include "platform/app/Keys.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale9Image.h"
#include "platform/ui/ScreenNavigator.h"

namespace game {

using framework::layoutScale;
using framework::Model;
using framework::Value;

namespace {

// A key without a text gives an empty string, so callers can set or join the result unchecked.
std::string text(const std::string& key) {
    return framework::Localization::getText(key).value_or("");
}

// Without a context the event is dropped silently; callers get no sign of it.
void raiseOnBus(const std::string& name, Value data = {}) {
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->dispatchEventWith(name, false, std::move(data));
    }
}

// Folds "no number" into 0, which suits the user record's fields. onMoney() has to tell the two
// apart, so it reads the optional itself.
double numberOf(const Value& value) {
    return UserDataUtil::leadingNumber(value).value_or(0);
}

int intOf(const Value& value) {
    return DecimalText::wholePart(numberOf(value));
}

std::shared_ptr<HeaderSmallButton> headerButton(const char* up, const char* down) {
    return std::make_shared<HeaderSmallButton>(MainAtlas::texture(up), MainAtlas::texture(down));
}

double stageWidth() {
    return framework::RuntimeInfo::currentStageWidth();
}

double stageHeight() {
    return framework::RuntimeInfo::currentStageHeight();
}

}  // namespace

MatchHallScreen::MatchHallScreen() {
    setName(ScreenNames::MATCH_HALL);
    // onAddedToStage() uses the buttons and the tab bar without null checks, so initialize() must
    // have built them by the time this listener runs.
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onAddedToStage(); }, this);
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event&) { onRemovedFromStage(); }, this);
}

MatchHallScreen::~MatchHallScreen() {
    framework::detachOwner(this);
    // The navigator and the application are not owned by the screen, yet hold lambdas over a raw
    // this. Their entries must go here, or the next transition or key press would run on a
    // destroyed object.
    if (const auto& navigator = framework::FrameworkGlobal::screenNavigator()) {
        navigator->removeEventListenersOf(this);
    }
    if (platform::Application* app = platform::Application::current()) {
        app->removeEventListenersOf(this);
    }
}

bool MatchHallScreen::isShown(const platform::DisplayObject* view) const {
    // Null counts as not shown, and only a direct child qualifies. That fits the middle views,
    // because show() adds them straight to the screen.
    return view && view->parent() == this;
}

// ---- building ---------------------------------------------------------------------------------------

void MatchHallScreen::initialize() {
    background_ = std::make_shared<GameBackground>();
    addChild(background_);
    buildHeader();
    buildBottomRow();
    buildMiddle();
    // Comes last because the handlers use the labels, the photo, the spinner and the knockout view
    // without null checks.
    addWatchers();
    if (platform::Application* app = platform::Application::current()) {
        app->addEventListener(
            platform::Event::KEY_DOWN,
            [this](platform::Event& e) {
                // The pointer form of any_cast gives null instead of throwing when the event
                // carries other data, and the test below relies on that.
                const auto* key = std::any_cast<platform::KeyEventData>(&e.data());
                const auto& navigator = framework::FrameworkGlobal::screenNavigator();
                // This listener sits on the application and stays while other screens are up, so
                // it has to check for itself that this screen is active and no slide is running.
                if (key && key->key == platform::KeyCode::Back && stage() && navigator &&
                    navigator->activeScreen() == this && !navigator->isTransitionActive()) {
                    e.stopImmediatePropagation();  // consumed: the screen shown next must not take it too
                    onBackKey();
                }
            },
            this);
    }
}

void MatchHallScreen::buildHeader() {
    const double W = stageWidth();
    const double inset = layoutScale(HEADER_INSET);
    returnButton_ = headerButton("common-return-icon-up", "common-return-icon-down");
    returnButton_->setName("returnButton");
    refreshButton_ = headerButton("common-refresh-icon-up", "common-refresh-icon-down");
    refreshButton_->setName("refreshButton");
    addChild(returnButton_);
    addChild(refreshButton_);
    // The right-hand position below subtracts the refresh button's width, so layout has to be
    // settled first.
    returnButton_->validate();
    refreshButton_->validate();
    returnButton_->setX(inset);
    refreshButton_->setX(W - inset - refreshButton_->width());

    titlePlate_ = MatchHallParts::picture("hall-title-icon", TITLE_WIDTH, TITLE_HEIGHT);
    titlePlate_->setX(std::round((W - titlePlate_->width()) / 2));
    addChild(titlePlate_);
    title_ = MatchHallParts::titleLabel(MatchHallParts::TITLE_FONT_SIZE);
    title_->setName("title");
    title_->setText(text("HALL.MATCH_HALL_TITLE"));
    addChild(title_);
    title_->validate();
    // The title is centred on the plate. With a plate 176 wide at x 392 and a title 100 wide, x is
    // 392 + 38 = 430. The plate's y is left out of the second sum, so moving the plate down would
    // leave the title behind.
    title_->setPosition(std::round(titlePlate_->x() + (titlePlate_->width() - title_->width()) / 2),
                        std::round((titlePlate_->height() - title_->height()) / 2));
}

void MatchHallScreen::buildBottomRow() {
    const double W = stageWidth();
    const double H = stageHeight();
    // Rounding down once and giving the tab bar the remainder makes card and bar meet exactly: a
    // stage 961 wide gives 240 for the card and 721 for the bar.
    const double quarter = std::floor(W / 4);
    tabBar_ = std::make_shared<MatchTabBar>();
    tabBar_->setX(quarter);
    tabBar_->setWidth(W - quarter);
    addChild(tabBar_);
    // The bar's height decides the height of the whole row, including the card and the bar's own
    // y, so it is laid out before anything is placed.
    tabBar_->validate();
    const double rowHeight = tabBar_->barHeight();
    tabBar_->setY(H - rowHeight);

    ownCard_ = std::make_shared<platform::Sprite>();
    ownCard_->setName("ownCard");
    ownCard_->setY(H - rowHeight);
    ownCardButton_ = std::make_shared<DynamicHitAreaButton>(MatchHallParts::nineSlice("right-btn-up"),
                                                            MatchHallParts::nineSlice("right-btn-down"));
    ownCardButton_->setName("ownCardButton");
    ownCardButton_->setSize(quarter, rowHeight);
    ownCardButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { onOwnCard(); }, this);
    ownCard_->addChild(ownCardButton_);

    const double frame = layoutScale(PHOTO_FRAME_SIZE);
    const double photo = layoutScale(PHOTO_SIZE);
    photoFrame_ = MatchHallParts::picture("match-photo-frame", PHOTO_FRAME_SIZE, PHOTO_FRAME_SIZE);
    // From here on positions are relative to ownCard_, whose own y already puts it at the bottom
    // of the stage.
    photoFrame_->setPosition(layoutScale(PHOTO_INSET), std::round((rowHeight - frame) / 2));
    photo_ = std::make_shared<PhotoLoader>(static_cast<int>(photo), static_cast<int>(photo));
    // Lets a tap on the picture through to the card button beneath it.
    photo_->setTouchable(false);
    // Centres the photo in its frame. At scale 1 the margin is (54 - 50) / 2 = 2, so x is 8 + 2 =
    // 10.
    photo_->setPosition(photoFrame_->x() + std::round((frame - photo) / 2),
                        photoFrame_->y() + std::round((frame - photo) / 2));
    // The photo goes in before the frame so that the frame is drawn over its edges.
    ownCard_->addChild(photo_);
    ownCard_->addChild(photoFrame_);

    TextFormatManager& formats = TextFormatManager::instance();
    nameLabel_ = MatchHallParts::label(formats.matchHallUserNameTextFormat);
    nameLabel_->setName("nameLabel");
    chipLabel_ = MatchHallParts::label(formats.matchHallUserChipTextFormat);
    chipLabel_->setName("chipLabel");
    // The margin covers the text's left offset plus a gap on the right. A card 240 wide at scale 1
    // gives 240 - 90 = 150, so the text runs from 82 to 232 and stops 8 short of the edge.
    const double labelWidth = quarter - layoutScale(CARD_TEXT_MARGIN);
    labelWidth_ = labelWidth;
    for (const auto& label : {nameLabel_, chipLabel_}) {
        // Only x and width are fixed here. The y depends on the text heights and is set by
        // layoutOwnCard() when a name or an amount arrives.
        label->setX(layoutScale(CARD_TEXT_X));
        label->setWidth(labelWidth);
        ownCard_->addChild(label);
    }
    addChild(ownCard_);
}

void MatchHallScreen::buildMiddle() {
    const double W = stageWidth();
    const double H = stageHeight();
    juhua_ = std::make_shared<Juhua>(MainAtlas::texture("loading-skin"));
    juhua_->setName("spinner");
    juhua_->setPosition(std::round(W / 2), std::round(H / 2));
    notFoundTip_ = MatchHallParts::label(TextFormatManager::instance().matchHallCannotFindMatchTextFormat);
    notFoundTip_->setName("notFoundTip");
    notFoundTip_->setText(text("HALL.CAN_NOT_FIND_MATCH"));
    // The tip joins the display list just long enough to be measured for centring, and comes off
    // again until onMatchData() needs it. The spinner and the knockout view are built without
    // being added at all.
    addChild(notFoundTip_);
    notFoundTip_->validate();
    notFoundTip_->setPosition(std::round((W - notFoundTip_->width()) / 2),
                              std::round((H - notFoundTip_->height()) / 2));
    removeChild(notFoundTip_.get());
    knockout_ = std::make_shared<Knockout>();
    knockout_->setSize(W, H);
}

void MatchHallScreen::addWatchers() {
    Model& model = Model::instance();
    // Leaving the stage does not take these watchers off, so the card keeps following the model
    // while another screen is up.
    model.watchData(ModelKeys::MATCH_HALL_IS_LOADING, {this, &MatchHallScreen::onLoading});
    model.watchData(ModelKeys::MATCH_HALL_CURRENT_MATCH_DATA, {this, &MatchHallScreen::onMatchData});
    model.watchProperty(ModelKeys::USER_DATA, "nick", {this, &MatchHallScreen::onNick});
    model.watchProperty(ModelKeys::USER_DATA, "money", {this, &MatchHallScreen::onMoney});
    model.watchProperty(ModelKeys::USER_DATA, "s_picture", {this, &MatchHallScreen::onPicture});
}

// ---- stage and navigator ----------------------------------------------------------------------------

void MatchHallScreen::onAddedToStage() {
    ++appearanceCount_;
    // The counter's address serves as a second owner key. It lets onRemovedFromStage() drop
    // exactly these listeners and keep the ones registered under this; without that removal each
    // arrival would add another set and one tap would act several times.
    returnButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { onReturn(); }, &appearanceCount_);
    refreshButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { refresh(); }, &appearanceCount_);
    tabBar_->addEventListener(
        CommonTabBar::TAB_CHANGE, [this](platform::Event&) { onTabChange(); }, &appearanceCount_);
    // The hooks below survive leaving the stage, so they are added on the first arrival only.
    if (navigatorHooked_) {
        return;
    }
    navigatorHooked_ = true;
    if (const auto& navigator = framework::FrameworkGlobal::screenNavigator()) {
        navigator->addEventListener(
            platform::ScreenNavigator::TRANSITION_START, [this](platform::Event&) { onTransitionStart(); },
            this);
        navigator->addEventListener(
            platform::ScreenNavigator::TRANSITION_COMPLETE,
            [this](platform::Event&) { onTransitionComplete(); }, this);
    }
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->addEventListener(CommandEventNames::MATCH_HALL_ENTER_ROOM,
                              {this, &MatchHallScreen::onEnterRoom});
    }
}

void MatchHallScreen::onRemovedFromStage() {
    // The casts bring the different pointer types to one base for the list. The null test covers a
    // removal before the views were built.
    for (platform::DisplayObject* source : {static_cast<platform::DisplayObject*>(returnButton_.get()),
                                            static_cast<platform::DisplayObject*>(refreshButton_.get()),
                                            static_cast<platform::DisplayObject*>(tabBar_.get())}) {
        if (source) {
            source->removeEventListenersOf(&appearanceCount_);
        }
    }
}

void MatchHallScreen::onTransitionStart() {
    // Runs for a slide in either direction, so the middle is emptied both on the way in and on the
    // way out.
    clearMiddle();
}

void MatchHallScreen::onTransitionComplete() {
    const auto& navigator = framework::FrameworkGlobal::screenNavigator();
    // The navigator reports the end of transitions between other screens too.
    if (!navigator || navigator->activeScreenID() != ScreenNames::MATCH_HALL) {
        return;
    }
    // The count was raised when the screen came on the stage, which is before the slide ends, so
    // the first visit reads 1 here and not 0.
    if (appearanceCount_ <= 1) {
        tabBar_->selectDefaultTab();
    } else {
        refresh();
    }
}

void MatchHallScreen::onBackKey() {
    // One press does one thing: if a popup was closed, the screen stays.
    if (UIControl::instance().removeTopPopup()) {
        return;
    }
    onReturn();
}

// ---- actions ----------------------------------------------------------------------------------------

void MatchHallScreen::show(const std::shared_ptr<platform::DisplayObject>& view) {
    // Publishing the same state twice leaves a view that is already up where it is.
    if (view && !isShown(view.get())) {
        addChild(view);
    }
}

void MatchHallScreen::remove(const std::shared_ptr<platform::DisplayObject>& view) {
    if (isShown(view.get())) {
        removeChild(view.get());
    }
}

void MatchHallScreen::clearMiddle() {
    remove(knockout_);
    remove(juhua_);
    remove(notFoundTip_);
}

void MatchHallScreen::onTabChange() {
    // Clearing must precede the event. A listener that publishes at once shows its result through
    // the watchers, and clearing afterwards would take that off again.
    clearMiddle();
    raiseOnBus(CommandEventNames::MATCH_HALL_TAB_CHANGE, tabBar_->selectedTabIndex());
}

void MatchHallScreen::refresh() {
    // Leaves the spinner alone, unlike clearMiddle(): here only the loading flag in the model
    // decides about it, so a refresh during a load does not hide it.
    remove(knockout_);
    remove(notFoundTip_);
    raiseOnBus(CommandEventNames::MATCH_HALL_REFRESH, tabBar_->selectedTabIndex());
}

void MatchHallScreen::onReturn() {
    clearMiddle();
    raiseScreenMoveNextFrame(*this, ScreenNavEventNames::MATCH_HALL_2_MAIN_PAGE);
}

void MatchHallScreen::onOwnCard() {
    // The details are read from the model on each tap, so they are as fresh as the user data.
    const Value user = Model::instance().getData(ModelKeys::USER_DATA);
    auto record = std::make_shared<TableUserData>();
    record->uid = intOf(user["uid"]);
    record->totalChips = numberOf(user["money"]);
    record->exp = intOf(user["experience"]);
    record->vip = intOf(user["vip"]);
    record->name = UserDataUtil::text(user["nick"]);
    record->gender = UserDataUtil::text(user["sex"]);
    record->photoUrl = UserDataUtil::text(user["s_picture"]);
    record->winRound = intOf(user["win"]);
    record->loseRound = intOf(user["lose"]);
    // An empty home town is not copied, so the record keeps whatever its constructor put there.
    if (const std::string homeTown = UserDataUtil::text(user["hometownname"]); !homeTown.empty()) {
        record->homeTown = homeTown;
    }
    record->giftId = intOf(user["user_gift"]);
    // The event takes over this method's reference; record is empty afterwards.
    raiseOnBus(UIEventNames::SHOW_USER_INFO, Value(std::move(record)));
}

void MatchHallScreen::onEnterRoom(const framework::BusEvent& e) {
    clearMiddle();
    // The login request goes out before the move, which waits a frame. The event's data passes on
    // unchanged as roomInfo; the normal hall sends the same command with enterFrom 2.
    raiseOnBus(CommandEventNames::PREPARE_LOGIN_ROOM,
               Value::record({{"playNow", false}, {"enterFrom", 3}, {"roomInfo", e.data}}));
    raiseScreenMoveNextFrame(*this, ScreenNavEventNames::MATCH_HALL_2_GAME_ROOM);
}

// ---- watchers ---------------------------------------------------------------------------------------

void MatchHallScreen::onLoading(const Value& value) {
    if (value.asFlag()) {
        show(juhua_);
    } else {
        remove(juhua_);
    }
}

void MatchHallScreen::onMatchData(const Value& value) {
    // Anything but a record, such as a cleared value, leaves the middle as it is.
    if (!value.isRecord()) {
        return;
    }
    // A record without a usable tab reads as -1 and lands in the default case, which shows the
    // tip. Tab 0 gets its data before it is shown; tabs 1 and 2 change nothing.
    switch (value["tab"].asInteger(-1)) {
        case 0:
            knockout_->setData(value["data"]);
            show(knockout_);
            return;
        case 1:
        case 2:
            return;
        default:
            show(notFoundTip_);
            return;
    }
}

void MatchHallScreen::onNick(const Value& value) {
    // Names are fitted to slightly less than the label: 150 - 4 = 146 at scale 1. The cast drops
    // fractions, so the limit never rounds up past the space available.
    const int width = static_cast<int>(labelWidth_ - layoutScale(NAME_FIT_MARGIN));
    Formatter::spliceSingleLineLongString(UserDataUtil::text(value), width, *nameLabel_, "left");
    layoutOwnCard();
}

void MatchHallScreen::layoutOwnCard() {
    // The texts may just have changed, so both heights are settled before they are read.
    nameLabel_->validate();
    chipLabel_->validate();
    // Three equal gaps: above, between and below the two lines.
    const double rowHeight = ownCardButton_->height();
    // A row of 72 with two lines of 24 gives a gap of 8, putting the lines at 8 and 40 and leaving
    // 8 below. Lines too tall for the row give 0 and stack from the top edge instead of starting
    // above it.
    const double gap = std::max(0.0, (rowHeight - nameLabel_->height() - chipLabel_->height()) / 3);
    nameLabel_->setY(std::round(gap));
    chipLabel_->setY(std::round(2 * gap + nameLabel_->height()));
}

void MatchHallScreen::onMoney(const Value& value) {
    const auto money = UserDataUtil::leadingNumber(value);
    // A missing amount is passed on as NaN, not as 0, so the formatter can tell it from an empty
    // purse.
    chipLabel_->setText(text("COMMON.CURRENCY_LABEL") +
                        Formatter::formatBigNumber(money ? *money : std::nan("")));
    layoutOwnCard();
}

void MatchHallScreen::onPicture(const Value& value) {
    const std::string picture = UserDataUtil::text(value);
    // Default data replaces the previous picture's, which would otherwise remain set.
    if (picture.empty()) {
        photo_->setData(PhotoLoader::Data{});
        return;
    }
    // Text that reads as a number picks a face from the atlas: "3" becomes imgface_3. This test
    // has to come before the last case, which takes all other text as an address.
    if (!std::isnan(DecimalText::read(picture))) {
        photo_->setData(MainAtlas::texture("imgface_" + picture));
        return;
    }
    auto url = std::make_shared<PhotoLoader::UrlData>();
    // The watcher delivers only the picture, so the uid is fetched from the full user record.
    url->uid = intOf(Model::instance().getData(ModelKeys::USER_DATA)["uid"]);
    url->url = picture;
    photo_->setData(url);
}

}  // namespace game
