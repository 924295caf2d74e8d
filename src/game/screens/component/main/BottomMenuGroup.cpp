/*
 * Builds the home bar from atlas pictures and keeps its disc turning while it is on the stage. The
 * constructor makes the children, gives the disc and its shadow pictures of their own, and creates
 * the animation that turns the disc. Stage events then add that animation to the application's
 * juggler and take it off again, and draw() places the children from the bar's explicit width. A
 * tap goes from a button's trigger to an event of the bar itself. Lengths are in design units
 * multiplied by layoutScale(1), called s in the methods.
 */
#include "game/screens/component/main/BottomMenuGroup.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/core/RuntimeInfo.h"
#include "framework/util/Layout.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/common/NewerTipManager.h"
#include "game/util/MainAtlas.h"
#include "platform/app/Application.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Sprite.h"
#include "platform/display/TurnedPictures.h"
#include "platform/tween/Animatable.h"
#include "platform/ui/Scale3Image.h"

namespace game {
namespace {

std::shared_ptr<platform::Image> picture(const std::string& name) {
    auto image = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    image->setTouchable(false);
    return image;
}

// An arrow and a text picture side by side, 20 units apart, the arrow centred on the text.
std::shared_ptr<platform::Sprite> arrowAndText(const std::string& arrowName, const std::string& textName,
                                               bool arrowFirst) {
    auto icon = std::make_shared<platform::Sprite>();
    auto arrow = picture(arrowName);
    auto text = picture(textName);
    const double gap = framework::layoutScale(20);
    // The two references only decide which picture is moved right. With the arrow first, the text
    // starts at the arrow's width plus the gap; otherwise the arrow starts at the text's width
    // plus the gap.
    auto& first = arrowFirst ? arrow : text;
    auto& second = arrowFirst ? text : arrow;
    second->setX(first->width() + gap);
    arrow->setY(static_cast<int>((text->height() - arrow->height()) / 2));
    icon->addChild(arrow);
    icon->addChild(text);
    icon->setTouchable(false);
    return icon;
}

}  // namespace

// Turns the disc while the bar is on the stage. Where the screen is drawn on the CPU, the disc is shown
// unturned from pictures turned once to each step of its rays' period instead.
class BottomMenuGroup::DiscAnimation : public platform::Animatable {
  public:
    // Keeps a plain reference to the disc, so the animation has to leave the juggler before the
    // bar's disc is destroyed. A null `turned` means that the disc is rotated directly.
    DiscAnimation(platform::Image& disc, std::unique_ptr<platform::TurnedPictures> turned)
        : disc_(disc), turned_(std::move(turned)) {}
    void advanceTime(double seconds) override {
        // The remainder keeps the angle below one full turn however long the bar stays on the
        // stage. At 0.25 radians per second a full turn takes about 25 seconds.
        angle_ = std::fmod(angle_ + TURN_SPEED * seconds, 2 * std::numbers::pi);
        if (turned_) {
            // When no picture comes back for this angle, control falls through to the plain
            // rotation below, so the disc keeps turning.
            if (platform::TexturePtr picture = turned_->at(angle_)) {
                disc_.setTexture(picture);
                return;
            }
        }
        disc_.setRotation(angle_);
    }
    // Off the stage the turned pictures are let go: about 200 KB each.
    void letPicturesGo() {
        if (turned_) {
            turned_->clear();
        }
    }

