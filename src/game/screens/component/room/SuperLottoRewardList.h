#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/core/Value.h"
#include "framework/core/service/HttpReply.h"
#include "platform/ui/Control.h"

namespace platform {
class List;
class ListCollection;
}  // namespace platform

namespace game {

// The winners list of the super-lotto details popup: a virtual list of `SuperLottoRewardItemRender` rows
// over the records of "LOTTO_REWARD_LIST". Whenever it comes on the stage while `refresh` is set, or while
// the key holds nothing, it asks the web CGI for the winners; a failed or refused reply shows the
// bad-network notice and leaves the key and `refresh` as they were, so the next showing asks again.
class SuperLottoRewardList : public platform::Control {
  public:
    SuperLottoRewardList(double width, double height);
    ~SuperLottoRewardList() override;

    bool refresh() const { return refresh_; }
    void setRefresh(bool refresh) { refresh_ = refresh; }
    // Scrolls back to the top (nothing before the view is built).
    void resetPosition();

    platform::List* list() const { return list_.get(); }
    const std::shared_ptr<platform::ListCollection>& collection() const { return collection_; }

  private:
    void build();
    void onAddedToStage();
    void onRewardList(const framework::Value& value);
    void onReply(const framework::HttpReply* reply);

    double width_, height_;
    bool refresh_ = true;
    // A winners request is under way: the list is not asked for again until it is answered.
    bool loading_ = false;
    std::shared_ptr<platform::List> list_;
    std::shared_ptr<platform::ListCollection> collection_;
};

}  // namespace game
