/*
 * Builds the lotto button's parts when it first reaches the stage, then lets two model keys and
 * the player's taps drive them. Bars and tabs are made once and moved in and out of two container
 * skins, so a change of light or of the panel's state comes down to refilling those containers.
 * Opening and closing run through setChecked, which slides the panel inside a fixed clip, narrows
 * the button's touch area and attaches or drops the outside-tap listeners. Tweens and listeners
 * hold a raw pointer to this object, so the destructor has to take them back.
 */
#include "game/screens/component/room/SuperLottoIcon.h"

#include <cmath>

#include "framework/core/DetachOwner.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/util/Layout.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/room/RoomScreenContext.h"
#include "game/screens/component/room/SuperLottoPanel.h"
#include "game/screens/component/room/SuperLottoPanelTitle.h"
#include "game/screens/component/room/SuperLottoParts.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "platform/app/Application.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale3Image.h"

namespace game {

namespace {

using framework::layoutScale;
using Parts = SuperLottoParts;

constexpr double STREAK_START = 16;
constexpr double STREAK_END_MARGIN = 12;

// The bar sits one tab row down, which leaves the top of the button free for the tab. It takes no
// touches itself; the button around it does.
std::shared_ptr<platform::DisplayObject> bar(const char* name) {
    auto image =
        std::make_shared<platform::Scale3Image>(MainAtlas::texture(name), layoutScale(20), layoutScale(80));
    image->setTouchable(false);
    image->setSize(layoutScale(SuperLottoIcon::BAR_WIDTH), layoutScale(SuperLottoIcon::BAR_HEIGHT));
    image->setY(SuperLottoPanelTitle::viewHeight());
    return image;
}

std::shared_ptr<SuperLottoPanelTitle> tab(const char* look) {
    auto title = std::make_shared<SuperLottoPanelTitle>(look);
    // Centres the tab over the bar, rounded to whole pixels.
    title->setX(std::round(layoutScale(SuperLottoIcon::BAR_WIDTH - SuperLottoPanelTitle::TAB_WIDTH) / 2));
    return title;
}

// Null when there is no running application, so callers test it and go without animation.
platform::Juggler* juggler() {
    platform::Application* app = platform::Application::current();
    return app ? &app->juggler() : nullptr;
}

}  // namespace

SuperLottoIcon::SuperLottoIcon(RoomScreenContext& screen) : screen_(screen) {
    setName("SuperLottoIcon");
    // In the lower-right slot: the bar's right end and bottom on the slot's.
    setPosition(layoutScale(RoomScreenContext::LOWER_RIGHT_ACT_WIDTH - BAR_WIDTH),
                layoutScale(RoomScreenContext::LOWER_RIGHT_ACT_HEIGHT - BAR_HEIGHT -
                            SuperLottoPanelTitle::VIEW_HEIGHT));
    // The event comes at each arrival on a stage, so build returns at once when the button already
    // exists.
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { build(); }, this);
}

SuperLottoIcon::~SuperLottoIcon() {
    listenOutside(false);
    // The shine tweens add their part to this object when they start, and the closing slide ends
    // in finishClosing. Left in the juggler, they would call into a destroyed object.
    if (platform::Juggler* j = juggler()) {
        for (const platform::DisplayObject* part :
             {static_cast<const platform::DisplayObject*>(panel_.get()),
              static_cast<const platform::DisplayObject*>(fastStreak_.get()),
              static_cast<const platform::DisplayObject*>(slowStreak_.get()),
              static_cast<const platform::DisplayObject*>(spark_.get())}) {
            // The parts are null when the icon was never shown.
            if (part) {
                j->removeTweens(part);
            }
        }
    }
    framework::detachOwner(this);
}

// In design units this is the tab row plus 33 / 2 - 396, that is 379.5 above the tab row's lower
// edge. The open panel therefore ends behind the middle of the bar, with no gap between the two.
double SuperLottoIcon::shownY() const {
    // The panel's bottom half-way down the bar.
    return SuperLottoPanelTitle::viewHeight() + layoutScale(BAR_HEIGHT) / 2 -
           layoutScale(SuperLottoPanel::PANEL_HEIGHT);
}

