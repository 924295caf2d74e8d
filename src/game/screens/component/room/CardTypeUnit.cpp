/*
 * Builds one row of example cards with a name and a percentage, and switches it between a plain
 * and a highlighted look. init has to run first, because the formats it makes are shared by all
 * rows and the constructor already applies them. The constructor creates each child once; later
 * changes only touch texts, formats and visibility. Each of those changes ends in flatten, which
 * renews the cached picture.
 */
#include "game/screens/component/room/CardTypeUnit.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "game/screens/component/room/PokerCard.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/ui/Scale3Image.h"

namespace game {

namespace {

constexpr double kCardPitch = 35;
constexpr double kCardLeft = 6;
constexpr double kCardTop = 4;
constexpr double kOverlayHeight = 26;
constexpr double kOverlayBottom = 4;

double u(double designUnits) {
    return framework::layoutScale(designUnits);
}

TextFormatPtr format(double size, std::uint32_t color) {
    BitmapFontTextFormat made;
    made.font = TextFormatManager::BITMAP_FONT_NAME;
    made.size = u(size);
    made.color = color;
    made.align = "center";
    return std::make_shared<AnyTextFormat>(made);
}

CentredLabelPtr label(double x, double width) {
    auto made = std::make_shared<CentredLabel>();
    made->setArea(x, width);
    made->setTouchable(false);
    return made;
}

platform::DisplayObjectPtr strip(const std::string& name, double width, double height) {
    // The first 8 units of the texture and what follows the next 4 keep their shape; only those 4
    // stretch to reach the width.
    auto image = std::make_shared<platform::Scale3Image>(MainAtlas::texture(name), 8, 4);
    image->setWidth(width);
    image->setHeight(height);
    image->setTouchable(false);
    return image;
}

}  // namespace

void CardTypeUnit::init() {
    TextFormatManager& formats = TextFormatManager::instance();
    captionFormat_ = format(20, CAPTION_COLOR);
    captionHighlightFormat_ = format(20, HIGHLIGHT_COLOR);
    // Only the name formats pass through scaleFontSize, so a name may end up at another size than
    // the caption although both start from 20.
    nameFormat_ = formats.scaleFontSize(format(20, NAME_COLOR));
    nameHighlightFormat_ = formats.scaleFontSize(format(20, NAME_HIGHLIGHT_COLOR));
    percentFormat_ = format(28, CAPTION_COLOR);
    percentHighlightFormat_ = format(28, HIGHLIGHT_COLOR);
}

double CardTypeUnit::numberOf(const framework::Value& value) {
    if (value.isNumber()) {
        return value.asNumber();
    }
    if (value.isText()) {
        const std::string& text = value.asText();
        char* end = nullptr;
        const double number = std::strtod(text.c_str(), &end);
        // The whole text has to be a number: "45" gives 45, while "45%" stops at the percent sign
        // and an empty text reads nothing, so both end as NaN.
        if (end != text.c_str() && *end == '\0') {
            return number;
        }
    }
    return std::nan("");
}

std::string CardTypeUnit::probabilityText(const framework::Value& value) {
    double number = numberOf(value);
    // strtod also accepts "inf" and "nan", so a text can still bring in a value that is not
    // finite; it is written as 0%.
    if (!std::isfinite(number)) {
        number = 0;
    }
    char text[32];
    // Adding 0.0 turns a negative zero into a plain one, so "-0%" never appears. to_chars writes
    // no terminator, hence the string is built up to result.ptr; 12.5 becomes "12.5%".
    const auto result = std::to_chars(text, text + sizeof text, number + 0.0);
    return std::string(text, result.ptr) + "%";
}

CardTypeUnit::CardTypeUnit(const std::array<int, 5>& cards, std::string name)
    : cards_(cards), name_(std::move(name)) {
    setTouchable(false);
    frame_ = strip("calculator-yellow-frame", u(WIDTH), u(HEIGHT));
    addChild(frame_);
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        auto card = std::make_shared<PokerCard>();
        card->setCard(static_cast<std::uint16_t>(cards_[i]));
        card->showCard();
        card->setScale(0.5);
        // The cards start 35 units apart from 6, so the fifth one sits at 6 + 4 * 35 = 146.
        card->setPosition(u(kCardLeft + kCardPitch * static_cast<double>(i)), u(kCardTop));
        card->setTouchable(false);
        addChild(card);
    }
    // The band starts at 70 - 4 - 26 = 40 units and ends at 66. Both overlays are added after the
    // cards and before the name, so they lie over the cards and under the text.
    const double overlayY = u(HEIGHT - kOverlayBottom - kOverlayHeight);
    greyOverlay_ = strip("calculator-grey-overlay", u(LEFT_WIDTH), u(kOverlayHeight));
    greyOverlay_->setY(overlayY);
    addChild(greyOverlay_);
    yellowOverlay_ = strip("calculator-yellow-overlay", u(LEFT_WIDTH), u(kOverlayHeight));
    yellowOverlay_->setY(overlayY);
    addChild(yellowOverlay_);
    nameLabel_ = label(0, u(LEFT_WIDTH));
    nameLabel_->setText(name_);
    nameLabel_->setY(overlayY + u(2));
    addChild(nameLabel_);
    caption_ = label(u(RIGHT_X), u(RIGHT_WIDTH));
    caption_->setText(framework::Localization::getText("ROOM.TYPE_PROBABILITY").value_or(""));
    caption_->setY(u(6));
    addChild(caption_);
    probability_ = label(u(RIGHT_X), u(RIGHT_WIDTH));
    probability_->setText(probabilityText(0));
    probability_->setY(u(30));
    addChild(probability_);
    // Comes last because applyLook uses the frame, both overlays and all three labels.
    applyLook();
}

CardTypeUnit::~CardTypeUnit() = default;

void CardTypeUnit::setProbability(const framework::Value& value) {
    probability_->setText(probabilityText(value));
    // Without this the cached picture would go on showing the old percentage.
    flatten();
}

void CardTypeUnit::hightLight() {
    highlighted_ = true;
    applyLook();
}

void CardTypeUnit::normalize() {
    highlighted_ = false;
    applyLook();
}

void CardTypeUnit::applyLook() {
    // The grey and yellow bands share one place and exactly one of them is visible; the frame goes
    // with the yellow one.
    frame_->setVisible(highlighted_);
    greyOverlay_->setVisible(!highlighted_);
    yellowOverlay_->setVisible(highlighted_);
    TextFormatManager& formats = TextFormatManager::instance();
    formats.tryUseBitmapFont(*caption_, highlighted_ ? captionHighlightFormat_ : captionFormat_);
    formats.tryUseBitmapFont(*nameLabel_, highlighted_ ? nameHighlightFormat_ : nameFormat_);
    formats.tryUseBitmapFont(*probability_, highlighted_ ? percentHighlightFormat_ : percentFormat_);
    flatten();
}

}  // namespace game
