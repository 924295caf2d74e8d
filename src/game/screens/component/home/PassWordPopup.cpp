/*
 * Asks for the private bank's password, has the server check it and, when it is accepted, closes
 * and raises the event that opens the cash popup. The input field doubles as its own hint: gaining
 * focus turns it into a masked field, and losing focus while blank brings the hint back. The parts
 * are made once in initialize(), and the popup resets itself each time it is added to the stage,
 * so one object can be shown repeatedly. A confirm travels through an asynchronous request and
 * comes back in getCallback().
 */
#include "game/screens/component/home/PassWordPopup.h"

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/home/BankReply.h"
#include "game/util/MainAtlas.h"
#include "game/util/Md5.h"
#include "game/util/TextFormatManager.h"
#include "game/util/Utils.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Scale3Image.h"

namespace game {
namespace {

using framework::layoutScale;

// These sizes are in layout units and are multiplied by the layout scale where they are used.
constexpr double BUTTON_WIDTH = 210;
constexpr double BUTTON_HEIGHT = 76;
constexpr double INPUT_FONT_SIZE = 25;

std::string text(const std::string& id) {
    return framework::Localization::getText(id).value_or("");
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    // A blank text has to leave early, since substr() throws when its start lies past the end.
    // Otherwise the length runs from the first to the last kept character: " ab " gives 2 - 1 + 1
    // = 2.
    if (first == std::string::npos) {
        return "";
    }
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

void raise(const char* name, framework::Value data = {}) {
    if (auto* context = framework::FrameworkGlobal::context()) {
        context->dispatchEventWith(name, false, std::move(data));
    }
}

// The colour is part of the texture names, so "green" looks up "common-green-btn-up" and
// "common-green-btn-down". It must match the slices passed with it.
std::shared_ptr<DynamicHitAreaButton> button(const DefaultPopUp::ButtonSkin& up,
                                             const DefaultPopUp::ButtonSkin& down, const std::string& colour,
                                             const std::string& label) {
    auto b = std::make_shared<DynamicHitAreaButton>(
        DefaultPopUp::threeSliceSkin(up, "common-" + colour + "-btn-up"),
        DefaultPopUp::threeSliceSkin(down, "common-" + colour + "-btn-down"), label);
    TextFormatManager::instance().tryUseTextField(*b, TextFormatManager::instance().banklabelFmt);
    b->setSize(layoutScale(BUTTON_WIDTH), layoutScale(BUTTON_HEIGHT));
    return b;
}

std::shared_ptr<platform::Label> label(const TextFormatPtr& format) {
    auto l = std::make_shared<platform::Label>();
    TextFormatManager::instance().tryUseTextField(*l, format);
    l->setTouchable(false);
    return l;
}

}  // namespace

PassWordPopup::PassWordPopup() : DefaultPopUp(580, 372) {}

PassWordPopup::~PassWordPopup() = default;

void PassWordPopup::initialize() {
    DefaultPopUp::initialize();
    const auto& formats = TextFormatManager::instance();
    // The hint is fetched before the field exists because reset(), at the end of this method,
    // writes it into the field.
    hint_ = text("LOGIN.CLICK_INPUT_PASSWORD");

    prompt_ = label(formats.passWordLabelFmt);
    addChild(prompt_);
    errorMark_ =
        std::make_shared<platform::Image>(MainAtlas::texture("password-error-warm"), "password-error-warm");
    errorMark_->setTouchable(false);
    addChild(errorMark_);

    input_ = std::make_shared<platform::TextInput>();
    input_->setTextRendererFactory(&textFieldTextRenderFactory);  // typed text in the device font
    input_->setBackgroundSkin(std::make_shared<platform::Scale3Image>(
        MainAtlas::texture("Input-password-text-field"), layoutScale(16), layoutScale(8)));
    input_->setPadding(layoutScale(8));
    input_->setSize(layoutScale(POPUP_WIDTH) - 2 * layoutScale(56), layoutScale(56));
    input_->addEventListener(
        platform::TextInput::FOCUS_IN, [this](platform::Event&) { onFocusIn(); }, this);
    input_->addEventListener(
        platform::TextInput::FOCUS_OUT, [this](platform::Event&) { onFocusOut(); }, this);
    // The Enter key takes the same path as the confirm button.
    input_->addEventListener(
        platform::TextInput::ENTER, [this](platform::Event&) { confirmTriggeredHandler(); }, this);
    addChild(input_);

    advice_ = label(formats.passWordRecoverFmt);
    advice_->setWordWrap(true);
    advice_->setText(text("LOGIN.WARM_PROMPT"));
    addChild(advice_);

    forgetButton_ = button(greyUpScale3Textures, greyDownScale3Textures, "grey", text("LOGIN.FORGET"));
    forgetButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { forgetTriggeredHandler(); }, this);
    addChild(forgetButton_);
    confirmButton_ = button(greenUpScale3Textures, greenDownScale3Textures, "green", text("COMMON.CONFIRM"));
    confirmButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { confirmTriggeredHandler(); }, this);
    addChild(confirmButton_);
    reset();
}

void PassWordPopup::show() {
    // The check keeps a popup that is already open from being added twice. Adding hands over a
    // shared pointer to this object, so the popup must itself be owned by one.
    if (!platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::addPopUp(shared_from_this(), true, true);
    }
}

void PassWordPopup::hide() {
    if (platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::removePopUp(this);
    }
}

void PassWordPopup::addToStageHandler(platform::Event& e) {
    DefaultPopUp::addToStageHandler(e);
    // The popup is reused, so what was typed and any error mark from the last showing are cleared
    // here.
    reset();
}