void SuperLottoIcon::build() {
    if (button_) {
        return;
    }
    const double width = layoutScale(BAR_WIDTH);
    const double row = SuperLottoPanelTitle::viewHeight();
    darkBar_ = bar("super-lotto-btn-dark");
    lightBar_ = bar("super-lotto-btn-light");
    downBar_ = bar("super-lotto-btn-down");
    darkTab_ = tab(SuperLottoPanelTitle::DARK);
    lightTab_ = tab(SuperLottoPanelTitle::LIGHT);
    darkDownTab_ = tab(SuperLottoPanelTitle::DARK_DOWN);
    // Both skins are empty containers that refreshSkins fills, so the button keeps the same skin
    // objects while the looks change.
    defaultSkin_ = std::make_shared<platform::Sprite>();
    defaultSkin_->setTouchable(false);
    downSkin_ = std::make_shared<platform::Sprite>();
    downSkin_->setTouchable(false);
    button_ = std::make_shared<NoScaleButton>();
    button_->setDefaultSkin(defaultSkin_);
    button_->setDownSkin(downSkin_);
    button_->setSize(width, row + layoutScale(BAR_HEIGHT));
    button_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { onTriggered(); }, this);
    addChild(button_);
    // Takes up a light state set before the build, when refreshSkins had no skins to fill.
    refreshSkins();

    pool_ = Parts::label(TextFormatManager::instance().lottoMoneyFmt);
    addChild(pool_);

    fastStreak_ = Parts::picture("super-lotto-icon-light");
    slowStreak_ = Parts::picture("super-lotto-icon-light");
    for (const auto& streak : {fastStreak_, slowStreak_}) {
        // Stretches the streak to the height of the tab row; a picture without height keeps scale
        // 1 instead of dividing by zero.
        const double scale = streak->height() > 0 ? row / streak->height() : 1;
        streak->setScaleY(scale);
    }
    spark_ = Parts::picture("small-win-spark-star");
    spark_->setPivotX(spark_->width() / 2);
    spark_->setPivotY(spark_->height() / 2);

    panelClip_ = std::make_shared<platform::Sprite>();
    panelClip_->setName("superLottoPanelClip");
    panelClip_->setX(std::round((width - layoutScale(SuperLottoPanel::PANEL_WIDTH)) / 2));
    // The window stays put while the panel moves in it, and its lower edge is the middle of the
    // bar. With the panel at y 0 just its top slice, the tab row and half a bar, lies inside; at
    // shownY the whole panel does.
    panelClip_->setClipRect(platform::Rectangle{0, shownY(), layoutScale(SuperLottoPanel::PANEL_WIDTH),
                                                layoutScale(SuperLottoPanel::PANEL_HEIGHT)});
    panel_ = std::make_shared<SuperLottoPanel>(*this);
    panelClip_->addChild(panel_);

    framework::Model& model = framework::Model::instance();
    // The handlers use the skins, the label and the shine parts, so watching begins after these
    // exist.
    model.watchData(ModelKeys::LOTTO_IS_CURRENT_BUY,
                    framework::IModel::Watcher(this, &SuperLottoIcon::onCurrentBuy));
    // Cleared after watchData returns: a ticket reported during that call lights the bar without a
    // shine, while later reports of a ticket play it.
    firstCurrentBuy_ = false;
    model.watchData(ModelKeys::LOTTO_POOL, framework::IModel::Watcher(this, &SuperLottoIcon::onPool));

    // An opening asked for before the build left just the flag. It is lowered first because
    // setChecked ignores a value it already has; the panel then opens without a slide.
    if (checked_) {
        checked_ = false;
        setChecked(true, false);
    } else {
        setTouchArea(false);
    }
}

std::string SuperLottoIcon::poolText() const {
    return pool_ ? pool_->text() : std::string();
}

// The tween test covers the first 0.2 seconds of a run, when the delays are still going and no
// part has been added yet.
bool SuperLottoIcon::shining() const {
    return spark_ && (spark_->parent() || fastStreak_->parent() || slowStreak_->parent() ||
                      (juggler() && juggler()->containsTweens(spark_.get())));
}

// Found by parentage rather than by light_, so it gives null while the panel is open and before
// the build.
SuperLottoPanelTitle* SuperLottoIcon::defaultTab() const {
    for (SuperLottoPanelTitle* t : {darkTab_.get(), lightTab_.get()}) {
        if (t && t->parent() == defaultSkin_.get()) {
            return t;
        }
    }
    return nullptr;
}

SuperLottoPanelTitle* SuperLottoIcon::downTab() const {
    return darkDownTab_ && darkDownTab_->parent() == downSkin_.get() ? darkDownTab_.get() : nullptr;
}

