/*
 * Shows a pop-up with a title, a wrapped message and three buttons, and turns version texts into
 * numbers. initialize makes the children, draw measures the message and derives the frame's height
 * and the positions from it, and each button's handler closes the pop-up before anything else. The
 * choice not to be asked again is a cookie that notPrompt writes and checkNotPrompt reads; show
 * does not look at it, so that is left to the caller.
 */
#include "game/screens/component/common/PromptUpdate.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Layout.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/ui/PopUpManager.h"

namespace game {
namespace {

using framework::layoutScale;

// The decimal number at the start of a text, read as numbers in texts are read everywhere in the client:
// leading blanks, a sign, a fraction and an exponent are taken; no number at the start gives NaN.
double leadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    std::size_t digits = i;
    if (digits < text.size() && (text[digits] == '+' || text[digits] == '-')) {
        ++digits;
    }
    if (text.compare(digits, 8, "Infinity") == 0) {
        return text[i] == '-' ? -INFINITY : INFINITY;
    }
    if (digits >= text.size() ||
        !(std::isdigit(static_cast<unsigned char>(text[digits])) || text[digits] == '.')) {
        return NAN;
    }
    // Only decimal forms: stop before anything strtod would read as hexadecimal or as a word.
    std::size_t end = digits;
    // Takes a run of number characters that may be too long and lets strtod find the real end:
    // "3-beta" gives "3-" and then 3, while "0x10" gives "0".
    while (end < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' || text[end] == 'e' ||
            text[end] == 'E' || text[end] == '+' || text[end] == '-')) {
        ++end;
    }
    const std::string number = text.substr(i, end - i);
    char* stop = nullptr;
    const double value = std::strtod(number.c_str(), &stop);
    // A run such as "." holds no digits; strtod then leaves stop at the start.
    return stop == number.c_str() ? NAN : value;
}

// A number cut to a 32-bit signed integer: fraction dropped toward zero, wrapping at 32 bits; NaN and the
// infinities give 0.
std::int32_t toInt32(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    // Reduced before the cast, as converting a double outside the target type's range is
    // undefined. 4294967298 becomes 2; -1 becomes 4294967295 and then -1 again as a signed number.
    const double wrapped = std::fmod(std::trunc(value), 4294967296.0);
    const auto bits =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(wrapped < 0 ? wrapped + 4294967296.0 : wrapped));
    return static_cast<std::int32_t>(bits);
}

}  // namespace

PromptUpdate::PromptUpdate(std::string title, std::string message, std::string url)
    : DefaultPopUp(WIDTH, MIN_HEIGHT, DEFAULT_HEADER_HEIGHT),
      title_(std::move(title)),
      message_(std::move(message)),
      url_(std::move(url)) {}

// Gives the three buttons one construction; action is the member function run when the button is
// triggered. The listener holds a bare this, so the button must not trigger once the pop-up is
// gone. A label key without a text gives an empty caption.
DynamicHitAreaButtonPtr PromptUpdate::makeButton(const char* up, const char* down, const char* labelKey,
                                                 const TextFormatPtr& format,
                                                 void (PromptUpdate::*action)()) {
    auto button = std::make_shared<DynamicHitAreaButton>(
        nineSliceSkin(up), nineSliceSkin(down), framework::Localization::getText(labelKey).value_or(""));
    TextFormatManager::instance().tryUseBitmapFont(*button, format);
    button->addEventListener(
        platform::Event::TRIGGERED, [this, action](platform::Event&) { (this->*action)(); }, this);
    addChild(button);
    return button;
}

void PromptUpdate::initialize() {
    DefaultPopUp::initialize();
    TextFormatManager& formats = TextFormatManager::instance();
    titleLabel_ = std::make_shared<platform::Label>();
    formats.tryUseBitmapFont(*titleLabel_, formats.titleTextFormat);
    titleLabel_->setText(title_);
    addChild(titleLabel_);

    messageLabel_ = std::make_shared<platform::Label>();
    formats.tryUseTextField(*messageLabel_, formats.dialogContentTextFormat);
    messageLabel_->setWordWrap(true);
    messageLabel_->setText(message_);
    addChild(messageLabel_);

    updateNowButton_ = makeButton("common-green-btn-up", "common-green-btn-down", "COMMON.UPDATE_UPDATE_NOW",
                                  formats.dialogConfirmTextFormat, &PromptUpdate::updateNow);
    notPromptButton_ = makeButton("common-grey-btn-up", "common-grey-btn-down", "COMMON.UPDATE_NOT_PROMPT",
                                  formats.dialogCancelTextFormat, &PromptUpdate::notPrompt);
    laterButton_ = makeButton("common-grey-btn-up", "common-grey-btn-down", "COMMON.UPDATE_LATER_PROMPT",
                              formats.dialogCancelTextFormat, &PromptUpdate::later);
}

