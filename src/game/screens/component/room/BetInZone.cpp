/*
 * Shows a chip amount as one line of text on a plate picture. The two text formats are static and
 * shared by all plates; the constructor picks one by kind and gives the control the plate's size
 * at once. setChipLabel replaces the text and asks for a redraw, and draw fits the text to the
 * plate and centres it.
 */
#include "game/screens/component/room/BetInZone.h"

#include <cmath>

#include "framework/util/Layout.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"

namespace game {

TextFormatPtr BetInZone::whiteChipBitmapFontTextFormat;
TextFormatPtr BetInZone::yellowChipBitmapFontTextFormat;

namespace {

constexpr const char* kNumberFont = "NUMBER_FONT";
constexpr const char* kBackground = "room-bet-chip-bg";
constexpr double kFontSize = 22;
constexpr std::uint32_t kBetColor = 0xE7FCDE;
constexpr std::uint32_t kPotColor = 0xFFCC00;

TextFormatPtr plateFormat(std::uint32_t color) {
    return makeBitmapFontFormat(kNumberFont, framework::layoutScale(kFontSize), color);
}

}  // namespace

// The font size is scaled here, so the formats keep the layout scale in force at this call until
// init runs again.
void BetInZone::init() {
    whiteChipBitmapFontTextFormat = plateFormat(kBetColor);
    yellowChipBitmapFontTextFormat = plateFormat(kPotColor);
}

BetInZone::BetInZone(const std::string& kind)
    : background_(std::make_shared<platform::Image>(MainAtlas::texture(kBackground), kBackground)),
      label_(std::make_shared<platform::Label>()) {
    setTouchable(false);
    // The first plate builds the formats if nobody called init before; later plates reuse them.
    if (!whiteChipBitmapFontTextFormat) {
        init();
    }
    // Only KIND_BET gets the white format; any other kind falls to the yellow one.
    const TextFormatPtr& format =
        kind == KIND_BET ? whiteChipBitmapFontTextFormat : yellowChipBitmapFontTextFormat;
    TextFormatManager::instance().tryUseBitmapFont(*label_, format);
    label_->setText("$0");
    addChild(background_);
    addChild(label_);
    setSizeInternal(background_->width(), background_->height(), false);
    flatten();
}

BetInZone::~BetInZone() = default;

void BetInZone::setChipLabel(double amount) {
    // The exact amount is kept in chips_, as the label holds only its formatted form.
    chips_ = amount;
    label_->setText(Formatter::formatBigNumber(amount));
    invalidate(INVALIDATION_FLAG_DATA);
}

void BetInZone::initialize() {
    invalidate(INVALIDATION_FLAG_ALL);
}

void BetInZone::draw() {
    const double width = background_->width();
    const double height = background_->height();
    // The label measures its one line, set smaller when a long amount would spill over the plate's rounded
    // ends; centring it places the text in the middle of the plate.
    label_->fitWidth(width - framework::layoutScale(PLATE_MARGIN));
    // Fitting comes first because it can change the label's width. Rounding keeps the text on
    // whole pixels: a plate 100 wide and a label 61 wide give 19.5, which becomes 20.
    label_->setPosition(std::round((width - label_->width()) / 2),
                        std::round((height - label_->height()) / 2));
    setSizeInternal(width, height, false);
}

}  // namespace game
