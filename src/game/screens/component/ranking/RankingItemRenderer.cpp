/*
 * Draws one row of the ranking list, which unfolds to show two more text lines when selected.
 * Setters only store values and raise flags; the work happens in draw, which rebuilds the record's
 * parts, then applies the selection, then places everything. Backgrounds, separators, numbers and
 * arrows are borrowed from pools and must go back to the pool they came from, while medals are
 * shared between rows. A tap changes the selection through the owning list, and the row follows
 * when setSelected is called on it.
 */
#include "game/screens/component/ranking/RankingItemRenderer.h"

#include <array>

#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "framework/util/pool/ObjectPool.h"
#include "framework/util/pool/SimpleClassFactory.h"
#include "game/screens/component/common/PoolManager.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "game/util/TextFormats.h"
#include "platform/app/Application.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/Tween.h"
#include "platform/ui/List.h"

namespace game {

namespace {

using framework::layoutScale;

// The nickname slides for as long as the highlight fades, so both end together.
constexpr double kFoldSeconds = RowHighlight::FADE_SECONDS;
constexpr double kFrameSize = 60;

// Column bounds shared by all rows, in final screen lengths: layoutRow uses them without scaling.
double gRankRight = 100;
double gChipsLeft = 300;

// The three medals exist once: a row that shows position 1, 2 or 3 takes the medal from wherever it stands.
std::shared_ptr<platform::Image> medalFor(int position) {
    // The position must be 0 to 2, as at() throws otherwise. A medal is made on first use and made
    // again when the atlas returns a different texture, after the old one is taken out of its row.
    static std::array<std::shared_ptr<platform::Image>, 3> medals;
    static const std::array<const char*, 3> names = {"ranking_1st", "ranking_2nd", "ranking_3rd"};
    auto& medal = medals.at(static_cast<std::size_t>(position));
    if (!medal || medal->texture() != MainAtlas::texture(names[position])) {
        if (medal) {
            medal->removeFromParent();
        }
        medal = std::make_shared<platform::Image>(MainAtlas::texture(names[position]), names[position]);
        medal->setTouchable(false);
    }
    return medal;
}

framework::pool::ObjectPool<RankingNo>& numberPool() {
    static framework::pool::ObjectPool<RankingNo> pool(
        std::make_unique<framework::pool::SimpleClassFactory<RankingNo>>(), 0, 10);
    return pool;
}

platform::LabelPtr label(const TextFormatPtr& format) {
    auto l = std::make_shared<platform::Label>();
    l->setTouchable(false);
    TextFormatManager::instance().tryUseBitmapFont(*l, format);
    return l;
}

std::string text(const char* key, std::initializer_list<framework::Value> args) {
    return framework::Localization::getText(key, args).value_or("");
}

// Null when no application is running, so every caller has to check it.
platform::Juggler* juggler() {
    platform::Application* app = platform::Application::current();
    return app ? &app->juggler() : nullptr;
}

}  // namespace

RankingItemRenderer::RankingItemRenderer() {
    TouchHelper::listenTouches(*this, [this](platform::TouchEvent& touch) { onTouch(touch); });
}

RankingItemRenderer::~RankingItemRenderer() {
    // The slide's completion handler captures this row, so it must not outlive it. nick_ is still
    // null if the row was never initialized.
    if (platform::Juggler* j = juggler(); j && nick_) {
        j->removeTweens(nick_.get());
    }
    releaseParts();
    // The highlight was shown against dark_, so it is hidden before that background returns to its
    // pool.
    highlight_.hide();
    if (dark_) {
        dark_->removeFromParent();
        PoolManager::commonRowBackgroundDarkPool().recycle(dark_);
    }
    for (auto* split : {&split1_, &split2_}) {
        if (*split) {
            (*split)->removeFromParent();
            PoolManager::rowVSplitPool().recycle(*split);
        }
    }
}

// Does not invalidate any row: a row takes up new bounds at its next draw.
void RankingItemRenderer::setColumnBounds(double rankRight, double chipsLeft) {
    gRankRight = rankRight;
    gChipsLeft = chipsLeft;
}

void RankingItemRenderer::initialize() {
    // The order of the addChild calls is the stacking order, from the background up to the labels.
    dark_ = PoolManager::commonRowBackgroundDarkPool().retrive();
    dark_->setTouchable(true);
    addChild(dark_);
    split1_ = PoolManager::rowVSplitPool().retrive();
    split2_ = PoolManager::rowVSplitPool().retrive();
    addChild(split1_);
    addChild(split2_);
    frame_ = std::make_shared<platform::Image>(MainAtlas::texture("ranking_img_frame"), "ranking_img_frame");
    frame_->setTouchable(false);
    addChild(frame_);
    photo_ = std::make_shared<RankingImageLoader>();
    photo_->setImageWidth(static_cast<int>(PHOTO_SIZE));
    photo_->setImageHeight(static_cast<int>(PHOTO_SIZE));
    photo_->setTouchable(false);
    addChild(photo_);
    const auto& formats = TextFormatManager::instance();
    nick_ = std::make_shared<platform::Label>();
    nick_->setTouchable(false);
    formats.tryUseTextField(*nick_, formats.rankingNickNormalFmt);
    line1_ = label(formats.rankingRowContentFmt);
    line2_ = label(formats.rankingRowContentFmt);
    chips_ = label(formats.rankingNickNormalFmt);
    for (const auto& l : {nick_, line1_, line2_, chips_}) {
        addChild(l);
    }
    line1_->setVisible(false);
    line2_->setVisible(false);
}

void RankingItemRenderer::setData(std::any data) {
    // The pointer form of any_cast gives null for an empty value or another type, which leaves the
    // row without a record. It has to run before data is moved on to the base class.
    const RankingVOPtr* row = std::any_cast<RankingVOPtr>(&data);
    record_ = row ? *row : nullptr;
    ListItemRenderer::setData(std::move(data));
    invalidate(INVALIDATION_FLAG_DATA);
}

void RankingItemRenderer::setIndex(int index) {
    if (index != this->index()) {
        ListItemRenderer::setIndex(index);
        // The medal or number comes from the index, so a new index needs the same rebuild as new
        // data.
        invalidate(INVALIDATION_FLAG_DATA);
    }
}

void RankingItemRenderer::setSelected(bool selected) {
    if (selected_ != selected) {
        selected_ = selected;
        invalidate(INVALIDATION_FLAG_SELECTED);
    }
}

// Also runs at the start of each rebuild, before arrowUp_ is overwritten, because that flag tells
// which pool the old arrow belongs to.
void RankingItemRenderer::releaseParts() {
    if (number_) {
        number_->removeFromParent();
        numberPool().recycle(number_);
        number_.reset();
    }
    if (arrow_) {
        arrow_->removeFromParent();
        (arrowUp_ ? PoolManager::iconUpPool() : PoolManager::iconDownPool()).recycle(arrow_);
        arrow_.reset();
    }
    // Another row may have taken the shared medal since; it is then left where it is.
    if (medal_ && medal_->parent() == this) {
        medal_->removeFromParent();
    }
    medal_.reset();
}

void RankingItemRenderer::drawRecord() {
    releaseParts();
    const int position = index();
    // Indexes count from 0: 0, 1 and 2 get medals, and index 3 shows the number 4.
    if (record_ && position >= 0 && position < 3) {
        medal_ = medalFor(position);
        addChild(medal_);
    } else if (record_) {
        number_ = numberPool().retrive();
        number_->setText(std::to_string(position + 1));
        addChild(number_);
    }
    // Photo: a number names a built-in avatar, anything else is a photo address.
    const std::string img = record_ ? record_->img : "";
    if (img.empty()) {
        photo_->setSource(std::monostate{});
    } else if (img.find_first_not_of("0123456789") == std::string::npos) {
        photo_->setSource(MainAtlas::texture("imgface_" + img));
    } else {
        photo_->setSource(img);
    }
    if (record_ && (record_->upOrDown == "up" || record_->upOrDown == "down")) {
        arrowUp_ = record_->upOrDown == "up";
        arrow_ = (arrowUp_ ? PoolManager::iconUpPool() : PoolManager::iconDownPool()).retrive();
        arrow_->setTouchable(false);
        addChild(arrow_);
    }
    // The full name is kept here because the label may hold only a shortened one after layout.
    nickText_ = record_ ? record_->nick : "";
    const std::uint32_t level = record_ ? record_->level : 0;
    const std::string win = record_ && !record_->winPercent.empty() ? record_->winPercent : "0";
    // A level of 0 is shown as 1, and an empty percentage as 0.
    line1_->setText(
        text("RANKING.WIN_PERCENT", {level == 0 ? framework::Value("1") : framework::Value(level), win}));
    line2_->setText(text("RANKING.RANKING_NAME", {record_ ? record_->levelName : std::string()}));
    const double chips = record_ ? record_->chipTotal : 0;
    chips_->setText(chips == 0 ? "0" : Formatter::formatBigNumber(chips));
}

// unfolded_ records what the row shows and selected_ what it should show. Acting only when they
// differ keeps a data change from restarting the slide of a row that is already open.
void RankingItemRenderer::drawSelection() {
    if (selected_ && !unfolded_) {
        unfold();
    } else if (!selected_ && unfolded_) {
        fold();
    }
}

void RankingItemRenderer::unfold() {
    unfolded_ = true;
    const double s = layoutScale(1);
    highlight_.show(*this, *dark_);
    // Validated first, so that the height read next belongs to the current text.
    nick_->validate();
    // Centres the name in the top 40 units of the row: at scale 1 a label 20 high goes to y = 10.
    const double target = (40 * s - nick_->height()) / 2;
    platform::Juggler* j = juggler();
    if (!j) {
        nick_->setY(target);
        return;
    }
    auto move = std::make_shared<platform::Tween>(nick_, kFoldSeconds, "easeOut");
    // The extra lines appear only once the name has moved out of their way. The selected format
    // can change the label's height, hence the new layout.
    move->animate("y", target).setOnComplete([this] {
        const auto& formats = TextFormatManager::instance();
        formats.tryUseTextField(*nick_, formats.rankingNickSelectedFmt);
        line1_->setVisible(true);
        line2_->setVisible(true);
        invalidate(INVALIDATION_FLAG_LAYOUT);
    });
    j->add(move);
}

void RankingItemRenderer::fold() {
    unfolded_ = false;
    highlight_.hide();
    if (platform::Juggler* j = juggler()) {
        // A slide still running would otherwise complete later and show the extra lines on a
        // folded row.
        j->removeTweens(nick_.get());
    }
    const auto& formats = TextFormatManager::instance();
    formats.tryUseTextField(*nick_, formats.rankingNickNormalFmt);
    line1_->setVisible(false);
    line2_->setVisible(false);
}

// The order matters: layoutRow measures the parts and texts that the two steps before it create or
// change. It runs at every draw, whatever flag was raised.
void RankingItemRenderer::draw() {
    if (isInvalid(INVALIDATION_FLAG_DATA)) {
        drawRecord();
    }
    if (isInvalid(INVALIDATION_FLAG_SELECTED) || isInvalid(INVALIDATION_FLAG_DATA)) {
        drawSelection();
    }
    layoutRow();
}

void RankingItemRenderer::layoutRow() {
    const double s = layoutScale(1);
    const double h = ROW_HEIGHT * s;
    // An explicit width wins if it is a number above 0; otherwise the list's width is used, or 0
    // outside a list.
    const double w = !std::isnan(explicitWidth()) && explicitWidth() > 0
                         ? explicitWidth()
                         : (owner() ? owner()->actualWidth() : 0);
    dark_->setSize(w, h);
    highlight_.setSize(w, h);
    for (auto* split : {split1_.get(), split2_.get()}) {
        split->setHeight(h);
    }
    split1_->setPosition(gRankRight, 0);
    split2_->setPosition(gChipsLeft, 0);
    // The medal may have moved to another row, which then places it by its own layout.
    if (medal_ && medal_->parent() == this) {
        medal_->setPosition((gRankRight - medal_->width()) / 2, (h - medal_->height()) / 2);
    }
    if (number_) {
        number_->validate();
        number_->setPosition((gRankRight - number_->width()) / 2, (h - number_->height()) / 2);
    }
    const double frameSize = kFrameSize * s;
    frame_->setSize(frameSize, frameSize);
    frame_->setPosition(gRankRight + 12 * s, (h - frameSize) / 2);
    photo_->setPosition(frame_->x() + (frameSize - PHOTO_SIZE * s) / 2,
                        frame_->y() + (frameSize - PHOTO_SIZE * s) / 2);
    const double nickX = frame_->x() + frameSize + 12 * s;
    nick_->setX(nickX);
    // Cuts the full name to the room left before the chips column. At scale 1 with the initial
    // bounds, nickX is 100 + 12 + 60 + 12 = 184, which leaves 300 - 184 - 8 = 108. The maximum
    // keeps a narrow column from giving a negative width.
    Formatter::spliceSingleLineLongString(
        nickText_, static_cast<int>(std::max(0.0, gChipsLeft - nickX - 8 * s)), *nick_, "left");
    nick_->validate();
    // While the slide runs, the tween alone sets y; setting it here would make the name jump.
    const bool moving = juggler() && juggler()->containsTweens(nick_.get());
    if (!moving) {
        nick_->setY(unfolded_ ? (40 * s - nick_->height()) / 2 : (h - nick_->height()) / 2);
    }
    // Each line is centred in its own band of 30 units, below the name's 40: at scale 1 a label 20
    // high stands at y = 45 or 75.
    for (auto [line, top] : {std::pair{line1_.get(), 40.0}, std::pair{line2_.get(), 70.0}}) {
        line->validate();
        line->setPosition(nickX, top * s + (30 * s - line->height()) / 2);
    }
    double chipsRight = w;
    if (arrow_) {
        arrow_->setPosition(w - arrow_->width() - 8 * s, (h - arrow_->height()) / 2);
        chipsRight = arrow_->x();
    }
    chips_->validate();
    // Centred between the separator and the arrow, never over the separator.
    const double chipsX =
        std::max(gChipsLeft + 6 * s, gChipsLeft + (chipsRight - gChipsLeft - chips_->width()) / 2);
    chips_->setPosition(chipsX, (h - chips_->height()) / 2);
    setSizeInternal(w, h, false);
}

void RankingItemRenderer::onTouch(platform::TouchEvent& event) {
    touch_.delayCheck(
        event, this, [this] { heldLong_ = true; },
        [this](bool isClick) {
            const bool held = heldLong_;
            // Cleared before the early return, so that a long press does not also swallow the next
            // tap.
            heldLong_ = false;
            if (!isClick || held) {
                return;  // a scroll or a long press changes nothing
            }
            SoundManager::playButtonClickSound();
            platform::List* list = owner();
            if (!list) {
                return;
            }
            // A tap on the open row passes -1, which selects nothing and so folds it.
            list->setSelectedIndex(selected_ ? -1 : index());
        });
}

}  // namespace game