void PassWordPopup::reset() {
    if (!prompt_) {
        return;  // built at the first showing, which resets it then
    }
    prompt_->setText(text("LOGIN.INPUT_PASSWORD"));
    errorMark_->setVisible(false);
    // Focus is dropped before the hint goes in, so the hint is not written into a field still
    // being typed in.
    input_->clearFocus();
    showHint();
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void PassWordPopup::showHint() {
    platform::TextFormat hint;
    hint.size = layoutScale(INPUT_FONT_SIZE);
    hint.color = HINT_COLOR;
    input_->setTextFormat(hint);
    // Masking must be off here, or the hint would show as password characters.
    input_->setDisplayAsPassword(false);
    input_->setText(hint_);
    showsHint_ = true;
}

void PassWordPopup::onFocusIn() {
    // Only the hint is wiped. A password typed earlier stays when the field gains focus again.
    if (trimmed(input_->text()) == trimmed(hint_)) {
        input_->setText("");
    }
    platform::TextFormat typed;
    typed.size = layoutScale(INPUT_FONT_SIZE);
    typed.color = TEXT_COLOR;
    input_->setTextFormat(typed);
    input_->setDisplayAsPassword(true);
    showsHint_ = false;
}

void PassWordPopup::onFocusOut() {
    // A field holding nothing but blanks counts as empty and returns to the hint; other text
    // stays, still masked.
    if (trimmed(input_->text()).empty()) {
        showHint();
    }
}

void PassWordPopup::confirmTriggeredHandler() {
    framework::IHttpService* http = framework::ServiceLocator::httpService();
    if (!http || !input_) {
        return;
    }
    const framework::Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    // The field's text as it stands, spaces included; the server keeps the digest of the digest.
    const std::string password = Md5::doubleHex(input_->text());
    // The reply can arrive after the popup is gone. The weak pointer does not keep it alive, and a
    // reply that finds it destroyed is dropped. The two failure handlers need no popup and capture
    // nothing.
    std::weak_ptr<platform::DisplayObject> weak = shared_from_this();
    http->POST(
        framework::Value::record({{"mod", "mobileBank"},
                                  {"act", "bankCheckpsw"},
                                  {"token", user["bank_token"].asText()},
                                  {"password", password}}),
        [weak](const framework::HttpReply& reply) {
            if (auto self = weak.lock()) {
                static_cast<PassWordPopup&>(*self).getCallback(&reply);
            }
        },
        [](const framework::Value&) { Utils::badNetworkHandler(); }, [] { Utils::badNetworkHandler(); });
}

// An empty or unreadable reply leaves the popup open and unchanged, and the unreadable one is also
// logged. Of the readable ones, tag 1 accepts the password, tag 0 rejects it, and other tags are
// treated like a network failure.
void PassWordPopup::getCallback(const framework::HttpReply* data) {
    if (!data || data->text().empty()) {
        return;
    }
    const auto reply = BankReply::read(*data);
    if (!reply) {
        framework::Logger::getLogger(this)->error("unreadable password check reply");
        return;
    }
    const int code = reply->tag;
    if (code == 1) {
        // The popup closes before the event goes out, so the cash popup does not open on top of
        // it.
        hide();
        raise(UIEventNames::SHOW_BANK_POPUP);
    } else if (code == 0) {
        prompt_->setText(text("LOGIN.PASSWORD_ERROR"));
        errorMark_->setVisible(true);
        // The error mark takes up room beside the prompt, so both have to be placed again.
        invalidate(INVALIDATION_FLAG_LAYOUT);
    } else {
        Utils::badNetworkHandler();
    }
}

void PassWordPopup::forgetTriggeredHandler() {
    // Closing first keeps the popup from staying over the page that is entered next.
    hide();
    raise(CommandEventNames::SYSTEM_SET_NEXT_ENTER_SUB_PAGE, 2);
    raise(UIEventNames::ENTER_SUB_PAGE, 3);
}

void PassWordPopup::draw() {
    DefaultPopUp::draw();
    // The parts may not exist yet, and everything below reads them.
    if (!prompt_) {
        return;
    }
    const double width = POPUP_WIDTH;
    const double s = layoutScale(1);

    prompt_->validate();
    const double markGap = errorMark_->visible() ? errorMark_->width() + 8 * s : 0;
    // Mark and prompt are centred as one group. For a width of 580 at scale 1, a prompt 200 wide
    // and a mark 24 wide, the gap is 32, the prompt starts at 206 and the mark at 174, so the
    // group spans 174 to 406 around 290. With the mark hidden the prompt starts at 190.
    const double promptX = (width - prompt_->width() + markGap) / 2;
    prompt_->setPosition(static_cast<int>(promptX), static_cast<int>(40 * s));
    errorMark_->setPosition(static_cast<int>(promptX - markGap),
                            static_cast<int>(prompt_->y() + (prompt_->height() - errorMark_->height()) / 2));

    input_->setPosition(static_cast<int>((width - input_->width()) / 2), static_cast<int>(100 * s));

    // The width has to be set before validating, because the wrapped text's height follows from
    // it.
    advice_->setWidth(input_->width());
    advice_->validate();
    advice_->setPosition(input_->x(), static_cast<int>(input_->y() + input_->height() + 16 * s));

    const double buttonY = POPUP_HEIGHT - BUTTON_HEIGHT * s - 32 * s;
    const double gap = 40 * s;
    // The buttons stand on either side of the middle with the gap shared between them. At scale 1
    // and width 580 they start at 60 and 310, which leaves 60 units free at each edge.
    forgetButton_->setPosition(static_cast<int>(width / 2 - gap / 2 - BUTTON_WIDTH * s),
                               static_cast<int>(buttonY));
    confirmButton_->setPosition(static_cast<int>(width / 2 + gap / 2), static_cast<int>(buttonY));
}

}  // namespace game