// A missing, zero or negative pool shows "-". The label is validated before it is measured, as its
// width changes with the text: 60 wide on a bar of 200 puts it at x 70.
void SuperLottoIcon::onPool(const framework::Value& value) {
    const double amount = value.asNumber(0);
    pool_->setText(amount > 0 ? Parts::currencyAmount(amount) : "-");
    pool_->validate();
    const double width = layoutScale(BAR_WIDTH);
    pool_->setPosition(
        std::round((width - pool_->width()) / 2),
        std::round(SuperLottoPanelTitle::viewHeight() + (layoutScale(BAR_HEIGHT) - pool_->height()) / 2));
}

// The shine does not depend on a change of light: a further true value restarts it although
// setLight then finds nothing to do.
void SuperLottoIcon::onCurrentBuy(const framework::Value& value) {
    const bool bought = value.asFlag();
    if (bought && !firstCurrentBuy_) {
        playLight();
    }
    setLight(bought);
}

void SuperLottoIcon::setLight(bool value) {
    if (light_ == value) {
        return;
    }
    light_ = value;
    refreshSkins();
}

// Empties both skins and fills them again from light_ and tabsShown_. The pressed skin has a
// single look, whether lit or not, and both lose their tab while the panel is open.
void SuperLottoIcon::refreshSkins() {
    if (!defaultSkin_) {
        return;
    }
    defaultSkin_->removeChildren();
    downSkin_->removeChildren();
    if (tabsShown_) {
        defaultSkin_->addChild(light_ ? lightTab_ : darkTab_);
        downSkin_->addChild(darkDownTab_);
    }
    defaultSkin_->addChild(light_ ? lightBar_ : darkBar_);
    downSkin_->addChild(downBar_);
}

void SuperLottoIcon::setTouchArea(bool barOnly) {
    // Pending layout is settled before the hit area is written. With the panel open the area
    // shrinks to the bar, so that taps in the tab row reach the panel lying behind the button.
    button_->validate();
    const double width = layoutScale(BAR_WIDTH);
    const double row = SuperLottoPanelTitle::viewHeight();
    button_->hitArea() = barOnly ? platform::Rectangle{0, row, width, layoutScale(BAR_HEIGHT)}
                                 : platform::Rectangle{0, 0, width, row + layoutScale(BAR_HEIGHT)};
}

// Starts the shine afresh, dropping a run still under way. The slow streak and the spark go from
// 0.2 to 1.6 seconds, the fast streak from 0.4 to 1.0, so it overtakes the slow one.
void SuperLottoIcon::playLight() {
    if (!button_) {
        return;
    }
    endShine();
    platform::Juggler* j = juggler();
    if (!j) {
        return;
    }
    const double width = layoutScale(BAR_WIDTH);
    const double row = SuperLottoPanelTitle::viewHeight();
    const double barHeight = layoutScale(BAR_HEIGHT);
    for (const auto& streak : {fastStreak_, slowStreak_}) {
        streak->setPosition(layoutScale(STREAK_START), 0);
    }
    spark_->setPosition(0, row + barHeight / 2);
    // A part joins the display when its delay is over and leaves when its tween completes, so it
    // is not seen waiting at its start position.
    auto motion = [this, j](const std::shared_ptr<platform::Image>& part, double seconds, double delay) {
        auto tween = std::make_shared<platform::Tween>(part, seconds);
        tween->setDelay(delay);
        tween->setOnStart([this, part] { addChild(part); });
        tween->setOnComplete([part] { part->removeFromParent(); });
        j->add(tween);
        return tween;
    };
    // The streak's right edge stops 12 units short of the bar's end: a streak 50 wide on the bar
    // of 200 ends at x 138. Both streaks use the same picture, so one width serves for both.
    const double streakEnd = width - fastStreak_->width() - layoutScale(STREAK_END_MARGIN);
    motion(fastStreak_, 0.6, 0.4)->animate("x", streakEnd);
    motion(slowStreak_, 1.4, 0.2)->animate("x", streakEnd);
    // The spark runs along the bar's top edge and drops to the middle of its right end.
    motion(spark_, 1.4, 0.2)
        ->moveAlongPath({{0, row},
                         {width / 4, row},
                         {width / 2, row},
                         {width * 3 / 4, row},
                         {width, row},
                         {width, row + barHeight / 2}},
                        platform::PathShape::CurveGuided);
}

