/*
 * Lets the player type and send a message, and lists earlier ones below the box. build() makes the
 * controls, then bindDataWatcher() links the list to the model, whose value reaches
 * onFeedbackList(). The box shows its placeholder as real text, so placeholderLook_ and
 * comparisons with placeholder_ tell it from typed text. The focus handlers switch between the two
 * looks; the return key and the send button both end in onSendButtonTriggered(), which raises
 * SEND_USER_FEEDBACK.
 */
#include "game/screens/component/system/FeedbackPage.h"

#include <algorithm>
#include <cmath>

#include "framework/core/DetachOwner.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/common/FixedTabHeaderContainer.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/screens/component/system/FeedBackItemRenderer.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "game/util/ViewParts.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/List.h"
#include "platform/ui/ListCollection.h"
#include "platform/ui/Scale3Image.h"
#include "platform/ui/Scale9Image.h"
#include "platform/ui/TextInput.h"

namespace game {

using framework::Value;

namespace {

// On the light box: the placeholder in a light grey, typed text in a dark grey that reads clearly.
constexpr std::uint32_t kPlaceholderColor = 0x9AA3AD;
constexpr std::uint32_t kTypingColor = 0x2B2B2B;
constexpr double kInputFontSize = 24;

double units(double value) {
    return framework::layoutScale(value);
}

// Cuts white space from both ends: " a b\n" becomes "a b". A text of white space alone returns
// early, because the subtraction below needs a first character.
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return "";
    }
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

platform::TextFormat inputFormat(std::uint32_t color, platform::TextAlign align) {
    platform::TextFormat format;
    format.font = TextFormatManager::instance().fontNames;
    format.size = units(kInputFontSize);
    format.color = color;
    format.align = align;
    return format;
}

// Texture and regions are chosen together: a shared skin brings its own region sizes, while the
// atlas texture named by fallback uses 12 and 6 units.
std::shared_ptr<platform::Scale3Image> buttonSkin(const DefaultPopUp::ButtonSkin& skin,
                                                  const std::string& fallback) {
    platform::TexturePtr texture = skin.texture ? skin.texture : MainAtlas::texture(fallback);
    const double first = skin.texture ? skin.firstRegion : units(12);
    const double second = skin.texture ? skin.secondRegion : units(6);
    return std::make_shared<platform::Scale3Image>(texture, first, second);
}

}  // namespace

FeedbackPage::FeedbackPage() : Panel(static_cast<int>(units(HEADER_HEIGHT)), false) {}

// The listeners and the model watcher are registered with this page as owner and call back into
// it, so they are detached before its members go.
FeedbackPage::~FeedbackPage() {
    framework::detachOwner(this);
}

// build() comes before bindDataWatcher() because onFeedbackList() uses listBox_ and rows_ without
// a check.
void FeedbackPage::initialize() {
    Panel::initialize();
    build();
    bindDataWatcher();
    built_ = true;
}

