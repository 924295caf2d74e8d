/*
 * Builds the ranking page's header texts and row list once, then lets Model watchers feed them.
 * Handlers for the player's fields write into labels and ask for a new layout, while onList swaps
 * the contents of rows_, the collection the list box shows, and picks between rows, a hint and a
 * spinner. Each draw measures the labels before placing anything, because the box at the right
 * grows with its texts and the nick and sentence get what is left. The same pass hands the column
 * edges to the row renderer, so rows line up with the titles.
 */
#include "game/screens/component/ranking/RankingPage.h"

#include <algorithm>

#include "framework/core/DetachOwner.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/util/Layout.h"
#include "game/model/ModelKeys.h"
#include "game/model/RankingVO.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/screens/component/ranking/RankingItemRenderer.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "game/util/TextFormats.h"
#include "game/util/UserDataUtil.h"
#include "game/util/ValueReading.h"
#include "platform/ui/List.h"

namespace game {

namespace {

using framework::layoutScale;
using framework::Value;

// A key without a text gives an empty string, so callers can pass the result straight to a label.
std::string text(const char* key, std::initializer_list<Value> args = {}) {
    return framework::Localization::getText(key, args).value_or("");
}

platform::LabelPtr label(const TextFormatPtr& format) {
    auto l = std::make_shared<platform::Label>();
    l->setTouchable(false);
    TextFormatManager::instance().tryUseBitmapFont(*l, format);
    return l;
}

std::shared_ptr<platform::Image> picture(const char* name) {
    auto image = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    image->setTouchable(false);
    return image;
}

}  // namespace

RankingPage::RankingPage() : Panel(static_cast<int>(layoutScale(HEADER_HEIGHT)), false) {}

RankingPage::~RankingPage() {
    // The watchers registered in initialize hold this page as their owner, so they are detached
    // before its members go.
    framework::detachOwner(this);
    JuhuaAndHintManager::clear(listBox_.get());
}

platform::List* RankingPage::list() const {
    return listBox_ ? listBox_->list().get() : nullptr;
}

void RankingPage::initialize() {
    Panel::initialize();
    const auto& formats = TextFormatManager::instance();
    const double s = layoutScale(1);

    nick_ = std::make_shared<platform::Label>();
    nick_->setTouchable(false);
    formats.tryUseTextField(*nick_, formats.subMenuNickFmt);
    desc_ = label(formats.rankingDescFmt);
    addChild(nick_);
    addChild(desc_);

    auto boxTexture = MainAtlas::texture("ranking_tip_background");
    // The fixed ends take at most a third of the texture each, so the stretching middle never gets
    // a negative width. At scale 1 a texture 90 wide gives ends of 16 and a middle of 58; one 30
    // wide gives 10, 10 and 10. Without a texture both values are 0.
    const double edge = boxTexture ? std::min(boxTexture->width() / 3, 16 * s) : 0;
    tipBox_ = std::make_shared<platform::Scale3Image>(boxTexture, edge,
                                                      boxTexture ? boxTexture->width() - 2 * edge : 0);
    tipBox_->setTouchable(false);
    chipIcon_ = picture("icon_chip");
    chips_ = label(formats.rankingChipsFmt);
    position_ = label(formats.rankingNumFmt);
    for (const platform::DisplayObjectPtr& part :
         std::initializer_list<platform::DisplayObjectPtr>{tipBox_, chipIcon_, chips_, position_}) {
        // These four parts sit on backgroundLayer, not on the page itself, which is why onPosition
        // and onMoney invalidate that layer along with the layout.
        backgroundLayer->addChild(part);
    }

    listBox_ = std::make_shared<FixedTabHeaderContainer>(true, true);
    listBox_->setTitle(text("RANKING.NAME"));
    platform::List& rows = *listBox_->list();
    rows.setVerticalScrollPolicy(platform::ScrollPolicy::On);
    rows.setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    rows.setSelectable(true);
    rows.setItemRendererFactory([] { return std::make_shared<RankingItemRenderer>(); });
    // The list keeps this one collection for good; onList changes what it holds and does not set a
    // new provider.
    rows.setDataProvider(rows_);
    addChild(listBox_);

    rankTitle_ = label(formats.tabTitleFmt);
    rankTitle_->setText(text("RANKING.RANKING"));
    chipsTitle_ = label(formats.tabTitleFmt);
    chipsTitle_->setText(text("RANKING.CHIP"));
    titleSplit1_ = picture("row_title_v_split_line");
    titleSplit2_ = picture("row_title_v_split_line");
    for (const platform::DisplayObjectPtr& part : std::initializer_list<platform::DisplayObjectPtr>{
             rankTitle_, chipsTitle_, titleSplit1_, titleSplit2_}) {
        addChild(part);
    }

    // The flag keeps a second run of initialize from registering the watchers twice. Registration
    // comes last because the handlers use the labels and the list box without checking them for
    // null.
    if (!watching_) {
        watching_ = true;
        auto& model = framework::Model::instance();
        auto watch = [&](const char* field, void (RankingPage::*handler)(const Value&)) {
            model.watchProperty(ModelKeys::USER_DATA, field, framework::IModel::Watcher(this, handler));
        };
        watch("nick", &RankingPage::onNick);
        watch("my_ranking_display", &RankingPage::onPosition);
        watch("money", &RankingPage::onMoney);
        watch("my_ranking_desc_display", &RankingPage::onDesc);
        model.watchData(ModelKeys::RANKING_LIST_DISPLAY,
                        framework::IModel::Watcher(this, &RankingPage::onList));
    }
}

void RankingPage::onNick(const Value& value) {
    nickText_ = UserDataUtil::text(value);
    nick_->setText(nickText_);
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void RankingPage::onPosition(const Value& value) {
    const std::string position = UserDataUtil::text(value);
    // An empty position leaves the label empty instead of showing the sentence around a gap, and
    // layoutHeader then drops the label's share of the box width.
    position_->setText(position.empty() ? "" : text("RANKING.MY_RANKING", {position}));
    invalidate(INVALIDATION_FLAG_LAYOUT);
    invalidate(INVALIDATION_FLAG_BACKGROUND_LAYER);
}

void RankingPage::onMoney(const Value& value) {
    const auto money = ValueReading::numberOf(value);
    // A value that cannot be read as a number clears the label; a real 0 is still formatted and
    // shown.
    chips_->setText(money ? Formatter::formatBigNumber(*money) : "");
    invalidate(INVALIDATION_FLAG_LAYOUT);
    invalidate(INVALIDATION_FLAG_BACKGROUND_LAYER);
}

void RankingPage::onDesc(const Value& value) {
    descText_ = UserDataUtil::text(value);
    desc_->setText(descText_);
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void RankingPage::onList(const Value& value) {
    platform::DisplayObject* box = listBox_.get();
    // The type of the value picks the state: a text is a hint to show as it stands, a list holds
    // the rows, and anything else, such as no value yet, means the data is still awaited and
    // brings up the spinner.
    if (value.isText()) {
        rows_->removeAll();
        JuhuaAndHintManager::showHint(box, value.asText());
    } else if (const auto items = value.asList()) {
        std::vector<std::any> rows;
        rows.reserve(items->size());
        for (const Value& item : *items) {
            // Items that are not a RankingVO are skipped, since the row renderer would treat them
            // as having no record.
            if (auto row = item.as<RankingVO>()) {
                rows.emplace_back(row);
            }
        }
        // The test is on the filtered rows, so a list with no usable item shows the same hint as
        // an empty one.
        if (rows.empty()) {
            rows_->removeAll();
            JuhuaAndHintManager::showHint(box, text("RANKING.NO_RANKING_DATA_HINT"));
        } else {
            JuhuaAndHintManager::clear(box);
            rows_->setData(std::move(rows));
        }
    } else {
        rows_->removeAll();
        JuhuaAndHintManager::showJuhua(box);
    }
}

// Positions and sizes are settled before the base class draws, so Panel::draw works with the
// finished layout of this pass.
void RankingPage::draw() {
    layoutHeader();
    layoutListHeader();
    Panel::draw();
}

void RankingPage::layoutHeader() {
    const double s = layoutScale(1);
    const double w = actualWidth();
    // The widths and heights read below belong to the current texts only after validation.
    nick_->validate();
    desc_->validate();
    chips_->validate();
    position_->validate();
    // The box at the right grows with its texts: chip icon, chips, own position.
    const double pad = 12 * s;
    const double boxH = 48 * s;
    // At scale 1, an icon 24 wide, chips 60 and a position 80 make 24 + 8 + 60 + 16 + 80 = 188,
    // and the box is 212 with its padding. With an empty position the 16 gap goes too, leaving 92
    // and a box of 116.
    const double contentW = chipIcon_->width() + 8 * s + chips_->width() +
                            (position_->text().empty() ? 0 : 16 * s + position_->width());
    const double boxW = contentW + 2 * pad;
    const double boxX = w - boxW - 16 * s;
    const double boxY = (headerHeight() - boxH) / 2;
    tipBox_->setSize(boxW, boxH);
    tipBox_->setPosition(boxX, boxY);
    chipIcon_->setPosition(boxX + pad, boxY + (boxH - chipIcon_->height()) / 2);
    chips_->setPosition(chipIcon_->x() + chipIcon_->width() + 8 * s, boxY + (boxH - chips_->height()) / 2);
    position_->setPosition(chips_->x() + chips_->width() + 16 * s, boxY + (boxH - position_->height()) / 2);
    // The 32 covers the texts' left margin of 16 and a gap of 16 before the box: with the box at x
    // 732 the room is 700, and a full line from 16 ends at 716. The lower bound of 0 covers a page
    // too narrow for the box.
    const double room = std::max(0.0, boxX - 32 * s);
    // The nick and the sentence end short of the box, cut with ".." when they are longer than the room.
    const int roomWidth = static_cast<int>(room);
    // The cut starts from the stored full text, not from what the label shows, so a nick shortened
    // earlier grows back when the box shrinks.
    Formatter::spliceSingleLineLongString(nickText_, roomWidth, *nick_, "left");
    Formatter::spliceSingleLineLongString(descText_, roomWidth, *desc_, "left");
    nick_->setPosition(16 * s, 10 * s);
    // The sentence hangs below the nick, so this needs the nick's height and position as they are
    // after the cut.
    desc_->setPosition(16 * s, nick_->y() + nick_->height() + 4 * s);
}

void RankingPage::layoutListHeader() {
    const double s = layoutScale(1);
    const double boxX = 8 * s;
    const double boxY = headerHeight() + 4 * s;
    const double boxW = actualWidth() - 16 * s;
    // The top gap of 4 and a bottom gap of 8 make up the 12 taken off here.
    const double boxH = actualHeight() - headerHeight() - 12 * s;
    listBox_->setPosition(boxX, boxY);
    listBox_->setSize(boxW, boxH);
    rankTitle_->validate();
    chipsTitle_->validate();
    // Each column has a least width and widens for a long title with 16 on either side: at scale 1
    // a title 50 wide keeps the column at 100, one 110 wide makes it 142.
    const double rankW = std::max(100 * s, rankTitle_->width() + 32 * s);
    const double chipsW = std::max(128 * s, chipsTitle_->width() + 32 * s);
    const double innerLeft = boxX + 2 * s;
    const double innerRight = boxX + boxW - 2 * s;
    const double split1 = innerLeft + rankW;
    const double split2 = innerRight - chipsW;
    const double bandTop = boxY + 2 * s;
    const double bandH = 36 * s;
    titleSplit1_->setPosition(split1, bandTop + (bandH - titleSplit1_->height()) / 2);
    titleSplit2_->setPosition(split2, bandTop + (bandH - titleSplit2_->height()) / 2);
    rankTitle_->setPosition(innerLeft + (rankW - rankTitle_->width()) / 2,
                            bandTop + (bandH - rankTitle_->height()) / 2);
    chipsTitle_->setPosition(split2 + (chipsW - chipsTitle_->width()) / 2,
                             bandTop + (bandH - chipsTitle_->height()) / 2);
    // Taking off boxX and the inset of 2 turns page positions into distances from innerLeft, so
    // the first value equals rankW. At scale 1 on a page 960 wide, with both columns at their
    // least width, the splits at 110 and 822 are passed as 100 and 812. The bounds are static and
    // so shared by all rows; they have to be set again whenever the box or a title changes width.
    RankingItemRenderer::setColumnBounds(split1 - boxX - 2 * s, split2 - boxX - 2 * s);
}

}  // namespace game
