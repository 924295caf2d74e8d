/*
 * Runs a countdown box that pays a reward when its time is up. The remaining time, the finished
 * flag and the seated flag are its state; setters change them, and redraw() derives the picture,
 * the label's visibility and the timer from them. Coming on the stage asks the server for the
 * state and watches the player's seat. Ticks lower the time to 0, a tap then claims, and the
 * claim's reply brings the next round's time and reward or ends the box. The server's figures
 * replace the local count when a valid reply carries them.
 */
#include "game/screens/component/room/TreasureBox.h"

#include <cmath>
#include <cstdlib>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "framework/util/NumberText.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/room/SparkStar.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "game/util/Utils.h"
#include "platform/app/Application.h"
#include "platform/display/Quad.h"
#include "platform/ui/Label.h"

namespace game {

namespace {

constexpr const char* SEAT_KEY = ModelKeys::USER_SELF_SEAT_ID;
constexpr const char* NORMAL_PICTURE = "treasure-box-normal";
constexpr const char* READY_PICTURE = "treasure-box-reward";
constexpr const char* FINISHED_PICTURE = "treasure-box-finished";
// The stars of the ready look, in design units inside the box.
constexpr double STAR_PLACES[3][2] = {{8, 36}, {16, 20}, {40, 28}};

// A reply field as a number: a JSON number, or a text that reads as a number to its end; NaN otherwise.
double numberOf(const framework::Value& reply, const char* field) {
    const framework::Value& value = reply[field];
    if (value.isNumber()) {
        return value.asNumber();
    }
    if (value.isText()) {
        const std::string& text = value.asText();
        char* end = nullptr;
        const double number = std::strtod(text.c_str(), &end);
        // "12" passes; "12a" stops before its end and "" is empty, so both give NaN.
        if (!text.empty() && end == text.c_str() + text.size()) {
            return number;
        }
    }
    return std::nan("");
}

// A reply field as the web CGI writes it: a text as it is, a number in plain digits; empty when absent.
std::string textOf(const framework::Value& reply, const char* field) {
    const framework::Value& value = reply[field];
    if (value.isNone()) {
        return {};
    }
    if (value.isText()) {
        return value.asText();
    }
    if (value.isNumber()) {
        return framework::shortestDecimal(value.asNumber());
    }
    return value.toString();
}

// The reply as a JSON object (integers beyond 2^53 kept as their digits), or none for an unreadable reply.
std::optional<framework::Value> objectOf(const framework::HttpReply& reply) {
    const std::optional<framework::Value>& json = reply.jsonWithExactIntegers();
    if (!json || !json->isRecord()) {
        return std::nullopt;
    }
    return json;
}

// Drops the fraction, 59.9 becoming 59; NaN and infinity count as 0.
int wholeSeconds(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    // Limited before the cast, because converting a double outside int's range is undefined.
    return static_cast<int>(std::clamp(std::trunc(value), -1e9, 1e9));
}

void notice(framework::Value data) {
    // Without a context the notice is dropped.
    if (framework::FrameworkContext* context = framework::FrameworkGlobal::context()) {
        context->dispatchEventWith(UIEventNames::SHOW_TOP_TIP, false, std::move(data));
    }
}

std::string text(const std::string& key, std::initializer_list<framework::Value> args = {}) {
    // A key without a text shows as itself.
    return framework::Localization::getText(key, args).value_or(key);
}

std::shared_ptr<platform::Image> picture(const char* name) {
    return std::make_shared<platform::Image>(MainAtlas::texture(name), name);
}

}  // namespace

bool TreasureBox::checkEnabled(const LoginSuccData& record) {
    if (record.roomType != LoginSuccData::ROOM_TYPE_NORMAL) {
        return false;
    }
    const framework::Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    const framework::Value& roomAct = user["RoomAct"];
    if (roomAct.isText()) {
        const std::string& text = roomAct.asText();
        char* end = nullptr;
        // Only the leading digits count, so "1" and "1x" enable the box while "x" does not.
        const long value = std::strtol(text.c_str(), &end, 10);
        return end != text.c_str() && value == 1;
    }
    return roomAct.asNumber(0) == 1;
}

TreasureBox::TreasureBox() {
    setName("TreasureBox");
    const double side = framework::layoutScale(BOX_SIZE);
    // The one child that takes touches, so the tap area is the same square whichever picture
    // shows.
    hitArea_ = std::make_shared<platform::Quad>(side, side, 0x000000);
    hitArea_->setAlpha(0);
    addChild(hitArea_);
    // The pictures stand on the box's bottom edge, centred on it; the open box is larger and rises above it.
    normal_ = picture(NORMAL_PICTURE);
    ready_ = picture(READY_PICTURE);
    done_ = picture(FINISHED_PICTURE);
    for (const auto& image : {normal_, ready_, done_}) {
        image->setTouchable(false);
        image->setX(std::round((side - image->width()) / 2));
        image->setY(side - image->height());
        addChild(image);
    }
    platform::TexturePtr star = MainAtlas::texture("small-win-spark-star");
    for (std::size_t i = 0; i < stars_.size(); ++i) {
        stars_[i] = std::make_shared<SparkStar>(star);
        stars_[i]->setTouchable(false);
        stars_[i]->setPosition(framework::layoutScale(STAR_PLACES[i][0]),
                               framework::layoutScale(STAR_PLACES[i][1]));
        addChild(stars_[i]);
    }
    TextFormatManager& formats = TextFormatManager::instance();
    // A clone, so that the changes below leave the shared format as it is.
    TextFormatPtr format = formats.cloneTextFormat(formats.roomTreasureBoxTF);
    if (!format) {
        format = std::make_shared<AnyTextFormat>(TextFieldFormat{});
    }
    if (auto* field = std::get_if<TextFieldFormat>(format.get())) {
        field->color = LABEL_COLOR;
        field->size = framework::layoutScale(LABEL_SIZE);
        field->bold = true;
    } else if (auto* bitmap = std::get_if<BitmapFontTextFormat>(format.get())) {
        bitmap->color = LABEL_COLOR;
    }
    label_ = std::make_shared<platform::Label>();
    formats.tryUseTextField(*label_, format);
    label_->setWordWrap(false);
    label_->setTouchable(false);
    addChild(label_);
    setRemainTime(remainTime_);
    // setRemainTime() redraws only if the old or new time is 0 or less, so the first look is asked
    // for here.
    redraw();
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onAddedToStage(); }, this);
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event&) { onRemovedFromStage(); }, this);
}