void FeedbackPage::build() {
    auto& formats = TextFormatManager::instance();
    placeholder_ = ViewParts::text("SETTING.FEEDBACK_INPUT_DEFAULT_TEXT");
    title_ = ViewParts::label(formats.feedbackTitleFmt);
    title_->setText(ViewParts::text("SETTING.FEEDBACK_PAGE_TITLE"));
    title_->setName("title");
    addChild(title_);
    title_->validate();
    title_->setPosition(units(24), std::floor((headerHeight() - title_->height()) / 2));

    const double margin = units(8);
    const bool android = framework::RuntimeInfo::instance().isAndroid();
    input_ = std::make_shared<platform::TextInput>();
    input_->setName("feedbackInput");
    input_->setTextRendererFactory(&textFieldTextRenderFactory);  // typed text in the device font
    const auto field = MainAtlas::texture("feedback_text_background");
    const double edge = units(12);
    // The stretchable middle is the texture less 12 units on each side: at scale 1 a texture 60
    // wide leaves 60 - 24 = 36. It is at least 1, and without a texture it is 36 - 24 = 12.
    input_->setBackgroundSkin(std::make_shared<platform::Scale9Image>(
        field, platform::Rectangle{edge, edge, std::max(1.0, (field ? field->width() : 3 * edge) - 2 * edge),
                                   std::max(1.0, (field ? field->height() : 3 * edge) - 2 * edge)}));
    input_->setPadding(units(16));
    input_->setMaxChars(MAX_CHARS);
    input_->setReturnKeyLabel("done");
    // Only Android has the send button, so there the box gives up 160 + 8 = 168 units of its
    // width.
    const double sendRoom = android ? units(SEND_BUTTON_WIDTH) + margin : 0;
    input_->setPosition(margin, headerHeight() + margin);
    input_->setSize(width() - 2 * margin - sendRoom, units(INPUT_HEIGHT));
    input_->addEventListener(
        platform::TextInput::FOCUS_IN, [this](platform::Event&) { onFeedbackFocusIn(); }, this);
    input_->addEventListener(
        platform::TextInput::FOCUS_OUT, [this](platform::Event&) { onFeedbackFocusOut(); }, this);
    input_->addEventListener(
        platform::Event::CHANGE, [this](platform::Event&) { onFeedbackTextChange(); }, this);
    input_->addEventListener(
        platform::TextInput::ENTER, [this](platform::Event&) { onFeedbackEnter(); }, this);
    addChild(input_);
    // Comes before the send button is made: a change event raised here finds sendButton_ null and
    // does nothing.
    showPlaceholder();

    if (android) {
        sendButton_ = std::make_shared<DynamicHitAreaButton>(
            buttonSkin(DefaultPopUp::greenUpScale3Textures, "common-green-btn-up"),
            buttonSkin(DefaultPopUp::greenDownScale3Textures, "common-green-btn-down"),
            ViewParts::text("SETTING.SEND"));
        sendButton_->setName("sendButton");
        sendButton_->setDisabledSkin(buttonSkin(DefaultPopUp::disabledScale3Textures, "common-btn-disabled"));
        if (formats.middleUILightTextFormat) {
            sendButton_->setDefaultLabelFormat(toPlatformFormat(*formats.middleUILightTextFormat));
        }
        // min(120, 72) makes the button 72 units high, and its y adds (120 - 72) / 2 = 24 to
        // centre it beside the box.
        const double buttonHeight = std::min(units(INPUT_HEIGHT), units(72));
        sendButton_->setSize(units(SEND_BUTTON_WIDTH), buttonHeight);
        sendButton_->setMinTouchWidth(units(SEND_BUTTON_WIDTH + 36));
        sendButton_->setMinTouchHeight(buttonHeight + units(72));
        sendButton_->setPosition(width() - margin - units(SEND_BUTTON_WIDTH),
                                 input_->y() + std::floor((units(INPUT_HEIGHT) - buttonHeight) / 2));
        sendButton_->setEnabled(false);
        // The button plays the click itself.
        sendButton_->addEventListener(
            platform::Event::TRIGGERED, [this](platform::Event&) { onSendButtonTriggered(); }, this);
        addChild(sendButton_);
    }

    listBox_ = std::make_shared<FixedTabHeaderContainer>(true, true);
    listBox_->setName("feedbackList");
    listBox_->setTitle(ViewParts::text("SETTING.FEEDBACK_TITLE"));
    // The list gets the height left under the box: with a header of 44 at scale 1 it starts at 44
    // + 8 + 120 + 8 = 180.
    const double top = input_->y() + units(INPUT_HEIGHT) + margin;
    listBox_->setPosition(margin, top);
    listBox_->setSize(width() - 2 * margin, height() - top - margin);
    addChild(listBox_);
    const auto& list = listBox_->list();
    auto layout = std::make_shared<platform::VerticalLayout>();
    layout->setJustify(true);
    layout->setPadding(0, units(4), 0, units(4));
    list->setLayout(layout);
    // A selected row unfolds to its whole text, so the rows can't share one height.
    list->setHasVariableItemDimensions(true);
    list->setSelectable(true);
    list->setVerticalScrollPolicy(platform::ScrollPolicy::On);
    list->setItemRendererFactory([] { return std::make_shared<FeedBackItemRenderer>(); });
    rows_ = std::make_shared<platform::ListCollection>();
    list->setDataProvider(rows_);
}

