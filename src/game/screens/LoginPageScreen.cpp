/*
 * Shows the login page: a background, the logo pictures and a row of login buttons, each of which
 * sends its login type over the event bus. Building the page and finishing the start-up can happen
 * in either order, and whichever comes second arms the entrance. From then on the navigator's
 * transitions take the button row away and slide it back in. draw works out the resting places,
 * and the entry animation runs it first to learn where the row must stop. The background is
 * dropped when the screen leaves the stage and made again when it returns.
 */
#include "game/screens/LoginPageScreen.h"

#include <cmath>

#include <type_traits>
#include <variant>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkEventTypes.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/entry/PlatformEntryBase.h"
#include "framework/util/AnalysisEventIds.h"
#include "framework/util/AnalysisUtil.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/module/login/LoginTypes.h"
#include "game/screens/ScreenNames.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/DialogCallback.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/common/UIControl.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/app/Keys.h"
#include "platform/display/AssetManager.h"
#include "platform/display/BitmapFontTextField.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/media/ImageDecoder.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Scale3Image.h"
#include "platform/ui/ScreenNavigator.h"

namespace game {
namespace {

// A picture of any loaded texture folder (the lettered ones come with the locale's folder).
std::shared_ptr<platform::DisplayObject> picture(const std::string& name) {
    // The main atlas is asked first, then the entry's asset manager. If neither has the name, the
    // image is still made with a null texture, so the caller gets an object in any case.
    platform::TexturePtr texture = MainAtlas::texture(name);
    if (!texture) {
        if (framework::PlatformEntryBase* entry = framework::FrameworkGlobal::entry()) {
            texture = entry->assets().getTexture(name);
        }
    }
    auto image = std::make_shared<platform::Image>(texture, name);
    // Decoration only: touches should not stop at the pictures.
    image->setTouchable(false);
    return image;
}

// An empty list gives false, since the loop does not run.
bool listsFacebook(const framework::Value& types) {
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i].asText() == LoginTypes::LOGIN_TYPE_FACEBOOK) {
            return true;
        }
    }
    return false;
}

std::string text(const std::string& key) {
    return framework::Localization::getText(key).value_or("");
}

}  // namespace

// Registers its listeners with this as the owner, so the destructor can remove them by owner
// instead of keeping a handle for each.
LoginPageScreen::LoginPageScreen() {
    setName("loginPage");
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->addEventListener(framework::FrameworkEventTypes::INITIALIZE_COMPLETE,
                              framework::FrameworkContext::Listener(
                                  this, [this](const framework::BusEvent&) { onInitializeComplete(); }));
    }
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onAddedToStage(); }, this);
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event&) { onRemovedFromStage(); }, this);
}

LoginPageScreen::~LoginPageScreen() {
    framework::detachOwner(this);
    // The application and the navigator exist apart from this screen, and their listeners capture
    // a raw this. Left in place, they would call into a destroyed object.
    if (platform::Application* app = platform::Application::current()) {
        app->removeEventListenersOf(this);
    }
    if (const auto& navigator = framework::FrameworkGlobal::screenNavigator()) {
        navigator->removeEventListenersOf(this);
    }
}

// Returns null for a login type that has no button. The pointer is borrowed; the map keeps the
// ownership.
DynamicHitAreaButton* LoginPageScreen::buttonOf(const std::string& loginType) const {
    const auto it = buttons_.find(loginType);
    return it == buttons_.end() ? nullptr : it->second.get();
}

namespace {

// Makes the format's size smaller, in proportion, when `text` drawn in its bitmap font would be wider than
// `room`.
void shrinkToFit(AnyTextFormat& format, const std::string& text, double room) {
    // Works on a copy, so measuring leaves the caller's format as it is.
    const TextFormatPtr bitmap =
        TextFormatManager::instance().toBitmapFont(std::make_shared<AnyTextFormat>(format));
    const auto* font = bitmap ? std::get_if<BitmapFontTextFormat>(bitmap.get()) : nullptr;
    // Without a bitmap font there is nothing to measure with, and without room no useful scale
    // exists; the size then stays unchanged.
    if (!font || room <= 0) {
        return;
    }
    // A throwaway field that is not put on the stage. It starts at 1 by 1 and sizes itself both
    // ways, so the measured width is that of the text and not of the field.
    platform::BitmapFontTextField probe(1, 1, text, font->font, font->size);
    probe.setAutoSize(platform::TextAutoSize::Both);
    const double width = probe.textWidth();
    if (width <= room) {
        return;
    }
    // For a room of 200 and a text 250 wide the scale is 0.8, so size 28 becomes 22.4 and is
    // floored to 22. Rounding up could make the text too wide again.
    const double scale = room / width;
    std::visit(
        [scale](auto& f) {
            // Some formats hold the size as a plain number, others as an optional. An optional
            // without a value is left empty, as there is nothing to scale.
            if constexpr (std::is_same_v<decltype(f.size), double>) {
                f.size = std::floor(f.size * scale);
            } else if (f.size) {
                f.size = std::floor(*f.size * scale);
            }
        },
        format);
}

}  // namespace