TreasureBox::~TreasureBox() {
    // The tick callback holds a plain `this`.
    clearTimer();
    framework::detachOwner(this);
}

void TreasureBox::setRemainTime(int seconds) {
    // Only a time entering, leaving or staying at 0 or below can change the look. In an unfinished
    // box, going from 5 to 4 changes just the text; from 1 to 0 the redraw stops the timer and
    // shows the ready look; from 0 to 300 it shows the normal picture and, for a seated player,
    // starts the timer.
    if (remainTime_ <= 0 || seconds <= 0) {
        remainTime_ = seconds;
        redraw();
    } else {
        remainTime_ = seconds;
    }
    if (label_) {
        label_->setText(countdownText());
        label_->validate();
        const double side = framework::layoutScale(BOX_SIZE);
        // Centred on the box's bottom edge: with a side of 60 and a height of 20 the label runs
        // from 50 to 70.
        label_->setPosition(std::round((side - label_->width()) / 2),
                            std::round(side - label_->height() / 2));
    }
}

void TreasureBox::setIsFinished(bool finished) {
    if (finished_ != finished) {
        finished_ = finished;
        redraw();
    }
}

void TreasureBox::setIsSitDown(bool seated) {
    // A repeated seat value ends here, so the server hears only of changes.
    if (seated_ == seated) {
        return;
    }
    seated_ = seated;
    redraw();
    post(seated ? "sit" : "stand");
}

void TreasureBox::clearTimer() {
    timer_.cancel();
}

std::string TreasureBox::countdownText() const {
    // A negative time would wrap to a huge unsigned number.
    return Formatter::secondTo0M0S(static_cast<std::uint32_t>(std::max(remainTime_, 0)));
}

bool TreasureBox::countdownVisible() const {
    return label_ && label_->visible();
}