  private:
    platform::Image& disc_;
    std::unique_ptr<platform::TurnedPictures> turned_;
    double angle_ = 0;
};

BottomMenuGroup::BottomMenuGroup() {
    const double s = framework::layoutScale(1);
    // Takes the size of the first region in design units and scales it together with the fixed 4,
    // so the left skins pass 20 * s and the right skins 44 * s.
    auto threeSlice = [s](const std::string& name, double first) {
        return std::make_shared<platform::Scale3Image>(MainAtlas::texture(name), first * s, 4 * s);
    };
    leftButton_ = makeButton(EVENT_MATCH_HALL);
    leftButton_->setUpSkin(threeSlice("bottom_menu_left_up", 20));
    leftButton_->setDownSkin(threeSlice("bottom_menu_left_down", 20));
    leftButton_->setDefaultIcon(arrowAndText("bottom_menu_arrow_left", "bottom_menu_left_text", true));
    rightButton_ = makeButton(EVENT_NORMAL_HALL);
    rightButton_->setUpSkin(threeSlice("bottom_menu_right_up", 44));
    rightButton_->setDownSkin(threeSlice("bottom_menu_right_down", 44));
    rightButton_->setDefaultIcon(arrowAndText("bottom_menu_arrow_right", "bottom_menu_right_text", false));

    playNowTurnplate_ = picture("play-now-turnplate");
    // The disc turns every frame. From pictures of their own rather than regions of the atlas, the software
    // renderer turns the disc as one copy and copies its shadow unstretched, so that a frame redraws only
    // the disc's place.
    if (const platform::TexturePtr disc = playNowTurnplate_->texture()) {
        useOwnPicture(*playNowTurnplate_, disc->width(), disc->height());
    }
    // The pivot in the middle makes the disc turn about its own centre, and it lets draw()
    // position the disc by its centre. It is taken from the width and height, so it is set after
    // the picture is replaced. With no texture the pivot stays at the corner.
    playNowTurnplate_->setPivotX(playNowTurnplate_->texture() ? playNowTurnplate_->width() / 2 : 0);
    playNowTurnplate_->setPivotY(playNowTurnplate_->texture() ? playNowTurnplate_->height() / 2 : 0);
    playNowTurnplateShadow_ = picture("play-now-shadow");
    // The shadow's size is worked out from the disc's texture, so the disc has to exist first.
    // draw() later sets the same size again, which is what keeps the copy unstretched.
    useOwnPicture(*playNowTurnplateShadow_, shadowWidth(), shadowHeight());

    playNowButton_ = makeButton(EVENT_PLAY_NOW);
    playNowSkin_ = picture("play-now-center-up");
    playNowButton_->setUpSkin(playNowSkin_);
    playNowButton_->setDownSkin(picture("play-now-center-down"));
    playNowButton_->setDefaultIcon(picture("play_now_text_up"));
    playNowButton_->setDownIcon(picture("play_now_text_down"));

    // Later children lie on top. The side buttons come first because draw() lets them run under
    // the disc's edges, and the play-now button comes last so that it lies above the disc and
    // takes the taps there.
    addChild(leftButton_);
    addChild(rightButton_);
    addChild(playNowTurnplateShadow_);
    addChild(playNowTurnplate_);
    addChild(playNowButton_);

    // turnedDisc() accepts only a disc that already has a render texture, so this has to follow
    // useOwnPicture() above.
    animation_ = std::make_shared<DiscAnimation>(*playNowTurnplate_, turnedDisc());
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onAddedToStage(); }, this);
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event&) { onRemovedFromStage(); }, this);

    auto& tips = NewerTipManager::instance();
    const double stageW = framework::RuntimeInfo::currentStageWidth();
    const double stageH = framework::RuntimeInfo::currentStageHeight();
    // The tip's area is given in stage coordinates, centred on the bottom edge, because the button
    // has no position until draw() has run. With s = 1 on a 960 by 640 stage it starts at x 370, y
    // 512 and measures 220 by 128.
    tips.registerNewerTip("mainPage", "playNow", "DOWN", playNowButton_,
                          platform::Rectangle{(stageW - 220 * s) / 2, stageH - 128 * s, 220 * s, 128 * s});
    tips.registerNewerTip("mainPage", "normalHall", "DOWN", rightButton_);
}

// Covers a bar that is destroyed without having left the stage. An animation still in the juggler
// would go on using its reference to the destroyed disc.
BottomMenuGroup::~BottomMenuGroup() {
    onRemovedFromStage();
}

double BottomMenuGroup::shadowWidth() const {
    const double s = framework::layoutScale(1);
    // A missing disc picture counts as 220 units wide, the same fallback as in draw(). With s = 1
    // the shadow is then 220 + 60 = 280 wide.
    return (playNowTurnplate_->texture() ? playNowTurnplate_->texture()->width() * s : 220 * s) + 60 * s;
}

double BottomMenuGroup::shadowHeight() const {
    const double s = framework::layoutScale(1);
    return (playNowTurnplate_->texture() ? playNowTurnplate_->texture()->height() * s : 220 * s) + 60 * s;
}

std::unique_ptr<platform::TurnedPictures> BottomMenuGroup::turnedDisc() const {
    platform::Application* app = platform::Application::current();
    const platform::TexturePtr disc = playNowTurnplate_->texture();
    // Being a render target shows that useOwnPicture() succeeded; a disc still on its atlas
    // picture is turned by rotation. The same holds for a device that does not keep its screen
    // between frames.
    if (app == nullptr || !disc || !disc->isRenderTarget() ||
        !app->backend().renderDevice().keepsScreenBetweenFrames()) {
        return nullptr;
    }
    // One step for each frame's turn at the frame rate: the disc moves as smoothly as when turned itself.
    const double period = 2 * std::numbers::pi / DISC_RAYS;
    // The lower bound of 1 prevents a division by zero when the frame rate is reported as 0.
    const double perFrame = TURN_SPEED / std::max(1, app->frameRate());
    // Only one ray's period needs pictures, as the disc looks alike after it. At 60 frames per
    // second the period is about 0.262 and a frame's turn about 0.0042, so the count is 0.262 /
    // 0.0083 = 31.4, rounded up to 32.
    return std::make_unique<platform::TurnedPictures>(app->backend().renderDevice(), disc, period,
                                                      static_cast<int>(std::ceil(period / (2 * perFrame))));
}