// Builds one login button, registers it under its login type and adds it to the row. Its x is set
// later by draw, so initialize must create buttonRow_ before calling this.
std::shared_ptr<DynamicHitAreaButton> LoginPageScreen::makeButton(const std::string& labelKey,
                                                                  const std::string& skin,
                                                                  const std::string& icon,
                                                                  const std::string& loginType,
                                                                  const std::string& analyticsEvent) {
    // Makes a new image per state, because a display object can have only one parent. The skin
    // "login-guest-btn" is looked up as "login-guest-btn-up" and "login-guest-btn-down".
    auto skinOf = [](const std::string& name) {
        auto image = std::make_shared<platform::Scale3Image>(MainAtlas::texture(name), 8, 4);
        return image;
    };
    auto button =
        std::make_shared<DynamicHitAreaButton>(skinOf(skin + "-up"), skinOf(skin + "-down"),
                                               framework::Localization::getText(labelKey).value_or(""));
    const double s = framework::layoutScale(1);
    button->setSize(BUTTON_WIDTH * s, BUTTON_HEIGHT * s);
    // The icon 12 units in from the left edge, centred vertically; the label centred between the icon and a
    // margin of 12 units at the right edge, so that a label as wide as its room stays clear of the cap.
    auto iconPicture = picture(icon);
    button->setDefaultIcon(iconPicture);
    button->setIconPosition(platform::IconPosition::Manual);
    // The cast cuts the offset to a whole number: a button 100 high with an icon 45 high gives
    // 27.5, so 27.
    button->setIconOffset(12 * s, static_cast<int>((BUTTON_HEIGHT * s - iconPicture->height()) / 2));
    // The left padding also covers the icon's width, which keeps the label out of the icon's
    // space. The icon must therefore exist before this line.
    button->setPadding(0, 12 * s, 0, 12 * s + iconPicture->width());
    // The label: a copy of the small light format, centred, through the language's text renderer, made
    // smaller when the text would run into that margin.
    auto& formats = TextFormatManager::instance();
    // The small light format is shared, so the centring and shrinking below must be done on a
    // clone.
    TextFormatPtr labelFormat = formats.cloneTextFormat(formats.smallLightTextFormat);
    if (labelFormat) {
        std::visit([](auto& f) { f.align = "center"; }, *labelFormat);
        // The 24 is the two margins of 12. With s at 1, a button 300 wide and an icon 40 wide, the
        // label has 300 - 24 - 40 = 236. It must run before the format is handed to the button.
        shrinkToFit(*labelFormat, button->label(), (BUTTON_WIDTH - 24) * s - iconPicture->width());
        formats.tryUseBitmapFont(*button, labelFormat);
    }
    // The handler copies its two strings and does not use the screen; this is passed only as the
    // owner.
    button->addEventListener(
        platform::Event::TRIGGERED,
        [loginType, analyticsEvent](platform::Event&) {
            framework::AnalysisUtil::onEvent(analyticsEvent);
            if (auto* bus = framework::FrameworkGlobal::context()) {
                bus->dispatchEventWith(CommandEventNames::DO_LOGIN, false, loginType);
            }
        },
        this);
    // The map is what buttonOf searches. A second button of the same login type would replace the
    // first one there.
    buttons_[loginType] = button;
    buttonRow_->addChild(button);
    return button;
}

