#include "game/screens/component/message/MessagePage.h"

#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/util/Layout.h"
#include "game/model/MessageVO.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/screens/component/message/MessageItemRenderer.h"
#include "game/util/TextFormatManager.h"
#include "game/util/TextFormats.h"
#include "game/util/UserDataUtil.h"

namespace game {

using framework::Value;

MessagePage::MessagePage() : Panel(HEADER_HEIGHT, false) {}

MessagePage::~MessagePage() {
    framework::Model::instance().clearWatchersOf(this);
    JuhuaAndHintManager::clear(list_.get());
}

void MessagePage::initialize() {
    Panel::initialize();
    const auto& formats = TextFormatManager::instance();
    nick_ = std::make_shared<platform::Label>();
    nick_->setTouchable(false);
    formats.tryUseTextField(*nick_, formats.subMenuNickFmt);
    addChild(nick_);

    viewport_ = createRectViewportBackground();
    viewport_->setTouchable(false);
    addChild(viewport_);
    list_ = std::make_shared<platform::List>();
    list_->setVerticalScrollPolicy(platform::ScrollPolicy::On);
    list_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    list_->setSelectable(true);
    list_->setHasVariableItemDimensions(true);
    list_->setItemRendererFactory([] { return std::make_shared<MessageItemRenderer>(); });
    list_->setDataProvider(rows_);
    addChild(list_);

    if (!watching_) {
        watching_ = true;
        auto& model = framework::Model::instance();
        model.watchProperty(ModelKeys::USER_DATA, "nick",
                            framework::IModel::Watcher(this, &MessagePage::onNick));
        model.watchData(ModelKeys::USER_MESSAGE_DISPLAYING,
                        framework::IModel::Watcher(this, &MessagePage::onDisplaying), false);
    }
}

void MessagePage::onNick(const Value& value) {
    nick_->setText(UserDataUtil::text(value));
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void MessagePage::onDisplaying(const Value& value) {
    if (value.isText() && !value.asText().empty()) {
        shown_.reset();
        rows_->removeAll();
        JuhuaAndHintManager::showHint(list_.get(), value.asText());
    } else if (const auto messages = value.asList()) {
        if (messages->empty()) {
            JuhuaAndHintManager::showHint(
                list_.get(), framework::Localization::getText("LOGIN.NO_MESSAGE_HINT").value_or(""));
        } else {
            JuhuaAndHintManager::clear(list_.get());
        }
        showMessages(messages);
    } else {
        shown_.reset();
        rows_->removeAll();
        JuhuaAndHintManager::showJuhua(list_.get());
    }
}

void MessagePage::showMessages(const std::shared_ptr<framework::List>& messages) {
    std::vector<MessageVOPtr> next;
    next.reserve(messages->size());
    for (const Value& item : *messages) {
        if (auto message = item.as<MessageVO>()) {
            next.push_back(std::move(message));
        }
    }
    if (messages == shown_) {
        // The same array changed in place: tell the list of each row taken out (so that it forgets the
        // row's measured height), then redraw every row.
        for (int i = 0; i < rows_->length();) {
            const auto* row = std::any_cast<MessageVOPtr>(&rows_->getItemAt(i));
            const bool kept =
                row && static_cast<std::size_t>(i) < next.size() && next[static_cast<std::size_t>(i)] == *row;
            if (kept) {
                ++i;
            } else if (rows_->length() > static_cast<int>(next.size())) {
                rows_->removeItemAt(i);
            } else {
                break;
            }
        }
        if (rows_->length() == static_cast<int>(next.size())) {
            rows_->updateAll();
            return;
        }
    }
    shown_ = messages;
    std::vector<std::any> items(next.begin(), next.end());
    rows_->setData(std::move(items));
}

void MessagePage::draw() {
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
