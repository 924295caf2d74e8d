#include "game/screens/component/activity/ActivityPage.h"

#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/util/Layout.h"
#include "game/model/ActivityVO.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/activity/ActivityItemRenderer.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/util/TextFormatManager.h"
#include "game/util/UserDataUtil.h"
#include "game/util/ViewParts.h"

namespace game {

using framework::Value;

ActivityPage::ActivityPage() : Panel(HEADER_HEIGHT, false) {}

ActivityPage::~ActivityPage() {
    if (framework::Singleton::hasInstance<framework::Model>()) {
        framework::Model::instance().clearWatchersOf(this);
    }
    JuhuaAndHintManager::clear(list_.get());
}

void ActivityPage::initialize() {
    Panel::initialize();
    const auto& formats = TextFormatManager::instance();
    nick_ = ViewParts::deviceFontLabel(formats.subMenuNickFmt);
    addChild(nick_);

    viewport_ = createRectViewportBackground();
    viewport_->setTouchable(false);
    addChild(viewport_);
    list_ = std::make_shared<platform::List>();
    list_->setVerticalScrollPolicy(platform::ScrollPolicy::On);
    list_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    list_->setSelectable(true);
    list_->setHasVariableItemDimensions(true);
    list_->setItemRendererFactory([] { return std::make_shared<ActivityItemRenderer>(); });
    list_->setDataProvider(rows_);
    addChild(list_);

    if (!watching_) {
        watching_ = true;
        auto& model = framework::Model::instance();
        model.watchProperty(ModelKeys::USER_DATA, "nick",
                            framework::IModel::Watcher(this, &ActivityPage::onNick));
        model.watchData(ModelKeys::ACT_LIST_DISPLAYING,
                        framework::IModel::Watcher(this, &ActivityPage::onDisplaying), false);
    }
}

void ActivityPage::onNick(const Value& value) {
    nick_->setText(UserDataUtil::text(value));
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void ActivityPage::onDisplaying(const Value& value) {
    if (value.isText() && !value.asText().empty()) {
        rows_->removeAll();
        JuhuaAndHintManager::showHint(list_.get(), value.asText());
    } else if (const auto activities = value.asList()) {
        if (activities->empty()) {
            JuhuaAndHintManager::showHint(list_.get(), ViewParts::text("ACTIVITY.NO_ACITIVITY_HINT"));
        } else {
            JuhuaAndHintManager::clear(list_.get());
        }
        showActivities(*activities);
    } else {
        rows_->removeAll();
        JuhuaAndHintManager::showJuhua(list_.get());
    }
}

void ActivityPage::showActivities(const framework::List& activities) {
    std::vector<std::any> items;
    items.reserve(activities.size());
    for (const Value& item : activities) {
        if (auto activity = item.as<ActivityVO>()) {
            items.emplace_back(std::move(activity));
        }
    }
    bool sameRecords = rows_->length() == static_cast<int>(items.size());
    for (int i = 0; sameRecords && i < rows_->length(); ++i) {
        const auto* shown = std::any_cast<std::shared_ptr<ActivityVO>>(&rows_->getItemAt(i));
        sameRecords = shown && *shown == std::any_cast<std::shared_ptr<ActivityVO>&>(
                                             items[static_cast<std::size_t>(i)]);
    }
    if (sameRecords) {
        // The same records, changed in place: every row draws its record again and keeps its selection.
        rows_->updateAll();
    } else {
        rows_->setData(std::move(items));
    }
}

void ActivityPage::draw() {
    const double s = framework::layoutScale(1);
    nick_->validate();
    nick_->setPosition(16 * s, (HEADER_HEIGHT * s - nick_->height()) / 2);
    const double x = 8 * s;
    const double y = HEADER_HEIGHT * s + 4 * s;
    const double w = actualWidth() - 16 * s;
    const double h = actualHeight() - HEADER_HEIGHT * s - 12 * s;
    viewport_->setPosition(x, y);
    viewport_->setSize(w, h);
    list_->setPosition(x + 2 * s, y + 2 * s);
    list_->setSize(w - 4 * s, h - 4 * s);
    Panel::draw();
}

}  // namespace game