void LoginPageScreen::initialize() {
    // Besides holding the pictures, this pointer tells the other handlers that initialize has run;
    // they test it for null.
    pictures_ = std::make_shared<platform::Sprite>();
    addChild(pictures_);
    makeBackground();
    cardFan_ = picture("LightPokerSkin");
    // The logo's texture name ends in the current locale id, so each language can have its own.
    logo_ = picture("LogoSkin_" + framework::Localization::currentLocaleId());
    leftIcon_ = picture("LeftLogoIconSkin");
    rightIcon_ = picture("RightLogoIconSkin");
    for (const auto& p : {cardFan_, logo_, leftIcon_, rightIcon_}) {
        pictures_->addChild(p);
    }
    buttonRow_ = std::make_shared<platform::Sprite>();
    addChild(buttonRow_);
    if (listsFacebook(framework::Model::instance().getData(ModelKeys::SUPPORTED_LOGIN_TYPE))) {
        facebookButton_ =
            makeButton("COMMON.FACEBOOK_LOGIN", "login-qq-btn", "login-facebook-btn-icon",
                       LoginTypes::LOGIN_TYPE_FACEBOOK, framework::AnalysisEventIds::LOGIN_FACEBOOK);
        guestButton_ = makeButton("COMMON.GUEST_LOGIN", "login-guest-btn", "login-guest-btn-icon",
                                  LoginTypes::LOGIN_TYPE_GUEST, framework::AnalysisEventIds::LOGIN_GUEST);
    }
    if (platform::Application* app = platform::Application::current()) {
        // Listens on the application, so keys arrive even when this screen is not showing; the
        // stage() test below ignores them then.
        app->addEventListener(
            platform::Event::KEY_DOWN,
            [this](platform::Event& e) {
                const auto* key = e.dataAs<platform::KeyEventData>();
                if (key && key->key == platform::KeyCode::Back && stage()) {
                    onBackKey();
                }
            },
            this);
    }
    // If the start-up finished earlier, onInitializeComplete found no pictures and did not arm the
    // entrance, so it is done here.
    if (startupComplete_) {
        armEntrance();
    }
}

void LoginPageScreen::makeBackground() {
    // The start-up picture's background, stretched over the stage; it exists only while the screen shows.
    const auto file =
        framework::RuntimeInfo::instance().applicationDirectory() / "startup" / "BackgroundSkin.png";
    std::shared_ptr<platform::DisplayObject> background;
    platform::Application* app = platform::Application::current();
    // The decoded pixels become a texture owned by this image alone, which is why the background
    // can be dropped and rebuilt without touching the atlas.
    std::optional<platform::PixelBuffer> pixels = platform::ImageDecoder::decodeFile(file.string());
    if (pixels && app) {
        background = std::make_shared<platform::Image>(
            platform::Texture::fromPixels(app->backend().renderDevice(), *pixels), "BackgroundSkin");
    } else {
        // Without the picture or the application, a single-colour quad stands in. It starts at 1
        // by 1 and is stretched to the stage size by the lines below.
        background = std::make_shared<platform::Quad>(1, 1, 0x1c426a);
    }
    background->setWidth(framework::RuntimeInfo::currentStageWidth());
    background->setHeight(framework::RuntimeInfo::currentStageHeight());
    background->setTouchable(false);
    background_ = background;
    // Index 0 puts it behind the other pictures, which matters when it is rebuilt after they have
    // been added.
    pictures_->addChildAt(background_, 0);
}

void LoginPageScreen::onAddedToStage() {
    // Does nothing before initialize, which makes the first background itself, or while one still
    // exists. In effect it rebuilds the background on a return to the stage.
    if (pictures_ && !background_) {
        makeBackground();
    }
}

void LoginPageScreen::onRemovedFromStage() {
    if (background_) {
        background_->removeFromParent(true);
        // The empty pointer is the sign for onAddedToStage to make a new one.
        background_.reset();
    }
}

void LoginPageScreen::onInitializeComplete() {
    // Recorded even when the page is not built yet, so that initialize can arm the entrance later.
    startupComplete_ = true;
    if (pictures_) {
        armEntrance();
    }
}

// Runs its body once. A second pass would register the transition listeners again, and the row
// would then be handled twice per transition.
void LoginPageScreen::armEntrance() {
    if (armed_) {
        return;
    }
    armed_ = true;
    if (const auto& navigator = framework::FrameworkGlobal::screenNavigator()) {
        navigator->addEventListener(
            platform::ScreenNavigator::TRANSITION_START, [this](platform::Event&) { onTransitionStart(); },
            this);
        navigator->addEventListener(
            platform::ScreenNavigator::TRANSITION_COMPLETE,
            [this](platform::Event&) { onTransitionComplete(); }, this);
    }
    // The first entry is started directly, because a transition that is already over will not be
    // reported to the new listeners.
    playButtonEntry();
}

void LoginPageScreen::playButtonEntry() {
    platform::Application* app = platform::Application::current();
    if (!app || !buttonRow_) {
        return;
    }
    // Ends an entry that is still running, so two tweens do not pull the same row in different
    // directions.
    app->juggler().finishTweens(buttonRow_.get());
    if (!stage()) {
        return;
    }
    // Needed before the tween is made, because draw sets rowY_, the tween's target. The start
    // position below must come after it, since draw puts a row without a tween at rest.
    draw();  // the row's resting place
    // onTransitionStart may have taken the row off the screen.
    if (!buttonRow_->parent()) {
        addChild(buttonRow_);
    }
    // Starts with the row's top at the bottom edge of the stage, so it comes up from out of sight.
    buttonRow_->setY(framework::RuntimeInfo::currentStageHeight());
    auto tween =
        std::make_shared<platform::Tween>(buttonRow_, ENTRY_SECONDS, platform::Transitions::EASE_OUT);
    tween->animate("y", rowY_);
    app->juggler().add(tween);
}

