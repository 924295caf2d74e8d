#include "game/screens/LoginPageScreen.h"

#include <variant>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/entry/PlatformEntryBase.h"
#include "framework/util/AnalysisEventIds.h"
#include "framework/util/AnalysisUtil.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/module/login/LoginTypes.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/AssetManager.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Scale3Image.h"

namespace game {
namespace {

// A picture of any loaded texture folder (the lettered ones come with the locale's folder).
std::shared_ptr<platform::DisplayObject> picture(const std::string& name) {
    platform::TexturePtr texture = MainAtlas::texture(name);
    if (!texture) {
        if (framework::PlatformEntryBase* entry = framework::FrameworkGlobal::entry()) {
            texture = entry->assets().getTexture(name);
        }
    }
    auto image = std::make_shared<platform::Image>(texture, name);
    image->setScale(framework::layoutScale(1));
    image->setTouchable(false);
    return image;
}

bool listsFacebook(const framework::Value& types) {
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i].asText() == LoginTypes::LOGIN_TYPE_FACEBOOK) {
            return true;
        }
    }
    return false;
}

}  // namespace

LoginPageScreen::LoginPageScreen() {
    setName("loginPage");
}

LoginPageScreen::~LoginPageScreen() = default;

DynamicHitAreaButton* LoginPageScreen::buttonOf(const std::string& loginType) const {
    const auto it = buttons_.find(loginType);
    return it == buttons_.end() ? nullptr : it->second.get();
}

std::shared_ptr<DynamicHitAreaButton> LoginPageScreen::makeButton(const std::string& labelKey,
                                                                  const std::string& skin,
                                                                  const std::string& icon,
                                                                  const std::string& loginType,
                                                                  const std::string& analyticsEvent) {
    auto skinOf = [](const std::string& name) {
        auto image = std::make_shared<platform::Scale3Image>(MainAtlas::texture(name), 8, 4);
        return image;
    };
    auto button =
        std::make_shared<DynamicHitAreaButton>(skinOf(skin + "-up"), skinOf(skin + "-down"),
                                               framework::Localization::getText(labelKey).value_or(""));
    button->setSize(framework::layoutScale(BUTTON_WIDTH), framework::layoutScale(BUTTON_HEIGHT));
    button->setDefaultIcon(picture(icon));
    button->setIconOffset(framework::layoutScale(12), 0);
    // The label: a copy of the small light format, centred, through the language's text renderer.
    auto& formats = TextFormatManager::instance();
    TextFormatPtr labelFormat = formats.cloneTextFormat(formats.smallLightTextFormat);
    if (labelFormat) {
        std::visit([](auto& f) { f.align = "center"; }, *labelFormat);
        formats.tryUseBitmapFont(*button, labelFormat);
    }
    button->addEventListener(
        platform::Event::TRIGGERED,
        [loginType, analyticsEvent](platform::Event&) {
            framework::AnalysisUtil::onEvent(analyticsEvent);
            if (auto* bus = framework::FrameworkGlobal::context()) {
                bus->dispatchEventWith(CommandEventNames::DO_LOGIN, false, loginType);
            }
        },
        this);
    buttons_[loginType] = button;
    buttonRow_->addChild(button);
    return button;
}

void LoginPageScreen::initialize() {
    pictures_ = std::make_shared<platform::Sprite>();
    addChild(pictures_);
    auto background = std::make_shared<platform::Quad>(
        framework::RuntimeInfo::currentStageWidth(), framework::RuntimeInfo::currentStageHeight(), 0x1c426a);
    background->setTouchable(false);
    background_ = background;
    pictures_->addChild(background_);
    cardFan_ = picture("LightPokerSkin");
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
}

void LoginPageScreen::draw() {
    const double width = framework::RuntimeInfo::currentStageWidth();
    const double height = framework::RuntimeInfo::currentStageHeight();
    const double s = framework::layoutScale(1);
    const double block = cardFan_->height() + logo_->height() + (32 + 112) * s;
    const double top = (height - block) / 2;
    cardFan_->setX(framework::layoutCenter(0, width, cardFan_->width()));
    cardFan_->setY(top);
    logo_->setX(framework::layoutCenter(0, width, logo_->width()));
    logo_->setY(cardFan_->y() + cardFan_->height() + 32 * s);
    leftIcon_->setX(logo_->x() - 12 * s - leftIcon_->width());
    leftIcon_->setY(logo_->y() + (logo_->height() - leftIcon_->height()) / 2);
    rightIcon_->setX(logo_->x() + logo_->width() + 12 * s);
    rightIcon_->setY(logo_->y() + (logo_->height() - rightIcon_->height()) / 2);
    buttonRow_->setY(top + block - BUTTON_HEIGHT * s);
    const double left = (width - (2 * BUTTON_WIDTH + BUTTON_GAP) * s) / 2;
    if (facebookButton_) {
        facebookButton_->setX(left);
    }
    if (guestButton_) {
        guestButton_->setX(left + (BUTTON_WIDTH + BUTTON_GAP) * s);
    }
}

}  // namespace game