bool TreasureBox::starsVisible() const {
    // setLook() switches the stars together, so the first answers for them.
    return stars_[0]->visible();
}

void TreasureBox::tap() {
    SoundManager::playButtonClickSound();
    // The order matters: the claim test comes before the seat test, so a player who stood up can
    // still send a claim at 0.
    if (finished_) {
        notice(text("ROOM.TREASURE_BOX_FINISHED"));
    } else if (remainTime_ == 0) {
        if (!claiming_) {
            requestReward();  // a claim already on its way is not sent twice
        }
    } else if (!seated_) {
        notice(text("ROOM.TREASURE_BOX_NOT_SIT_DOWN"));
    } else if (remainTime_ > 0) {
        const auto seconds = static_cast<std::uint32_t>(remainTime_);
        notice(framework::Value::record(
            {{"message", text(NOT_REWARD_KEY,
                              {Formatter::secondTo0M(seconds), Formatter::secondTo0S(seconds), reward_})},
             {"key", NOT_REWARD_KEY}}));
    }
}

void TreasureBox::onAddedToStage() {
    redraw();  // the countdown stopped when the box left the stage
    requestGet();
    framework::Model::instance().watchData(SEAT_KEY,
                                           framework::IModel::Watcher(this, &TreasureBox::onSeatId));
    // An id of 0 means no listener, so a second call adds none.
    if (!touchListener_) {
        touchListener_ = addEventListener(
            platform::Event::TOUCH,
            [this](platform::Event& e) {
                if (auto* touch = dynamic_cast<platform::TouchEvent*>(&e)) {
                    onTouch(*touch);
                }
            },
            this);
    }
}

void TreasureBox::onRemovedFromStage() {
    // Names the same owner and method as the watch, so that this one is removed.
    framework::Model::instance().clearWatcher(SEAT_KEY,
                                              framework::IModel::Watcher(this, &TreasureBox::onSeatId));
    clearTimer();
    if (touchListener_) {
        removeEventListener(touchListener_);
        touchListener_ = 0;
    }
}

void TreasureBox::onTouch(platform::TouchEvent& event) {
    if (touchHelper_.check(event, this) == TouchHelper::CLICK) {
        tap();
    }
}

void TreasureBox::onSeatId(const framework::Value& value) {
    // Seat 0 is a real seat; -1, a text or no value means standing.
    setIsSitDown(value.isNumber() && value.asNumber() >= 0);
}

void TreasureBox::onTick() {
    // The tick from 1 to 0 reaches redraw(), which cancels the timer from inside its own callback.
    setRemainTime(remainTime_ - 1);
}

void TreasureBox::redraw() {
    // Standing up pauses the countdown with its time kept; sitting down resumes it from there.
    if (!finished_ && seated_ && remainTime_ > 0) {
        startTimer();
    } else {
        clearTimer();
    }
    // Finished comes first because a finished box can also have no time left and would look ready.
    if (finished_) {
        setLook(Look::Finished);
    } else if (remainTime_ <= 0) {
        setLook(Look::Ready);
    } else {
        setLook(seated_ ? Look::Counting : Look::Paused);
    }
    if (label_) {
        label_->setVisible(!finished_ && remainTime_ > 0);
    }
}

void TreasureBox::setLook(Look look) {
    look_ = look;
    normal_->setVisible(look == Look::Counting || look == Look::Paused);
    ready_->setVisible(look == Look::Ready);
    done_->setVisible(look == Look::Finished);
    for (const auto& star : stars_) {
        star->setVisible(look == Look::Ready);
    }
    pictureName_ = look == Look::Finished ? FINISHED_PICTURE
                   : look == Look::Ready  ? READY_PICTURE
                                          : NORMAL_PICTURE;
}

void TreasureBox::startTimer() {
    // A running timer is kept, so that redraws do not begin its interval anew.
    if (timer_.isActive()) {
        return;
    }
    if (platform::Application* app = platform::Application::current()) {
        timer_.setInterval(app->timers(), TICK_MS, [this] { onTick(); });
    }
}

void TreasureBox::post(const char* act) {
    framework::IHttpService* http = framework::ServiceLocator::httpService();
    if (!http) {
        return;
    }
    http->POST(framework::Value::record({{"mod", "treasureBox"}, {"act", act}}));
}