// Needs the built parts. It takes them off the display itself, as a run cut short does not reach
// the completion that would do so.
void SuperLottoIcon::endShine() {
    platform::Juggler* j = juggler();
    for (const auto& part : {fastStreak_, slowStreak_, spark_}) {
        if (j) {
            j->removeTweens(part.get());
        }
        part->removeFromParent();
    }
}

void SuperLottoIcon::onTriggered() {
    SoundManager::playButtonClickSound();
    setChecked(!checked_, true);
}

void SuperLottoIcon::setChecked(bool value, bool animation) {
    if (value == checked_) {
        return;
    }
    checked_ = value;
    // Before the build just the flag is kept, and build opens the panel from it.
    if (!button_) {
        return;
    }
    platform::Juggler* j = juggler();
    if (j) {
        // Stops a slide still running. A closing one left alive would end in finishClosing and
        // take away a panel that has just been opened again.
        j->removeTweens(panel_.get());
    }
    const bool slide = animation && j;
    if (value) {
        panel_->validate();
        panel_->setY(0);
        // At index 0 the panel lies behind the button and the pool, so it seems to rise out of the
        // bar.
        addChildAt(panelClip_, 0);
        // The panel carries its own title in the same row, which stands in for the button's tabs.
        tabsShown_ = false;
        refreshSkins();
        if (slide) {
            // With the delay of 0.05 seconds the panel is fully up after 0.35.
            auto tween = std::make_shared<platform::Tween>(panel_, SLIDE_SECONDS);
            tween->setDelay(SLIDE_DELAY);
            tween->animate("y", shownY());
            j->add(tween);
        } else {
            panel_->setY(shownY());
        }
        if (stage()) {
            listenOutside(true);
        }
        setTouchArea(true);
        return;
    }
    // Listening ends as the closing begins, not when the slide is over.
    listenOutside(false);
    if (slide) {
        auto tween = std::make_shared<platform::Tween>(panel_, SLIDE_SECONDS);
        tween->animate("y", 0);
        // The tabs come back after the slide, since until then the panel's title is still on its
        // way down to their row.
        tween->setOnComplete([this] { finishClosing(); });
        j->add(tween);
    } else {
        panel_->setY(0);
        finishClosing();
    }
}

void SuperLottoIcon::finishClosing() {
    tabsShown_ = true;
    refreshSkins();
    panelClip_->removeFromParent();
    setTouchArea(false);
}

// Drops the present listeners in either case, so a repeated call with true does not double them.
// The weak references let the stage or the background go away first; a listener on a dead object
// needs no removal.
void SuperLottoIcon::listenOutside(bool listen) {
    if (auto stage = stageRef_.lock(); stage && stageListener_) {
        stage->removeEventListener(stageListener_);
    }
    if (auto background = backgroundRef_.lock(); background && backgroundListener_) {
        background->removeEventListener(backgroundListener_);
    }
    stageListener_ = backgroundListener_ = 0;
    stageRef_.reset();
    backgroundRef_.reset();
    if (!listen) {
        return;
    }
    if (platform::Stage* s = stage()) {
        stageRef_ = s->weak_from_this();
        // The raw pointer is used inside a listener of that very object, and each source has its
        // own helper to follow its touches.
        stageListener_ = s->addTouchListener(
            [this, s](platform::TouchEvent& e) { onOutsideTouch(e, s, stageHelper_); }, this);
    }
    if (platform::DisplayObject* background = screen_.gameBackground()) {
        backgroundRef_ = background->weak_from_this();
        backgroundListener_ = background->addTouchListener(
            [this, background](platform::TouchEvent& e) { onOutsideTouch(e, background, backgroundHelper_); },
            this);
    }
}

void SuperLottoIcon::onOutsideTouch(platform::TouchEvent& event, platform::DisplayObject* source,
                                    TouchHelper& helper) {
    // The helper is asked first, so it sees the touch events even when the panel is no longer
    // open.
    if (helper.check(event, source) != TouchHelper::CLICK || !checked_) {
        return;
    }
    const auto touch = event.getTouch(source);
    const auto target = touch ? touch->target.lock() : nullptr;
    if (!target) {
        return;
    }
    // A tap on the background closes whatever its target. On the stage, taps on the button are
    // left out because onTriggered already toggles for them; closing here as well would make it
    // open the panel again.
    if (source == screen_.gameBackground() ||
        (!panel_->checkClickTarget(target.get()) && !button_->contains(target.get()))) {
        setChecked(false, true);
    }
}

}  // namespace game