void FeedbackPage::draw() {
    Panel::draw();
    if (built_ && title_) {
        title_->validate();
        title_->setPosition(units(24), std::floor((headerHeight() - title_->height()) / 2));
    }
}

void FeedbackPage::bindDataWatcher() {
    framework::Model::instance().watchData(ModelKeys::USER_FEEDBACK_LIST,
                                           framework::IModel::Watcher(this, &FeedbackPage::onFeedbackList));
}

// Takes three kinds of value: a non-empty text clears the rows and is shown as a hint, a list
// fills them, and anything else, an empty text included, clears them and calls showJuhua().
void FeedbackPage::onFeedbackList(const Value& v) {
    const auto& list = listBox_->list();
    if (v.isText() && !v.asText().empty()) {
        rows_->removeAll();
        JuhuaAndHintManager::showHint(listBox_.get(), v.asText());
        return;
    }
    if (v.isList()) {
        if (v.size() == 0) {
            JuhuaAndHintManager::showHint(listBox_.get(), ViewParts::text("SETTING.NO_FEEDBACK_HINT"));
        } else {
            JuhuaAndHintManager::clear(listBox_.get());
        }
        // An empty list passes through here too, so that rows of an earlier value vanish.
        std::vector<std::any> items;
        items.reserve(v.size());
        for (const Value& item : *v.asList()) {
            items.emplace_back(item);
        }
        // Deselected before the swap, so that the old index does not pick out a different message
        // in the new data.
        list->setSelectedIndex(-1);
        rows_->setData(std::move(items));
        list->invalidate(platform::Control::INVALIDATION_FLAG_DATA);
        return;
    }
    rows_->removeAll();
    JuhuaAndHintManager::showJuhua(listBox_.get());
}

void FeedbackPage::showPlaceholder() {
    input_->setTextFormat(inputFormat(kPlaceholderColor, platform::TextAlign::Center));
    input_->setText(placeholder_);
    placeholderLook_ = true;
}

void FeedbackPage::showTypingLook() {
    input_->setTextFormat(inputFormat(kTypingColor, platform::TextAlign::Left));
    placeholderLook_ = false;
}

// The text is emptied only when it is the placeholder, so a half-written message is still there
// when the player returns to the box.
void FeedbackPage::onFeedbackFocusIn() {
    showTypingLook();
    if (trimmed(input_->text()) == trimmed(placeholder_)) {
        input_->setText("");
    }
}

void FeedbackPage::onFeedbackFocusOut() {
    if (trimmed(input_->text()).empty()) {
        showPlaceholder();
    }
}

bool FeedbackPage::sendable() const {
    const std::string text = trimmed(input_->text());
    return !text.empty() && text != placeholder_;
}

void FeedbackPage::onFeedbackTextChange() {
    if (sendButton_) {
        sendButton_->setEnabled(!placeholderLook_ && sendable());
    }
}

// The focus goes first: from a blank box onFeedbackFocusOut() then brings the placeholder back,
// and nothing is sent.
void FeedbackPage::onFeedbackEnter() {
    input_->clearFocus();
    if (input_->text() != placeholder_ && onSendButtonTriggered()) {
        SoundManager::playButtonClickSound();  // the send button would have played it
    }
}

// Serves the button and the return key alike. A disabled button blocks the return key as well;
// where there is no button, the tests on the text decide alone.
bool FeedbackPage::onSendButtonTriggered() {
    if (sendButton_ && !sendButton_->isEnabled()) {
        return false;
    }
    // White space alone is never sent: losing the focus has put the placeholder back.
    if (placeholderLook_ || trimmed(input_->text()).empty()) {
        return false;
    }
    // Raised before showPlaceholder() overwrites the text. The message goes out as typed, white
    // space at its ends included; trimming serves the tests alone.
    ViewParts::raise(CommandEventNames::SEND_USER_FEEDBACK, input_->text());
    showPlaceholder();
    if (sendButton_) {
        sendButton_->setEnabled(false);
    }
    // Cleared after the placeholder is in place, so that the focus-out handler no longer meets the
    // message just sent.
    input_->clearFocus();
    return true;
}

}  // namespace game