void TreasureBox::requestGet() {
    framework::IHttpService* http = framework::ServiceLocator::httpService();
    if (!http) {
        return;
    }
    std::weak_ptr<platform::DisplayObject> weak = shared_from_this();
    // With no failure handler, a lost request leaves the box as it was.
    http->POST(framework::Value::record({{"mod", "treasureBox"}, {"act", "get"}}),
               [weak](const framework::HttpReply& reply) {
                   if (auto self = weak.lock()) {
                       static_cast<TreasureBox&>(*self).onGetReply(reply);
                   }
               });
}

void TreasureBox::requestReward() {
    framework::IHttpService* http = framework::ServiceLocator::httpService();
    if (!http) {
        // The player asked for this one by a tap, so a missing service is reported, unlike in
        // requestGet().
        Utils::badNetworkHandler();
        return;
    }
    std::weak_ptr<platform::DisplayObject> weak = shared_from_this();
    // Any end of the claim (reply, failure, time-out) lets the next tap claim again.
    auto failed = [weak] {
        if (auto self = weak.lock()) {
            static_cast<TreasureBox&>(*self).claiming_ = false;
        }
        Utils::badNetworkHandler();
    };
    // Set before the request, so that an answer given at once is not overwritten.
    claiming_ = true;
    http->POST(
        framework::Value::record({{"mod", "treasureBox"}, {"act", "reward"}}),
        [weak](const framework::HttpReply& reply) {
            if (auto self = weak.lock()) {
                auto& box = static_cast<TreasureBox&>(*self);
                box.claiming_ = false;
                box.onRewardReply(reply);
            }
        },
        [failed](const framework::Value&) { failed(); }, failed);
}

void TreasureBox::onGetReply(const framework::HttpReply& answer) {
    const auto reply = objectOf(answer);
    // NaN differs from 0, so a missing `code` is refused here too.
    if (!reply || numberOf(*reply, "code") != 0) {
        framework::Logger::getLogger<TreasureBox>()->info(
            "treasure box state not given:", reply ? "`code` is not 0" : "the reply is no JSON object");
        return;
    }
    const double remain = numberOf(*reply, "remainTime");
    if (std::isnan(remain)) {
        framework::Logger::getLogger<TreasureBox>()->error("treasure box state without a remaining time");
        return;
    }
    reward_ = textOf(*reply, "rewardChip");
    setRemainTime(wholeSeconds(remain));
    // Comes after the time, which it reads. No reward and 0 seconds finish the box; a reward of
    // "500" and 0 seconds leave it ready to claim.
    setIsFinished(reward_.empty() && remainTime_ <= 0);
}

void TreasureBox::onRewardReply(const framework::HttpReply& answer) {
    const auto reply = objectOf(answer);
    const double code = reply ? numberOf(*reply, "code") : std::nan("");
    if (code == 2) {
        // Shown before `reward_` is replaced, as it names the reward just won.
        notice(game::text("ROOM.TREASURE_BOX_REWARD", {reward_}));
        const double next = numberOf(*reply, "nextRemainTime");
        reward_ = textOf(*reply, "nextRewardChip");
        // A missing time is NaN and becomes 0 seconds; with no next reward either, the box is
        // finished.
        setRemainTime(wholeSeconds(next));
        setIsFinished(reward_.empty() && remainTime_ <= 0);
        return;
    }
    const double remain = reply ? numberOf(*reply, "remainTime") : std::nan("");
    // The server sees time left where the local count had reached 0, so its time is taken over.
    // NaN fails both tests, so an unreadable reply falls through to the error.
    if (code == 0 && remain > 0) {
        setRemainTime(wholeSeconds(remain));
        return;
    }
    // Time and reward are untouched here, so the box stays ready and a later tap can claim again.
    framework::Logger::getLogger<TreasureBox>()->error(
        "treasure box reward refused:", !reply ? std::string("the reply is no JSON object")
                                        : std::isfinite(code)
                                            ? "`code` " + std::to_string(static_cast<long long>(code))
                                            : std::string("no `code`"));
    Utils::badNetworkHandler();
}

}  // namespace game
