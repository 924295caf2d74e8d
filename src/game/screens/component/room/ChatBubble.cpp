/*
 * Shows a chat text in a bubble of fixed width whose height follows the number of lines. The
 * constructor and setChatText both end in layout, which cuts the text to MAX_LINES, measures it
 * and then sizes the field and the background. text_ keeps the full text, while the field holds
 * what is shown, possibly cut.
 */
#include "game/screens/component/room/ChatBubble.h"

#include <optional>
#include <string_view>
#include <variant>

#include "framework/util/Layout.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/TextField.h"
#include "platform/display/TextFit.h"
#include "platform/ui/Scale9Image.h"

namespace game {
namespace {

using framework::layoutScale;

// The stretchable middle of the background picture, in its own units.
const platform::Rectangle kGrid{20, 8, 12, 10};
constexpr double kTextInset = 8;
constexpr double kExtraHeight = 24;
constexpr double kFallbackSize = 20;
constexpr std::uint32_t kFallbackColor = 0x1A1A1A;
constexpr const char* kEllipsis = "..";
constexpr double kMeasuringHeight = 10000;
constexpr double kFieldMargins = 4;

// The longest start of `text` that, followed by "..", fits into the field's lines (the whole text when it
// fits as it is).
std::string cutToLines(platform::TextField& field, const std::string& text, int lines) {
    // Each trial writes its candidate into the field, so the field's text changes during the
    // search.
    const auto fits = [&field, lines](std::string_view candidate) {
        field.setText(candidate);
        return field.numLines() <= lines;
    };
    const double width = field.boxWidth();
    const auto rows = static_cast<std::size_t>(lines);
    // The bound for one line times the number of lines limits the search: 50 a line and 3 lines
    // would give 150, and TextFit receives 151.
    const std::size_t most = platform::TextFit::mostInWidth(width) * rows;
    const std::string shown = platform::TextFit(text, most + 1)
                                  .fitted(fits, platform::TextFit::endedWith(kEllipsis, fits), most,
                                          platform::TextFit::guessInWidth(width, field.fontSize()) * rows)
                                  .value_or(kEllipsis);
    // The last candidate tried need not be the chosen one, so the result is written back.
    field.setText(shown);
    return shown;
}

}  // namespace

ChatBubble::ChatBubble(platform::TexturePtr texture, const std::string& text) : texture_(std::move(texture)) {
    setName("ChatBubble");
    setTouchable(false);
    background_ = std::make_shared<platform::Scale9Image>(texture_, kGrid);
    background_->setTouchable(false);
    addChild(background_);

    double size = layoutScale(kFallbackSize);
    std::uint32_t color = kFallbackColor;
    // The shared format may be of another kind, on which std::get would throw; then both fallbacks
    // stay. Size and colour also fall back separately when the format leaves one unset.
    if (const TextFormatPtr& format = TextFormatManager::instance().tinyDarkTextFormat;
        isTextFieldFormat(format)) {
        const auto& f = std::get<TextFieldFormat>(*format);
        size = f.size.value_or(size);
        color = f.color.value_or(color);
    }
    // The height given here is provisional; layout replaces it before the constructor returns.
    field_ = std::make_shared<platform::TextField>(layoutScale(TEXT_WIDTH), layoutScale(kFallbackSize), "",
                                                   TextFormatManager::instance().fontNames, size, color);
    field_->setWordWrap(true);
    field_->setHAlign(platform::HAlign::Center);
    field_->setVAlign(platform::VAlign::Top);
    field_->setTouchable(false);
    field_->setPosition(layoutScale(kTextInset), layoutScale(kTextInset));
    addChild(field_);
    text_ = text;
    layout();
}

ChatBubble::~ChatBubble() = default;

void ChatBubble::setChatText(const std::string& text) {
    // Compared with the full text, not the shown one, so a long text set again is recognised even
    // though its cut form is on display.
    if (text == text_) {
        return;
    }
    text_ = text;
    layout();
}

const std::string& ChatBubble::shownText() const {
    return field_->text();
}

int ChatBubble::shownLines() const {
    return field_->numLines();
}

void ChatBubble::layout() {
    // Measured in a tall box, then fitted to what the lines take.
    field_->setBoxSize(layoutScale(TEXT_WIDTH), kMeasuringHeight);
    cutToLines(*field_, text_, MAX_LINES);
    // Read after the cut, so dropped lines add no height, and before the box shrinks to this
    // value.
    const double textHeight = field_->textHeight();
    field_->setBoxSize(layoutScale(TEXT_WIDTH), textHeight + kFieldMargins);
    background_->setWidth(layoutScale(BUBBLE_WIDTH));
    // The field begins 8 units down, so about 16 of the 24 extra units lie below the text.
    background_->setHeight(textHeight + layoutScale(kExtraHeight));
}

}  // namespace game
