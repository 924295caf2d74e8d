/*
 * Draws a reusable room row from a loosely typed record. The setters only store what changed and
 * invalidate; draw() later refills the texts, picks the background and lays everything out from
 * the row's current width. Labels and skins are made once in initialize() and kept across records,
 * while the flag icon is handed over separately in setData().
 */
#include "game/screens/component/normalHall/listMode/ListRender.h"

#include "framework/util/Layout.h"
#include "game/module/normalHall/RoomListDataProvider.h"
#include "game/screens/component/normalHall/HallText.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/ValueReading.h"
#include "platform/ui/List.h"
#include "platform/ui/Scale3Image.h"

namespace game {

using framework::Value;

namespace {

constexpr const char* kNumberFont = "NUMBER_FONT";
constexpr std::uint32_t kRowTextColor = 0xF5F5F5;

std::string number(double value) {
    return Formatter::formatBigNumber(value);
}

std::shared_ptr<platform::Scale3Image> barSkin(const char* name) {
    auto texture = MainAtlas::texture(name);
    // Each fixed end takes at most a third of the texture, so a stretchable middle remains: a
    // texture 12 wide gets ends of at most 4. A missing texture gives ends of 0.
    const double edge = texture ? std::min(texture->width() / 3, framework::layoutScale(8)) : 0;
    auto skin = std::make_shared<platform::Scale3Image>(texture, edge, edge);
    skin->setTouchable(false);
    return skin;
}

}  // namespace

ListRender::ListRender() = default;

ListRender::~ListRender() = default;

void ListRender::initialize() {
    darkTexture_ = MainAtlas::texture("hall-list-background-dark");
    lightTexture_ = MainAtlas::texture("hall-list-background-light");
    background_ = std::make_shared<platform::Image>(darkTexture_, "hall-list-background-dark");
    addChild(background_);
    const auto idFormat = HallText::bitmapFormat(kNumberFont, 24, kRowTextColor);
    const auto playersFormat = HallText::bitmapFormat(kNumberFont, 20, kRowTextColor);
    roomId_ = HallText::label(idFormat);
    blinds_ = HallText::label(idFormat);
    buyIn_ = HallText::label(idFormat);
    bar_ = std::make_shared<platform::ProgressBar>();
    bar_->setTouchable(false);
    bar_->setBackgroundSkin(barSkin("hall-progressbar-background"));
    // Both fills are built once and kept as members, so fillTexts() can switch between them
    // without making new skins as rows are reused.
    greenFill_ = barSkin("hall-progressbar-green-fill");
    yellowFill_ = barSkin("hall-progressbar-yellow-fill");
    bar_->setFillSkin(greenFill_);
    bar_->setPadding(framework::layoutScale(BAR_INSET));
    players_ = HallText::label(playersFormat);
    for (const auto& child :
         std::initializer_list<platform::DisplayObjectPtr>{roomId_, blinds_, buyIn_, bar_, players_}) {
        addChild(child);
    }
}

void ListRender::setData(std::any data) {
    // The pointer form of any_cast gives null on a wrong type instead of throwing. The value is
    // copied into next before data is moved away below.
    const Value* value = std::any_cast<Value>(&data);
    const Value next = value && value->isRecord() ? *value : Value();
    ListItemRenderer::setData(std::move(data));
    // An unchanged record returns early, leaving the texts and the flag icon as they are and
    // causing no redraw.
    if (next.same(record_) && next.isRecord() == record_.isRecord()) {
        return;
    }
    // This needs both the old and the new record, so it must run before record_ is overwritten.
    flag_.follow(*this, record_, next);
    record_ = next;
    invalidate(INVALIDATION_FLAG_DATA);
}

void ListRender::setIndex(int index) {
    ListItemRenderer::setIndex(index);
    invalidate(INVALIDATION_FLAG_DATA);
}

void ListRender::setSelected(bool selected) {
    if (selected_ == selected) {
        return;
    }
    selected_ = selected;
    invalidate(INVALIDATION_FLAG_SELECTED);
}

void ListRender::fillTexts() {
    const std::string currency = HallText::text("COMMON.CURRENCY_LABEL");
    // Without a record, the texts are emptied and the bar hidden, so a reused row shows nothing of
    // its previous room.
    if (!record_.isRecord()) {
        for (auto* label : {roomId_.get(), blinds_.get(), buyIn_.get(), players_.get()}) {
            label->setText("");
        }
        bar_->setVisible(false);
        return;
    }
    auto n = [&](const char* key) { return RoomListDataProvider::numberOf(record_, key); };
    const double all = n("all");
    const double pc = n("pc");
    // The room id reads as its digits, never shortened.
    roomId_->setText(ValueReading::textOf(record_["tid"]));
    blinds_->setText(currency + number(n("sb")) + "/" + currency + number(n("bb")));
    buyIn_->setText(currency + number(n("minb")) + "/" + currency + number(n("maxb")));
    players_->setText(ValueReading::textOf(Value(all)) + " / " + ValueReading::textOf(Value(pc)));
    // The test on pc avoids a division by zero. With all 3 and pc 9 the value is 0.33 and the fill
    // green; with 9 and 9 it is exactly 1 and the fill yellow.
    const double value = pc > 0 ? all / pc : 0;
    fullFill_ = value == 1;
    bar_->setVisible(true);
    bar_->setMinimum(0);
    bar_->setMaximum(1);
    bar_->setValue(pc > 0 ? std::clamp(value, 0.0, 1.0) : 0);
    bar_->setEnabled(all != 0 && pc > 0);
    bar_->setFillSkin(fullFill_ ? yellowFill_ : greenFill_);
    bar_->setFillDisabledSkin(nullptr);
}

void ListRender::draw() {
    const double height = framework::layoutScale(ROW_HEIGHT);
    // A row that has no width yet takes its owner's, or 0 when it has no owner either.
    const double width = actualWidth() > 0 ? actualWidth() : (owner() ? owner()->actualWidth() : 0);
    if (isInvalid(INVALIDATION_FLAG_DATA)) {
        fillTexts();
    }
    if (isInvalid(INVALIDATION_FLAG_SELECTED) || isInvalid(INVALIDATION_FLAG_DATA)) {
        background_->setTexture(selected_ ? lightTexture_ : darkTexture_);
    }
    background_->setSize(width, height);
    const double column = width / 4;
    auto centre = [&](platform::Label& label, int columnIndex) {
        // The label must be validated first, because its width and height are used for centring.
        // With a row 800 wide, a column is 200, so a label 60 wide in column 1 stands at 200 +
        // (200 - 60) / 2 = 270.
        label.validate();
        label.setPosition(column * columnIndex + (column - label.width()) / 2, (height - label.height()) / 2);
    };
    centre(*roomId_, 0);
    centre(*blinds_, 1);
    centre(*buyIn_, 2);
    // The bar leaves 40 scaled units free on either side of its column; in a column narrower than
    // that its width stops at 0 instead of going negative.
    bar_->setSize(std::max(0.0, column - framework::layoutScale(80)), framework::layoutScale(16));
    bar_->setPosition(column * 3 + (column - bar_->width()) / 2, (height - bar_->height()) / 2);
    bar_->validate();
    centre(*players_, 3);
    if (platform::Image* icon = flag_.image()) {
        icon->setPosition(framework::layoutScale(32) - icon->width() / 2, (height - icon->height()) / 2);
    }
    setSizeInternal(width, height, false);
    // Flattening comes last, once every child has its final texture, text and position.
    flatten();
}

}  // namespace game