// Works in place and may do nothing: without a texture, an application or a new render texture,
// the image keeps the picture it had. Callers therefore need no error handling, but must not
// assume a render target afterwards.
void BottomMenuGroup::useOwnPicture(platform::Image& image, double width, double height) {
    const platform::TexturePtr art = image.texture();
    platform::Application* app = platform::Application::current();
    if (!art || app == nullptr) {
        return;
    }
    auto own = platform::RenderTexture::create(app->backend().renderDevice(), width, height, art->scale());
    if (!own) {
        return;  // the atlas picture is drawn instead
    }
    // Copied as it is: blending it onto the transparent picture would darken its soft edges.
    platform::Image copy(art);
    copy.setWidth(width);
    copy.setHeight(height);
    copy.setBlendMode(platform::BlendMode::None);
    own->draw(copy);
    image.setTexture(own);
}

// The listener keeps the bare `event` pointer, so callers must pass a string that outlives the
// button, as the EVENT_ constants do.
std::shared_ptr<DynamicHitAreaButton> BottomMenuGroup::makeButton(const char* event) {
    auto button = std::make_shared<DynamicHitAreaButton>();
    // The button itself plays the click sound with every trigger.
    button->addEventListener(
        platform::Event::TRIGGERED, [this, event](platform::Event&) { dispatchEventWith(event); }, this);
    return button;
}

void BottomMenuGroup::setWidth(double w) {
    Control::setWidth(w);
    // The children are placed only in draw(), so a new width has no effect on them until the size
    // is marked invalid.
    invalidate(INVALIDATION_FLAG_SIZE);
}

void BottomMenuGroup::onAddedToStage() {
    if (platform::Application* app = platform::Application::current()) {
        // A second entry in the juggler would advance the angle twice per frame and double the
        // disc's speed.
        if (!app->juggler().contains(animation_.get())) {
            app->juggler().add(animation_);
        }
    }
}

// Runs on leaving the stage and once more from the destructor. The turned pictures are let go even
// when there is no application and so no juggler to leave.
void BottomMenuGroup::onRemovedFromStage() {
    if (platform::Application* app = platform::Application::current()) {
        app->juggler().remove(animation_.get());
    }
    animation_->letPicturesGo();
}

void BottomMenuGroup::draw() {
    const double s = framework::layoutScale(1);
    const double w = explicitWidth();
    const double discW = playNowTurnplate_->texture() ? playNowTurnplate_->texture()->width() * s : 220 * s;
    const int centreX = static_cast<int>(w / 2);
    const double centreY = 100 * s;
    // The disc is placed by its centre because of its pivot. The shadow has none, so half its size
    // is subtracted below.
    playNowTurnplate_->setX(centreX);
    playNowTurnplate_->setY(centreY);
    playNowTurnplateShadow_->setWidth(shadowWidth());
    playNowTurnplateShadow_->setHeight(shadowHeight());
    playNowTurnplateShadow_->setX(centreX - playNowTurnplateShadow_->width() / 2);
    playNowTurnplateShadow_->setY(centreY - playNowTurnplateShadow_->height() / 2);

    const double skinW = playNowSkin_->width();
    const double skinH = playNowSkin_->height();
    playNowButton_->setSize(skinW, skinH);
    playNowButton_->setX(static_cast<int>(centreX - skinW / 2));
    playNowButton_->setY(20 * s);
    playNowButton_->setIconOffset(0, -20 * s);

    // Each side button reaches 28 units under the disc. With s = 1, a width of 960 and a disc of
    // 220, the left button is 370 + 28 = 398 wide, and the right one starts at 398 + 220 - 56 =
    // 562 and is also 398 wide.
    const double leftW = static_cast<int>((w - discW) / 2) + 28 * s;
    const double height = 64 * s;
    leftButton_->setX(0);
    leftButton_->setY(44 * s);
    leftButton_->setSize(leftW, height);
    const double rightX = leftW + discW - 56 * s;
    rightButton_->setX(rightX);
    rightButton_->setY(44 * s);
    // On a bar too narrow for the disc, rightX can pass the bar's right edge; the width then stops
    // at 0 instead of turning negative.
    rightButton_->setSize(std::max(0.0, w - rightX), height);
}

}  // namespace game
