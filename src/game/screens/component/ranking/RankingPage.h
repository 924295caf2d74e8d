#pragma once

#include <memory>
#include <string>

#include "framework/core/Value.h"
#include "game/screens/component/common/FixedTabHeaderContainer.h"
#include "game/screens/component/common/Panel.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListCollection.h"
#include "platform/ui/Scale3Image.h"

namespace game {

// The main screen's ranking page: the player's nick, ranking sentence, chips and own position in the header
// band over the list of ranking rows under "RANKING_LIST_DISPLAY" (a spinner while it holds nothing, a hint
// for a text or an empty list). It only watches the Model; the ranking controller fills it and the bottom
// tabs choose the ranking. Built once, its watchers stay for the whole run.
class RankingPage : public Panel {
  public:
    static constexpr int HEADER_HEIGHT = 80;

    RankingPage();
    ~RankingPage() override;

    FixedTabHeaderContainer* listBox() const { return listBox_.get(); }
    platform::List* list() const;
    platform::Label* nickLabel() const { return nick_.get(); }
    platform::Label* descLabel() const { return desc_.get(); }
    platform::Label* chipsLabel() const { return chips_.get(); }
    platform::Label* positionLabel() const { return position_.get(); }
    // The box behind the chips and the position, at the header's right.
    const platform::DisplayObject* tipBox() const { return tipBox_.get(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void onNick(const framework::Value& value);
    void onPosition(const framework::Value& value);
    void onMoney(const framework::Value& value);
    void onDesc(const framework::Value& value);
    void onList(const framework::Value& value);
    void layoutHeader();
    void layoutListHeader();

    FixedTabHeaderContainerPtr listBox_;
    std::shared_ptr<platform::ListCollection> rows_ = std::make_shared<platform::ListCollection>();
    platform::LabelPtr nick_, desc_, chips_, position_, rankTitle_, chipsTitle_;
    // The nick and the ranking sentence as the player data gives them; the labels may show them cut.
    std::string nickText_, descText_;
    std::shared_ptr<platform::Scale3Image> tipBox_;
    std::shared_ptr<platform::Image> chipIcon_, titleSplit1_, titleSplit2_;
    bool watching_ = false;
};

}  // namespace game
