/*
 * Builds a page with a nick label and a list, and switches the list between spinner, hint and rows
 * as its Model key changes. The background comes from Panel; a subclass supplies the renderers and
 * turns a published array into entries of rows_, the collection the list reads. Model callbacks
 * use the label and the list, so both exist before the watchers are added.
 */
#include "game/screens/component/common/NickListPage.h"

#include "framework/core/DetachOwner.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/util/Layout.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/util/TextFormatManager.h"
#include "game/util/UserDataUtil.h"
#include "game/util/ViewParts.h"

namespace game {

using framework::Value;

NickListPage::NickListPage(std::string listKey, std::string noRowsHintKey)
    : Panel(static_cast<int>(framework::layoutScale(HEADER_HEIGHT)), false),
      listKey_(std::move(listKey)),
      noRowsHintKey_(std::move(noRowsHintKey)) {}

// The spinner or hint is looked up by the list's pointer, so it is cleared here while list_ is
// still alive.
NickListPage::~NickListPage() {
    framework::detachOwner(this);
    JuhuaAndHintManager::clear(list_.get());
}

void NickListPage::initialize() {
    Panel::initialize();
    nick_ = ViewParts::deviceFontLabel(TextFormatManager::instance().subMenuNickFmt);
    addChild(nick_);

    viewport_ = createRectViewportBackground();
    viewport_->setTouchable(false);
    addChild(viewport_);
    list_ = std::make_shared<platform::List>();
    list_->setVerticalScrollPolicy(platform::ScrollPolicy::On);
    list_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    list_->setSelectable(true);
    list_->setHasVariableItemDimensions(true);
    list_->setItemRendererFactory([this] { return createRenderer(); });
    list_->setDataProvider(rows_);
    addChild(list_);

    // Keeps a second initialize from adding the watchers again.
    if (!watching_) {
        watching_ = true;
        auto& model = framework::Model::instance();
        model.watchProperty(ModelKeys::USER_DATA, "nick",
                            framework::IModel::Watcher(this, &NickListPage::onNick));
        model.watchData(listKey_, framework::IModel::Watcher(this, &NickListPage::onRows), false);
    }
}

void NickListPage::onNick(const Value& value) {
    nick_->setText(UserDataUtil::text(value));
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void NickListPage::onRows(const Value& value) {
    if (value.isText() && !value.asText().empty()) {
        clearRows();
        JuhuaAndHintManager::showHint(list_.get(), value.asText());
    } else if (const auto rows = value.asList()) {
        // The hint is set or cleared before the rows are handed on. An empty array still goes to
        // showRows, so the subclass can drop its earlier rows.
        if (rows->empty()) {
            JuhuaAndHintManager::showHint(list_.get(), ViewParts::text(noRowsHintKey_));
        } else {
            JuhuaAndHintManager::clear(list_.get());
        }
        showRows(rows);
    } else {
        clearRows();
        JuhuaAndHintManager::showJuhua(list_.get());
    }
}

void NickListPage::clearRows() {
    rows_->removeAll();
}

void NickListPage::draw() {
    const double s = framework::layoutScale(1);
    // The label is validated first so that its height fits the current text when it is centred.
    nick_->validate();
    nick_->setPosition(16 * s, (headerHeight() - nick_->height()) / 2);
    // At scale 1, a 656 by 548 page with a 56 header puts the viewport at (8, 60) with size 640 by
    // 480, which leaves 8 below it. The list sits 2 inside on each side, at (10, 62) with size 636
    // by 476.
    const double x = 8 * s;
    const double y = headerHeight() + 4 * s;
    const double w = actualWidth() - 16 * s;
    const double h = actualHeight() - headerHeight() - 12 * s;
    viewport_->setPosition(x, y);
    viewport_->setSize(w, h);
    list_->setPosition(x + 2 * s, y + 2 * s);
    list_->setSize(w - 4 * s, h - 4 * s);
    Panel::draw();
}

}  // namespace game
