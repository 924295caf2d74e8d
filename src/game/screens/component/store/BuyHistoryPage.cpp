/*
 * Builds the purchase history page and keeps its list in step with the model. initialize() creates
 * the framed list, the column titles and the separators, then starts watching the history value.
 * onHistory() turns each value into rows, a hint or a waiting state. draw() measures the titles
 * and a hidden sample date to find the column bounds, and hands these to the row renderer through
 * its static fields so that titles and rows line up.
 */
#include "game/screens/component/store/BuyHistoryPage.h"

#include "framework/core/DetachOwner.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/util/Layout.h"
#include "game/model/ModelKeys.h"
#include "game/model/PayRecordVO.h"
#include "game/screens/component/common/FixedTabHeaderContainer.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/screens/component/store/BuyHistoryItemRenderer.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/List.h"
#include "platform/ui/ListCollection.h"

namespace game {

using framework::layoutScale;

namespace {

// A missing key gives an empty text, so the labels need no check.
std::string text(const char* key) {
    return framework::Localization::getText(key).value_or("");
}

}  // namespace

BuyHistoryPage::BuyHistoryPage() : StorePageBase(false) {}

// The model's watcher was registered with this page as its owner, so the page detaches itself
// before it goes.
BuyHistoryPage::~BuyHistoryPage() {
    framework::detachOwner(this);
}

// Null until initialize() has made the frame; onHistory() checks for that.
platform::List* BuyHistoryPage::list() const {
    return frame_ ? frame_->list().get() : nullptr;
}

void BuyHistoryPage::initialize() {
    StorePageBase::initialize();
    frame_ = std::make_shared<FixedTabHeaderContainer>(true, true);
    frame_->setTitle(text("STORE.RECORD_DETAIL"));
    addChild(frame_);
    // The frame is validated before its list is fetched and dereferenced.
    frame_->validate();
    platform::List& rows = *frame_->list();
    rows.setItemRendererFactory([] { return std::make_shared<BuyHistoryItemRenderer>(); });
    // Rows differ in height because a long detail text wraps, so one row's height cannot stand for
    // the others.
    rows.setHasVariableItemDimensions(true);
    rows.setLayout(std::make_shared<platform::VerticalLayout>());
    rows.setVerticalScrollPolicy(platform::ScrollPolicy::On);
    const auto& formats = TextFormatManager::instance();
    for (auto* title : {&dateTitle_, &statusTitle_}) {
        *title = std::make_shared<platform::Label>();
        (*title)->setTouchable(false);
        formats.tryUseTextField(**title, formats.tabTitleFmt);
        addChild(*title);
    }
    dateTitle_->setText(text("STORE.DATE"));
    // Never visible, this label exists to be measured. Its text has as many characters as the
    // rows' yyyy-MM-dd dates and uses their format, so draw() learns how wide a date gets.
    dateSample_ = std::make_shared<platform::Label>();
    dateSample_->setVisible(false);
    formats.tryUseTextField(*dateSample_, formats.storeBuyHistoryRowDateFmt);
    dateSample_->setText("0000-00-00");
    addChild(dateSample_);
    statusTitle_->setText(text("STORE.STATUS"));
    for (auto* split : {&split1_, &split2_}) {
        *split = std::make_shared<platform::Image>(MainAtlas::texture("row_title_v_split_line"),
                                                   "row_title_v_split_line");
        (*split)->setTouchable(false);
        (*split)->setHeight(layoutScale(32));
        addChild(*split);
    }
    // Watching starts last, when the list that onHistory() writes to is in place.
    framework::Model::instance().watchData(ModelKeys::STORE_BUY_HISTORY,
                                           framework::IModel::Watcher(this, &BuyHistoryPage::onHistory));
}

// The order of the tests matters. A nonempty text is shown as a hint, an empty list gets the
// standard hint, and a filled list becomes rows. Whatever remains, an empty text included, counts
// as still waiting. Every branch replaces the data provider, so old rows do not linger behind a
// hint.
void BuyHistoryPage::onHistory(const framework::Value& value) {
    platform::List* rows = list();
    if (!rows) {
        return;
    }
    if (value.isText() && !value.asText().empty()) {
        rows->setDataProvider(std::make_shared<platform::ListCollection>());
        JuhuaAndHintManager::showHint(rows, value.asText());
    } else if (value.isList() && value.asList()->empty()) {
        rows->setDataProvider(std::make_shared<platform::ListCollection>());
        JuhuaAndHintManager::showHint(rows, text("STORE.NO_BUY_HISTORY_HINT"));
    } else if (value.isList()) {
        // Takes away the hint or waiting sign left by an earlier value before the rows come in.
        JuhuaAndHintManager::clear(rows);
        std::vector<std::any> items;
        for (const framework::Value& item : *value.asList()) {
            // The row's setData() looks for exactly a PayRecordVOPtr in the std::any; another type
            // would leave its three labels empty.
            items.emplace_back(item.as<PayRecordVO>());
        }
        rows->setDataProvider(std::make_shared<platform::ListCollection>(std::move(items)));
    } else {
        rows->setDataProvider(std::make_shared<platform::ListCollection>());
        JuhuaAndHintManager::showJuhua(rows);
    }
}

// The frame is sized and validated before its list's position and width are read, and the labels
// before their widths are. Reading them earlier would give the bounds of the previous layout.
void BuyHistoryPage::draw() {
    StorePageBase::draw();
    const double side = layoutScale(20);
    const double top = bodyTop() + layoutScale(8);
    const double w = actualWidth() - 2 * side;
    frame_->setPosition(side, top);
    frame_->setSize(w, actualHeight() - top - side);
    frame_->validate();
    dateTitle_->validate();
    statusTitle_->validate();
    dateSample_->validate();
    // Column bounds: the date from the left over at least 140 units, the status likewise from the right.
    const double left = side + frame_->list()->x();
    // Falls back to the frame's width while the list has none of its own.
    const double listWidth = frame_->list()->actualWidth() > 0 ? frame_->list()->actualWidth() : w;
    // The date column also fits a whole date on one line in the rows' format.
    const double dateWidth = std::max(
        {layoutScale(140), dateTitle_->width() + layoutScale(32), dateSample_->width() + layoutScale(24)});
    const double statusWidth = std::max(layoutScale(140), statusTitle_->width() + layoutScale(32));
    // These bounds are in page coordinates and so include left. With left 20, a list 900 wide and
    // columns of 154 and 140, they are 174 and 780.
    const double bound1 = left + dateWidth, bound2 = left + listWidth - statusWidth;
    const double titleY = top + layoutScale(2);
    dateTitle_->setPosition(left + std::trunc((dateWidth - dateTitle_->width()) / 2), titleY);
    statusTitle_->setPosition(bound2 + std::trunc((statusWidth - statusTitle_->width()) / 2), titleY);
    split1_->setPosition(bound1, top);
    split2_->setPosition(bound2, top);
    // Rows count from their own left edge, so left is absent here: the same numbers give 152 and
    // 758. The 2 units taken off apply to both bounds and leave the middle column's width
    // unchanged.
    BuyHistoryItemRenderer::splitPos1 = dateWidth - layoutScale(2);
    BuyHistoryItemRenderer::splitPos2 = listWidth - statusWidth - layoutScale(2);
    // The frame is 40 units narrower than the page, so the rows come out 4 narrower than the
    // frame.
    BuyHistoryItemRenderer::defaultWidth = actualWidth() - layoutScale(44);
}

}  // namespace game