void PromptUpdate::draw() {
    DefaultPopUp::draw();
    // initialize makes both labels and the three buttons together, so this one test covers
    // everything used below.
    if (!messageLabel_) {
        return;
    }
    const double margin = layoutScale(MARGIN), edge = layoutScale(EDGE),
                 buttonHeight = layoutScale(BUTTON_HEIGHT);
    const double header = layoutScale(DEFAULT_HEADER_HEIGHT), width = layoutScale(WIDTH);
    const double innerWidth = width - 2 * edge - 2 * margin;

    // Wrapping depends on the width, so that is set first and validated; only then is the label's
    // height right for the sums below.
    messageLabel_->setWidth(innerWidth);
    messageLabel_->setX(edge + margin);
    messageLabel_->validate();
    titleLabel_->validate();
    titleLabel_->setPosition(std::round((width - titleLabel_->width()) / 2),
                             std::round((header - titleLabel_->height()) / 2));

    // fixed is all the height except the message's; free is what is left for the message and never
    // less than it needs. At a layout scale of 1, fixed is 280 plus the header. A message 300 high
    // then gives free 300, the first button at header + 364, the second row at header + 456, and
    // 48 (margin plus edge) below that row.
    const double fixed = 3 * margin + header + 2 * edge + 2 * buttonHeight;
    const double height = std::max(messageLabel_->height() + fixed, layoutScale(MIN_HEIGHT));
    const double free = height - fixed;
    messageLabel_->setY(header + margin + (free - messageLabel_->height()) / 2);

    updateNowButton_->setSize(innerWidth, buttonHeight);
    updateNowButton_->setPosition(edge + margin, free + 2 * margin + header);
    // Two halves and the gap between them match the wide button above: at a scale of 1, (620 − 48
    // − 64) / 2 is 254, and 254 + 16 + 254 is 524.
    const double halfWidth = (width - 3 * edge - 2 * margin) / 2;
    const double rowY = updateNowButton_->y() + buttonHeight + edge;
    notPromptButton_->setSize(halfWidth, buttonHeight);
    notPromptButton_->setPosition(edge + margin, rowY);
    laterButton_->setSize(halfWidth, buttonHeight);
    laterButton_->setPosition(edge + margin + halfWidth + edge, rowY);

    if (static_cast<int>(height) != POPUP_HEIGHT) {
        resizeFrame(static_cast<int>(height));
    }
    if (platform::Application* app = platform::Application::current()) {
        setPosition(std::round((app->stage().stageWidth() - width) / 2),
                    std::round((app->stage().stageHeight() - height) / 2));
    }
}

void PromptUpdate::show() {
    // shared_from_this needs the pop-up to be held by a shared_ptr already, so make it with
    // std::make_shared.
    platform::PopUpManager::addPopUp(shared_from_this(), true, false);
}

std::string PromptUpdate::notPromptKey() {
    // The version is part of the key, so a choice stored for one version is not found under
    // another, and checkNotPrompt then falls back to false.
    return "PromptUpdate.notPrompt." + framework::RuntimeInfo::instance().getConfigText("version");
}

bool PromptUpdate::checkNotPrompt() {
    framework::ICookieService* cookies = framework::ServiceLocator::cookieService();
    return cookies && cookies->readBoolean(notPromptKey(), false);
}

std::int32_t PromptUpdate::getVersionNumber(const std::string& version) {
    if (version.empty()) {
        return 0;
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = version.find('.', start);
        parts.push_back(version.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) {
            break;
        }
        start = dot + 1;
    }
    std::int32_t sum = 0;
    const std::size_t n = parts.size();
    for (std::size_t i = 0; i < n; ++i) {
        // "2.x.5" runs through 20000, 0 and 5: the NaN of the middle part wipes the sum, and later
        // parts still count. Places are counted from the right, so "1.2" gives 102 and "1.2.0"
        // gives 10200.
        sum = toInt32(sum + leadingNumber(parts[i]) * std::pow(100.0, static_cast<double>(n - 1 - i)));
    }
    return sum;
}

void PromptUpdate::updateNow() {
    platform::PopUpManager::removePopUp(this);
    if (platform::Application* app = platform::Application::current(); app && !url_.empty()) {
        app->openUrl(url_);  // refuses anything but http and https
    }
}

void PromptUpdate::notPrompt() {
    platform::PopUpManager::removePopUp(this);
    if (framework::ICookieService* cookies = framework::ServiceLocator::cookieService()) {
        cookies->writeBoolean(notPromptKey(), true);
    }
}

void PromptUpdate::later() {
    platform::PopUpManager::removePopUp(this);
}

}  // namespace game
