/*
 * Draws one winner of the lotto list as a row. setData only stores the record and marks the row
 * invalid; the next draw copies the record into the views through showRecord and showPhoto and
 * then lays them out. The layout runs from the right end inwards, time first and then cards, and
 * the name gets what is left. The row size is shared by the whole class, so init has to run before
 * rows are constructed.
 */
#include "game/screens/component/room/SuperLottoRewardItemRender.h"

#include <algorithm>
#include <cmath>

#include "framework/util/Layout.h"
#include "framework/util/PhotoCache.h"
#include "game/screens/component/common/PhotoLoader.h"
#include "game/screens/component/room/SuperLottoParts.h"
#include "game/util/CardType.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"

namespace game {

namespace {

using framework::layoutScale;
using Parts = SuperLottoParts;

constexpr const char* DEFAULT_PHOTO = "room-default-male-photo";
constexpr double INSET = 16;
constexpr double GAP = 16;
constexpr double CARD_SCALE = 0.5;
// Handed to the card view as a negative gap, so neighbouring cards overlap by 12 units.
constexpr double CARD_OVERLAP = 12;
// How far below the middle the name and the prize sit together.
constexpr double TEXT_DROP = 4;

// Read once by each constructor: a later init does not resize existing rows, and rows made before
// it have size 0.
double rowWidth = 0;
double rowHeight = 0;

bool isWebAddress(const std::string& url) {
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test; it is case-sensitive.
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

void SuperLottoRewardItemRender::init(double width, double height) {
    rowWidth = width;
    rowHeight = height;
}

SuperLottoRewardItemRender::SuperLottoRewardItemRender() {
    setName("SuperLottoRewardItemRender");
    setSize(rowWidth, rowHeight);
}

std::shared_ptr<SuperLottoVO> SuperLottoRewardItemRender::record() const {
    // The pointer form of any_cast gives null for empty or foreign data instead of throwing.
    const auto* record = std::any_cast<std::shared_ptr<SuperLottoVO>>(&data());
    return record ? *record : nullptr;
}

void SuperLottoRewardItemRender::setData(std::any data) {
    ListItemRenderer::setData(std::move(data));
    invalidate(INVALIDATION_FLAG_DATA);
}

void SuperLottoRewardItemRender::initialize() {
    TextFormatManager& formats = TextFormatManager::instance();
    photo_ = std::make_shared<PhotoLoader>(PHOTO_SIZE, PHOTO_SIZE);
    photo_->setTouchable(false);
    photo_->setData(MainAtlas::texture(DEFAULT_PHOTO));
    addChild(photo_);
    name_ = Parts::label(formats.lottoListNameFmt);
    addChild(name_);
    money_ = Parts::label(formats.lottoListMoneyFmt);
    addChild(money_);
    cards_ = std::make_shared<CardType>(CARD_SCALE, -layoutScale(CARD_OVERLAP));
    cards_->setTouchable(false);
    addChild(cards_);
    time_ = Parts::label(formats.lottoListTimeFmt, true);
    addChild(time_);
    divider_ = Parts::picture("super-lotto-list-item-division");
    addChild(divider_);
}

// Tries the photo cache by player id first, then a face of the atlas, then the web address.
void SuperLottoRewardItemRender::showPhoto(const SuperLottoVO& record) {
    const std::string uid = std::to_string(record.uid);
    framework::PhotoCache& cache = framework::PhotoCache::instance();
    if (cache.hasCache(uid)) {
        photo_->setData(cache.getCache(uid));
        return;
    }
    if (record.photoUrl.size() <= 5) {
        platform::TexturePtr face =
            record.photoUrl.empty() ? nullptr : MainAtlas::texture("imgface_" + record.photoUrl);
        photo_->setData(face ? face : MainAtlas::texture(DEFAULT_PHOTO));
        return;
    }
    // Set before the download so that a reused row doesn't keep showing the previous player while
    // it waits; it also stays for a text that is no web address.
    photo_->setData(MainAtlas::texture(DEFAULT_PHOTO));
    if (isWebAddress(record.photoUrl)) {
        auto request = std::make_shared<PhotoLoader::UrlData>();
        request->uid = record.uid;
        request->url = record.photoUrl;
        photo_->setData(request);
    }
}

void SuperLottoRewardItemRender::showRecord(const SuperLottoVO& record) {
    showPhoto(record);
    auto cards = std::make_shared<CalculateCardType::Cards>();
    for (std::size_t i = 0; i < cards->size() && i < record.cards.size(); ++i) {
        (*cards)[i] = static_cast<std::uint16_t>(record.cards[i]);
    }
    cards_->setCards(cards);
    // The whole name is kept here because the label may hold a shortened one; draw needs the full
    // text to fit it anew to each width.
    fullName_ = record.userName;
    money_->setText(Parts::text("LOTTO.LIST_MONEY", {Parts::text("COMMON.CURRENCY_LABEL"),
                                                     Formatter::formatBigNumber(record.money)}));
    time_->setText(Parts::text("LOTTO.LIST_TIME", {record.time}));
}

void SuperLottoRewardItemRender::draw() {
    if (isInvalid(INVALIDATION_FLAG_DATA)) {
        // Without a record the views keep what they showed before, but the layout below still
        // runs.
        if (const auto shown = record()) {
            showRecord(*shown);
        }
    }
    const double width = actualWidth();
    const double height = actualHeight();
    const double inset = layoutScale(INSET);
    const double gap = layoutScale(GAP);
    const double photoSize = layoutScale(PHOTO_SIZE);
    photo_->setPosition(inset, std::round((height - photoSize) / 2));

    time_->validate();
    time_->setPosition(std::round(width - inset - time_->width()),
                       std::round((height - time_->height()) / 2));
    // Depends on the position just given to the time label, and the name's width below depends on
    // this one in turn.
    cards_->setPosition(std::round(time_->x() - gap - cards_->width()),
                        std::round((height - cards_->height()) / 2));

    const double textX = inset + photoSize + gap;
    // The text starts at 16 + 50 + 16 = 82 design units and ends one gap before the cards; a row
    // that is too narrow gives 0 rather than a negative width.
    const double textWidth = std::max(0.0, cards_->x() - gap - textX);
    Formatter::spliceSingleLineLongString(fullName_, static_cast<int>(textWidth), *name_, "left");
    name_->validate();
    money_->validate();
    const double textHeight = name_->height() + money_->height();
    // Name and prize are centred as one block and then lowered by 4 units.
    const double top = std::round((height - textHeight) / 2 + layoutScale(TEXT_DROP));
    name_->setPosition(textX, top);
    money_->setPosition(textX, top + name_->height());

    divider_->setWidth(width);
    divider_->setPosition(0, height - divider_->height());
}

}  // namespace game