void LoginPageScreen::onTransitionStart() {
    const auto& navigator = framework::FrameworkGlobal::screenNavigator();
    // The navigator reports transitions of other screens too; only those with the login page as
    // the active screen matter here.
    if (!navigator || navigator->activeScreenID() != ScreenNames::LOGIN_PAGE) {
        return;
    }
    // The buttons stay away while the screen slides in.
    if (platform::Application* app = platform::Application::current()) {
        // Done before the row is taken away, so no tween goes on moving a row that is off the
        // screen.
        app->juggler().finishTweens(buttonRow_.get());
    }
    buttonRow_->removeFromParent();
}

void LoginPageScreen::onTransitionComplete() {
    const auto& navigator = framework::FrameworkGlobal::screenNavigator();
    // The counterpart of onTransitionStart: playButtonEntry adds the row again and slides it in.
    if (navigator && navigator->activeScreenID() == ScreenNames::LOGIN_PAGE) {
        playButtonEntry();
    }
}

void LoginPageScreen::onBackKey() {
    // An open popup uses up the key press, so the exit question appears only when there is nothing
    // left to close.
    if (UIControl::instance().removeTopPopup()) {
        return;
    }
    // Captures nothing from the screen, so it still works if the page is gone when the dialog is
    // answered. Any answer but confirm leaves the application running.
    auto callback = std::make_shared<DialogCallbackFn>([](const std::string& result) {
        if (result == DialogCallback::CONFIRM) {
            if (platform::Application* app = platform::Application::current()) {
                app->quit(0);
            }
        }
    });
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->dispatchEventWith(UIEventNames::OPEN_DIALOG, false,
                               framework::Value::record({
                                   {"message", text("COMMON.ANDROID_EXIT_CONFIRM_MESSAGE")},
                                   {"title", text("COMMON.ANDROID_EXIT_CONFIRM_TITLE")},
                                   {"confirm", text("COMMON.CONFIRM")},
                                   {"cancel", text("COMMON.CANCEL")},
                                   {"callback", framework::Value(std::move(callback))},
                               }));
    }
}

// Places the pictures and the row as one vertically centred block. It does not create anything, so
// the pictures and the row must already exist; the buttons may be missing and are tested one by
// one.
void LoginPageScreen::draw() {
    const double width = framework::RuntimeInfo::currentStageWidth();
    const double height = framework::RuntimeInfo::currentStageHeight();
    const double s = framework::layoutScale(1);
    // Fan, a gap of 32, logo, and 112 from the logo's bottom to the bottom of the row. With s at
    // 1, a fan 200 high and a logo 100 high the block is 444; on a stage 800 high it starts at
    // 178, the logo sits at 410 and the buttons end at 622.
    const double block = cardFan_->height() + logo_->height() + (32 + 112) * s;
    const double top = (height - block) / 2;
    cardFan_->setX(framework::layoutCenter(0, width, cardFan_->width()));
    cardFan_->setY(top);
    logo_->setX(framework::layoutCenter(0, width, logo_->width()));
    logo_->setY(cardFan_->y() + cardFan_->height() + 32 * s);
    // The side icons take their places from the logo, so the logo has to be placed first.
    leftIcon_->setX(logo_->x() - 12 * s - leftIcon_->width());
    leftIcon_->setY(logo_->y() + (logo_->height() - leftIcon_->height()) / 2);
    rightIcon_->setX(logo_->x() + logo_->width() + 12 * s);
    rightIcon_->setY(logo_->y() + (logo_->height() - rightIcon_->height()) / 2);
    rowY_ = top + block - BUTTON_HEIGHT * s;
    platform::Application* app = platform::Application::current();
    // While the entry tween runs, its y is left alone; setting it here would make the row jump to
    // its end place.
    if (!app || !app->juggler().containsTweens(buttonRow_.get())) {
        buttonRow_->setY(rowY_);
    }
    // Centres the room for two buttons and the gap. With s at 1, buttons 300 wide, a gap of 60 and
    // a stage 960 wide, the left one starts at (960 - 660) / 2 = 150 and the guest button at 510.
    const double left = (width - (2 * BUTTON_WIDTH + BUTTON_GAP) * s) / 2;
    if (facebookButton_) {
        facebookButton_->setX(left);
    }
    if (guestButton_) {
        guestButton_->setX(left + (BUTTON_WIDTH + BUTTON_GAP) * s);
    }
}

}  // namespace game
