/*
 * Fills a scrolling winners list from a model key and fetches that key's value over HTTP when it
 * is needed. Coming on the stage builds the list once and may post a request. The reply does not
 * touch the rows: it stores the winners under the key, and the watcher on that key turns them into
 * rows of the collection the list draws from.
 */
#include "game/screens/component/room/SuperLottoRewardList.h"

#include "framework/core/DetachOwner.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/util/Layout.h"
#include "game/model/ModelKeys.h"
#include "game/model/SuperLottoVO.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/screens/component/room/SuperLottoParts.h"
#include "game/screens/component/room/SuperLottoRewardItemRender.h"
#include "game/util/UserDataUtil.h"
#include "game/util/Utils.h"
#include "platform/ui/Layout.h"
#include "platform/ui/List.h"
#include "platform/ui/ListCollection.h"

namespace game {

SuperLottoRewardList::SuperLottoRewardList(double width, double height) : width_(width), height_(height) {
    setName("SuperLottoRewardList");
    setSize(width, height);
    collection_ = std::make_shared<platform::ListCollection>();
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onAddedToStage(); }, this);
}

SuperLottoRewardList::~SuperLottoRewardList() {
    framework::detachOwner(this);
}

void SuperLottoRewardList::resetPosition() {
    if (list_) {
        list_->stopScrolling();
        list_->scrollToTop();
    }
}

void SuperLottoRewardList::build() {
    if (list_) {
        return;
    }
    // The row size is handed over before the list exists, so that it is set when the factory makes
    // the first row.
    SuperLottoRewardItemRender::init(width_, framework::layoutScale(SuperLottoRewardItemRender::ROW_HEIGHT));
    list_ = std::make_shared<platform::List>();
    list_->setName("superLottoRewardList");
    list_->setLayout(std::make_shared<platform::VerticalLayout>());
    list_->setSelectable(false);
    list_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    list_->setVerticalScrollPolicy(platform::ScrollPolicy::On);
    list_->setScrollBarDisplayMode(platform::ScrollBarDisplayMode::Fixed);
    list_->setItemRendererFactory([] { return std::make_shared<SuperLottoRewardItemRender>(); });
    list_->setSize(width_, height_);
    list_->setDataProvider(collection_);
    addChild(list_);
    framework::Model::instance().watchData(
        ModelKeys::LOTTO_REWARD_LIST, framework::IModel::Watcher(this, &SuperLottoRewardList::onRewardList));
}

void SuperLottoRewardList::onAddedToStage() {
    build();
    // `refresh_` starts true, so the first showing asks even when the key already holds winners.
    if (!loading_ &&
        (refresh_ || !framework::Model::instance().getData(ModelKeys::LOTTO_REWARD_LIST).holdsData())) {
        // Set before the post, so that a reply delivered at once could still clear it.
        loading_ = true;
        JuhuaAndHintManager::showJuhua(list_.get());
        // The reply may come after this view is gone; it is then dropped.
        std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
        SuperLottoParts::post("getRewardUids", [weak](const framework::HttpReply* reply) {
            if (auto self = weak.lock()) {
                static_cast<SuperLottoRewardList&>(*self).onReply(reply);
            }
        });
    }
    resetPosition();
}

void SuperLottoRewardList::onReply(const framework::HttpReply* reply) {
    // Reset before any check, so that a bad reply does not block the next request.
    loading_ = false;
    JuhuaAndHintManager::clear(list_.get());
    const std::optional<framework::Value> json = reply ? reply->jsonWithExactIntegers() : std::nullopt;
    const framework::Value& ret = json ? (*json)["ret"] : framework::Value::none();
    // `ret` may be a number or a text; one without a leading number counts as 0 and so as refused.
    if (!json || !json->isRecord() || !(ret.isNumber() || ret.isText()) ||
        UserDataUtil::leadingNumber(ret).value_or(0) != 1) {
        Utils::badNetworkHandler();
        return;
    }
    framework::Model::instance().setData(ModelKeys::LOTTO_REWARD_LIST, (*json)["rewardUids"]);
    refresh_ = false;
}

void SuperLottoRewardList::onRewardList(const framework::Value& value) {
    // A value that is no list leaves the rows empty, which clears the view.
    std::vector<std::any> rows;
    if (const auto items = value.asList()) {
        // The rows become prize records in the stored array itself.
        for (framework::Value& item : *items) {
            // An item that was converted on an earlier call is reused, not parsed again.
            auto record = item.as<SuperLottoVO>();
            if (!record) {
                record = std::make_shared<SuperLottoVO>();
                record->parse(item);
                item = framework::Value(record);
            }
            rows.emplace_back(record);
        }
    }
    collection_->setData(std::move(rows));
}

}  // namespace game
